// Point clouds kept by name with their search index: built point by point, searched
// near a point or in a box, and reordered around a centre.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/Octree.h"
#include "qcmodel/ModelArgs.h"
#include "qcterrain/Kept.h"

using qcmodel::Num;
using qcmodel::Param;
using qcmodel::ParamInt;
using qcmodel::ParamNum;

namespace {

// Points closer than this count as one when a cloud is built; in the sort the same value decides
// whether two angles count as equal.
constexpr double kSameTol = 0.00001;
constexpr double kTwoPi = 6.283185307179586476925286766559;

std::string CloudKey(const std::string& name) { return "JPoint3dArray_" + name; }

// Returns null both outside a run and when no cloud is kept under the name, so callers that go on
// to create or replace a cloud check the run's output separately.
JPoint3dArray* FindCloud(const std::string& name) {
  CRunJScriptOut* out = qcmodel::Out();
  return out ? qcterrain::Kept<JPoint3dArray>(*out, CloudKey(name)) : nullptr;
}

// A cloud that has no tree yet counts as three-dimensional.
bool Is3D(const JPoint3dArray& cloud) { return !cloud.m_pTree || cloud.m_pTree->Is3D(); }

// With in3D false the height difference is left out, so the distance is the one seen in plan.
double Dist(const JPoint3d& a, const JPoint3d& b, bool in3D) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = in3D ? a.z - b.z : 0.0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Positions ordered by distance in space from centre, nearest first; ties keep their order.
void SortByDistance(std::vector<int>& order, const JPoint3dArray& pts, const JPoint3d& centre) {
  // Each distance is worked out once here, so the comparisons below only read numbers. Keys are
  // indexed by place in order, not by point number, hence the separate perm.
  std::vector<double> key(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) key[i] = Dist(pts[order[i]], centre, true);
  std::vector<std::size_t> perm(order.size());
  std::iota(perm.begin(), perm.end(), 0);
  std::stable_sort(perm.begin(), perm.end(),
                   [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
  std::vector<int> sorted(order.size());
  // For order 4, 7, 9 with distances 5, 1, 3, perm becomes 1, 2, 0 and the result is 7, 9, 4.
  for (std::size_t i = 0; i < perm.size(); ++i) sorted[i] = order[perm[i]];
  order.swap(sorted);
}

std::string PointsText(const JPoint3dArray& pts, const std::vector<int>& order) {
  JPoint3dArray found;
  found.SetSize(static_cast<int>(order.size()));
  for (std::size_t i = 0; i < order.size(); ++i) found[static_cast<int>(i)] = pts[order[i]];
  return found.GetDataToString(":", std::string());
}

}  // namespace

// Adds the given points to the named cloud, creating it on first use, and answers the cloud's
// total size rather than the number just added. With no points given it creates the cloud or
// reports its size.
void CRunJImage::PointCloud() {
  const std::string name = Param(0);
  const std::string add = Param(1);
  const int mode = ParamInt(2);
  CRunJScriptOut* out = qcmodel::Out();
  if (!out) {
    STDGlobeInfo()->SetResult("0");
    return;
  }
  JPoint3dArray* cloud = FindCloud(name);
  if (!cloud) {
    cloud = new JPoint3dArray();
    // The mode takes effect only when the cloud is created; later calls under the same name leave
    // the tree as it is.
    cloud->SetTreeIs3D(mode);
    qcterrain::Keep(*out, CloudKey(name), cloud);
  }
  if (!add.empty()) {
    JPoint3dArray pts;
    pts.SetDataByString(add, ":");
    for (int i = 0; i < pts.GetSize(); ++i) cloud->AddPoint(pts[i], kSameTol);
  }
  STDGlobeInfo()->SetResult(Num(cloud->GetSize()));
}

// A count of -1 (any negative) sets no limit: every match is answered. A count limits
// the answer to the points nearest the centre, so the answer never depends on the
// index's internal order.
void CRunJImage::PointCloudFind() {
  const std::string name = Param(0);
  const JPoint3d first(Param(1));
  const std::string second = Param(2);
  const int count = ParamInt(3);
  const double reach = ParamNum(4);
  JPoint3dArray* cloud = FindCloud(name);
  // A count of 0 asks for nothing, so it gets the same empty answer as an unknown cloud.
  if (!cloud || count == 0) {
    STDGlobeInfo()->SetResult(std::string());
    return;
  }
  std::vector<int> taken;
  JPoint3d centre = first;
  // Without a second corner this is a search around the first point, answered nearest first; with
  // one it is a box search, answered in cloud order unless the count cuts it.
  if (second.empty()) {
    // The search itself gets no limit, because cutting before the sort could drop nearer points
    // than those kept.
    const CIntArray near = cloud->FindNearPoint8(first, reach, INT_MAX);
    taken.assign(near.begin(), near.end());
    // Distances are measured the way the cloud's tree works, so a flat cloud ranks its matches in
    // plan.
    const bool in3D = Is3D(*cloud);
    std::vector<double> key;
    key.reserve(taken.size());
    for (int i : taken) key.push_back(Dist((*cloud)[i], centre, in3D));
    std::vector<std::size_t> perm(taken.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin(), perm.end(),
                     [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<int> sorted;
    sorted.reserve(taken.size());
    for (std::size_t p : perm) sorted.push_back(taken[p]);
    taken.swap(sorted);
  } else {
    const JPoint3d other(second);
    // The corners may come in any order. Corners (0,0,0) and (10,4,0) with reach 1 give a box from
    // (-1,-1,-1) to (11,5,1) with centre (5,2,0).
    const JPoint3d lo(std::min(first.x, other.x) - reach, std::min(first.y, other.y) - reach,
                      std::min(first.z, other.z) - reach);
    const JPoint3d hi(std::max(first.x, other.x) + reach, std::max(first.y, other.y) + reach,
                      std::max(first.z, other.z) + reach);
    centre = JPoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    // The box is tested against every point without the tree, with borders included and height
    // compared even for a flat cloud.
    for (int i = 0; i < cloud->GetSize(); ++i) {
      const JPoint3d& p = (*cloud)[i];
      if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z)
        taken.push_back(i);
    }
    // Sorting is needed only when the count will drop some points; it uses distance in space from
    // the box centre.
    if (count > 0 && static_cast<int>(taken.size()) > count) SortByDistance(taken, *cloud, centre);
  }
  if (count > 0 && static_cast<int>(taken.size()) > count)
    taken.resize(static_cast<std::size_t>(count));
  STDGlobeInfo()->SetResult(PointsText(*cloud, taken));
}

// The cloud is reordered through a permutation and its index built anew, so later near
// searches answer the points at their new positions.
void CRunJImage::PointCloudSort() {
  const std::string name = Param(0);
  const JPoint3d centre(Param(1));
  const double a0 = ParamNum(2);
  const double a1 = ParamNum(3);
  CRunJScriptOut* out = qcmodel::Out();
  JPoint3dArray* cloud = FindCloud(name);
  if (!cloud || !out) {
    STDGlobeInfo()->SetResult("0");
    return;
  }
  const int n = cloud->GetSize();
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Equal angles select the order by distance from the centre; differing ones select the order by
  // angle around it. The second angle has no other use, so no point is dropped for lying past it.
  if (std::fabs(a0 - a1) < kSameTol) {
    SortByDistance(order, *cloud, centre);
  } else {
    std::vector<double> key(order.size());
    for (int i = 0; i < n; ++i) {
      const JPoint3d& p = (*cloud)[i];
      double a = std::atan2(p.y - centre.y, p.x - centre.x);
      if (a < 0) a += kTwoPi;
      // Moves angles before the start to the end of the turn. With a0 = 3, a point at 1 gets key
      // 7.28 and follows a point at 4.
      if (a < a0) a += kTwoPi;
      key[static_cast<std::size_t>(i)] = a;
    }
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return key[x] < key[y]; });
  }
  // The new cloud is filled completely from the old one before it takes over the name; the old
  // pointer is not used after Keep.
  auto* sorted = new JPoint3dArray();
  sorted->SetTreeIs3D(Is3D(*cloud));
  sorted->Reserve(n);
  // The points are already apart by more than the tolerance; a zero tolerance keeps all.
  for (int i : order) sorted->AddPoint((*cloud)[i], 0.0);
  qcterrain::Keep(*out, CloudKey(name), sorted);
  STDGlobeInfo()->SetResult(Num(sorted->GetSize()));
}
