// The drawing-wide class search of the CAD operations on 10^6 entities at survey
// coordinates (model space and block definitions): through the class each id names,
// beside the same search opening every entity (the list filter over every id).
#include <benchmark/benchmark.h>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"

namespace {

constexpr int kCount = 1000000;
constexpr int kBlocks = 100;  // a tenth of the entities sit in block definitions

void Fill(AcDbObjectId record, int n, int seed) {
  AcDbBlockTableRecord* rec = nullptr;
  acdbOpenObject(rec, record, AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    const double x = 512000.0 + (i + seed) % 1000, y = 4012000.0 + (i + seed) / 1000;
    AcDbEntity* e = nullptr;
    switch (i % 4) {
      case 0:
        e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 0.5, y + 0.25, 0));
        break;
      case 1:
        e = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.2);
        break;
      case 2:
        e = new AcDbArc(AcGePoint3d(x, y, 0), 0.3, 0.1, 2.5);
        break;
      default:
        e = new AcDbText(AcGePoint3d(x, y, 0), "t", AcDbObjectId::kNull, 0.25);
        break;
    }
    rec->appendAcDbEntity(e);
    e->close();
  }
  rec->close();
}

AcDbDatabase& Drawing() {
  static AcDbDatabase* db = [] {
    auto* d = new AcDbDatabase(true, true);
    Fill(d->modelSpaceId(), kCount - kCount / 10, 0);
    AcDbBlockTable* table = nullptr;
    d->getBlockTable(table, AcDb::kForWrite);
    for (int b = 0; b < kBlocks; ++b) {
      auto* rec = new AcDbBlockTableRecord;
      rec->setName(("B" + std::to_string(b)).c_str());
      AcDbObjectId id;
      table->add(id, rec);
      rec->close();
      Fill(id, kCount / 10 / kBlocks, b);
    }
    table->close();
    return d;
  }();
  return *db;
}

void BM_ClassSearchWholeDrawing(benchmark::State& state) {
  AcDbDatabase& db = Drawing();
  for (auto _ : state) {
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetEntByClass("AcDbCurve", &db);
    benchmark::DoNotOptimize(ids.length());
    state.counters["found"] = ids.length();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ClassSearchWholeDrawing)->Unit(benchmark::kMillisecond);

// The baseline: the ids of the model space (9 of 10 entities) collected, then every
// entity opened once.
void BM_ClassFilterOpeningEach(benchmark::State& state) {
  AcDbDatabase& db = Drawing();
  int n = 0;
  for (auto _ : state) {
    AcArray<AcDbObjectId> all = CAcEntOpr::GetAllEntId(&db);
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetEntByClass(all, "AcDbCurve");
    benchmark::DoNotOptimize(ids.length());
    n = all.length();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClassFilterOpeningEach)->Unit(benchmark::kMillisecond);

}  // namespace
