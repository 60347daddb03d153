// 10^5 lines made inside one transaction of the host's drawing database at survey
// coordinates, as a plug-in's drawing operation makes them, and the rollback that
// takes them all back.
#include <benchmark/benchmark.h>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/CadHost.h"

namespace {

constexpr int kCount = 100000;

// Makes kCount lines in the model space inside the transaction that is open now.
void CreateLines(AcDbDatabase* db) {
  AcDbTransactionManager* tm = db->transactionManager();
  AcDbObject* obj = nullptr;
  // The transaction hands out this pointer and closes it when it ends, so the function has no
  // close() for the record and must run between startTransaction and the end of that transaction.
  tm->getObject(obj, db->modelSpaceId(), AcDb::kForWrite);
  auto* ms = AcDbBlockTableRecord::cast(obj);
  for (int i = 0; i < kCount; ++i) {
    // A grid of 1000 columns and 100 rows, 3 apart: i = 2345 gives x = 501035 and y = 4000006.
    const double x = 500000 + 3.0 * (i % 1000), y = 4000000 + 3.0 * (i / 1000);
    auto* l = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 2, y + 1, 0));
    l->setDatabaseDefaults(db);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, l);
    // From here the transaction owns the open line, which is why there is no close(); an abort
    // discards it.
    tm->addNewlyCreatedDBRObject(l);
  }
}

// Opens the record outside any transaction and so closes it itself. A failed open gives -1, which
// the callers' test against 0 also reports as an error.
int ModelSpaceCount(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  const int n = ms->numEntities();
  ms->close();
  return n;
}

void BM_CreateInOneTransaction(benchmark::State& state) {
  cadhost::Host host;
  acDocManager->appContextNewDocument();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTransactionManager* tm = db->transactionManager();
  for (auto _ : state) {
    tm->startTransaction();
    CreateLines(db);
    // The rollback is left out of the time but has to run, so that each iteration starts from an
    // empty model space.
    state.PauseTiming();
    tm->abortTransaction();
    state.ResumeTiming();
  }
  // One check after the loop covers all iterations, since lines left by any abort would still be
  // counted here.
  if (ModelSpaceCount(db) != 0) state.SkipWithError("the rollback left entities behind");
  state.counters["entities"] = kCount;
}

void BM_RollBackTheTransaction(benchmark::State& state) {
  cadhost::Host host;
  acDocManager->appContextNewDocument();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTransactionManager* tm = db->transactionManager();
  for (auto _ : state) {
    // Making the lines is only preparation here; the clock runs for abortTransaction alone.
    state.PauseTiming();
    tm->startTransaction();
    CreateLines(db);
    state.ResumeTiming();
    tm->abortTransaction();
  }
  if (ModelSpaceCount(db) != 0) state.SkipWithError("the rollback left entities behind");
  state.counters["entities"] = kCount;
}

BENCHMARK(BM_CreateInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RollBackTheTransaction)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
