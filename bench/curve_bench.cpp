// The CAD library's curve toolbox on site-sized data: joining 10^5 contour pieces of a
// drawing back into their contours, and elevation estimates on a 1,000 x 1,000 grid from
// 10^5 survey points. With peers, GEOS's line merger joins the same pieces and a static
// kd-tree (nanoflann) gives an inverse-distance estimate on the same grid, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorStd/CDataFile.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbPoint.h"

#ifdef QUOR_BENCH_PEERS
#include <geos_c.h>

#include <nanoflann.hpp>
#endif

namespace {

// Times joining shuffled contour pieces back into chains and estimating heights on a grid from
// scattered survey points, with GEOS and nanoflann as optional peers. The random inputs come from
// fixed seeds and are made once, behind Pieces and Points, so a benchmark and its peer work on the
// same data. The grid of 1,000 by 1,000 steps of 10 covers exactly the 10,000 by 10,000 square the
// survey points are drawn from.
constexpr int kPieces = 100000;
constexpr int kSurvey = 100000;
constexpr int kGrid = 1000;

struct P2 {
  double x, y;
};

// Contours as random walks at survey coordinates, cut into pieces of 1 to 4 segments,
// shuffled and turned round at random.
std::vector<std::vector<P2>> ContourPieces() {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> step(0.5, 2.0), turn(-0.5, 0.5);
  std::vector<std::vector<P2>> pieces;
  for (int c = 0; static_cast<int>(pieces.size()) < kPieces; ++c) {
    // Each walk starts 40 east of the one before and heads roughly north, at 1.2 radians from the
    // x axis; the heading then drifts by up to 0.5 radians a step.
    double x = 500000 + 40.0 * c, y = 4000000, a = 1.2;
    std::vector<P2> walk;
    for (int i = 0; i < 1000; ++i) {
      walk.push_back({x, y});
      a += turn(rng);
      const double s = step(rng);
      x += s * std::cos(a), y += s * std::sin(a);
    }
    // A walk has 999 segments and pieces average 2.5, so it gives about 400 pieces and some 250
    // walks are needed. The last walk may be left partly cut when the count is reached.
    for (std::size_t i = 0; i + 1 < walk.size() && static_cast<int>(pieces.size()) < kPieces;) {
      // With i = 0 and a remainder of 2, j is 3: the piece holds points 0 to 3, three segments.
      // The minimum stops the last piece at the end of the walk.
      const std::size_t j = std::min(walk.size() - 1, i + 1 + rng() % 4);
      pieces.emplace_back(walk.begin() + static_cast<long>(i), walk.begin() + static_cast<long>(j) + 1);
      // The next piece starts on the vertex where this one ended, so neighbours share an endpoint
      // that is equal to the last bit. Starting at j + 1 would leave gaps and nothing could be
      // joined.
      i = j;
    }
  }
  // Shuffling and the random reversal below take away the original order and direction, so a
  // joiner has to match endpoints, start to start as well as end to start.
  std::shuffle(pieces.begin(), pieces.end(), rng);
  for (auto& p : pieces)
    if (rng() % 2) std::reverse(p.begin(), p.end());
  return pieces;
}

const std::vector<std::vector<P2>>& Pieces() {
  static const auto pieces = ContourPieces();
  return pieces;
}

void BM_MergeContourPieces(benchmark::State& state) {
  const auto& pieces = Pieces();
  std::size_t chains = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new drawing in each pass gives the merge the same unmerged pieces again, whatever the
    // previous merge did to its own drawing. Building and destroying it happens with the clock
    // stopped.
    auto db = std::make_unique<AcDbDatabase>(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    AcArray<AcDbObjectId> ids;
    for (const auto& piece : pieces) {
      auto* pl = new AcDbPolyline;
      // Inserting at numVerts() appends, so the vertices keep the order of the piece.
      for (const P2& p : piece) pl->addVertexAt(pl->numVerts(), AcGePoint2d(p.x, p.y));
      AcDbObjectId id;
      ms->appendAcDbEntity(id, pl);
      pl->close();
      ids.append(id);
    }
    ms->close();
    state.ResumeTiming();
    chains = static_cast<std::size_t>(CAcEntOpr::MergePline(ids, 1e-5, 1).length());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["chains"] = static_cast<double>(chains);
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_MergeContourPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Survey {
  std::vector<std::array<double, 3>> pts;
  Survey() {
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> xy(0, 10000), z(50, 150);
    // Heights between 50 and 150 are independent of position, so the estimates have no smooth
    // surface to follow.
    for (int i = 0; i < kSurvey; ++i) pts.push_back({500000 + xy(rng), 4000000 + xy(rng), z(rng)});
  }
};

const Survey& Points() {
  static const Survey s;
  return s;
}

// The held survey points of a drawing: collected once, then the grid is estimated.
void BM_ElevationGrid(benchmark::State& state) {
  AcDbDatabase db(true, true);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  AcArray<AcDbObjectId> ids;
  for (const auto& p : Points().pts) {
    auto* e = new AcDbPoint(AcGePoint3d(p[0], p[1], p[2]));
    AcDbObjectId id;
    ms->appendAcDbEntity(id, e);
    e->close();
    ids.append(id);
  }
  ms->close();
  // Point entities on any layer.
  char dir[] = "/tmp/quor-curve-bench-XXXXXX";
  // mkdtemp writes the final name into dir itself, which is why the clean-up can use dir again
  // after the loop.
  const std::string settings = std::string(mkdtemp(dir)) + "/settings.ini";
  CDataFile(settings).SetData("CDlgSetting", "m_nDotType", 0);
  double sum = 0;
  for (auto _ : state) {
    // A new object in each pass makes collecting the points part of the measurement, as building
    // the index is in the kd-tree peer.
    CElevationPoint ep(settings, "CDlgSetting");
    ep.GetAllElevation(ids);
    // Queries sit at the cell centres: offsets run from 5 to 9,995 in both directions.
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j)
        sum += ep.FindNearElevation(AcGePoint3d(500000 + 10.0 * i + 5, 4000000 + 10.0 * j + 5, 0), 20.0);
  }
  // Using the sum keeps the compiler from dropping the million estimates as unused.
  benchmark::DoNotOptimize(sum);
  // The file has to go first, because rmdir removes only an empty folder.
  std::remove(settings.c_str());
  rmdir(dir);
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_ElevationGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef QUOR_BENCH_PEERS
void BM_PeerGeosLineMerge(benchmark::State& state) {
  const auto& pieces = Pieces();
  GEOSContextHandle_t ctx = GEOS_init_r();
  std::size_t merged = 0;
  for (auto _ : state) {
    // Making the GEOS lines and freeing them are part of the timed pass here.
    std::vector<GEOSGeometry*> lines;
    for (const auto& piece : pieces) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(piece.size()), 2);
      for (std::size_t k = 0; k < piece.size(); ++k)
        GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(k), piece[k].x, piece[k].y);
      lines.push_back(GEOSGeom_createLineString_r(ctx, seq));
    }
    // The collection takes over the line geometries, so destroying it frees them all and they must
    // not be destroyed one by one.
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(ctx, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
    GEOSGeometry* m = GEOSLineMerge_r(ctx, all);
    merged = static_cast<std::size_t>(GEOSGetNumGeometries_r(ctx, m));
    GEOSGeom_destroy_r(ctx, m);
    GEOSGeom_destroy_r(ctx, all);
  }
  GEOS_finish_r(ctx);
  state.counters["chains"] = static_cast<double>(merged);
  state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_PeerGeosLineMerge)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shape of data source that nanoflann expects. It holds x and y without the height, so
// neighbours are nearest in plan; its order must match Points(), because the index of a hit is
// used to look up the height there.
struct Cloud {
  std::vector<std::array<double, 2>> pts;
  std::size_t kdtree_get_point_count() const { return pts.size(); }
  double kdtree_get_pt(std::size_t i, std::size_t d) const { return pts[i][d]; }
  template <class B>
  bool kdtree_get_bbox(B&) const {
    // False tells nanoflann to work out the bounding box from the points itself.
    return false;
  }
};
using KdIndex = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 2>;

// Build once, then the eight nearest points of each grid point weighted by 1/d.
void BM_PeerKdTreeIdw(benchmark::State& state) {
  Cloud cloud;
  for (const auto& p : Points().pts) cloud.pts.push_back({p[0], p[1]});
  double sum = 0;
  for (auto _ : state) {
    KdIndex index(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    std::array<unsigned int, 8> idx;
    std::array<double, 8> d2;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const double q[2] = {500000 + 10.0 * i + 5, 4000000 + 10.0 * j + 5};
        const std::size_t n = index.knnSearch(q, 8, idx.data(), d2.data());
        double num = 0, den = 0;
        for (std::size_t k = 0; k < n; ++k) {
          // The index reports squared distances, so the root is needed before weighting by 1/d.
          const double dist = std::sqrt(d2[k]);
          // A query practically on a survey point takes that point's height. Setting den to 1
          // discards the sums so far, and the division by a distance near zero is avoided.
          if (dist < 0.01) {
            num = Points().pts[idx[k]][2], den = 1;
            break;
          }
          // Heights 100 at distance 10 and 140 at distance 30 give 14.667 over 0.1333, an estimate
          // of 110.
          num += Points().pts[idx[k]][2] / dist, den += 1 / dist;
        }
        sum += num / den;
      }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_PeerKdTreeIdw)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
