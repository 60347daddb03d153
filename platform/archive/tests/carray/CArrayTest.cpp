#include "platform/CArray.h"

#include <gtest/gtest.h>

#include <string>

using plat::CArray;

TEST(CArray, GrowInsertRemoveKeepPositions) {
  CArray<std::string> a;
  EXPECT_EQ(a.Add("a"), 0);
  EXPECT_EQ(a.Add("b"), 1);
  a.SetAtGrow(4, "e");
  ASSERT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[2], "");
  EXPECT_EQ(a.GetUpperBound(), 4);

  a.InsertAt(1, "x", 2);
  EXPECT_EQ(a.GetSize(), 7);
  EXPECT_EQ(a[1], "x");
  EXPECT_EQ(a[3], "b");

  a.RemoveAt(5, 100);  // count beyond the end is clipped
  EXPECT_EQ(a.GetSize(), 5);
  a.RemoveAt(-1);
  a.RemoveAt(9);
  EXPECT_EQ(a.GetSize(), 5);

  a.InsertAt(8, "z");  // past the end grows first
  EXPECT_EQ(a.GetSize(), 9);
  EXPECT_EQ(a[8], "z");
}

TEST(CArray, AppendToItselfDoublesTheList) {
  CArray<int, int> a;
  a.Add(1);
  a.Add(2);
  EXPECT_EQ(a.Append(a), 2);
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[2], 1);
  EXPECT_EQ(a[3], 2);
  CArray<int, int> b;
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 4);
  b.InsertAt(0, &a);
  EXPECT_EQ(b.GetSize(), 8);
}

// Add moves only what is its own: a by-value argument, never the caller's object behind a
// reference argument.
TEST(CArray, AddLeavesTheCallersValue) {
  const std::string text(100, 'x');  // beyond any small-string buffer
  std::string mine = text;
  plat::CArray<std::string, std::string&> byRef;
  byRef.Add(mine);
  EXPECT_EQ(mine, text);
  plat::CArray<std::string, std::string> byValue;
  byValue.Add(mine);
  byValue.Add(std::string(text));
  EXPECT_EQ(mine, text);
  ASSERT_EQ(byRef.GetSize(), 1);
  ASSERT_EQ(byValue.GetSize(), 2);
  EXPECT_EQ(byRef[0], text);
  EXPECT_EQ(byValue[0], text);
  EXPECT_EQ(byValue[1], text);
}
