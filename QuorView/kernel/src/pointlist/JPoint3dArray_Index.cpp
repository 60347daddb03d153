// The point list's members over its octree index.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/Octree.h"
#include "core/HugePages.h"

void JPoint3dArray::Message() const {
  // Index members on a list that never built an index are a caller's mistake; it is
  // reported through the diagnostic hook, never a window.
  Octree::ReportMissingIndex();
}

void JPoint3dArray::SetTreeIs3D(int b) {
  if (!m_pTree) m_pTree = new Octree();
  m_pTree->SetIs3D(b);
}

namespace {
// Room for one more point, growing as the vector would. A point is its coordinates and a
// pointer to its texts (32 bytes), so a million points take 32 MB and up to twice that
// while the list grows: the new storage asks for huge pages before the points move in,
// so the moved half is on them too.
void RoomForOne(std::vector<JPoint3d>& v) {
  if (v.size() < v.capacity()) return;
  const std::size_t cap = std::max<std::size_t>(16, 2 * v.capacity());
  std::vector<JPoint3d> bigger;
  bigger.reserve(cap);
  quorview::AskForHugePages(bigger.data(), cap * sizeof(JPoint3d));
  bigger.insert(bigger.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
  v.swap(bigger);
}
}  // namespace

int JPoint3dArray::AddPoint8(const JPoint3d& p, int& idx, double tol) {
  if (!m_pTree) m_pTree = new Octree();
  const int pos = m_pTree->AddPoint8(p, GetSize(), idx, tol);
  if (pos < 0) return -1;
  std::vector<JPoint3d>& v = Vector();
  if (v.size() == v.capacity() && &p >= v.data() && &p < v.data() + v.size()) {
    JPoint3d copy(p);  // one of this list's own points, about to move
    RoomForOne(v);
    v.push_back(std::move(copy));
  } else {
    RoomForOne(v);
    v.push_back(p);
  }
  return pos;
}

int JPoint3dArray::AddPoint8(const JPoint3d& p, double tol) {
  int idx = -1;
  return AddPoint8(p, idx, tol);
}

int JPoint3dArray::AddPoint(const JPoint3d& p, double tol) { return AddPoint8(p, tol); }

int JPoint3dArray::AddPoint(const JPoint3d& p, int& idx, double tol) { return AddPoint8(p, idx, tol); }

CIntArray JPoint3dArray::AddPoint(const JPoint3dArray& other, double tol) {
  CIntArray out;
  // A list added to itself: take its points before the first one is appended.
  const std::vector<JPoint3d> pts = other.data_;
  out.reserve(pts.size());
  for (const auto& p : pts) {
    int idx = -1;
    AddPoint(p, idx, tol);
    out.push_back(idx);
  }
  return out;
}

void JPoint3dArray::RebuildTree(double tol) {
  const std::vector<JPoint3d> pts = data_;
  Reset();
  for (const auto& p : pts) AddPoint8(p, tol);
}

int JPoint3dArray::DelPoint8(JPoint3d p, double r) {
  if (!m_pTree) {
    Message();
    return 0;
  }
  return m_pTree->DelPoint8(p, r);
}

int JPoint3dArray::EnablePoint8(int b) {
  if (!m_pTree) {
    Message();
    return 0;
  }
  return m_pTree->EnablePoint8(b);
}

int JPoint3dArray::EnablePoint8(JPoint3d p, double r, int b) {
  if (!m_pTree) {
    Message();
    return 0;
  }
  return m_pTree->EnablePoint8(p, r, b);
}

int JPoint3dArray::FindPoint8(JPoint3d p, double r) {
  if (!m_pTree) {
    if (GetSize() > 0) Message();
    return -1;
  }
  return m_pTree->FindPoint8(p, r);
}

CIntArray JPoint3dArray::FindNearPoint8(JPoint3d p, double r, int nMax) {
  m_bTruncated = false;
  if (!m_pTree) {
    if (GetSize() > 0) Message();
    return CIntArray();
  }
  int truncated = 0;
  CIntArray out = m_pTree->FindNearPoint8(p, r, nMax, &truncated);
  m_bTruncated = truncated != 0;
  return out;
}

CIntArray JPoint3dArray::FindNearPoint8(const JBoundingBox& box, double r, int nMax) {
  m_bTruncated = false;
  if (!m_pTree) {
    if (GetSize() > 0) Message();
    return CIntArray();
  }
  int truncated = 0;
  CIntArray out = m_pTree->FindNearPoint8(box, r, nMax, &truncated);
  m_bTruncated = truncated != 0;
  return out;
}

int JPoint3dArray::depth() {
  if (!m_pTree) return 0;
  return m_pTree->depth();
}
