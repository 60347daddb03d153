#include "QuorView/JPoint3dTable.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Archive.h"
#include "platform/ArchiveFile.h"

namespace {

JPoint3dTable TwoLists() {
  JPoint3dTable t;
  t.Add(JPoint3dArray(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)));
  JPoint3dArray one;
  one.Add(JPoint3d(5, 5, 0));
  t.Add(one);
  return t;
}

}  // namespace

TEST(JPoint3dTableText, WritesAndReadsListsJoinedByTheTableSeparator) {
  const JPoint3dTable t = TwoLists();
  EXPECT_EQ(t.GetDataToString(";", ""), "0,0,0:1,0,0;5,5,0");
  EXPECT_EQ(t.GetDataToString("", ""), "0,0,0:1,0,05,5,0");
  EXPECT_EQ(t.GetDataToString("\n", "%.3f"), "0,0,0:1,0,0\n5,5,0");

  JPoint3dTable back;
  back.m_sTag = "kept";
  EXPECT_EQ(back.SetDataByString("0,0,0:1,0,0;5,5,0", ";"), 1);
  EXPECT_TRUE(back == t);
  EXPECT_EQ(back.m_sTag, "kept");

  struct Case {
    const char* text;
    int lists;
    const char* back;
  } cases[] = {
      {"", 0, ""},
      {";", 2, ";"},
      {"1,2,3;", 2, "1,2,3;"},
      {"1,2,3:4,5,6", 1, "1,2,3:4,5,6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JPoint3dTable r = TwoLists();
    EXPECT_EQ(r.SetDataByString(c.text, ";"), 1);
    EXPECT_EQ(r.GetSize(), c.lists);
    EXPECT_EQ(r.GetDataToString(";", ""), c.back);
  }
}

TEST(JPoint3dTableValue, CopiesTakeTheListsButNotTheTagOrIndexes) {
  JPoint3dTable t = TwoLists();
  t.m_sTag = "source";
  t[1].AddPoint(JPoint3d(6, 6, 6), 1e-5);
  ASSERT_NE(t[1].m_pTree, nullptr);

  JPoint3dTable copy(t);
  EXPECT_EQ(copy.m_sTag, "");
  EXPECT_TRUE(copy == t);
  EXPECT_EQ(copy[1].m_pTree, nullptr);

  JPoint3dTable assigned;
  assigned.m_sTag = "mine";
  assigned = t;
  EXPECT_EQ(assigned.m_sTag, "mine");
  EXPECT_TRUE(assigned == t);

  assigned.Reset();
  EXPECT_EQ(assigned.GetSize(), 0);
  EXPECT_EQ(assigned.m_sTag, "mine");

  // Comparison goes list by list with the point tolerance.
  JPoint3dTable near = TwoLists();
  near[0][1].x += 5e-7;
  EXPECT_TRUE(near == TwoLists());
  near[0].Add(JPoint3d());
  EXPECT_TRUE(near != TwoLists());
}

TEST(JPoint3dTableArchive, RoundTripKeepsTagListsAndPoints) {
  JPoint3dTable t = TwoLists();
  t.m_sTag = "路线";
  plat::CMemFile f;
  {
    plat::CArchive ar(&f, plat::CArchive::store);
    ASSERT_EQ(t.ESerialize(ar), 1);
    ar.Close();
  }
  f.SeekToBegin();
  JPoint3dTable back;
  plat::CArchive ar(&f, plat::CArchive::load);
  ASSERT_EQ(back.ESerialize(ar), 1);
  EXPECT_EQ(back.m_sTag, "路线");
  EXPECT_TRUE(back == t);
  EXPECT_EQ(ar.BytesLeft(), 0u);
}
