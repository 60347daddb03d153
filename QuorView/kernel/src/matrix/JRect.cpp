/*
 * Keeps an axis-aligned rectangle as four doubles and provides its growing, clipping, testing and
 * storing. By default y points up, so top is the larger value; methods with a bYDown flag can take
 * the opposite order. A rectangle without extent in either direction counts as empty, and the add
 * methods rely on this to start a bounding extent from a cleared rectangle. The text, XML and
 * archive forms write the sides in the order left, top, right, bottom and replace non-finite
 * values with 0.
 */
#include "QuorView/JRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "MatrixText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "platform/Archive.h"
#include "platform/NumText.h"

namespace {
constexpr double kHalfTiny = 5e-6;  // half the side of the smallest rectangle
constexpr double kTiny = 1e-5;

// + 0.5 and truncation toward zero; values beyond the int range are held at its ends.
int32_t Round(double v) {
  // For example, 2.6 becomes 3.1 and then 3, while -2.6 becomes -2.1 and then -2.
  const double r = v + 0.5;
  // Only NaN differs from itself; it must be caught before the cast, which is undefined for it.
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}
}  // namespace

JRect::JRect() : left(0), top(0), right(0), bottom(0) {}

// A nonzero bFlip swaps top and bottom, turning a y-down rectangle into the y-up order used here.
// GetCRect swaps them back with the same flag.
JRect::JRect(const CRect& rc, int bFlip)
    : left(rc.left), top(bFlip ? rc.bottom : rc.top), right(rc.right), bottom(bFlip ? rc.top : rc.bottom) {}

// The sides are sorted, so any two opposite corners will do: (5, 0, 1, 3) gives left 1, top 3,
// right 5, bottom 0.
JRect::JRect(double l, double t, double r, double b)
    : left(std::min(l, r)), top(std::max(t, b)), right(std::max(l, r)), bottom(std::min(t, b)) {}

JRect::JRect(const JPoint3d& a, const JPoint3d& b, int bExpand)
    : left(std::min(a.x, b.x)), top(std::max(a.y, b.y)), right(std::max(a.x, b.x)), bottom(std::min(a.y, b.y)) {
  if (!bExpand) return;
  // A side shorter than 1e-5 is widened by 5e-6 at both ends, so a single point becomes a square
  // that isValidRect accepts.
  if (std::fabs(left - right) < kTiny) left -= kHalfTiny, right += kHalfTiny;
  if (std::fabs(top - bottom) < kTiny) top += kHalfTiny, bottom -= kHalfTiny;
}

// Starting from zeros matters: sides that the text does not supply stay 0.
JRect::JRect(const std::string& text) : JRect() { SetDataByString(text); }

JRect::JRect(const JRect& other) = default;

JRect& JRect::operator=(const JRect& other) = default;

JRect& JRect::operator=(const CRect& rc) {
  left = rc.left, top = rc.top, right = rc.right, bottom = rc.bottom;
  return *this;
}

CRect JRect::GetCRect(int bFlip) const {
  if (bFlip) return CRect(Round(left), Round(bottom), Round(right), Round(top));
  return CRect(Round(left), Round(top), Round(right), Round(bottom));
}

JPoint3d JRect::minPoint() const { return JPoint3d(left, bottom, 0); }

JPoint3d JRect::maxPoint() const { return JPoint3d(right, top, 0); }

// Halving before adding keeps the sum of two very large coordinates from overflowing.
JPoint3d JRect::cenPoint() const { return JPoint3d(left / 2 + right / 2, bottom / 2 + top / 2, 0); }

double JRect::Width() const { return std::fabs(right - left); }

double JRect::Height() const { return std::fabs(top - bottom); }

void JRect::clear() { left = top = right = bottom = 0; }

void JRect::add(const JPoint3d& p) {
  if (isValid(0)) {
    left = std::min(left, p.x), top = std::max(top, p.y);
    right = std::max(right, p.x), bottom = std::min(bottom, p.y);
  } else {
    // An empty rectangle does not contribute its old position, so the origin is not drawn into the
    // extent. The first point becomes a tiny square around itself, which makes the next call take
    // the other branch.
    left = p.x - kHalfTiny, top = p.y + kHalfTiny, right = p.x + kHalfTiny, bottom = p.y - kHalfTiny;
  }
}

void JRect::add(const JRect& r) {
  // An empty r would otherwise pull the extent toward wherever its zero-size sides lie.
  if (!r.isValid(0)) return;
  if (!isValid(0)) {
    *this = r;
    return;
  }
  left = std::min(left, r.left), top = std::max(top, r.top);
  right = std::max(right, r.right), bottom = std::min(bottom, r.bottom);
}

JRect& JRect::operator+=(const JPoint3d& p) {
  left += p.x, right += p.x, top += p.y, bottom += p.y;
  return *this;
}

JRect& JRect::operator-=(const JPoint3d& p) {
  left -= p.x, right -= p.x, top -= p.y, bottom -= p.y;
  return *this;
}

// Scales the coordinates about the origin, so the rectangle moves as well; the overload taking a
// number scales about the centre. A negative factor reverses the order of the sides.
JRect& JRect::operator*=(const JPoint3d& p) {
  left *= p.x, right *= p.x, top *= p.y, bottom *= p.y;
  return *this;
}

JRect& JRect::operator/=(const JPoint3d& p) {
  // A zero factor would leave infinities in the extent, which then reach stored files.
  if (p.x != 0.0) left /= p.x, right /= p.x;
  if (p.y != 0.0) top /= p.y, bottom /= p.y;
  return *this;
}

// Grows each side outward by d, so width and height gain 2 * d. The result is returned by value,
// so a chained call changes a copy.
JRect JRect::operator+=(double d) {
  left -= d, top += d, right += d, bottom -= d;
  return *this;
}

// Shrinking by more than half the width crosses the sides: 0 to 10 less 6 gives left 6 and right
// 4.
JRect JRect::operator-=(double d) { return *this += -d; }

JRect JRect::operator*=(double k) {
  // Centre and size are taken before any side is overwritten, since both are computed from the
  // sides.
  const JPoint3d c = cenPoint();
  const double w = Width() * k, h = Height() * k;
  left = c.x - w / 2, top = c.y + h / 2, right = c.x + w / 2, bottom = c.y - h / 2;
  return *this;
}

JRect JRect::operator+(const JRect& r) const {
  JRect sum(*this);
  sum.add(r);
  return sum;
}

// With bOrder set, top ends up the smaller value, however often this is called. Without it the two
// are swapped blindly, so a second call undoes the first.
void JRect::t2b(int bOrder) {
  if (bOrder) {
    const double lo = std::min(top, bottom), hi = std::max(top, bottom);
    top = lo, bottom = hi;
  } else {
    std::swap(top, bottom);
  }
}

// Puts the sides in order for the chosen y direction, then reports whether there is real area.
// Swapping cannot help a zero width or height, which still gives 0.
int JRect::ValidData(int bYDown) {
  if (right < left) std::swap(left, right);
  if (bYDown ? bottom < top : bottom > top) std::swap(top, bottom);
  return isValidRect(bYDown);
}

// Clips this rectangle to rIn. Both are put in order first, because the max and min picks below
// assume sorted sides. This rectangle is overwritten even when the result is 0.
int JRect::Intersect(const JRect& rIn, int bYDown) {
  JRect r(rIn);
  r.ValidData(bYDown);
  ValidData(bYDown);
  left = std::max(left, r.left), right = std::min(right, r.right);
  if (bYDown) {
    top = std::max(top, r.top), bottom = std::min(bottom, r.bottom);
  } else {
    top = std::min(top, r.top), bottom = std::max(bottom, r.bottom);
  }
  // Tests without reordering: spans 0 to 2 and 5 to 7 give left 5 and right 2, and swapping those
  // would pass off the gap as an overlap.
  return isValidRect(bYDown);
}

int JRect::transformBy(const JMatrix& m) {
  JPoint3d lo, hi;
  m.Transform(minPoint(), lo);
  m.Transform(maxPoint(), hi);
  *this = JRect(lo, hi, 1);
  return 0;
}

// Extent in one direction is enough, so a horizontal or vertical line counts; isValidRect demands
// both.
int JRect::isValid(int bYDown) const {
  if (right > left) return 1;
  return (bYDown ? bottom > top : top > bottom) ? 1 : 0;
}

int JRect::isValidRect(int bYDown) const {
  return (right > left && (bYDown ? bottom > top : top > bottom)) ? 1 : 0;
}

// Touching edges count as meeting here, unlike in Intersect, which needs an overlap with area.
// Both rectangles must be in y-up order.
int JRect::IsIntersect(const JRect& r) const {
  return (std::min(right, r.right) >= std::max(left, r.left) &&
          std::min(top, r.top) >= std::max(bottom, r.bottom))
             ? 1
             : 0;
}

int JRect::PtInRect(const JPoint3d& p) const {
  return (left <= p.x && p.x <= right && bottom <= p.y && p.y <= top) ? 1 : 0;
}

int JRect::IsIncludeThisRect(const JRect& r) const {
  return (left <= r.left && right >= r.right && bottom <= r.bottom && top >= r.top) ? 1 : 0;
}

// Each side may differ by up to 1e-5. Such equality does not carry over: lefts of 0, 0.8e-5 and
// 1.6e-5 match pairwise in turn, but the first and last do not.
int JRect::operator==(const JRect& r) const {
  return (std::fabs(left - r.left) <= kTiny && std::fabs(right - r.right) <= kTiny &&
          std::fabs(top - r.top) <= kTiny && std::fabs(bottom - r.bottom) <= kTiny)
             ? 1
             : 0;
}

int JRect::operator!=(const JRect& r) const { return *this == r ? 0 : 1; }

std::string JRect::GetDataToString() const {
  char buf[512];
  plat::CSnprintf(buf, sizeof buf, "%f,%f,%f,%f", quorview_matrix::Finite(left),
                  quorview_matrix::Finite(top), quorview_matrix::Finite(right),
                  quorview_matrix::Finite(bottom));
  return buf;
}

// Sides missing from the text keep their values and extra parts are ignored. The numbers are
// stored as read, without sorting, and the result is 1 in every case.
int JRect::SetDataByString(const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  double* fields[4] = {&left, &top, &right, &bottom};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
    *fields[i] = quorview_matrix::ReadNumber(parts[i]);
  return 1;
}

void JRect::SaveAllDataToXML(const std::string& section, const std::string& prefix, CXMLFile xml) const {
  xml.SetData(section, prefix + "l", quorview_matrix::Finite(left));
  xml.SetData(section, prefix + "t", quorview_matrix::Finite(top));
  xml.SetData(section, prefix + "r", quorview_matrix::Finite(right));
  xml.SetData(section, prefix + "b", quorview_matrix::Finite(bottom));
}

void JRect::LoadAllDataToXML(const std::string& section, const std::string& prefix, CXMLFile xml) {
  double* fields[4] = {&left, &top, &right, &bottom};
  const char* keys[4] = {"l", "t", "r", "b"};
  for (int i = 0; i < 4; ++i) {
    // Starting from the current value means the side survives if the call leaves v alone; a
    // non-finite value is dropped below for the same effect.
    double v = *fields[i];
    xml.GetData(section, prefix + keys[i], *fields[i], v);
    if (std::isfinite(v)) *fields[i] = v;
  }
}

// Reading must follow the exact order of writing, with the version number first.
int JRect::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << quorview_matrix::Finite(left) << quorview_matrix::Finite(top)
       << quorview_matrix::Finite(right) << quorview_matrix::Finite(bottom);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  // An unknown version leaves the sides untouched, but its number has already been taken from the
  // archive.
  if (version != 0) return 0;
  double v[4];
  for (double& e : v) ar >> e;
  left = v[0], top = v[1], right = v[2], bottom = v[3];
  return 1;
}
