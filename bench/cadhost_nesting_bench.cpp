// Extents and drawing of deeply nested block references at survey coordinates: N
// definitions, each holding a line, an arc and two references to the next, so that the
// outermost reference shows 2^N copies of the innermost definition.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"

namespace {

struct Nesting {
  std::unique_ptr<AcDbDatabase> db;
  AcDbObjectId top;           // the reference in model space
  AcDbObjectId deepestLine;   // the line of the innermost definition
};

AcDbObjectId AppendTo(AcDbDatabase* db, AcDbObjectId space, AcDbEntity* e) {
  AcDbBlockTableRecord* btr = nullptr;
  acdbOpenObject(btr, space, AcDb::kForWrite);
  AcDbObjectId id;
  btr->appendAcDbEntity(id, e);
  e->close();
  btr->close();
  (void)db;
  return id;
}

Nesting Build(int levels, double rotation) {
  Nesting n;
  n.db = std::make_unique<AcDbDatabase>();
  AcDbDatabase* db = n.db.get();
  db->setUndoRecording(false);
  std::vector<AcDbObjectId> blocks;
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  for (int k = 0; k < levels; ++k) {
    auto* def = new AcDbBlockTableRecord;
    def->setName(("LEVEL" + std::to_string(k)).c_str());
    AcDbObjectId id;
    bt->add(id, def);
    def->close();
    blocks.push_back(id);
  }
  bt->close();
  for (int k = 0; k < levels; ++k) {
    n.deepestLine = AppendTo(db, blocks[k], new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AppendTo(db, blocks[k], new AcDbArc(AcGePoint3d(0.5, 0.5, 0), 0.25, 0, 3));
    if (k + 1 < levels)
      for (int x = 0; x < 2; ++x) {
        auto* ref = new AcDbBlockReference(AcGePoint3d(x, 1, 0), blocks[k + 1]);
        ref->setRotation(x * 0.1);
        AppendTo(db, blocks[k], ref);
      }
  }
  auto* ref = new AcDbBlockReference(AcGePoint3d(512000, 4012000, 0), blocks[0]);
  ref->setRotation(rotation);
  n.top = AppendTo(db, db->modelSpaceId(), ref);
  return n;
}

void Measure(const Nesting& n, AcDbExtents& ext) {
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, n.top, AcDb::kForRead);
  e->getGeomExtents(ext);
  e->close();
}

// The extents right after a change to the innermost definition: every definition is
// measured again.
void BM_NestedExtentsAfterAChange(benchmark::State& state) {
  const Nesting n = Build(static_cast<int>(state.range(0)), 0.3);
  double end = 1;
  AcDbExtents ext;
  for (auto _ : state) {
    AcDbLine* l = nullptr;
    acdbOpenObject(l, n.deepestLine, AcDb::kForWrite);
    end = end == 1 ? 1.5 : 1;
    l->setEndPoint(AcGePoint3d(end, 0, 0));
    l->close();
    Measure(n, ext);
    benchmark::DoNotOptimize(ext);
  }
  state.counters["levels"] = static_cast<double>(state.range(0));
  state.counters["width"] = ext.maxPoint().x - ext.minPoint().x;
}

// The extents again with nothing changed: the definitions' kept boxes.
void BM_NestedExtentsUnchanged(benchmark::State& state) {
  const Nesting n = Build(static_cast<int>(state.range(0)), 0.3);
  AcDbExtents ext;
  Measure(n, ext);
  for (auto _ : state) {
    Measure(n, ext);
    benchmark::DoNotOptimize(ext);
  }
  state.counters["levels"] = static_cast<double>(state.range(0));
}

// Zoom to the extents and draw the plan, as the host's window does on opening.
void BM_NestedZoomAndDraw(benchmark::State& state) {
  const Nesting n = Build(static_cast<int>(state.range(0)), 0.3);
  cadhost::DrawingDisplay view;
  view.SetDeviceSize(1600, 1000);
  std::size_t ops = 0;
  for (auto _ : state) {
    view.ZoomExtents(n.db.get());
    plat::CRecordDC dc;
    view.Draw(n.db.get(), dc);
    ops = dc.ops.size();
    benchmark::DoNotOptimize(ops);
  }
  state.counters["levels"] = static_cast<double>(state.range(0));
  state.counters["drawn"] = static_cast<double>(ops);
}

BENCHMARK(BM_NestedExtentsAfterAChange)->Arg(8)->Arg(16)->Arg(32)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedExtentsUnchanged)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedZoomAndDraw)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
