/*
 * Checks how an action list turns action indexes into view and button numbers and back, and how a
 * single action is compared, asked for its function address and stored. ActionsOfKinds builds a
 * list from bare kind numbers, and Store turns one action into archive bytes, which the round-trip
 * test compares, loads again and then alters. The number look-ups answer 0 when the number is past
 * the end, so a 0 can mean the first entry or nothing found.
 */
#include "QuorFrame/JAction.h"

#include <gtest/gtest.h>

#include "QuorFrame/JActionArray.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"

namespace {

JActionArray ActionsOfKinds(std::initializer_list<int> kinds) {
  JActionArray list;
  int n = 0;
  for (int kind : kinds) {
    JAction a;
    a.m_nKind = kind;
    a.m_sName = "a" + std::to_string(n++);
    list.Add(a);
  }
  return list;
}

// The archive is closed before the file is read, so that bytes it may still buffer are in the
// result. The parameter is not const because ESerialize also loads into the same object.
std::string Store(JAction& a) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(a.ESerialize(ar), 1);
  ar.Close();
  return file.ToString();
}

TEST(JActionArrayTest, ViewAndButtonNumbersOfMixedKinds) {
  // kinds 0, 3, 0, 4: views are actions 0 and 2; buttons are actions 0, 1 and 2.
  const JActionArray list = ActionsOfKinds({0, 3, 0, 4});
  // The second argument is the number given to the first view: counted from 1, view 2 is the
  // second one, action 2. An action without a view or button of its own answers with the last one
  // before it: action 3 gives view 1 counted from 0, and button 2.
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"view 0 from 0", list.GetActByView(0, 0), 0},
      {"view 1 from 0", list.GetActByView(1, 0), 2},
      {"view 0 counted from 1 is clamped", list.GetActByView(0, 1), 0},
      {"view 1 counted from 1", list.GetActByView(1, 1), 0},
      {"view 2 counted from 1", list.GetActByView(2, 1), 2},
      {"missing view", list.GetActByView(5, 0), 0},
      {"view reached at action 3", list.GetViewByAct(3, 0), 1},
      {"view reached at action 0", list.GetViewByAct(0, 0), 0},
      {"view reached at action 2 from 1", list.GetViewByAct(2, 1), 2},
      {"view of action past the end", list.GetViewByAct(4, 0), 0},
      {"button 1", list.GetActByButton(1), 1},
      {"button 2", list.GetActByButton(2), 2},
      {"missing button", list.GetActByButton(3), 0},
      {"button of action 1", list.GetButtonByAct(1), 1},
      {"button of action 3 (public, no button)", list.GetButtonByAct(3), 2},
      {"button of action past the end", list.GetButtonByAct(9), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(JActionArrayTest, FindByNameIgnoresCaseAndGivesTheDefault) {
  JActionArray fresh;
  EXPECT_EQ(fresh.FindByName("绘制", -1), -1);
  fresh.Add(JAction());
  fresh.Add(JAction());
  // A new action already bears this name, so both entries match and the first index wins.
  EXPECT_EQ(fresh.FindByName("绘制", -1), 0);
  JActionArray list = ActionsOfKinds({0, 1, 2});
  list[1].m_sName = "Output Word";
  EXPECT_EQ(list.FindByName("output WORD", -1), 1);
  EXPECT_EQ(list.FindByName("nothing", 7), 7);
}

TEST(JActionTest, FunctionAddressComesOnlyFromALeadingMarker) {
  JAction a;
  EXPECT_EQ(a.GetFunAddress(), "");
  // The address is the rest of the first line after the three stars. The marker must open that
  // line; behind a comment sign it does not count.
  a.m_asCode = {"***DrawFrame", "x = 1"};
  EXPECT_EQ(a.GetFunAddress(), "DrawFrame");
  a.m_asCode = {"-- ***DrawFrame"};
  EXPECT_EQ(a.GetFunAddress(), "");
}

TEST(JActionTest, ComparisonLeavesOutPriorityAndValue) {
  JAction a, b;
  b.m_bPriority = 1;
  b.m_sValue = "typed";
  EXPECT_TRUE(a == b);
  b.m_bGrips = 1;
  EXPECT_TRUE(a != b);
  b = a;
  b.m_asCode = {"x = 1"};
  EXPECT_TRUE(a != b);
}

TEST(JActionTest, RecordLayoutAndRoundTrip) {
  JAction a;
  a.m_sName = "A";
  a.m_nKind = 2;
  a.m_bOwnOutput = 1;
  a.m_sPath = "p";
  a.m_bPriority = 1;
  a.m_sValue = "v";
  a.m_asCode = {"x = 1", "y = 2"};
  const std::string bytes = Store(a);
  // version 0, then the name in the wide form: FF FE FF, length 1, 'A' 00.
  const std::string head("\0\0\0\0\xFF\xFE\xFF\x01\x41\x00\x02\0\0\0\x01\0\0\0", 18);
  // These 18 bytes are the version (4), the string mark and length (4), the letter (2), then kind
  // 2 and own output 1 as little-endian words of 4 bytes each.
  EXPECT_EQ(bytes.substr(0, head.size()), head);

  plat::CMemFile in(bytes.data(), bytes.size());
  plat::CArchive ar(&in, plat::CArchive::load);
  JAction b;
  ASSERT_EQ(b.ESerialize(ar), 1);
  EXPECT_TRUE(a == b);
  // Comparison leaves out priority and value, so the equality above would hold even if storing had
  // lost them.
  EXPECT_EQ(b.m_bPriority, 1);
  EXPECT_EQ(b.m_sValue, "v");
  EXPECT_EQ(b.m_asCode, a.m_asCode);

  std::string other = bytes;
  other[0] = 1;  // version 1 is unknown
  plat::CMemFile in2(other.data(), other.size());
  plat::CArchive ar2(&in2, plat::CArchive::load);
  EXPECT_EQ(b.ESerialize(ar2), 0);
}

}  // namespace
