// Drawing entities and the model at site coordinates: 10^5 drawing entities (lines,
// arcs, circles, light polylines with arcs and texts) read into model entities and
// drawn back into a drawing, and the same entities exported as an SVG file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JImageArray.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"
#include "platform/Folders.h"

namespace {

// Times three conversions of one generated drawing: into model entities, from the model into a new
// drawing, and out to an SVG file. Drawing builds the source database and the list of ids, and the
// benchmarks hand those ids, or entities opened through them, to CAcJImage. The ids mean something
// only while the returned database lives, so each benchmark holds it in db until its end.
constexpr double kEast = 512345.25, kNorth = 4012345.75;

// A drawing of n entities, five kinds in turn, on a grid of 10 m cells.
std::unique_ptr<AcDbDatabase> Drawing(int n, AcArray<AcDbObjectId>& ids) {
  auto db = std::make_unique<AcDbDatabase>(true, true);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    // Rows of 300 cells: i = 725 is column 125 of row 2, so its origin lies 1,250 east and 20
    // north.
    const AcGePoint3d o(kEast + (i % 300) * 10.0, kNorth + (i / 300) * 10.0, 0);
    AcDbEntity* e = nullptr;
    switch (i % 5) {
      case 0: e = new AcDbLine(o, o + AcGeVector3d(7, 3, 0)); break;
      case 1: e = new AcDbArc(o, 3, 0.5, 2.5); break;
      case 2: e = new AcDbCircle(o, AcGeVector3d::kZAxis, 2); break;
      case 3: {
        auto* pl = new AcDbPolyline;
        // A closed triangle whose first side is an arc, because its first vertex has a bulge of
        // 0.3, and whose other two sides are straight.
        pl->addVertexAt(0, AcGePoint2d(o.x, o.y), 0.3);
        pl->addVertexAt(1, AcGePoint2d(o.x + 5, o.y), 0);
        pl->addVertexAt(2, AcGePoint2d(o.x + 5, o.y + 4), 0);
        pl->setClosed(true);
        e = pl;
        break;
      }
      default: e = new AcDbText(o, "K0+125", AcDbObjectId::kNull, 2.5, 0.3); break;
    }
    AcDbObjectId id;
    ms->appendAcDbEntity(id, e);
    // After the append the database owns the entity, so it is closed here and must not be deleted.
    e->close();
    ids.append(id);
  }
  // Model space was opened for writing and has to be closed before others open the drawing.
  ms->close();
  return db;
}

void BM_DrawingToModel(benchmark::State& state) {
  AcArray<AcDbObjectId> ids;
  auto db = Drawing(static_cast<int>(state.range(0)), ids);
  for (auto _ : state) {
    // The model is local to the pass, so emptying it again is part of the measured time.
    JImageArray model;
    CAcJImage::getArrayAndImage(model, ids, db.get(), 0, 0, 0);
    benchmark::DoNotOptimize(model.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ModelToDrawing(benchmark::State& state) {
  AcArray<AcDbObjectId> ids;
  auto db = Drawing(static_cast<int>(state.range(0)), ids);
  JImageArray model;
  // Reading the drawing is preparation here; the model is filled once and drawn again in each
  // pass.
  CAcJImage::getArrayAndImage(model, ids, db.get(), 0, 0, 0);
  for (auto _ : state) {
    // The new target keeps passes independent of each other. Its creation and destruction are
    // inside the measured time.
    AcDbDatabase target(true, true);
    benchmark::DoNotOptimize(CAcJImage::DrawJImage2AcDb(model, &target).length());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SvgExport(benchmark::State& state) {
  AcArray<AcDbObjectId> ids;
  auto db = Drawing(static_cast<int>(state.range(0)), ids);
  AcArray<void*> open;
  // The export takes opened entities, not ids, so they are opened for reading once, before the
  // clock starts.
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    acdbOpenObject(e, ids[i], AcDb::kForRead);
    open.append(e);
  }
  const std::string file = plat::UniqueTempPath("bench", ".svg");
  for (auto _ : state) benchmark::DoNotOptimize(CAcJImage::SaveSVGFile(open, file));
  // The entities must be closed while db still exists; it is destroyed when the function returns.
  for (int i = 0; i < open.length(); ++i) static_cast<AcDbEntity*>(open[i])->close();
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DrawingToModel)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelToDrawing)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgExport)->Arg(100000)->Unit(benchmark::kMillisecond);
