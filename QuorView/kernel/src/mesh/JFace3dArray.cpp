/*
 * Works on a list of faces as one body. Most geometry calls visit the faces one after another,
 * while texture mapping first gathers all their vertices so that a single rectangle spans the
 * whole list. Position texts stay inside the faces: lookups split them again on each call and
 * report matches as indices, which hold only until the list changes.
 */
#include "platform/NumText.h"
#include "QuorView/JFace3dArray.h"

#include <cmath>
#include <cstdlib>

#include "MeshArchive.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "platform/Archive.h"
#include "core/ListArchive.h"
#include "platform/Encoding.h"

JFace3dArray::JFace3dArray() = default;

JFace3dArray::JFace3dArray(JFace3d& f) { Add(f); }

JFace3dArray::JFace3dArray(const JFace3dArray& other) : plat::CArray<JFace3d, JFace3d>(other) {}

JFace3dArray::~JFace3dArray() = default;

JFace3dArray& JFace3dArray::operator=(const JFace3dArray& other) {
  // Without this test, assigning a list to itself would empty it before the copy.
  if (this != &other) {
    RemoveAll();
    Append(other);
  }
  return *this;
}

int JFace3dArray::operator==(const JFace3dArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i] != other[i]) return 0;
  return 1;
}

int JFace3dArray::operator!=(const JFace3dArray& other) const { return *this == other ? 0 : 1; }

// Vertices come out face by face in list order, and corners shared by faces stay repeated.
// ResetTextureCrood relies on this order to match points back to their vertices.
JVertexArray JFace3dArray::GetVertex() const {
  JVertexArray all;
  for (const JFace3d& f : *this) all.Append(f.m_aVertex);
  return all;
}

JRect JFace3dArray::GetRect() const {
  JRect r;
  for (const JFace3d& f : *this) r.add(f.m_aVertex.GetRect(0));
  return r;
}

JBoundingBox JFace3dArray::GetBox() const {
  JBoundingBox box;
  for (const JFace3d& f : *this) box.AddBox(f.GetBox());
  return box;
}

int JFace3dArray::transformBy(const JMatrix& m) {
  for (JFace3d& f : *this) f.transformBy(m);
  return 0;
}

void JFace3dArray::List(std::vector<std::string>& lines) {
  for (JFace3d& f : *this) f.List(lines);
}

void JFace3dArray::reverseNormal() {
  for (JFace3d& f : *this) f.reverseNormal();
}

void JFace3dArray::SortVertexByVector() {
  for (JFace3d& f : *this) f.SortVertexByVector();
}

// Gives each face one flat normal taken from its first three corners, so later corners have no
// influence. Faces with fewer than three corners keep their normals.
void JFace3dArray::ResetNormal(int bReverse) {
  for (JFace3d& f : *this) {
    JVertexArray& v = f.m_aVertex;
    if (v.GetSize() < 3) continue;
    JVector n(v[0].m_ptPos, v[1].m_ptPos, v[2].m_ptPos);
    n.Normalize();
    if (bReverse) n.reverse();
    const JPoint3d normal = n;
    for (JVertex& vertex : v) vertex.m_ptNormal = normal;
  }
}

namespace {

// An axis whose points do not spread (one point, or points on a line across it) has
// no extent to map, so it gets 0 rather than a division by zero.
bool AxisHasExtent(const JPoint3dArray& pts, int axis) {
  // An empty list leaves hi below lo and so has no extent. The limit grows with the size of the
  // coordinates: near 1,000,000 a spread must exceed 0.000001, while for values up to 1 it must
  // exceed 1e-12.
  double lo = INFINITY, hi = -INFINITY, mag = 0;
  for (const JPoint3d& p : pts) {
    const double c = axis == 0 ? p.x : p.y;
    if (!std::isfinite(c)) return false;
    lo = std::min(lo, c);
    hi = std::max(hi, c);
    mag = std::max(mag, std::fabs(c));
  }
  return hi - lo > 1e-12 * std::max(1.0, mag);
}

double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// Lays the faces flat, turns them by the angle and maps their common rectangle onto the range
// between a and b, which may be given in either order.
void JFace3dArray::ResetTextureCrood(double angle, double a, double b) {
  const JVertexArray all = GetVertex();
  JPoint3dArray pts = all.GetPoint(0);
  JMatrix toPlan;
  // The facing direction is brought onto the Z axis first, so that x and y can serve as the
  // texture plane and z as the depth.
  toPlan.Rotating(all.FaceVector(), JVector(0, 0, 1, 0));
  toPlan.Transform(pts);
  JMatrix turn;
  turn.Rotating(angle);
  turn.Transform(pts);

  const JRect r = pts.GetRect();
  const JPoint3d origin = r.minPoint();
  const double lo = std::min(a, b);
  const double range = std::max(a, b) - lo;
  const double width = r.Width(), height = r.Height();
  const bool useU = AxisHasExtent(pts, 0) && width > 0;
  const bool useV = AxisHasExtent(pts, 1) && height > 0;

  // Runs on across faces without a restart, since pts holds the vertices of all faces in this same
  // order.
  int k = 0;
  for (JFace3d& f : *this) {
    for (JVertex& v : f.m_aVertex) {
      const JPoint3d& p = pts[k++];
      // With a = 3, b = 1 and a width of 20, a point 5 from the origin gets 5 / 20 * 2 + 1 = 1.5.
      // An axis without extent gets 0, not lo.
      const double u = useU ? std::fabs(p.x - origin.x) / width * range + lo : 0.0;
      const double w = useV ? std::fabs(p.y - origin.y) / height * range + lo : 0.0;
      // The depth is scaled by the range but neither divided by an extent nor shifted by lo. The
      // extent tests do not look at z, so it needs its own finite check.
      v.m_ptTexture = JPoint3d(FiniteOrZero(u), FiniteOrZero(w), FiniteOrZero(p.z * range));
    }
  }
}

void JFace3dArray::SetPos(const std::string& a, const std::string& b, const std::string& c,
                          const std::string& d) {
  for (JFace3d& f : *this) f.SetPos(a, b, c, d);
}

void JFace3dArray::GetPos(BillRecordArray& out) const {
  out.Reset();
  for (const JFace3d& f : *this) {
    std::string parts[4];
    // Parts missing from the text stay empty, so a record has four items either way.
    parts[0] = f.GetPos(&parts[1], &parts[2], &parts[3]);
    BillRecord record;
    for (const std::string& part : parts) record.Add(BillItem(part, std::string(), std::string()));
    out.Add(record);
  }
}

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) { return plat::EqualsNoCase(a, b); }

// An empty lo accepts anything, and an empty hi asks for equal text regardless of case. Otherwise
// the leading integers are compared: lo "3" and hi "7" accept "5" but not "8", while hi "0" drops
// the upper limit and accepts "8" too.
bool MatchPosPart(const std::string& value, const std::string& lo, const std::string& hi) {
  if (lo.empty()) return true;
  if (hi.empty()) return EqualNoCase(value, lo);
  const int v = plat::CLeadingInt(value);
  const int upper = plat::CLeadingInt(hi);
  if (upper == 0) return v >= plat::CLeadingInt(lo);
  return plat::CLeadingInt(lo) <= v && v <= upper;
}

}  // namespace

// A face matches when its first part equals name, ignoring case, and the other three parts each
// pass their own lo and hi test. The indices come back in ascending order.
CIntArray JFace3dArray::FindPos(const std::string& name, const std::string& lo1,
                                const std::string& lo2, const std::string& lo3,
                                const std::string& hi1, const std::string& hi2,
                                const std::string& hi3) const {
  CIntArray found;
  for (int i = 0; i < GetSize(); ++i) {
    std::string s1, s2, s3;
    const std::string s0 = (*this)[i].GetPos(&s1, &s2, &s3);
    if (EqualNoCase(s0, name) && MatchPosPart(s1, lo1, hi1) && MatchPosPart(s2, lo2, hi2) &&
        MatchPosPart(s3, lo3, hi3))
      found.push_back(i);
  }
  return found;
}

JFace3dArray JFace3dArray::Peel(CIntArray idx) {
  JFace3dArray taken;
  for (int k : idx) {
    if (k < 0 || k >= GetSize()) continue;
    taken.Add((*this)[k]);
    RemoveAt(k, 1);
  }
  return taken;
}

JFace3dArray JFace3dArray::Get(CIntArray idx) { return Peel(std::move(idx)); }

int JFace3dArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeList<JFace3d>(
      ar, *this,
      {quorview::mesh::kMinFaceRecord, quorview::mesh::kMaxArchiveCount, quorview::ListReset::AfterCount});
}
