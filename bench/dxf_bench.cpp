// DXF export and import of a drawing of n mixed entities (lines, circles, arcs,
// polylines, texts), n up to 10^6; the time per entity should stay flat as n grows.
//
// The import is also timed on a site drawing at survey coordinates (polylines with
// widths, lines, texts, block references, face runs) beside a bare parse of the same
// file by dxflib with callbacks that do nothing: the import should stay within a small
// multiple of the parse.
#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "platform/Folders.h"

namespace {

void Fill(JDatabase& db, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = i % 1000, y = i / 1000;
    JImage* e = nullptr;
    switch (i % 5) {
      case 0: e = new JLine(JPoint3d(x, y, 0), JPoint3d(x + 1, y + 0.5, 2), "L"); break;
      case 1: e = new JCircle(JPoint3d(x, y, 1), 0.4, "C"); break;
      case 2: e = new JArc(JPoint3d(x, y, 0), 0.7, 0.1, 2.5, 0, "A"); break;
      case 3: {
        JPoint3dArray pts;
        for (int k = 0; k < 4; ++k) pts.Add(JPoint3d(x + k * 0.1, y + k * 0.2, 0));
        e = new JPolyLine(pts, 0, 0.0, "P", 1.0);
        break;
      }
      default: e = new JText(JPoint3d(x, y, 0), "t", 0, 3, "", 1.0, 1.0); break;
    }
    db.AddImgToDb(e);
  }
}

std::string PathFor(int n) {
  return plat::ProcessTempDir() + "/bench_" + std::to_string(n) + ".dxf";
}

// A site drawing of n entities as a drafting program writes it: header, layers, a
// text style, a block, then polylines (lightweight and heavy, some with widths and
// bulges), lines, texts, multi-line texts, references and runs of faces, all at
// survey coordinates.
class SiteWriter {
 public:
  explicit SiteWriter(FILE* f) : f_(f) {}
  void G(int code, const char* v) { std::fprintf(f_, "%3d\n%s\n", code, v); }
  void G(int code, const std::string& v) { G(code, v.c_str()); }
  void I(int code, long v) { std::fprintf(f_, "%3d\n%ld\n", code, v); }
  void D(int code, double v) { std::fprintf(f_, "%3d\n%.6f\n", code, v); }
  void Xyz(int code, double x, double y, double z) {
    D(code, x);
    D(code + 10, y);
    D(code + 20, z);
  }
  void Start(const char* type, const char* layer, const char* sub) {
    G(0, type);
    std::fprintf(f_, "  5\n%lX\n", ++handle_);
    G(100, "AcDbEntity");
    G(8, layer);
    G(100, sub);
  }

 private:
  FILE* f_;
  unsigned long handle_ = 0x100;
};

bool WriteSite(const std::string& path, int n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  SiteWriter w(f);
  static const char* kLayers[] = {"KERB", "ROAD", "LEVELS", "TREES", "SURFACE", "WALLS"};
  w.G(0, "SECTION");
  w.G(2, "HEADER");
  w.G(9, "$ACADVER");
  w.G(1, "AC1027");
  w.G(9, "$DWGCODEPAGE");
  w.G(3, "ANSI_1252");
  w.G(9, "$INSUNITS");
  w.I(70, 6);
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "TABLES");
  w.G(0, "TABLE");
  w.G(2, "LAYER");
  w.I(70, 6);
  for (int i = 0; i < 6; ++i) {
    w.G(0, "LAYER");
    w.G(2, kLayers[i]);
    w.I(70, 0);
    w.I(62, i + 1);
    w.G(6, "CONTINUOUS");
  }
  w.G(0, "ENDTAB");
  w.G(0, "TABLE");
  w.G(2, "STYLE");
  w.I(70, 1);
  w.G(0, "STYLE");
  w.G(2, "Standard");
  w.I(70, 0);
  w.D(40, 0.0);
  w.D(41, 1.0);
  w.G(3, "txt.shx");
  w.G(0, "ENDTAB");
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "BLOCKS");
  w.G(0, "BLOCK");
  w.G(8, "0");
  w.G(2, "TREE");
  w.I(70, 0);
  w.Xyz(10, 0, 0, 0);
  w.Start("CIRCLE", "0", "AcDbCircle");
  w.Xyz(10, 0, 0, 0);
  w.D(40, 2.5);
  w.Start("LINE", "0", "AcDbLine");
  w.Xyz(10, -2.5, 0, 0);
  w.Xyz(11, 2.5, 0, 0);
  w.G(0, "ENDBLK");
  w.G(8, "0");
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "ENTITIES");
  for (int i = 0; i < n; ++i) {
    const double x = 512000.0 + (i % 1000) * 3.7, y = 4231000.0 + (i / 1000) * 2.9;
    const double z = 112.0 + (i % 37) * 0.25;
    switch (i % 10) {
      case 0:
      case 1: {  // kerb lines: lightweight, every other one with widths and a bend
        w.Start("LWPOLYLINE", kLayers[0], "AcDbPolyline");
        w.I(90, 6);
        w.I(70, i % 4 == 0 ? 1 : 0);
        w.D(38, z);
        if (i % 2) w.D(43, 0.15);
        for (int k = 0; k < 6; ++k) {
          w.D(10, x + k * 0.6);
          w.D(20, y + (k % 2) * 0.4);
          if (i % 2 == 0) {
            w.D(40, 0.1 + 0.05 * k);
            w.D(41, 0.2);
          }
          if (k == 2) w.D(42, 0.3);
        }
        break;
      }
      case 2: {  // road edge: heavy 2-D polyline with vertex widths
        w.Start("POLYLINE", kLayers[1], "AcDb2dPolyline");
        w.I(66, 1);
        w.Xyz(10, 0, 0, z);
        w.I(70, 0);
        w.D(40, 0.3);
        w.D(41, 0.3);
        for (int k = 0; k < 5; ++k) {
          w.Start("VERTEX", kLayers[1], "AcDbVertex");
          w.G(100, "AcDb2dVertex");
          w.Xyz(10, x + k * 0.7, y - k * 0.2, z);
          w.D(40, 0.3 + 0.1 * k);
          w.D(41, 0.4 + 0.1 * k);
          w.I(70, 0);
        }
        w.Start("SEQEND", kLayers[1], "AcDbEntity");
        break;
      }
      case 3:
      case 4:
        w.Start("LINE", kLayers[i % 2 ? 5 : 1], "AcDbLine");
        w.Xyz(10, x, y, z);
        w.Xyz(11, x + 1.5, y + 0.8, z + 0.1);
        break;
      case 5:
        w.Start("TEXT", kLayers[2], "AcDbText");
        w.Xyz(10, x, y, z);
        w.D(40, 0.35);
        w.G(1, std::to_string(100 + i % 37 * 0.25).substr(0, 6));
        w.D(50, 12.5);
        w.G(7, "Standard");
        w.G(100, "AcDbText");
        break;
      case 6:
        w.Start("MTEXT", kLayers[2], "AcDbMText");
        w.Xyz(10, x, y, z);
        w.D(40, 0.5);
        w.D(41, 6.0);
        w.I(71, 1);
        w.I(72, 5);
        w.G(1, "Kerb\\Ptype " + std::to_string(i % 7));
        w.G(7, "Standard");
        w.Xyz(11, 0.9659258, 0.2588190, 0.0);
        break;
      case 7:
        w.Start("INSERT", kLayers[3], "AcDbBlockReference");
        w.G(2, "TREE");
        w.Xyz(10, x, y, z);
        w.D(41, 1.2);
        w.D(42, 1.2);
        w.D(43, 1.0);
        w.D(50, (i % 360) * 1.0);
        break;
      default: {  // a ground triangle pair, one run of faces
        w.Start("3DFACE", kLayers[4], "AcDbFace");
        w.Xyz(10, x, y, z);
        w.Xyz(11, x + 3.7, y, z + 0.2);
        w.Xyz(12, x + 3.7, y + 2.9, z + 0.3);
        w.Xyz(13, x + 3.7, y + 2.9, z + 0.3);
        break;
      }
    }
  }
  w.G(0, "ENDSEC");
  w.G(0, "EOF");
  return std::fclose(f) == 0;
}

std::string SitePathFor(int n) {
  return plat::ProcessTempDir() + "/bench_site_" + std::to_string(n) + ".dxf";
}

void BM_DxfExport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JDatabase db;
  Fill(db, n);
  const std::string path = PathFor(n);
  for (auto _ : state) {
    if (!JDatabaseDxf::SaveDxf(db, path, CIntArray())) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

void BM_DxfImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PathFor(n);
  {
    JDatabase db;
    Fill(db, n);
    JDatabaseDxf::SaveDxf(db, path, CIntArray());
  }
  for (auto _ : state) {
    JDatabase db;
    if (!JDatabaseDxf::ReadDxf(db, path)) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

// The exported drawing parsed by dxflib alone.
void BM_DxfBareParse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PathFor(n);
  {
    JDatabase db;
    Fill(db, n);
    JDatabaseDxf::SaveDxf(db, path, CIntArray());
  }
  for (auto _ : state) {
    DL_CreationAdapter nothing;
    DL_Dxf dxf;
    if (!dxf.in(path, &nothing)) state.SkipWithError("parse failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

// The site drawing read into a database.
void BM_DxfImportSite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = SitePathFor(n);
  if (!WriteSite(path, n)) state.SkipWithError("could not write the drawing");
  for (auto _ : state) {
    JDatabase db;
    if (!JDatabaseDxf::ReadDxf(db, path)) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  std::remove(path.c_str());
}

// The same drawing parsed by dxflib alone: the floor the import is measured against.
void BM_DxfBareParseSite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = SitePathFor(n);
  if (!WriteSite(path, n)) state.SkipWithError("could not write the drawing");
  for (auto _ : state) {
    DL_CreationAdapter nothing;
    DL_Dxf dxf;
    if (!dxf.in(path, &nothing)) state.SkipWithError("parse failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_DxfExport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DxfBareParse)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImport)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DxfBareParseSite)->RangeMultiplier(10)->Range(100000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportSite)->RangeMultiplier(10)->Range(100000, 1000000)->Unit(benchmark::kMillisecond);
