#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/Octree.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

std::string Joined(const JPoint3dArray& a) { return a.GetDataToString(" ", ""); }

CIntArray Sorted(CIntArray a) {
  std::sort(a.begin(), a.end());
  return a;
}

}  // namespace

TEST(JPoint3dArrayIndex, AddPointDetectsCoincidentPoints) {
  JPoint3dArray a;
  int idx = -7;
  EXPECT_EQ(a.AddPoint(JPoint3d(1, 1, 1), idx, 1e-5), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_NE(a.m_pTree, nullptr);
  EXPECT_EQ(a.AddPoint(JPoint3d(2, 2, 2), 1e-5), 1);
  idx = -7;
  EXPECT_EQ(a.AddPoint(JPoint3d(1, 1, 1), idx, 1e-5), -1);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(a.AddPoint8(JPoint3d(2, 2, 2.0000005), idx, 0), -1);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(Joined(a), "1,1,1 2,2,2");
}

// A list's own point added back through the index while the list grows: the point is
// read before the storage moves.
TEST(JPoint3dArrayIndex, AddingOneOfTheListsOwnUnindexedPointsWhileItGrows) {
  // Small lists, and lists whose storage is large enough to be handed back to the
  // system when it moves.
  std::vector<int> sizes;
  for (int n = 1; n <= 40; ++n) sizes.push_back(n);
  sizes.insert(sizes.end(), {1024, 4096});
  for (int n : sizes) {
    JPoint3dArray a;
    for (int i = 0; i < n; ++i) a.Add(JPoint3d(i, 2.0 * i, 3.5));
    a[n - 1].SetID("last");
    a.SetTreeIs3D(1);
    EXPECT_EQ(a.AddPoint(a[n - 1], 1e-5), n) << n;
    ASSERT_EQ(a.GetSize(), n + 1);
    EXPECT_EQ(a[n].x, n - 1.0);
    EXPECT_EQ(a[n].y, 2.0 * (n - 1));
    EXPECT_EQ(a[n].sID(), "last");
  }
}

TEST(JPoint3dArrayIndex, AddPointMergesWithinTheCallersTolerance) {
  struct Case {
    const char* name;
    double tol;
    JPoint3d second;
    int result;
  } cases[] = {
      {"a millimetre apart, tolerance 1 mm", 1e-3, JPoint3d(0.0009, 0, 0), -1},
      {"a millimetre apart, tolerance 0.01 mm", 1e-5, JPoint3d(0.0009, 0, 0), 1},
      {"spatial distance counts", 1e-3, JPoint3d(0.0008, 0, 0.0008), 1},
      {"zero tolerance still merges equal points", 0, JPoint3d(1e-7, 0, 0), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JPoint3dArray a;
    a.AddPoint(JPoint3d(0, 0, 0), c.tol);
    int idx = -5;
    EXPECT_EQ(a.AddPoint(c.second, idx, c.tol), c.result);
    EXPECT_EQ(idx, c.result < 0 ? 0 : 1);
    EXPECT_EQ(a.GetSize(), c.result < 0 ? 1 : 2);
  }
}

TEST(JPoint3dArrayIndex, AddingAListGivesEachPointsPosition) {
  const JPoint3d A(0, 0, 0), B(5, 5, 5), C(1, 2, 3);
  JPoint3dArray a;
  a.AddPoint(C, 1e-5);
  JPoint3dArray other;
  other.Add(A);
  other.Add(B);
  other.Add(A);
  other.Add(C);
  EXPECT_EQ(a.AddPoint(other, 1e-5), (CIntArray{1, 2, 1, 0}));
  EXPECT_EQ(Joined(a), "1,2,3 0,0,0 5,5,5");
  // Adding a list to itself finds every point.
  EXPECT_EQ(a.AddPoint(a, 1e-5), (CIntArray{0, 1, 2}));
  EXPECT_EQ(a.GetSize(), 3);
}

TEST(JPoint3dArrayIndex, PlanIndexMergesPointsAboveEachOther) {
  JPoint3dArray a;
  a.SetTreeIs3D(0);
  EXPECT_EQ(a.AddPoint(JPoint3d(1, 2, 3), 1e-5), 0);
  int idx = -1;
  EXPECT_EQ(a.AddPoint(JPoint3d(1, 2, 7), idx, 1e-5), -1);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(Joined(a), "1,2,3");  // the list keeps the height
}

TEST(JPoint3dArrayIndex, ListsWithoutIndexAnswerEmpty) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JPoint3dArray indexed;
  indexed.AddPoint(JPoint3d(1, 0, 0), 1e-5);
  indexed.AddPoint(JPoint3d(2, 0, 0), 1e-5);
  JPoint3dArray copy;
  copy = indexed;
  EXPECT_EQ(copy.m_pTree, nullptr);
  EXPECT_EQ(JPoint3dArray(indexed).m_pTree, nullptr);
  // FindPoint falls back to the linear search.
  EXPECT_EQ(copy.FindPoint(JPoint3d(2, 0, 0.05), 0.1), 1);
  EXPECT_EQ(copy.FindPoint8(JPoint3d(2, 0, 0), 0.1), -1);
  EXPECT_TRUE(copy.FindNearPoint8(JPoint3d(2, 0, 0), 5, -1).empty());
  EXPECT_TRUE(copy.FindNearPoint8(JBoundingBox(JPoint3d(0, 0, 0), JPoint3d(9, 9, 9)), 0, -1).empty());
  EXPECT_EQ(copy.DelPoint8(JPoint3d(2, 0, 0), 0.1), 0);
  EXPECT_EQ(copy.EnablePoint8(1), 0);
  EXPECT_EQ(copy.EnablePoint8(JPoint3d(2, 0, 0), 0.1, 1), 0);
  EXPECT_EQ(copy.depth(), 0);
  EXPECT_EQ(copy.GetSize(), 2);
  // Each misuse is reported once through the diagnostic hook, never as a window.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.diagnostics.size(), 6u);
  EXPECT_EQ(ui.diagnostics.front(), "请修改源代码！八叉树需要 AddPoint8 创建！");
  // The searches of a list without points have nothing to report.
  ui.diagnostics.clear();
  JPoint3dArray none;
  EXPECT_EQ(none.FindPoint8(JPoint3d(), 1), -1);
  EXPECT_TRUE(none.FindNearPoint8(JPoint3d(), 1, -1).empty());
  EXPECT_TRUE(ui.diagnostics.empty());

  // An index without entries.
  JPoint3dArray empty;
  empty.SetTreeIs3D(1);
  EXPECT_EQ(empty.EnablePoint8(1), 0);
  EXPECT_TRUE(empty.FindNearPoint8(JPoint3d(), 1, -1).empty());

  // Reset, reverse and assignment drop the index.
  JPoint3dArray r = indexed;
  r.AddPoint(JPoint3d(3, 0, 0), 1e-5);
  ASSERT_NE(r.m_pTree, nullptr);
  r.reverse();
  EXPECT_EQ(r.m_pTree, nullptr);
  indexed.Reset();
  EXPECT_EQ(indexed.m_pTree, nullptr);
  EXPECT_EQ(indexed.GetSize(), 0);
}

TEST(JPoint3dArrayIndex, FindPointUsesTheIndexOnlyForIndexedPoints) {
  JPoint3dArray a;
  a.AddPoint(JPoint3d(0, 0, 0), 1e-5);
  a.Add(JPoint3d(5, 0, 0));  // added past the index
  EXPECT_EQ(a.FindPoint(JPoint3d(0, 0, 0.01), 0.1), 0);
  EXPECT_EQ(a.FindPoint(JPoint3d(5, 0, 0), 0.1), -1);
  EXPECT_EQ(a.Find(JPoint3d(5, 0, 0), 0.1), 1);
  a.RebuildTree(1e-5);
  EXPECT_EQ(a.FindPoint(JPoint3d(5, 0, 0), 0.1), 1);
}

TEST(JPoint3dArrayIndex, RadiusAndBoxSearchesReportEachPointOnceAndRestoreTheIndex) {
  JPoint3dArray a;
  for (int i = 0; i < 10; ++i) a.AddPoint(JPoint3d(i, (i * 7) % 5, 0), 1e-5);
  const CIntArray expected{2, 3, 4, 5, 6};
  const CIntArray found = a.FindNearPoint8(JPoint3d(4, 2, 0), 2.9, -1);
  EXPECT_EQ(Sorted(found), expected);
  EXPECT_FALSE(a.LastSearchTruncated());
  // Searching again gives the same: the entries were enabled again.
  EXPECT_EQ(a.FindNearPoint8(JPoint3d(4, 2, 0), 2.9, -1), found);

  // Fewer passes than matches: a part of them, and the caller learns it.
  const CIntArray part = a.FindNearPoint8(JPoint3d(4, 2, 0), 2.9, 2);
  EXPECT_EQ(part.size(), 2u);
  EXPECT_TRUE(a.LastSearchTruncated());
  EXPECT_TRUE(a.FindNearPoint8(JPoint3d(4, 2, 0), 2.9, 0).empty());
  EXPECT_EQ(a.FindNearPoint8(JPoint3d(4, 2, 0), 2.9, -1), found);

  const JBoundingBox box(JPoint3d(2, 0, -1), JPoint3d(4, 4, 1));
  CIntArray inBox = a.FindNearPoint8(box, 0, -1);
  EXPECT_EQ(Sorted(inBox), (CIntArray{2, 3, 4}));
  EXPECT_EQ(Sorted(a.FindNearPoint8(box, 1, -1)), (CIntArray{1, 2, 3, 4, 5}));
  EXPECT_FALSE(a.LastSearchTruncated());
}

TEST(JPoint3dArrayIndex, EnablingAndDeletingEntries) {
  JPoint3dArray a;
  a.AddPoint(JPoint3d(0, 0, 0), 1e-5);
  a.AddPoint(JPoint3d(1, 1, 1), 1e-5);
  a.AddPoint(JPoint3d(-1, -1, -1), 1e-5);
  a.AddPoint(JPoint3d(2, 2, 2), 1e-5);

  EXPECT_EQ(a.EnablePoint8(JPoint3d(1, 1, 1), 0.1, 0), 1);
  EXPECT_EQ(a.FindPoint8(JPoint3d(1, 1, 1), 0.1), -1);
  // A disabled entry is not offered, so it cannot be enabled one by one.
  EXPECT_EQ(a.EnablePoint8(JPoint3d(1, 1, 1), 0.1, 1), 0);
  EXPECT_EQ(a.EnablePoint8(1), 1);
  EXPECT_EQ(a.FindPoint8(JPoint3d(1, 1, 1), 0.1), 1);

  // Deleting the root entry keeps every other point findable; the list keeps its points.
  EXPECT_EQ(a.DelPoint8(JPoint3d(0, 0, 0), 0.1), 1);
  EXPECT_EQ(a.FindPoint8(JPoint3d(0, 0, 0), 0.1), -1);
  EXPECT_EQ(a.FindPoint8(JPoint3d(1, 1, 1), 0.1), 1);
  EXPECT_EQ(a.FindPoint8(JPoint3d(-1, -1, -1), 0.1), 2);
  EXPECT_EQ(a.FindPoint8(JPoint3d(2, 2, 2), 0.1), 3);
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a.DelPoint8(JPoint3d(9, 9, 9), 0.1), 0);
}

TEST(JPoint3dArrayIndex, RebuildDropsCoincidentPointsAndIsThreeDimensional) {
  JPoint3dArray a;
  a.SetTreeIs3D(0);
  a.AddPoint(JPoint3d(0, 0, 0), 1e-5);
  a.Add(JPoint3d(0, 0, 5));
  a.Add(JPoint3d(0, 0, 1e-7));
  a.m_aData3D.resize(1);
  a.RebuildTree(1e-5);
  EXPECT_EQ(Joined(a), "0,0,0 0,0,5");
  EXPECT_TRUE(a.m_aData3D.empty());
  ASSERT_NE(a.m_pTree, nullptr);
  EXPECT_EQ(a.m_pTree->Is3D(), 1);
  EXPECT_EQ(a.depth(), 2);
}

TEST(JPoint3dArrayIndex, MovedListsKeepTheirIndex) {
  std::vector<JPoint3dArray> lists(1);
  lists[0].AddPoint(JPoint3d(1, 1, 1), 1e-5);
  for (int i = 0; i < 20; ++i) lists.emplace_back();  // reallocates
  ASSERT_NE(lists[0].m_pTree, nullptr);
  EXPECT_EQ(lists[0].AddPoint(JPoint3d(1, 1, 1), 1e-5), -1);
}
