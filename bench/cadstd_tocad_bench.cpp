// Model entities into the drawing at site coordinates: 10^5 mixed entities (lines,
// polylines, circles, arcs, texts) handed out as host entities (the Create family) and
// appended to a side drawing (the Draw family's pass). Peer in the same run: building the
// same host entities directly, the floor the conversion adds to.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimScaleArray.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"

namespace {

// Times turning a mixed model of five entity kinds into host entities, with and without appending
// them to a drawing, beside making like entities by hand. FillModel and BM_HostEntitiesDirect both
// place entity i through Site and choose its kind by i % 5, so a change to the shapes in one has
// to be repeated in the other. The host's working database is state shared by the whole process:
// the first two benchmarks set it to their own database and clear it before that database dies.
constexpr double kEast = 512345.25, kNorth = 4012345.75;

// Lays entities out in rows of 400 cells, 5 units apart: i = 803 is column 3 of row 2, so it
// starts 15 east and 10 north of the origin. dx and dy shift a point inside its cell.
JPoint3d Site(int i, double dx, double dy) {
  return JPoint3d(kEast + (i % 400) * 5 + dx, kNorth + (i / 400) * 5 + dy, 0);
}

void FillModel(JImageArray& list, int n) {
  for (int i = 0; i < n; ++i) {
    switch (i % 5) {
      case 0:
        list.Add(new JLine(Site(i, 0, 0), Site(i, 3, 1), ""));
        break;
      case 1: {
        JPoint3dArray pts;
        // Five vertices with y offsets 0, 1, 0, 1, 0, the same zigzag that the direct benchmark
        // builds.
        for (int k = 0; k < 5; ++k) pts.Add(Site(i, k, k % 2));
        list.Add(new JPolyLine(pts, 0, 0, "", 1));
        break;
      }
      case 2:
        list.Add(new JCircle(Site(i, 1, 1), 1.5, ""));
        break;
      case 3:
        list.Add(new JArc(Site(i, 1, 1), 2, 0.2, 2.5, 0, ""));
        break;
      default:
        list.Add(new JText(Site(i, 0, 0), "K1+200", 0, 3, "", 2.5, 0.8));
        break;
    }
  }
}

void BM_CreateFamily(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  JImageArray model;
  FillModel(model, n);
  for (auto _ : state) {
    AcArray<void*> out = CAcJImage::CreateJImage2AcDb(model, &db);
    benchmark::DoNotOptimize(out.length());
    // The entities returned belong to no drawing, so they are freed here in each pass, with the
    // clock stopped so that making them is what gets measured.
    state.PauseTiming();
    CAcEntOpr::DeleteEntity(out);
    state.ResumeTiming();
  }
  // db is a local object; without this the host would keep a pointer to it after the function
  // returns.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  state.SetItemsProcessed(state.iterations() * n);
}
// The pass count is fixed at three, so the library does not repeat this large job until its usual
// minimum time is reached.
BENCHMARK(BM_CreateFamily)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JImageArray model;
  FillModel(model, n);
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass draws into a new, empty drawing, since a reused one would grow by n entities a
    // pass. Making and destroying it stays outside the measured time.
    auto db = std::make_unique<AcDbDatabase>(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    state.ResumeTiming();
    AcArray<AcDbObjectId> ids;
    JDimScaleArray scales;
    CAcJImage::DrawImageByImageArray(ids, model, scales, db.get(), 0);
    benchmark::DoNotOptimize(ids.length());
    state.PauseTiming();
    // Clear the working database before the reset destroys it, or the host would point at a dead
    // object until the next pass.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawPass)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same host entities made by hand, without the model.
void BM_HostEntitiesDirect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<AcDbEntity*> made;
    // Reserving up front keeps regrowth of the vector out of the measured floor.
    made.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The cell's corner is taken once and the offsets that FillModel passes to Site are added by
      // hand below.
      const JPoint3d p = Site(i, 0, 0);
      switch (i % 5) {
        case 0:
          made.push_back(new AcDbLine(AcGePoint3d(p.x, p.y, 0), AcGePoint3d(p.x + 3, p.y + 1, 0)));
          break;
        case 1: {
          auto* pl = new AcDbPolyline(5);
          for (int k = 0; k < 5; ++k)
            pl->addVertexAt(static_cast<unsigned>(k), AcGePoint2d(p.x + k, p.y + k % 2));
          made.push_back(pl);
          break;
        }
        case 2:
          made.push_back(
              new AcDbCircle(AcGePoint3d(p.x + 1, p.y + 1, 0), AcGeVector3d::kZAxis, 1.5));
          break;
        case 3:
          made.push_back(new AcDbArc(AcGePoint3d(p.x + 1, p.y + 1, 0), 2, 0.2, 2.5));
          break;
        default:
          made.push_back(new AcDbText(AcGePoint3d(p.x, p.y, 0), "K1+200"));
          break;
      }
    }
    benchmark::DoNotOptimize(made.size());
    state.PauseTiming();
    // These entities were never appended to a database, so this loop is what frees them.
    for (AcDbEntity* e : made) delete e;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HostEntitiesDirect)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
