#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/CIntArray2D.h"

namespace {

using Ints = std::vector<int>;
Ints V(const CIntArray& a) { return Ints(a.begin(), a.end()); }

TEST(CIntArray, BuiltFromTextsAndSeparatedText) {
  EXPECT_EQ(V(CIntArray(std::vector<std::string>{"5", "", "x", " -12abc", "99999999999"})),
            (Ints{5, -1, 0, -12, INT_MAX}));
  EXPECT_EQ(V(CIntArray("1,,2", ",")), (Ints{1, -1, 2}));
  EXPECT_EQ(V(CIntArray(7)), Ints{7});

  CIntArray a;
  struct Case {
    const char* text;
    const char* sep;
    Ints expect;
  } cases[] = {
      {"1,,2", ",", {1, 0, 2}}, {"4,", ",", {4, 0}},          {"", ",", {}},
      {"1~3,5", ",", {1, 5}},   {"10=|=-3", "=|=", {10, -3}}, {"12", "", {12}},
  };
  for (const Case& c : cases) {
    a = CIntArray{9, 9};
    EXPECT_EQ(a.SetDataByString(c.text, c.sep), 1);
    EXPECT_EQ(V(a), c.expect) << c.text;
  }
}

TEST(CIntArray, TextFormWithAndWithoutRanges) {
  struct Case {
    Ints values;
    int ranges;
    const char* expect;
  } cases[] = {
      {{1, 2, 3, 5, 7, 8}, 1, "1~3,5,7~8"},
      {{3, 2, 1}, 1, "3,2,1"},
      {{4}, 1, "4"},
      {{1, 2}, 1, "1~2"},
      {{}, 1, ""},
      {{1, 2, 3, -4}, 0, "1,2,3,-4"},
      {{INT_MAX, INT_MIN}, 1, "2147483647,-2147483648"},  // no run across the wrap
  };
  for (const Case& c : cases) {
    CIntArray a;
    a.assign(c.values.begin(), c.values.end());
    EXPECT_EQ(a.GetDataToString(",", c.ranges), c.expect);
  }

  CIntArray a{-5, 0, 17};
  CIntArray back;
  back.SetDataByString(a.GetDataToString(";"), ";");
  EXPECT_EQ(back, a);
}

TEST(CIntArray, ValueAccessAndGrowth) {
  CIntArray a;
  EXPECT_EQ(a.first() + a.last() + a.GetValue(0), 0);
  EXPECT_EQ(a.SetValue(-1, 7), 0);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.SetValue(3, 7), 1);
  EXPECT_EQ(V(a), (Ints{7, 7, 7, 7}));
  a.SetValue(1, 2);
  EXPECT_EQ(a.GetValue(1), 2);
  EXPECT_EQ(a.GetValue(4), 0);
  EXPECT_EQ(a.isValid(3) + a.isValid(4) + a.isValid(-1), 1);

  a.Fill(3, 10, -2);
  EXPECT_EQ(V(a), (Ints{7, 2, 7, 7, 10, 8, 6}));
  a.Fill(0, 1, 1);
  a.Fill(-2, 1, 1);
  EXPECT_EQ(a.size(), 7u);

  a = 4;
  EXPECT_EQ(V(a), Ints(7, 4));
  a += 3;
  EXPECT_EQ(a.last(), 7);
  a.Reset();
  EXPECT_TRUE(a.empty());
}

TEST(CIntArray, FindRemoveAndEquality) {
  CIntArray a{2, 5, 2};
  EXPECT_EQ(a.Find(2, 2), 2);
  EXPECT_EQ(a.Find(2, 1), 2);
  EXPECT_EQ(a.Find(9, 0), -1);
  EXPECT_EQ(a.Find(2, 3), -1);

  CIntArray b = a;
  EXPECT_EQ(b.Remove(2, 1), 1);
  EXPECT_EQ(V(b), (Ints{5, 2}));
  b = a;
  EXPECT_EQ(b.Remove(2, 0), 2);
  EXPECT_EQ(V(b), Ints{5});
  EXPECT_EQ(b.Remove(8, 0), 0);

  CIntArray c{3, 1, 3, 2, 1, 3};
  EXPECT_EQ(c.RemoveSame(), 3);
  EXPECT_EQ(V(c), (Ints{3, 1, 2}));

  EXPECT_TRUE((CIntArray{1, 2}) == (CIntArray{1, 2}));
  EXPECT_TRUE((CIntArray{1, 2}) != (CIntArray{2, 1}));
  EXPECT_TRUE((CIntArray{1, 2}) != (CIntArray{1, 2, 3}));
}

TEST(CIntArray, SortAndReverse) {
  CIntArray a{3, -1, 3, 0, 7};
  a.Sort(1);
  EXPECT_EQ(V(a), (Ints{-1, 0, 3, 3, 7}));
  a.Sort(0);
  EXPECT_EQ(V(a), (Ints{7, 3, 3, 0, -1}));
  a.reverse();
  EXPECT_EQ(V(a), (Ints{-1, 0, 3, 3, 7}));
}

TEST(CIntArray, BinarySearchAndSortedInsertion) {
  CIntArray a{1, 3, 5, 7};
  int hint = 99;
  EXPECT_EQ(a.FindSort(5), 2);
  EXPECT_EQ(a.FindSort(4, -1, -1, 1, &hint), -1);
  EXPECT_EQ(hint, 2);
  EXPECT_EQ(a.FindSort(7, 0, 1), -1);  // outside the given range
  EXPECT_EQ(a.FindSort(7, 0, 50), 3);  // a range past the end stays inside the array
  hint = 99;
  EXPECT_EQ(CIntArray().FindSort(1, -1, -1, 1, &hint), -1);
  EXPECT_EQ(hint, -1);

  int found = -7;
  EXPECT_EQ(a.AddFindSort(4, &found, 1), 2);
  EXPECT_EQ(found, -7);
  EXPECT_EQ(V(a), (Ints{1, 3, 4, 5, 7}));
  EXPECT_EQ(a.AddFindSort(5, &found, 1), -1);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(a.AddFindSort(0, nullptr, 1), 0);
  EXPECT_EQ(a.AddFindSort(9, nullptr, 1), 6);
  EXPECT_EQ(V(a), (Ints{0, 1, 3, 4, 5, 7, 9}));

  CIntArray d{9, 7, 5, 3, 1};
  EXPECT_EQ(d.AddFindSort(2, nullptr, 0), 4);
  EXPECT_EQ(d.AddFindSort(10, nullptr, 0), 0);
  EXPECT_EQ(d.AddFindSort(0, nullptr, 0), 7);
  EXPECT_EQ(V(d), (Ints{10, 9, 7, 5, 3, 2, 1, 0}));

  CIntArray e;
  EXPECT_EQ(e.AddFindSort(42, nullptr, 0), 0);
}

TEST(CIntArray, SortedInsertionKeepsOrderForAnySequence) {
  // Every insertion order of a small set must give the sorted set, each value once.
  for (int ascending : {1, 0}) {
    Ints values{5, -2, 8, 5, 0, 13, -2, 7, 1, 8, 3};
    CIntArray a;
    for (int v : values) a.AddFindSort(v, nullptr, ascending);
    CIntArray expect{-2, 0, 1, 3, 5, 7, 8, 13};
    if (!ascending) expect.reverse();
    EXPECT_EQ(a, expect) << ascending;
  }
}

TEST(CIntArray, AddFindSortOfAList) {
  CIntArray a{2, 4};
  CIntArray found{100};
  CIntArray placed = a.AddFindSort(CIntArray{3, 4, 1, 3}, found, 1);
  EXPECT_EQ(V(a), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(V(found), (Ints{100, -1, 2, -1, 2}));
  EXPECT_EQ(V(placed), (Ints{1, 0}));  // 3 went to 1, then 1 went to 0
}

TEST(CIntArray2D, CopiesInnerArrays) {
  CIntArray2D a;
  a.push_back(CIntArray{1, 2});
  a.push_back(CIntArray{3});
  CIntArray2D b(a);
  b[0].SetValue(0, 9);
  EXPECT_EQ(a[0].first(), 1);
  b = a;
  EXPECT_EQ(b[1], CIntArray{3});
  b.Reset();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(a.size(), 2u);
}

}  // namespace
