#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CDoubleArray2D.h"

namespace {

using Doubles = std::vector<double>;
Doubles V(const CDoubleArray& a) { return Doubles(a.begin(), a.end()); }

TEST(CDoubleArray, TextFormIsTheStandardNumberText) {
  struct Case {
    Doubles values;
    const char* sep;
    const char* expect;
  } cases[] = {
      {{1.5, 2, 0.0000001}, ",", "1.5,2,0"},
      {{-0.0000001, -2.25, 100}, ",", "0,-2.25,100"},
      {{1234567.1234567}, ",", "1234567.123457"},
      {{}, ",", ""},
      {{0.5, 3}, "=|=", "0.5=|=3"},
  };
  for (const Case& c : cases) {
    CDoubleArray a;
    a.assign(c.values.begin(), c.values.end());
    EXPECT_EQ(a.GetDataToString(c.sep), c.expect);
  }

  CDoubleArray a{1.23456789, -7, 0.1};
  CDoubleArray back;
  EXPECT_EQ(back.SetDataByString(a.GetDataToString(";"), ";"), 1);
  EXPECT_EQ(V(back), (Doubles{1.234568, -7, 0.1}));  // six decimals
}

TEST(CDoubleArray, ReadingText) {
  CDoubleArray a{4};
  struct Case {
    const char* text;
    Doubles expect;
  } cases[] = {
      {"1.5,,x,2e3, -4", {1.5, 0, 0, 2000, -4}},
      {"4,", {4, 0}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.SetDataByString(c.text, ","), 1);
    EXPECT_EQ(V(a), c.expect) << c.text;
  }
}

TEST(CDoubleArray, ToleranceInComparisonAndZero) {
  EXPECT_TRUE((CDoubleArray{1, 2}) == (CDoubleArray{1.000001, 1.999999}));
  EXPECT_FALSE((CDoubleArray{1, 2}) == (CDoubleArray{1.0001, 2}));
  EXPECT_TRUE((CDoubleArray{1}) != (CDoubleArray{1, 1}));
  EXPECT_TRUE(CDoubleArray() == CDoubleArray());

  EXPECT_EQ((CDoubleArray{0.0000005, -0.000001}).isZero(), 1);
  EXPECT_EQ((CDoubleArray{0.0000011}).isZero(), 0);
  EXPECT_EQ(CDoubleArray().isZero(), 1);
}

TEST(CDoubleArray, ValuesSumsAndExtremes) {
  CDoubleArray a;
  EXPECT_EQ(a.GetMax() + a.GetMin() + a.GetSum() + a.first() + a.last(), 0.0);
  EXPECT_EQ(a.SetValue(-1, 1.0), 0);
  EXPECT_EQ(a.SetValue(2, 1.5), 1);
  EXPECT_EQ(V(a), (Doubles{1.5, 1.5, 1.5}));
  a = 0.0;
  EXPECT_EQ(V(a), (Doubles{0, 0, 0}));
  EXPECT_EQ(a.GetValue(3), 0.0);

  CDoubleArray b{1, 2, 4};
  EXPECT_EQ(b.GetSum(2), 3.0);
  EXPECT_EQ(b.GetSum(0), 0.0);
  EXPECT_EQ(b.GetSum(-1), 7.0);
  EXPECT_EQ(b.GetSum(5), 7.0);

  CDoubleArray c{-1, 5, -3, 5};
  EXPECT_EQ(c.GetMax(), 5.0);
  EXPECT_EQ(c.GetMin(), -3.0);
  EXPECT_EQ((CDoubleArray{-2, -9}).GetMax(), -2.0);
}

TEST(CDoubleArray, TolerantFindAndDuplicateRemoval) {
  CDoubleArray a{1.0, 1.000001, 2.0};
  EXPECT_EQ(a.Find(2.0000001, 0, 0.001), 2);
  EXPECT_EQ(a.Find(1.0, 1, 0.001), 1);
  EXPECT_EQ(a.Find(1.0, 0, 0.0000001), 0);
  EXPECT_EQ(a.Find(1.5, 0, 0.001), -1);
  EXPECT_EQ(a.Find(1.0, 5, 0.001), -1);

  CDoubleArray b = a;
  EXPECT_EQ(b.RemoveSame(0.001), 1);
  EXPECT_EQ(V(b), (Doubles{1.0, 2.0}));

  // Not neighbours: RemoveSame removes both repeats, RemoveContinueSame neither.
  CDoubleArray c{1, 2, 1.0005, 3, 2.0002};
  CDoubleArray d = c;
  EXPECT_EQ(c.RemoveSame(0.001), 2);
  EXPECT_EQ(V(c), (Doubles{1, 2, 3}));
  EXPECT_EQ(d.RemoveContinueSame(0.001), 0);

  // A run of near neighbours shrinks to its first element.
  CDoubleArray e{1, 1.0004, 1.0008, 1.0012, 5, 5.0001};
  EXPECT_EQ(e.RemoveContinueSame(0.001), 4);
  EXPECT_EQ(V(e), (Doubles{1, 5}));
}

TEST(CDoubleArray, SortKeepsNaNAtTheEnd) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CDoubleArray a{3.5, nan, -1, 2, nan, 0};
  a.Sort(1);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(Doubles(a.begin(), a.begin() + 4), (Doubles{-1, 0, 2, 3.5}));
  EXPECT_TRUE(std::isnan(a[4]) && std::isnan(a[5]));
  a.Sort(0);
  EXPECT_TRUE(std::isnan(a[0]) && std::isnan(a[1]));
  EXPECT_EQ(Doubles(a.begin() + 2, a.end()), (Doubles{3.5, 2, 0, -1}));
  a.reverse();
  EXPECT_EQ(a[0], -1.0);
}

TEST(CDoubleArray2D, CopiesInnerArrays) {
  CDoubleArray2D a;
  a.push_back(CDoubleArray{1.5});
  CDoubleArray2D b = a;
  b[0].SetValue(0, 2.5);
  EXPECT_EQ(a[0].first(), 1.5);
  b.Reset();
  EXPECT_TRUE(b.empty());
}

}  // namespace
