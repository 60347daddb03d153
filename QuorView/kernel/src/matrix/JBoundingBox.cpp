/*
 * Keeps an axis-aligned box as two corner points and offers growing, testing, and text and archive
 * forms. No flag says whether the box is set: corners past the far limit, or no extent along any
 * axis, mean unset. Adding a point or a box relies on this to start afresh instead of merging with
 * meaningless corners. Contains, IsIntersect and IsIncludeThisBox compare the corners as they
 * stand, so callers that may hold an unset box have to ask isValid first.
 */
#include "QuorView/JBoundingBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "MatrixText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JRect.h"
#include "platform/Archive.h"

namespace {
constexpr double kFar = 1e30;      // beyond this a box is taken as unset
constexpr double kSeed = 1e-10;    // half the side of the box around a first point

JPoint3d MinOf(const JPoint3d& a, const JPoint3d& b) {
  return JPoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
JPoint3d MaxOf(const JPoint3d& a, const JPoint3d& b) {
  return JPoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}
JPoint3d FiniteCopy(const JPoint3d& p) {
  return JPoint3d(quorview_matrix::Finite(p.x), quorview_matrix::Finite(p.y),
                  quorview_matrix::Finite(p.z));
}
// isValid(0): within the far limits and with extent along some axis.
inline bool SetBox(const JPoint3d& mn, const JPoint3d& mx) {
  if (mn.x < -kFar || mn.y < -kFar || mn.z < -kFar) return false;
  if (mx.x > kFar || mx.y > kFar || mx.z > kFar) return false;
  // One axis is enough, so a flat sheet in a plane counts as set; isValidBox is the stricter test.
  return mx.x > mn.x || mx.y > mn.y || mx.z > mn.z;
}
}  // namespace

JBoundingBox::JBoundingBox() = default;

// Arguments come in pairs per axis, and each pair may be in either order.
JBoundingBox::JBoundingBox(const double& x1, const double& x2, const double& y1, const double& y2,
                           const double& z1, const double& z2)
    : ptMax(std::max(x1, x2), std::max(y1, y2), std::max(z1, z2)),
      ptMin(std::min(x1, x2), std::min(y1, y2), std::min(z1, z2)) {}

JBoundingBox::JBoundingBox(const JPoint3d& a, const JPoint3d& b) : ptMax(MaxOf(a, b)), ptMin(MinOf(a, b)) {}

JBoundingBox::JBoundingBox(const JBoundingBox& other) = default;

JBoundingBox::~JBoundingBox() = default;

JBoundingBox& JBoundingBox::operator=(const JBoundingBox& other) = default;

void JBoundingBox::clear() {
  // Both corners become the same default point, so the box has no extent and the next AddBox
  // replaces it.
  ptMax = JPoint3d();
  ptMin = JPoint3d();
}

void JBoundingBox::SetLimits(const double& x1, const double& x2, const double& y1, const double& y2,
                             const double& z1, const double& z2) {
  // Stored as given, without the sorting done by the constructors: a reversed pair leaves ptMin
  // above ptMax.
  ptMin = JPoint3d(x1, y1, z1);
  ptMax = JPoint3d(x2, y2, z2);
}

JPoint3d JBoundingBox::XYZ() const {
  // The absolute value keeps the sizes non-negative even when the corners are reversed.
  return JPoint3d(std::fabs(ptMax.x - ptMin.x), std::fabs(ptMax.y - ptMin.y), std::fabs(ptMax.z - ptMin.z));
}

JPoint3d JBoundingBox::Center() const {
  return JPoint3d((ptMax.x + ptMin.x) / 2, (ptMax.y + ptMin.y) / 2, (ptMax.z + ptMin.z) / 2);
}

double JBoundingBox::radius2() const {
  const double dx = x(), dy = y(), dz = z();
  // The square of half the diagonal: sides 2, 4 and 4 give 36 / 4 = 9, hence a radius of 3.
  // Comparing squares spares the root.
  return (dx * dx + dy * dy + dz * dz) / 4;
}

double JBoundingBox::radius() const { return std::sqrt(radius2()); }

void JBoundingBox::AddBox(const JPoint3d& p) {
  // Called for every vertex of every face a caller boxes: no temporary boxes, and the
  // set test inline.
  if (!SetBox(ptMin, ptMax)) {
    // The first point gets a tiny box around it, since a box without extent would still count as
    // unset and be replaced by the next point.
    const double ax = p.x + kSeed, ay = p.y + kSeed, az = p.z + kSeed;
    const double bx = p.x - kSeed, by = p.y - kSeed, bz = p.z - kSeed;
    ptMax = JPoint3d(std::max(ax, bx), std::max(ay, by), std::max(az, bz));
    ptMin = JPoint3d(std::min(ax, bx), std::min(ay, by), std::min(az, bz));
    return;
  }
  ptMin = JPoint3d(std::min(ptMin.x, p.x), std::min(ptMin.y, p.y), std::min(ptMin.z, p.z));
  ptMax = JPoint3d(std::max(ptMax.x, p.x), std::max(ptMax.y, p.y), std::max(ptMax.z, p.z));
}

void JBoundingBox::AddBox(const JBoundingBox& b) {
  // An unset box adds nothing. Merging its corners would pull the result towards points that
  // belong to no geometry.
  if (!b.isValid(0)) return;
  if (!isValid(0)) {
    *this = b;
    return;
  }
  ptMin = MinOf(ptMin, b.ptMin);
  ptMax = MaxOf(ptMax, b.ptMax);
}

void JBoundingBox::AddBox(double d) {
  // Each face moves by d, so every side grows by 2d. A negative d shrinks the box, and past half a
  // side it makes the corners cross.
  ptMin = JPoint3d(ptMin.x - d, ptMin.y - d, ptMin.z - d);
  ptMax = JPoint3d(ptMax.x + d, ptMax.y + d, ptMax.z + d);
}

void JBoundingBox::extend(double f) {
  // The factor applies to the whole side: 0.1 on a side of 10 moves both faces by 0.5, giving 11.
  // The shifts are computed before either corner changes.
  const double hx = x() * f / 2, hy = y() * f / 2, hz = z() * f / 2;
  ptMin = JPoint3d(ptMin.x - hx, ptMin.y - hy, ptMin.z - hz);
  ptMax = JPoint3d(ptMax.x + hx, ptMax.y + hy, ptMax.z + hz);
}

int JBoundingBox::isValid(double tol) const {
  if (tol == 0) return SetBox(ptMin, ptMax) ? 1 : 0;
  if (ptMin.x < -kFar || ptMin.y < -kFar || ptMin.z < -kFar) return 0;
  if (ptMax.x > kFar || ptMax.y > kFar || ptMax.z > kFar) return 0;
  // The box is shrunk by tol on both faces, so some side must exceed twice the tolerance: with tol
  // 0.5, a side of 1 is not enough and 1.5 is.
  if (ptMax.x - tol > ptMin.x + tol || ptMax.y - tol > ptMin.y + tol || ptMax.z - tol > ptMin.z + tol)
    return 1;
  return 0;
}

int JBoundingBox::isValidBox() const {
  // Needs extent along all three axes and, unlike isValid, does not look at the far limits.
  return (ptMax.x > ptMin.x && ptMax.y > ptMin.y && ptMax.z > ptMin.z) ? 1 : 0;
}

JRect JBoundingBox::GetRect() const { return JRect(ptMin, ptMax, 1); }

int JBoundingBox::IsIntersect(const JBoundingBox& b) const {
  // On each axis the overlap runs from the larger minimum to the smaller maximum. Equality counts,
  // so boxes that only share a face intersect.
  return (std::min(ptMax.x, b.ptMax.x) >= std::max(ptMin.x, b.ptMin.x) &&
          std::min(ptMax.y, b.ptMax.y) >= std::max(ptMin.y, b.ptMin.y) &&
          std::min(ptMax.z, b.ptMax.z) >= std::max(ptMin.z, b.ptMin.z))
             ? 1
             : 0;
}

int JBoundingBox::PtInBox(const JPoint3d& p) const { return Contains(p) ? 1 : 0; }

bool JBoundingBox::Contains(const JPoint3d& p) const {
  // Points on the faces are inside, and a NaN coordinate fails the comparisons and so is outside.
  return ptMin.x <= p.x && p.x <= ptMax.x && ptMin.y <= p.y && p.y <= ptMax.y && ptMin.z <= p.z &&
         p.z <= ptMax.z;
}

int JBoundingBox::IsIncludeThisBox(const JBoundingBox& b) const {
  // Asks whether b lies within this box, not the reverse; a box includes itself.
  return (ptMin.x <= b.ptMin.x && ptMin.y <= b.ptMin.y && ptMin.z <= b.ptMin.z && ptMax.x >= b.ptMax.x &&
          ptMax.y >= b.ptMax.y && ptMax.z >= b.ptMax.z)
             ? 1
             : 0;
}

std::string JBoundingBox::GetDataToString() const {
  // The form is "x,y,z:x,y,z", minimum corner first, which SetDataByString reads back.
  return FiniteCopy(ptMin).GetDataToString(",", 0, "") + ":" + FiniteCopy(ptMax).GetDataToString(",", 0, "");
}

int JBoundingBox::SetDataByString(const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ":", parts);
  // A text with one corner changes only ptMin. The corners are not sorted, and the result is 1 in
  // each case.
  if (!parts.empty()) {
    JPoint3d p;
    p.SetDataByString(parts[0], ",");
    ptMin = FiniteCopy(p);
  }
  if (parts.size() > 1) {
    JPoint3d p;
    p.SetDataByString(parts[1], ",");
    ptMax = FiniteCopy(p);
  }
  return 1;
}

int JBoundingBox::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0};
    // The corners are written from cleaned copies, so saving does not change the box.
    JPoint3d lo = FiniteCopy(ptMin), hi = FiniteCopy(ptMax);
    lo.ESerialize(ar);
    hi.ESerialize(ar);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  // Reading goes into locals and the box is assigned only after both corners succeed, so a failed
  // read leaves it as it was.
  JPoint3d lo(ptMin), hi(ptMax);
  if (!lo.ESerialize(ar)) return 0;
  if (!hi.ESerialize(ar)) return 0;
  ptMin = lo;
  ptMax = hi;
  return 1;
}
