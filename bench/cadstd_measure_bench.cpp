// Measuring operations of the CAD library at site coordinates: intersections of two
// light polylines of n segments crossing about once per segment (the plug-in's sweep
// beside the host's own pairwise intersection), and points tested against a closed
// polyline of 1,000 segments with arcs and against its region. With peers, GEOS nodes the same two lines and
// a prepared polygon (its arcs densified) tests the same points in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyline.h"

#ifdef QUOR_BENCH_PEERS
#include <geos_c.h>
#endif

namespace {

// Times two measuring jobs on polylines at large site coordinates: crossing two zigzags, and
// testing random points against a wavy closed outline. Zigzag feeds the sweep, host and GEOS
// intersection runs the same pair of lines, while Outline and Probes feed the curve, region and
// prepared polygon runs the same shape and points. Within a group the "points" or "inside" counter
// should therefore come out alike, give or take the sampling of arcs, and it shows that rivals did
// the same work. Inputs are built before the timed loop, so the loop holds the queries and their
// result arrays.
constexpr double kEast = 512345.25, kNorth = 4012345.75;

// A zigzag along x of n segments; the second runs in counter-phase a little higher.
std::unique_ptr<AcDbPolyline> Zigzag(int n, double phase) {
  // With phase 0 the y offsets run 0, 4, 0, 4; with phase 1 they run 4.5, 0.5, 4.5, 0.5. The gap
  // between the lines goes from 4.5 to -3.5 and back, so it changes sign once in each segment. The
  // first crossing lies 4.5/8 of the way along, at x offset 5.625, and n segments give n
  // crossings. No crossing falls on a vertex.
  auto pl = std::make_unique<AcDbPolyline>(n + 1);
  for (int i = 0; i <= n; ++i)
    pl->addVertexAt(static_cast<unsigned>(i),
                    AcGePoint2d(kEast + i * 10.0,
                                kNorth + ((i + static_cast<int>(phase)) % 2) * 4.0 + phase * 0.5));
  return pl;
}

void BM_IntersectSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = Zigzag(n, 0), b = Zigzag(n, 1);
  size_t found = 0;
  for (auto _ : state) {
    // A new array for each pass keeps the count from adding up over passes.
    AcArray<AcGePoint3d> points;
    CAcEntOpr::GetIntersectionPointsOf(a.get(), b.get(), points, 1e-6);
    found = points.length();
  }
  state.counters["points"] = static_cast<double>(found);
  // Items are segments of both lines, 2n a pass, so the rate can be compared between the 1,000 and
  // 10,000 sizes.
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_IntersectSweep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_IntersectHostPairs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = Zigzag(n, 0), b = Zigzag(n, 1);
  size_t found = 0;
  for (auto _ : state) {
    AcGePoint3dArray points;
    // The same a, b and item count as in BM_IntersectSweep, so the two times can be set side by
    // side; from 1,000 to 10,000 segments a pairwise method has 100 times as many pairs to look
    // at.
    a->intersectWith(b.get(), AcDb::kOnBothOperands, points);
    found = points.length();
  }
  state.counters["points"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_IntersectHostPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A closed outline of 1,000 segments, every other one a shallow arc, about a circle.
std::unique_ptr<AcDbPolyline> Outline() {
  const int n = 1000;
  auto pl = std::make_unique<AcDbPolyline>(n);
  for (int i = 0; i < n; ++i) {
    // The radius swings between 460 and 540 in seven waves, so the outline is not convex and a
    // simple distance from the centre cannot decide the points near it.
    const double t = 2 * M_PI * i / n, r = 500 + 40 * std::sin(7 * t);
    // The third argument is the bulge, the tangent of a quarter of the arc's angle: 0.2 gives an
    // arc of about 45 degrees, 0 a straight segment.
    pl->addVertexAt(static_cast<unsigned>(i),
                    AcGePoint2d(kEast + r * std::cos(t), kNorth + r * std::sin(t)),
                    i % 2 ? 0.2 : 0.0);
  }
  // Closing adds the segment from vertex 999 back to vertex 0, which makes 1,000 segments out of
  // 1,000 vertices.
  pl->setClosed(true);
  return pl;
}

std::vector<AcGePoint3d> Probes(int n) {
  // The fixed seed gives the point benchmarks of one build identical points, without which their
  // inside counts could not be compared.
  std::mt19937 rng(7);
  // The square of 1,200 by 1,200 reaches past the largest radius of 540, so there are points on
  // both sides of the outline.
  std::uniform_real_distribution<double> u(-600, 600);
  std::vector<AcGePoint3d> pts;
  for (int i = 0; i < n; ++i) pts.emplace_back(kEast + u(rng), kNorth + u(rng), 0);
  return pts;
}

void BM_PointInCurve(benchmark::State& state) {
  auto outline = Outline();
  const std::vector<AcGePoint3d> pts = Probes(static_cast<int>(state.range(0)));
  int inside = 0;
  for (auto _ : state) {
    // Starting from zero in each pass makes the counter the result of one pass, not a sum over the
    // passes.
    inside = 0;
    for (const AcGePoint3d& p : pts) inside += CAcEntOpr::PtInCurve(outline.get(), p);
  }
  state.counters["inside"] = inside;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_PointInCurve)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same outline as a region (its arcs sampled by the host), asked point by point.
void BM_PointInRegion(benchmark::State& state) {
  auto outline = Outline();
  AcDbVoidPtrArray curves, regions;
  curves.append(outline.get());
  // The single closed outline must give exactly one region; otherwise the run is reported as an
  // error before the loop starts and nothing is timed.
  if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.length() != 1) {
    state.SkipWithError("no region");
    return;
  }
  // The region comes back as an untyped pointer that the caller owns; the unique_ptr frees it at
  // the end.
  std::unique_ptr<AcDbRegion> region(static_cast<AcDbRegion*>(regions[0]));
  const std::vector<AcGePoint3d> pts = Probes(static_cast<int>(state.range(0)));
  int inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (const AcGePoint3d& p : pts) inside += CAcEntOpr::PtInBrep(region.get(), p);
  }
  state.counters["inside"] = inside;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_PointInRegion)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef QUOR_BENCH_PEERS
GEOSGeometry* LineOf(GEOSContextHandle_t ctx, const AcDbPolyline& pl) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, pl.numVerts(), 2);
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint2d p;
    pl.getPointAt(i, p);
    GEOSCoordSeq_setXY_r(ctx, seq, i, p.x, p.y);
  }
  // The line string takes over the sequence, so seq must not be destroyed here; the caller
  // destroys the returned geometry with the same context.
  return GEOSGeom_createLineString_r(ctx, seq);
}

void BM_IntersectGeos(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = Zigzag(n, 0), b = Zigzag(n, 1);
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSGeometry* ga = LineOf(ctx, *a);
  GEOSGeometry* gb = LineOf(ctx, *b);
  int found = 0;
  for (auto _ : state) {
    GEOSGeometry* x = GEOSIntersection_r(ctx, ga, gb);
    // The crossings come back as one multipoint, and its member count matches the points counter
    // of the other two intersection runs.
    found = GEOSGetNumGeometries_r(ctx, x);
    GEOSGeom_destroy_r(ctx, x);
  }
  state.counters["points"] = found;
  state.SetItemsProcessed(state.iterations() * 2 * n);
  GEOSGeom_destroy_r(ctx, ga);
  GEOSGeom_destroy_r(ctx, gb);
  // The context goes last, because destroying the geometries still needs it.
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_IntersectGeos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PointInPreparedPolygon(benchmark::State& state) {
  auto outline = Outline();
  AcGePoint3dArray ring;
  // GEOS polygons have straight edges, so the arcs must first become runs of points.
  outline->getSamplePoints(64, ring);
  ring[ring.length() - 1] = ring[0];  // a ring closes exactly
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, ring.length(), 2);
  for (int i = 0; i < ring.length(); ++i) GEOSCoordSeq_setXY_r(ctx, seq, i, ring[i].x, ring[i].y);
  // The ring takes over seq and the polygon takes over the ring, so destroying poly later frees
  // all three.
  GEOSGeometry* poly =
      GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
  // The prepared geometry refers to poly and does not own it: poly must outlive prep, hence the
  // order of the destroy calls at the end.
  const GEOSPreparedGeometry* prep = GEOSPrepare_r(ctx, poly);
  std::vector<GEOSGeometry*> pts;
  for (const AcGePoint3d& p : Probes(static_cast<int>(state.range(0)))) {
    GEOSCoordSequence* at = GEOSCoordSeq_create_r(ctx, 1, 2);
    GEOSCoordSeq_setXY_r(ctx, at, 0, p.x, p.y);
    pts.push_back(GEOSGeom_createPoint_r(ctx, at));
  }
  int inside = 0;
  for (auto _ : state) {
    inside = 0;
    // The call returns 1 for true, 0 for false and 2 for an exception; comparing with 1 keeps an
    // exception from counting as two points inside.
    for (const GEOSGeometry* p : pts) inside += GEOSPreparedIntersects_r(ctx, prep, p) == 1;
  }
  state.counters["inside"] = inside;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
  for (GEOSGeometry* p : pts) GEOSGeom_destroy_r(ctx, p);
  GEOSPreparedGeom_destroy_r(ctx, prep);
  GEOSGeom_destroy_r(ctx, poly);
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_PointInPreparedPolygon)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
