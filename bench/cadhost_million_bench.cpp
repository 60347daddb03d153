// The CAD host on a drawing of 10^6 mixed entities at survey coordinates: opening and
// saving its DXF, a window selection through acedSSGet, and the undo of an ERASE command
// that took 10^5 of them. Each reports the process's peak memory so far (run one
// benchmark per process, with --benchmark_filter, for the peak of that operation alone).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "platform/Folders.h"

namespace {

constexpr int kCount = 1000000;
constexpr int kRow = 1000;  // entities per row, 1 m apart; rows 1 m apart
const double kE = 512000.0, kN = 4012000.0;

double PeakMB() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Lines, circles, arcs, light polylines and texts in turn, as the smaller benchmark.
void Fill(AcDbDatabase& db, int n) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    const double x = kE + i % kRow, y = kN + i / kRow;
    AcDbEntity* e = nullptr;
    switch (i % 5) {
      case 0: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 0.5, y + 0.25, 2)); break;
      case 1: e = new AcDbCircle(AcGePoint3d(x, y, 1), AcGeVector3d::kZAxis, 0.2); break;
      case 2: e = new AcDbArc(AcGePoint3d(x, y, 0), 0.3, 0.1, 2.5); break;
      case 3: {
        auto* p = new AcDbPolyline(4);
        for (int k = 0; k < 4; ++k) p->addVertexAt(k, AcGePoint2d(x + k * 0.1, y + k * 0.1));
        e = p;
        break;
      }
      default: e = new AcDbText(AcGePoint3d(x, y, 0), "t", AcDbObjectId::kNull, 0.25); break;
    }
    e->setDatabaseDefaults(&db);
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
}

std::string FilePath() { return plat::ProcessTempDir() + "/cadhost_million_bench.dxf"; }

// The host with one document holding the drawing, made once per process; its file is
// written the first time too.
cadhost::Host& Drawing() {
  static std::unique_ptr<cadhost::Host> host;
  if (host) return *host;
  host = std::make_unique<cadhost::Host>();
  acDocManager->appContextNewDocument();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  Fill(*db, kCount);
  db->saveAs(FilePath().c_str());
  return *host;
}

int ModelSpaceCount() {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) !=
      Acad::eOk)
    return -1;
  const int n = ms->numEntities();
  ms->close();
  return n;
}

void BM_MillionOpen(benchmark::State& state) {
  Drawing();
  const std::string path = FilePath();
  for (auto _ : state) {
    AcDbDatabase db(false);
    if (db.readDxfFile(path.c_str()) != Acad::eOk) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["peak_rss_MB"] = PeakMB();
}

void BM_MillionSave(benchmark::State& state) {
  Drawing();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const std::string path = plat::ProcessTempDir() + "/cadhost_million_bench_saved.dxf";
  for (auto _ : state)
    if (db->dxfOut(path.c_str()) != Acad::eOk) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["peak_rss_MB"] = PeakMB();
}

// A window over a quarter of the drawing (its edges cut through rows and columns).
void BM_MillionSelectWindow(benchmark::State& state) {
  Drawing();
  const ads_point a = {kE + 250.05, kN + 250.05, 0}, b = {kE + 750.05, kN + 750.05, 0};
  int32_t n = 0;
  for (auto _ : state) {
    ads_name ss;
    if (acedSSGet("W", a, b, nullptr, ss) != RTNORM) state.SkipWithError("nothing selected");
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  state.counters["selected"] = n;
  state.counters["peak_rss_MB"] = PeakMB();
}

// ERASE by a window over the first 100 rows (10^5 entities), then U: only the U is timed.
void BM_MillionUndoOfErase(benchmark::State& state) {
  cadhost::Host& host = Drawing();
  const std::string from = std::to_string(kE - 1) + "," + std::to_string(kN - 1);
  const std::string to = std::to_string(kE + kRow) + "," + std::to_string(kN + 99.9);
  const int all = ModelSpaceCount();
  int erased = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host.ClearOutput();
    acedCommandS(RTSTR, "_.ERASE", RTSTR, "W", RTSTR, from.c_str(), RTSTR, to.c_str(), RTSTR, "", RTNONE);
    erased = all - ModelSpaceCount();
    if (erased != 100 * kRow) state.SkipWithError("the window took another number");
    state.ResumeTiming();
    if (acedCommandS(RTSTR, "_.U", RTNONE) != RTNORM) state.SkipWithError("U failed");
    state.PauseTiming();
    if (ModelSpaceCount() != all) state.SkipWithError("U did not bring them all back");
    state.ResumeTiming();
  }
  state.counters["erased"] = erased;
  state.counters["peak_rss_MB"] = PeakMB();
}

// The ERASE command itself, which now records each entity for its undo.
void BM_MillionEraseCommand(benchmark::State& state) {
  Drawing();
  const std::string from = std::to_string(kE - 1) + "," + std::to_string(kN - 1);
  const std::string to = std::to_string(kE + kRow) + "," + std::to_string(kN + 99.9);
  for (auto _ : state) {
    acedCommandS(RTSTR, "_.ERASE", RTSTR, "W", RTSTR, from.c_str(), RTSTR, to.c_str(), RTSTR, "", RTNONE);
    state.PauseTiming();
    acedCommandS(RTSTR, "_.U", RTNONE);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMB();
}

}  // namespace

BENCHMARK(BM_MillionOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MillionSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MillionSelectWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionEraseCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionUndoOfErase)->Unit(benchmark::kMillisecond)->Iterations(3);
