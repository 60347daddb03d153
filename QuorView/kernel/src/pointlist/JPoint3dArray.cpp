/*
 * An ordered point list used as a path, a closed ring or a plain set. The points live in data_;
 * beside them stand an octree, m_pTree, which the list owns and which may be null, and an attached
 * table, m_aData3D. Copying takes the points alone, while moving takes the index and the table
 * too. Measuring members walk data_ directly, FindPoint turns to the octree when there is one, and
 * the sorts compute one key per point and pass keys and points to ExchangeSort together.
 */
#include "QuorView/JPoint3dArray.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "QuorView/Octree.h"
#include "core/AngleConst.h"
#include "core/ListArchive.h"
#include "platform/Archive.h"

namespace {

using quorview::k2Pi;
// Most points a settings document may announce; each needs entries of its own.
constexpr int kMaxSettingsCount = 1 << 20;

// Exchange sort over precomputed keys: element j moves before i when its key is
// strictly smaller. Equal keys never swap, which callers' orders depend on.
void ExchangeSort(std::vector<JPoint3d>& pts, std::vector<double>& keys) {
  // Not a stable sort: keys 2a, 2b, 1 end as 1, 2b, 2a, because the 1 changes places with 2a.
  // Putting std::stable_sort here would change the order of equal points. The test i + 1 < n,
  // rather than i < n - 1, keeps an empty list from wrapping the unsigned count.
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(pts[i], pts[j]);
      }
}

}  // namespace

JPoint3dArray::JPoint3dArray() = default;

JPoint3dArray::JPoint3dArray(JPoint3d p1, JPoint3d p2) {
  Add(p1);
  Add(p2);
}

JPoint3dArray::JPoint3dArray(JPoint3d p1, JPoint3d p2, JPoint3d p3) {
  Add(p1);
  Add(p2);
  Add(p3);
}

JPoint3dArray::JPoint3dArray(JPoint3d p1, JPoint3d p2, JPoint3d p3, JPoint3d p4) {
  Add(p1);
  Add(p2);
  Add(p3);
  Add(p4);
}

// Assignment begins by deleting the current index, so m_pTree must already be null when this body
// runs.
JPoint3dArray::JPoint3dArray(const JPoint3dArray& other) : plat::CArray<JPoint3d, JPoint3d>() {
  *this = other;
}

// The exchange hands the octree over and leaves null behind; otherwise both destructors would
// delete the same tree.
JPoint3dArray::JPoint3dArray(JPoint3dArray&& other) noexcept
    : plat::CArray<JPoint3d, JPoint3d>(std::move(other)),
      m_aData3D(std::move(other.m_aData3D)),
      m_pTree(std::exchange(other.m_pTree, nullptr)),
      m_bTruncated(other.m_bTruncated) {}

JPoint3dArray::~JPoint3dArray() { DropTree(); }

// The index describes the old points, so it is dropped and not copied; a copy is searched linearly
// until a new index is built. m_aData3D and m_bTruncated keep this list's own values.
JPoint3dArray& JPoint3dArray::operator=(const JPoint3dArray& other) {
  if (this != &other) {
    DropTree();
    data_ = other.data_;
  }
  return *this;
}

// A move relocates the whole list (index and attached table), as the elements of an
// array of lists are relocated when the array grows or closes a gap.
JPoint3dArray& JPoint3dArray::operator=(JPoint3dArray&& other) noexcept {
  if (this != &other) {
    DropTree();
    data_ = std::move(other.data_);
    m_aData3D = std::move(other.m_aData3D);
    m_pTree = std::exchange(other.m_pTree, nullptr);
    m_bTruncated = other.m_bTruncated;
  }
  return *this;
}

void JPoint3dArray::DropTree() {
  delete m_pTree;
  m_pTree = nullptr;
}

void JPoint3dArray::Reset() {
  RemoveAll();
  DropTree();
  m_aData3D.Reset();
}

int JPoint3dArray::operator==(const JPoint3dArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (std::size_t i = 0; i < data_.size(); ++i)
    if (data_[i] != other.data_[i]) return 0;
  return 1;
}

int JPoint3dArray::operator!=(const JPoint3dArray& other) const { return *this == other ? 0 : 1; }

int JPoint3dArray::operator+=(JPoint3d p) {
  for (auto& q : data_) {
    q.x += p.x;
    q.y += p.y;
    q.z += p.z;
  }
  return 1;
}

int JPoint3dArray::operator-=(JPoint3d p) {
  for (auto& q : data_) {
    q.x -= p.x;
    q.y -= p.y;
    q.z -= p.z;
  }
  return 1;
}

JPoint3dArray JPoint3dArray::ZZero() const {
  JPoint3dArray out;
  out.Reserve(GetSize());
  for (const auto& p : data_) out.Add(JPoint3d(p.x, p.y, 0));
  return out;
}

JPoint3dArray JPoint3dArray::get2d() const { return ZZero(); }

// Heights are paired by position. Points beyond the end of z keep the height they had, and surplus
// heights are ignored.
JPoint3dArray JPoint3dArray::get3d(const CDoubleArray& z) const {
  JPoint3dArray out;
  out.data_ = data_;
  for (std::size_t i = 0; i < out.data_.size() && i < z.size(); ++i) out.data_[i].z = z[i];
  return out;
}

// Axis 0 is x and 1 is y; every other value gives z.
CDoubleArray JPoint3dArray::GetXYZ(int axis) const {
  CDoubleArray out;
  out.reserve(data_.size());
  for (const auto& p : data_) out.push_back(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
  return out;
}

// Invalid indices are skipped, so the result can be shorter than idx and its positions need not
// line up with it. A repeated index repeats its point.
JPoint3dArray JPoint3dArray::Get(const CIntArray& idx) const {
  JPoint3dArray out;
  for (int i : idx)
    if (isValid(i)) out.Add(data_[static_cast<std::size_t>(i)]);
  return out;
}

JPoint3d JPoint3dArray::first() const { return data_.empty() ? JPoint3d() : data_.front(); }

JPoint3d JPoint3dArray::last() const { return data_.empty() ? JPoint3d() : data_.back(); }

// The mean of the vertices, not the centroid of the area. A closing repeat would pull it towards
// the start: the square (0,0), (2,0), (2,2), (0,2), (0,0) gives (1,1) without the last point but
// (0.8,0.8) with it. The work is done on a copy, which has no attached table to stop the removal.
JPoint3d JPoint3dArray::center() const {
  if (data_.empty()) return JPoint3d();
  JPoint3dArray ring;
  ring.data_ = data_;
  ring.RemoveContinueSamePoint(1);
  JPoint3d sum;
  for (const auto& p : ring.data_) sum += p;
  // The ring keeps at least one point, so the mean is always defined.
  return sum * (1.0 / static_cast<double>(ring.GetSize()));
}

JRect JPoint3dArray::GetRect() const {
  JRect r;
  for (const auto& p : data_) r.add(p);
  return r;
}

JBoundingBox JPoint3dArray::GetBox() const {
  JBoundingBox b;
  for (const auto& p : data_) b.AddBox(p);
  return b;
}

// Treats the list as a ring: at i = 0 the previous point is the last one, so the closing side is
// counted. Two points 3 apart give 6.
double JPoint3dArray::Length() const {
  const std::size_t n = data_.size();
  double len = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i == 0 ? n - 1 : i - 1;
    len += CGeometry3D::GetLength(data_[j], data_[i], 1);
  }
  return len;
}

// Signed area in the xy plane by the shoelace sum, ignoring z. The unit square (0,0), (1,0),
// (1,1), (0,1) runs counterclockwise and gives +1; reversed, it gives -1.
double JPoint3dArray::Area() const {
  const std::size_t n = data_.size();
  if (n < 3) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i == 0 ? n - 1 : i - 1;
    sum += data_[j].x * data_[i].y - data_[i].x * data_[j].y;
  }
  return sum / 2;
}

// An empty list or a single point counts as closed.
int JPoint3dArray::IsClose(double tol) const {
  if (data_.size() < 2) return 1;
  return CGeometry3D::GetLength(data_.front(), data_.back(), 1) <= tol ? 1 : 0;
}

// Tests every pair, so the time grows with the square of the size. Only a larger distance replaces
// the best, so the first farthest pair wins; a and b are left untouched when there are fewer than
// two points or all coincide.
void JPoint3dArray::GetMaxDisPt(JPoint3d& a, JPoint3d& b) const {
  double best = 0;
  const std::size_t n = data_.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const double d = CGeometry3D::GetLength(data_[i], data_[j], 1);
      if (d > best) {
        a = data_[i];
        b = data_[j];
        best = d;
      }
    }
}

int JPoint3dArray::isValid(int i) const { return i >= 0 && i < GetSize() ? 1 : 0; }

int JPoint3dArray::setPoint(int i, JPoint3d p) {
  if (i < 0) return 0;
  SetAtGrow(i, p);
  return 1;
}

void JPoint3dArray::setID(const std::string& id) {
  for (auto& p : data_) p.SetID(id);
}

void JPoint3dArray::RotateArray(JPoint3d centre, double angle) {
  for (auto& p : data_) CGeometry3D::RotatePoint(centre, p, angle);
}

// The copy assignment at the end also drops the index, whose stored positions would no longer
// match.
void JPoint3dArray::reverse() {
  JPoint3dArray reversed;
  reversed.data_.assign(data_.rbegin(), data_.rend());
  *this = reversed;
}

// Does not sort: it keeps the order or reverses it so that the normal points to the same side as
// dir. The normal comes from the first three distinct points, so a counterclockwise ring in the xy
// plane is reversed for dir (0,0,-1).
void JPoint3dArray::SortByVector(JPoint3d dir) {
  JVector normal(*this);
  JVector d(dir);
  // A zero normal or direction cannot be normalised; such a list is never reversed.
  if (!normal.Normalize() || !d.Normalize()) return;
  if (normal.Dot(d) < 0) reverse();
}

// Keeps the first of each group of points within 1e-5. The first lookup scans an empty list;
// AddPoint then builds an octree in unique, so the later lookups go through that index and not a
// full scan.
void JPoint3dArray::RemoveSamePoint() {
  if (data_.empty()) return;
  JPoint3dArray unique;
  for (const auto& q : data_)
    if (unique.FindPoint(q, 1e-5) == -1) unique.AddPoint(q, 1e-5);
  data_.swap(unique.data_);
}

// A list with an attached table is left as it is. The closing repeats go first, down to two points
// at the least; the second loop then runs backwards, so that RemoveAt shifts only points already
// checked, and it never removes the first point.
void JPoint3dArray::RemoveContinueSamePoint(int bClosed) {
  if (!m_aData3D.empty()) return;
  if (bClosed)
    while (data_.size() >= 3 && data_.back() == data_.front()) data_.pop_back();
  // A distance, not its square: points 3 mm apart are not repeats.
  for (int i = GetSize() - 1; i >= 1; --i)
    if (CGeometry3D::GetLength(data_[static_cast<std::size_t>(i)],
                               data_[static_cast<std::size_t>(i - 1)], 1) < 1e-5)
      RemoveAt(i);
}

void JPoint3dArray::SortX() {
  std::vector<double> keys;
  keys.reserve(data_.size());
  for (const auto& p : data_) keys.push_back(p.x);
  ExchangeSort(data_, keys);
}

void JPoint3dArray::SortY() {
  std::vector<double> keys;
  keys.reserve(data_.size());
  for (const auto& p : data_) keys.push_back(p.y);
  ExchangeSort(data_, keys);
}

// Keys are distances without a sign, so the result follows the line only if base is not between
// the points: offsets 5, -1 and 3 from base come out as -1, 3, 5.
void JPoint3dArray::SortPtInLine(JPoint3d base, int b3D) {
  if (!b3D) base = JPoint3d(base.x, base.y, 0);
  std::vector<double> keys;
  keys.reserve(data_.size());
  for (const auto& p : data_) keys.push_back(CGeometry3D::GetLength(p, base, b3D));
  ExchangeSort(data_, keys);
}

// An arc that passes zero has a0 > a1. In degrees, from 350 to 10, a point at 355 keeps its key
// and one at 5 becomes 365, so it sorts after the first; without the added turn it would come
// before. a1 serves only to detect this case.
void JPoint3dArray::SortPtInArc(JPoint3d centre, double a0, double a1) {
  const bool crossesZero = a0 > a1;
  std::vector<double> keys;
  keys.reserve(data_.size());
  for (const auto& p : data_) {
    double a = CGeometry3D::GetAngle(centre, p, 1);
    if (crossesZero && a < a0) a += k2Pi;
    keys.push_back(a);
  }
  ExchangeSort(data_, keys);
}

// The comparison is strict, so a tolerance of 0 finds nothing, not even an identical point. The
// lowest matching index is returned.
int JPoint3dArray::Find(JPoint3d p, double tol) const {
  const double tol2 = tol * tol;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    const double dx = data_[i].x - p.x, dy = data_[i].y - p.y, dz = data_[i].z - p.z;
    if (dx * dx + dy * dy + dz * dz < tol2) return static_cast<int>(i);
  }
  return -1;
}

int JPoint3dArray::FindX(double v, int axis) const {
  for (std::size_t i = 0; i < data_.size(); ++i)
    if (std::fabs(data_[i].getAxis(axis) - v) < 1e-5) return static_cast<int>(i);
  return -1;
}

// Distance is measured in the xy plane only, so a point straight above p counts as distance 0.
// Ties go to the lowest index, and an empty list gives -1.
int JPoint3dArray::FindNearest(JPoint3d p) const {
  int best = -1;
  double bestD = 0;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    const double dx = data_[i].x - p.x, dy = data_[i].y - p.y;
    const double d = dx * dx + dy * dy;
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

// A list filled with Add alone has no octree and is scanned; AddPoint and SetTreeIs3D create one.
int JPoint3dArray::FindPoint(JPoint3d p, double tol) {
  if (m_pTree) return FindPoint8(p, tol);
  return Find(p, tol);
}

std::string JPoint3dArray::GetDataToString(const std::string& sSep, const std::string& sFormat) const {
  std::string out;
  for (std::size_t i = 0; i < data_.size(); ++i) {
    if (i) out += sSep;
    out += data_[i].GetDataToString(",", 0, sFormat);
  }
  return out;
}

// Coordinates are split at ",", so sSep has to differ from it. Reset also discards the index and
// the attached table, which belonged to the old points.
int JPoint3dArray::SetDataByString(const std::string& text, const std::string& sSep) {
  Reset();
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, sSep, parts);
  data_.reserve(parts.size());
  for (const auto& part : parts) {
    JPoint3d p;
    p.SetDataByString(part, ",");
    data_.push_back(std::move(p));
  }
  return 1;
}

// The count goes under the prefix with a slash, the items directly after it: prefix "A" gives
// "A/nCount", "AItem0", "AItem1". LoadAllDataToXML builds the same names, so the two must change
// together.
void JPoint3dArray::SaveAllDataToXML(const std::string& sNode, const std::string& sPrefix,
                                     CXMLFile xml) const {
  xml.SetData(sNode, sPrefix + "/nCount", GetSize());
  char item[32];
  for (int i = 0; i < GetSize(); ++i) {
    std::snprintf(item, sizeof item, "Item%d", i);
    data_[static_cast<std::size_t>(i)].SaveAllDataToXML(sNode, sPrefix + item, xml);
  }
}

// A missing, zero or negative count leaves the list empty, since the loop does not run.
void JPoint3dArray::LoadAllDataToXML(const std::string& sNode, const std::string& sPrefix,
                                     CXMLFile xml) {
  int count = 0;
  xml.GetData(sNode, sPrefix + "/nCount", 0, count);
  RemoveAll();
  // The count comes from a file: bound it before it decides how much to build.
  if (count > kMaxSettingsCount) count = kMaxSettingsCount;
  char item[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(item, sizeof item, "Item%d", i);
    JPoint3d p;
    p.LoadAllDataToXML(sNode, sPrefix + item, xml);
    data_.push_back(std::move(p));
  }
}

int JPoint3dArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeList<JPoint3d>(
      ar, *this, {kArchiveRecordMinBytes, kMaxArchiveCount, quorview::ListReset::BeforeCount});
}
