/*
 * Finds the points where two entities meet and appends them to the caller's array, returning 1 if
 * any were added. Block references are exploded and their parts tested one by one. Flat curves of
 * lines and arcs at one height go straight to the plan sweep, and other pairs ask the host first,
 * with the plan pieces and then touching ends as fallbacks for curves. The projected form builds
 * plan images of both curves and sends them down the same path.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGePlane.h"
#include "measure/PlanPieces.h"

namespace {

// Compares the exact class, so a class derived from the block reference does not match and takes
// the general route, although a cast would accept it.
bool ExactlyBlockReference(const AcDbEntity* e) {
  return e && e->isA() == AcDbBlockReference::desc();
}

struct PlanPair {
  AcGePoint2d origin;
  planpieces::Path a, b;
  bool ok = false;
};

PlanPair PlanOf(const AcDbCurve* a, const AcDbCurve* b) {
  PlanPair pair;
  // Both curves are measured from the start of the first, which keeps coordinates small and saves
  // digits in drawings far from the origin. The points get the origin added back when they are
  // appended.
  pair.ok = planpieces::OriginOf(a, pair.origin) && planpieces::FromCurve(a, pair.origin, pair.a) &&
            planpieces::FromCurve(b, pair.origin, pair.b);
  return pair;
}

// Crossings of the plan pieces of two curves lying at one height, each point once.
void PlanMeetings(const PlanPair& pair, double tol, AcArray<AcGePoint3d>& points) {
  const planpieces::Path& pa = pair.a;
  const planpieces::Path& pb = pair.b;
  const AcGePoint2d& origin = pair.origin;
  if (!pair.ok || std::fabs(pa.elevation - pb.elevation) > tol) return;
  std::vector<planpieces::Meeting> found;
  planpieces::Meetings(pa, pb, tol, found);
  // A crossing at a shared vertex is met by both pieces that end there.
  // Points kept in cells of the tolerance's size; a repeat lies in a neighbouring cell.
  std::unordered_map<uint64_t, std::vector<AcGePoint2d>> cells;
  auto key = [](int64_t i, int64_t j) {
    // With i = 1 and j = -1 the key is 0x1FFFFFFFF. Large indexes can share a key, which costs
    // only extra distance tests, since the distance decides what is a repeat.
    return (static_cast<uint64_t>(i) << 32) ^ static_cast<uint64_t>(j & 0xffffffff);
  };
  for (const planpieces::Meeting& m : found) {
    // With tol 1e-6, an x of 2.5e-6 falls in cell 2, and a repeat within tol can only lie in cells
    // 1 to 3.
    const int64_t i = static_cast<int64_t>(std::floor(m.p.x / tol)),
                  j = static_cast<int64_t>(std::floor(m.p.y / tol));
    bool seen = false;
    for (int64_t di = -1; di <= 1 && !seen; ++di)
      for (int64_t dj = -1; dj <= 1 && !seen; ++dj) {
        auto at = cells.find(key(i + di, j + dj));
        if (at == cells.end()) continue;
        for (const AcGePoint2d& k : at->second) seen = seen || k.distanceTo(m.p) <= tol;
      }
    if (seen) continue;
    cells[key(i, j)].push_back(m.p);
    points.append(AcGePoint3d(m.p.x + origin.x, m.p.y + origin.y, pa.elevation));
  }
}

// Adds at most one point, trying the start of b before its end, and adds none if an end of either
// curve cannot be read.
void EndContact(const AcDbCurve* a, const AcDbCurve* b, double tol, AcArray<AcGePoint3d>& points) {
  AcGePoint3d as, ae, bs, be;
  if (a->getStartPoint(as) != Acad::eOk || a->getEndPoint(ae) != Acad::eOk ||
      b->getStartPoint(bs) != Acad::eOk || b->getEndPoint(be) != Acad::eOk)
    return;
  if (bs.distanceTo(as) <= tol || bs.distanceTo(ae) <= tol)
    points.append(bs);
  else if (be.distanceTo(as) <= tol || be.distanceTo(ae) <= tol)
    points.append(be);
}

}  // namespace

int CAcEntOpr::GetIntersectionPointsOf(AcDbEntity* a, AcDbEntity* b, AcArray<AcGePoint3d>& points,
                                       double tol) {
  if (!a || !b) return 0;
  // The array may already hold points from earlier calls, so success is judged by growth, not by
  // length.
  const int before = points.length();
  if (ExactlyBlockReference(a)) {
    GetIntersectionPointsFromBlockEntities(a, b, points, 1e-6);
    return points.length() > before ? 1 : 0;
  }
  if (ExactlyBlockReference(b)) {
    GetIntersectionPointsFromBlockEntities(b, a, points, 1e-6);
    return points.length() > before ? 1 : 0;
  }
  // Written as a negation so that NaN gets the default along with zero and negative values.
  if (!(tol > 0)) tol = 1e-10;
  auto* ca = AcDbCurve::cast(a);
  auto* cb = AcDbCurve::cast(b);
  PlanPair pair;
  if (ca && cb) pair = PlanOf(ca, cb);
  // Two flat curves of lines and arcs at one height meet where their plans do; the sweep finds that
  // without trying every pair of pieces as the host does.
  const bool oneLevel = pair.ok && pair.a.exact && pair.b.exact && pair.a.flat && pair.b.flat &&
                        std::fabs(pair.a.elevation - pair.b.elevation) <= tol;
  if (!oneLevel) {
    if (a->intersectWith(b, AcDb::kOnBothOperands, points) == Acad::eOk && points.length() > before)
      return 1;
    // Drops what the host may have appended before it failed, so the fallbacks start from the
    // caller's own points.
    points.setLogicalLength(before);
  }
  if (!ca || !cb) return 0;
  // A zero-length curve meets nothing by its pieces but may still touch by its ends.
  PlanMeetings(pair, tol, points);
  AcGePoint3d sa, sb;
  const bool heightsDiffer = ca->getStartPoint(sa) == Acad::eOk &&
                             cb->getStartPoint(sb) == Acad::eOk && std::fabs(sa.z - sb.z) > tol;
  if (points.length() == before && !heightsDiffer) EndContact(ca, cb, tol, points);
  return points.length() > before ? 1 : 0;
}

int CAcEntOpr::GetIntersectionPointsOf(AcDbObjectId a, AcDbObjectId b, AcArray<AcGePoint3d>& points,
                                       double tol) {
  AcDbEntity* ea = nullptr;
  if (acdbOpenObject(ea, a, AcDb::kForRead) != Acad::eOk || !ea) return 0;
  AcDbEntity* eb = nullptr;
  // One object is opened once and used for both sides, so it must also be closed once.
  if (a == b) {
    eb = ea;
  } else if (acdbOpenObject(eb, b, AcDb::kForRead) != Acad::eOk || !eb) {
    ea->close();
    return 0;
  }
  const int found = GetIntersectionPointsOf(ea, eb, points, tol);
  if (eb != ea) eb->close();
  ea->close();
  return found;
}

int CAcEntOpr::GetIntersectionPointsFromBlockEntities(AcDbEntity* block, AcDbEntity* other,
                                                      AcArray<AcGePoint3d>& points, double tol) {
  // The other entity may not itself be a plain block reference. A nested reference among the parts
  // is fine: GetIntersectionPointsOf sends it back here and it is exploded in turn.
  if (!block || !other || ExactlyBlockReference(other) || !AcDbBlockReference::cast(block))
    return 0;
  AcDbVoidPtrArray parts;
  if (block->explode(parts) != Acad::eOk) return 0;
  int met = 0;
  for (int i = 0; i < parts.length(); ++i) {
    // The exploded parts are new entities owned here, and each is deleted at the end of its turn.
    std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(parts[i]));
    if (part && GetIntersectionPointsOf(part.get(), other, points, tol)) met = 1;
  }
  return met;
}

AcArray<AcGePoint3d> CAcEntOpr::ProjectedIntersection(AcDbObjectId a, AcDbObjectId b) {
  AcArray<AcGePoint3d> points;
  AcDbCurve* ca = nullptr;
  if (acdbOpenObject(ca, a, AcDb::kForRead) != Acad::eOk || !ca) return points;
  AcDbCurve* cb = nullptr;
  if (a == b) {
    cb = ca;
  } else if (acdbOpenObject(cb, b, AcDb::kForRead) != Acad::eOk || !cb) {
    ca->close();
    return points;
  }
  // Plan images as new curves; a curve the host cannot project is flattened as a copy,
  // so the drawing's own curve is never changed.
  auto image = [](AcDbCurve* c) -> AcDbCurve* {
    AcDbCurve* flat = nullptr;
    if (c->getProjectedCurve(AcGePlane::kXYPlane, AcGeVector3d::kZAxis, flat) == Acad::eOk &&
        flat) {
      // Both images must lie at height 0, or the height checks in GetIntersectionPointsOf would
      // keep them apart.
      if (auto* p2 = AcDb2dPolyline::cast(flat)) p2->setElevation(0);
      return flat;
    }
    auto* copy = AcDbCurve::cast(static_cast<AcRxObject*>(c->clone()));
    if (!copy) return nullptr;
    if (auto* light = AcDbPolyline::cast(copy)) light->setElevation(0);
    return copy;
  };
  // Two images are made even when both ids are the same, so each pointer owns its own curve and
  // none is deleted twice.
  std::unique_ptr<AcDbCurve> pa(image(ca)), pb(image(cb));
  if (pa && pb) GetIntersectionPointsOf(pa.get(), pb.get(), points, 1e-6);
  if (cb != ca) cb->close();
  ca->close();
  return points;
}
