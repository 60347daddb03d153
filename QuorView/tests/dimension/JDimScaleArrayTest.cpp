/*
 * Checks the scale list in three steps: finding entries, editing them by symbol, and storing them
 * as an archive record and as a whole file. Three() supplies the shared fixture, and
 * DimScaleEntry() builds both the stored entries and the values they are compared with. The
 * storage test assembles the expected bytes by hand, compares the archive output with them, then
 * looks for the same bytes behind the file's header. Equality of scales ignores the style part, so
 * style fields are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "DimRecordBytes.h"
#include "QuorTestUtil.h"
#include "QuorView/JDimScaleArray.h"

using dimtest::F64;
using dimtest::I32;
using dimtest::WideText;

namespace {

JDimScale DimScaleEntry(const std::string& symbol, const std::string& name, double a, double b,
                double unit = 1) {
  JDimScale s(a, b, unit);
  s.m_sSymbol = symbol;
  s.m_sStyleName = name;
  return s;
}

JDimScaleArray Three() {
  JDimScaleArray arr;
  JDimScale a = DimScaleEntry("S1", "A", 2, 50);
  JDimScale b = DimScaleEntry("S2", "B", 1, 100);
  JDimScale c = DimScaleEntry("S3", "A", 1, 500);  // same style name as the first
  arr.Add(a);
  arr.Add(b);
  arr.Add(c);
  return arr;
}

}  // namespace

TEST(JDimScaleArrayLookup, FindsBySymbolStyleNameAndFullName) {
  const JDimScaleArray arr = Three();
  // Lookups return an index, with -1 for no match; symbols are matched with regard to case.
  EXPECT_EQ(arr.FindStyleBySymbol("S2"), 1);
  EXPECT_EQ(arr.FindStyleBySymbol("s2"), -1);
  EXPECT_EQ(arr.FindStyleBySymbol(""), -1);
  EXPECT_EQ(arr.FindStyleByStyleName("A", 0), 0);
  // The second argument selects the name compared: 0 takes the plain style name, 1 the full name
  // with scales and unit. Entry 0 therefore answers to "A" in one mode and to "A_2_50_1" in the
  // other.
  EXPECT_EQ(arr.FindStyleByStyleName("A_2_50_1", 0), -1);
  EXPECT_EQ(arr.FindStyleByStyleName("A_2_50_1", 1), 0);
  EXPECT_EQ(arr.FindStyleByStyleName("A_1_500_1", 1), 2);
  EXPECT_EQ(arr.FindStyleByStyleName("A", 1), -1);

  EXPECT_TRUE(arr.GetStyleBySymbol("S3") == DimScaleEntry("S3", "A", 1, 500));
  EXPECT_TRUE(arr.GetStyleByName("B") == DimScaleEntry("S2", "B", 1, 100));
  EXPECT_TRUE(arr.GetStyleByName("A") == DimScaleEntry("S1", "A", 2, 50));
  const JDimScale none = arr.GetStyleBySymbol("nothing");
  EXPECT_TRUE(none == JDimScale());
  // A failed lookup yields a default scale; the style name needs its own check because == does not
  // see it.
  EXPECT_EQ(none.m_sName, "QRCAD");
  EXPECT_TRUE(arr.GetStyleByName("nothing") == JDimScale());
  EXPECT_TRUE(JDimScaleArray().GetStyleBySymbol("") == JDimScale());
}

TEST(JDimScaleArrayEdit, AddReplacesBySymbolAndSetIgnoresUnknownSymbols) {
  JDimScaleArray arr;
  JDimScale first = DimScaleEntry("K", "A", 1, 100);
  JDimScale second = DimScaleEntry("K", "B", 1, 200);
  second.m_dTxt = 3.5;
  arr.AddValue(first);
  arr.AddValue(second);
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_TRUE(arr[0] == second);
  // The text height lies outside ==, so this shows that the replacement carried the style part
  // along.
  EXPECT_EQ(arr[0].m_dTxt, 3.5);

  JDimScale unknown = DimScaleEntry("Z", "Z", 9, 9);
  arr.SetValue(unknown);
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_TRUE(arr[0] == second);

  JDimScale third = DimScaleEntry("K", "C", 1, 1000);
  arr.SetValue(third);
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_TRUE(arr[0] == third);

  // Merging another list replaces matches in place and appends the rest in order.
  JDimScaleArray more;
  JDimScale m1 = DimScaleEntry("N", "N", 1, 50);
  JDimScale m2 = DimScaleEntry("K", "D", 1, 20);
  more.Add(m1);
  more.Add(m2);
  arr.AddValue(more);
  ASSERT_EQ(arr.GetSize(), 2);
  // m2 is second in the merged list but lands at 0, where its symbol "K" already stood; the new
  // symbol "N" is appended behind it.
  EXPECT_TRUE(arr[0] == m2);
  EXPECT_TRUE(arr[1] == m1);

  // Merging a list into itself changes nothing.
  arr.AddValue(arr);
  ASSERT_EQ(arr.GetSize(), 2);
  EXPECT_TRUE(arr[0] == m2);
  EXPECT_TRUE(arr[1] == m1);
}

TEST(JDimScaleArrayStorage, ArchiveAndWholeFileFormsRoundTripAndRefuseImpossibleCounts) {
  JDimScaleArray arr = Three();
  arr.m_sTag = "scales";
  arr[1].m_dAsz = 0.0025;

  // The list record: version 0, tag, count, then each scale's own record.
  std::string expected = I32(0) + WideText("scales") + I32(3);
  for (int i = 0; i < 3; ++i) expected += dimtest::Store(arr[i]);
  EXPECT_EQ(dimtest::Store(arr), expected);
  EXPECT_EQ(expected.substr(expected.size() - 4), I32(2));  // last scale's angle decimals

  JDimScaleArray back;
  EXPECT_EQ(dimtest::Load(back, expected), 1);
  EXPECT_TRUE(back == arr);
  EXPECT_EQ(back.m_sTag, "scales");
  EXPECT_EQ(back[1].m_dAsz, 0.0025);

  const std::string path = quortest::FreshDir("dimscales") + "/scales.dat";
  ASSERT_EQ(arr.SaveFile(path), 1);
  const std::string file = quortest::ReadFile(path);
  // The list record starts at byte 44 of the file, after the header.
  ASSERT_GE(file.size(), 44u);
  EXPECT_EQ(file.substr(44), expected);
  JDimScaleArray fromFile;
  EXPECT_EQ(fromFile.ReadFile(path), 1);
  EXPECT_TRUE(fromFile == arr);

  // A count the remaining bytes cannot hold is refused before anything is built.
  JDimScaleArray bad;
  const std::string huge = I32(0) + WideText("") + I32(1000000) + std::string(100, '\0');
  EXPECT_THROW(dimtest::Load(bad, huge), plat::CArchiveException);
  std::string damagedFile = file.substr(0, 44) + huge;
  JDimScaleArray kept = Three();
  // The whole-file reader reports the bad count as 0 and keeps the three old entries, where the
  // archive read throws.
  EXPECT_EQ(kept.FromFileBytes(damagedFile), 0);
  EXPECT_EQ(kept.GetSize(), 3);

  // An element of an unknown version stops the read with 0.
  const std::string badElem = I32(0) + WideText("") + I32(1) + I32(7) + WideText("K") +
                              WideText("N") + F64(1) + F64(1) + F64(1);
  EXPECT_EQ(dimtest::Load(bad, badElem), 0);
}
