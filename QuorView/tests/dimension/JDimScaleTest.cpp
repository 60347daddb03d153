/*
 * Checks one scale entry as a value, as a divisor-proof factor and name, and as an archive record.
 * A scale is a dimension style with a symbol, a style name, two scale numbers and a unit added, so
 * the tests keep asking which operations touch the style part and which do not. Assignment from a
 * plain style touches only that part, comparison skips it, and version 0 records leave it alone.
 * NamedScale() builds the entries, and the dimtest helpers spell out the expected bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DimRecordBytes.h"
#include "QuorView/JDimScale.h"

using dimtest::DefaultFontRecord;
using dimtest::DefaultStyleMiddle;
using dimtest::F64;
using dimtest::I32;
using dimtest::WideText;

namespace {

JDimScale NamedScale(const std::string& symbol, const std::string& name, double a, double b,
                double unit) {
  JDimScale s(a, b, unit);
  s.m_sSymbol = symbol;
  s.m_sStyleName = name;
  return s;
}

}  // namespace

TEST(JDimScaleValue, ConstructsResetsAndAssignsStylePartsAlone) {
  JDimScale d;
  EXPECT_EQ(d.m_sSymbol, "");
  EXPECT_EQ(d.m_sStyleName, "");
  EXPECT_EQ(d.m_dScaleA, 1.0);
  EXPECT_EQ(d.m_dScaleB, 1.0);
  EXPECT_EQ(d.m_dUnit, 1.0);
  EXPECT_EQ(d.m_sName, "QRCAD");

  JDimScale s = NamedScale("S1", "A", 2, 50, 0.001);
  s.m_dTxt = 5.0;
  JDimScale copy(s);
  EXPECT_TRUE(copy == s);
  EXPECT_EQ(copy.m_dTxt, 5.0);

  // Assigning a plain style changes only the style part.
  JDimStyle style;
  style.m_sName = "OTHER";
  style.m_dAsz = 9.0;
  copy = style;
  EXPECT_EQ(copy.m_sName, "OTHER");
  EXPECT_EQ(copy.m_dAsz, 9.0);
  // The copy held 5.0; the plain style's default of 2.5 has replaced it although the test never
  // set it on the style.
  EXPECT_EQ(copy.m_dTxt, 2.5);
  EXPECT_EQ(copy.m_sSymbol, "S1");
  EXPECT_EQ(copy.m_dScaleB, 50.0);

  // Assigning a scale (through itself too) takes everything.
  JDimScale& alias = copy;
  copy = alias;
  EXPECT_EQ(copy.m_sName, "OTHER");
  copy = s;
  EXPECT_EQ(copy.m_sName, "QRCAD");
  EXPECT_EQ(copy.m_dTxt, 5.0);

  s.Reset();
  EXPECT_TRUE(s == JDimScale());
  EXPECT_EQ(s.m_dTxt, 2.5);
}

TEST(JDimScaleValue, ComparesSymbolNameAndValuesButNotTheStyle) {
  const JDimScale base = NamedScale("S", "A", 2, 50, 1);
  struct Case {
    JDimScale other;
    int equal;
  } cases[] = {
      {NamedScale("S", "A", 2, 50, 1), 1}, {NamedScale("s", "A", 2, 50, 1), 0},
      {NamedScale("S", "a", 2, 50, 1), 0}, {NamedScale("S", "A", 2 + 1e-12, 50, 1), 0},
      {NamedScale("S", "A", 2, 51, 1), 0}, {NamedScale("S", "A", 2, 50, 0.5), 0},
  };
  // The values are compared exactly, without a tolerance: a first scale of 2 + 1e-12 already makes
  // the entries unequal.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(base == cases[i].other, cases[i].equal);
    // Both operators give 0 or 1 as an int, so the expected answer of != is one minus that of ==.
    EXPECT_EQ(base != cases[i].other, 1 - cases[i].equal);
  }
  JDimScale restyled = base;
  restyled.m_dTxt = 7.0;
  restyled.m_sName = "ELSE";
  EXPECT_EQ(restyled == base, 1);
}

TEST(JDimScaleValue, ScaleFactorAndFullNameNeverDivideByZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, b, unit;
    double factor;
    double a2, b2, unit2;  // the values after validScale
  } cases[] = {
      {2, 50, 1, 0.04, 2, 50, 1},   {1, 1000, 0.001, 1.0, 1, 1000, 0.001},
      {0, 100, 1, 0.01, 1, 100, 1}, {3, 0, 1, 3.0, 3, 1, 1},
      {3, 2, 0, 1.5, 3, 2, 1},      {3, 2, 9e-9, 1.5, 3, 2, 1},
      {3, 2, -9e-9, 1.5, 3, 2, 1},  {3, 2, 1e-8, 1.5e8, 3, 2, 1e-8},
      {-4, 2, 1, -2.0, -4, 2, 1},   {nan, 2, 1, 0.5, 1, 2, 1},
      {4, inf, 1, 4.0, 4, 1, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    JDimScale s(c.a, c.b, c.unit);
    // The factor is a / b / unit, for example 2 / 50 / 1 = 0.04 and 1 / 1000 / 0.001 = 1. The call
    // also repairs the object's own fields, so they are read only after it. Zero, NaN and infinity
    // become 1, and so does 9e-9 of either sign, while 1e-8 is kept.
    const double f = s.GetDimScale();
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_DOUBLE_EQ(f, c.factor);
    EXPECT_EQ(s.m_dScaleA, c.a2);
    EXPECT_EQ(s.m_dScaleB, c.b2);
    EXPECT_EQ(s.m_dUnit, c.unit2);
  }

  EXPECT_EQ(NamedScale("", "A", 2, 50, 1).GetDimStyleName(), "A_2_50_1");
  EXPECT_EQ(NamedScale("", "", 1, 100, 0.001).GetDimStyleName(), "_1_100_0.001");
  // The style's flags do not shorten a scale's full name; the unit keeps five decimals.
  JDimScale flagged = NamedScale("", "B", 0.5, 1e-7, 0.000004);
  flagged.m_nAddScale = 0;
  flagged.m_nAddUnit = 0;
  // Both 1e-7 and 0.000004 round to "0" here, and the parts stay in the name although both flags
  // are off.
  EXPECT_EQ(flagged.GetDimStyleName(), "B_0.5_0_0");
}

TEST(JDimScaleArchive, WritesVersion1ThenTheStyleRecord) {
  JDimScale s = NamedScale("K", "A", 2, 50, 0.001);
  const std::string expected = I32(1) + WideText("K") + WideText("A") + F64(2) + F64(50) +
                               F64(0.001) + I32(2) + WideText("QRCAD") + DefaultFontRecord() +
                               DefaultStyleMiddle() + I32(2);
  int result = 0;
  EXPECT_EQ(dimtest::Store(s, &result), expected);
  EXPECT_EQ(result, 1);

  JDimScale back;
  back.m_dTxt = 8.0;
  // Starting at 9 means a load that never reports the remaining bytes cannot pass as having read
  // them all.
  uint64_t left = 9;
  EXPECT_EQ(dimtest::Load(back, expected, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(back == s);
  EXPECT_EQ(back.m_dTxt, 2.5);  // the style part came from the record
}

TEST(JDimScaleArchive, Version0KeepsTheStylePartAndBadVersionsChangeNothing) {
  JDimScale s;
  s.m_dTxt = 8.0;
  const std::string v0 = I32(0) + WideText("K") + WideText("N") + F64(1) + F64(200) + F64(1) +
                         I32(2);  // a trailing word that is not part of the record
  uint64_t left = 0;
  EXPECT_EQ(dimtest::Load(s, v0, &left), 1);
  // The four bytes left are the trailing word: a version 0 record ends with the unit.
  EXPECT_EQ(left, 4u);
  EXPECT_TRUE(s == NamedScale("K", "N", 1, 200, 1));
  EXPECT_EQ(s.m_dTxt, 8.0);

  for (int32_t version : {2, -1}) {
    SCOPED_TRACE(version);
    JDimScale t = NamedScale("keep", "me", 3, 4, 5);
    const std::string rec = I32(version) + WideText("K") + WideText("N") + F64(1) + F64(2) + F64(3);
    EXPECT_EQ(dimtest::Load(t, rec, &left), 0);
    // Only the four-byte version word has been consumed when the read gives up.
    EXPECT_EQ(left, rec.size() - 4);
    EXPECT_TRUE(t == NamedScale("keep", "me", 3, 4, 5));
  }

  // A style record of an unknown version inside a scale fails the scale.
  JDimScale u;
  EXPECT_EQ(
      dimtest::Load(u, I32(1) + WideText("K") + WideText("N") + F64(1) + F64(2) + F64(3) + I32(9)),
      0);
  // The scale's own fields are read before the style record, so they are already stored when the
  // load returns 0.
  EXPECT_EQ(u.m_sSymbol, "K");
}
