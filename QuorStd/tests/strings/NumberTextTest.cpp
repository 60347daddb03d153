/*
 * Covers turning doubles into text and tidying that text, and the small checks around it. The
 * decimals form of TrimZero prints a fixed number of places and then drops zeros according to the
 * mode, and FormatDouble returns such a rounded value through its argument. Expected strings
 * therefore show printf rounding first and trimming second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "QuorStd/CStringOpr.h"

namespace {

struct TrimCase {
  double value;
  int decimals;
  int mode;
  const char* expected;
};

TEST(TrimZeroValue, DecimalsAndModes) {
  // A decimals value of -1 prints six places, so 1e-7 becomes "0.000000" and then "0". Mode 0
  // keeps the zeros and mode 1 drops them; mode 2 drops them for -1 but keeps "1.50" for two
  // places. With no places, 100 must stay "100", since zeros left of the point carry value.
  const TrimCase cases[] = {
      {1.5, -1, 1, "1.5"},       {2.0, -1, 1, "2"},
      {100.0, 0, 1, "100"},      {1234.5, 2, 1, "1234.5"},
      {1234.5, 2, 0, "1234.50"}, {1.5, -1, 0, "1.500000"},
      {1.25, 2, 2, "1.25"},      {1.5, 2, 2, "1.50"},
      {1.5, -1, 2, "1.5"},       {1.5, -5, 1, "1.5"},
      {1.5, -5, 2, "1.500000"},  {0.1 + 0.2, -1, 1, "0.3"},
      {1e-7, -1, 1, "0"},        {123456.0000004, -1, 1, "123456"},
      {2.345, 0, 1, "2"},        {-12.5, 3, 1, "-12.5"},
      {1.5, 7, 3, "1.5000000"},  {1e20, -1, 1, "100000000000000000000"},
  };
  for (const TrimCase& c : cases)
    EXPECT_EQ(CStringOpr::TrimZero(c.value, c.decimals, c.mode), c.expected)
        << c.value << " decimals " << c.decimals << " mode " << c.mode;
}

TEST(TrimZeroValue, NegativeZeroBecomesZeroOnlyWhenExactlyMinusZero) {
  // Six places give "-0.000000", trimmed to "-0", and that exact text loses its sign; "-0.000"
  // below is a different text and keeps it.
  EXPECT_EQ(CStringOpr::TrimZero(-0.0000001, -1, 1), "0");
  EXPECT_EQ(CStringOpr::TrimZero(-0.4, 0, 0), "0");
  EXPECT_EQ(CStringOpr::TrimZero(-0.0, -1, 1), "0");
  EXPECT_EQ(CStringOpr::TrimZero(-0.0004, 3, 0), "-0.000");
  EXPECT_EQ(CStringOpr::TrimZero(-0.0004, 2, 0), "-0.00");
}

TEST(TrimZeroValue, NonFiniteValuesComeOutInTheCForm) {
  EXPECT_EQ(CStringOpr::TrimZero(std::numeric_limits<double>::infinity(), -1, 1), "inf");
  EXPECT_EQ(CStringOpr::TrimZero(-std::numeric_limits<double>::infinity(), 2, 1), "-inf");
  // Plain decimal notation needs 301 digits here, so the output cannot rely on a small fixed
  // buffer.
  EXPECT_EQ(CStringOpr::TrimZero(1e300, -1, 1).size(), 301u);
}

TEST(TrimZeroText, TrailingZerosAndPoints) {
  // The text is not parsed as a number: with a point in it trailing zeros go, so "1.5 100" ends as
  // "1.5 1", while "120" has no point and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"0.000", "0"}, {"12.0100", "12.01"}, {"120", "120"},       {"5..", "5"},
      {"", ""},       {"-0.50", "-0.5"},    {"007.10", "007.1"},  {"a.b00", "a.b"},
      {"中.0", "中"}, {"100.", "100"},      {"1.5 100", "1.5 1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CStringOpr::TrimZero(std::string(in)), out) << in;
}

TEST(TrimZeroText, ExponentFormsKeepTheirExponent) {
  // Zeros are cut before the exponent mark, not from the exponent, or 1.5e+10 would turn into
  // 1.5e+1. In "0x1.ep+0" the e is a hex digit and p is the mark.
  const std::pair<const char*, const char*> cases[] = {
      {"1.500000e+10", "1.5e+10"}, {"1.000000E-05", "1E-05"}, {"2.50e100", "2.5e100"},
      {"1e+10", "1e+10"},          {"-3.0e+00", "-3e+00"},    {"0x1.8000p+0", "0x1.8p+0"},
      {"0x1.ep+0", "0x1.ep+0"},    {"note.e100", "note.e1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CStringOpr::TrimZero(std::string(in)), out) << in;
}

TEST(TrimZeroFormat, FormatsThenTrimsAndKeepsExponentValue) {
  EXPECT_EQ(CStringOpr::TrimZero(1.5e10, "%e"), "1.5e+10");
  EXPECT_EQ(std::stod(CStringOpr::TrimZero(1.5e10, "%e")), 1.5e10);
  EXPECT_EQ(CStringOpr::TrimZero(1e-5, "%E"), "1E-05");
  EXPECT_EQ(CStringOpr::TrimZero(2.5, ""), "2.5");
  EXPECT_EQ(CStringOpr::TrimZero(2.5, "%.3lf m"),
            "2.500 m");  // text after the digits stops the trim
  // Width is filled before trimming: "0002.500" is eight wide and ends as six characters.
  EXPECT_EQ(CStringOpr::TrimZero(2.5, "L=%08.3f"), "L=0002.5");
  EXPECT_EQ(CStringOpr::TrimZero(3.0, "%g%%"), "3%");
  // The "-0" rule belongs to the decimals form only.
  EXPECT_EQ(CStringOpr::TrimZero(-0.0000001, "%f"), "-0");
}

TEST(TrimZeroFormat, RefusesFormatsThatDoNotTakeOneDouble) {
  // One double is the only argument, so a format that wants a string, an int, a second value or a
  // target for %n would be undefined behaviour; these give empty text instead.
  for (const char* bad : {"%s", "%d", "%f %f", "%*f", "%n", "%Lf", "%", "%.2x"})
    EXPECT_EQ(CStringOpr::TrimZero(1.5, bad), "") << bad;
  EXPECT_EQ(CStringOpr::TrimZero(1.5, "no value"), "no value");
}

TEST(FormatString, WidthDecimalsAndZeroFlag) {
  EXPECT_EQ(CStringOpr::FormatString(3.14159, -1, 2, 0), "3.14");
  EXPECT_EQ(CStringOpr::FormatString(3.10, -1, 2, 1), "3.10");
  EXPECT_EQ(CStringOpr::FormatString(3.5, 6, -1, 1), "0003.5");
  EXPECT_EQ(CStringOpr::FormatString(3.5, 6, -1, 0), "   3.5");
  EXPECT_EQ(CStringOpr::FormatString(3.5, 8, 2, 0), "    3.50");
  EXPECT_EQ(CStringOpr::FormatString(3.5, 8, 2, 1), "00003.50");
  EXPECT_EQ(CStringOpr::FormatString(-3.5, 6, -1, 1), "-003.5");
  EXPECT_EQ(CStringOpr::FormatString(1234567.0, 0, -1, 1), "1.23457e+06");
}

TEST(FormatDouble, RoundsThroughTheTextIntoTheCallersVariable) {
  double v = 2.345678;
  EXPECT_DOUBLE_EQ(CStringOpr::FormatDouble(v, 2, 1), 2.35);
  EXPECT_DOUBLE_EQ(v, 2.35);
  double w = -0.0000001;
  EXPECT_EQ(CStringOpr::FormatDouble(w, -1, 1), 0.0);
  // -0.0 compares equal to 0.0, so only signbit can prove that the sign is gone.
  EXPECT_FALSE(std::signbit(w));
}

TEST(ValidZero, SnapsOnlyStrictlySmallerMagnitudes) {
  EXPECT_EQ(CStringOpr::ValidZero(1e-9, 1e-6), 0.0);
  EXPECT_EQ(CStringOpr::ValidZero(-1e-9, 1e-6), 0.0);
  EXPECT_EQ(CStringOpr::ValidZero(1e-6, 1e-6), 1e-6);
  EXPECT_EQ(CStringOpr::ValidZero(-2.0, 1e-6), -2.0);
  // Comparisons with NaN are false, so it is not snapped to zero.
  EXPECT_TRUE(std::isnan(CStringOpr::ValidZero(std::nan(""), 1e-6)));
}

TEST(IsNumber, PlainDecimalsOnly) {
  // A point is enough without a digit, so "." and "-." count; a result of 1 does not promise that
  // a digit is present.
  const std::pair<const char*, int> cases[] = {
      {" 12 ", 1},    {".5", 1},  {".", 1}, {"5.", 1},  {"-.", 1},  {"-", 0},     {"1.2.3", 0},
      {"+5", 0},      {"1e5", 0}, {"", 0},  {"   ", 0}, {"1 2", 0}, {"1,000", 0}, {"-12.5", 1},
      {"\t7\r\n", 1}, {"--1", 0}, {"a", 0}, {"0", 1},   {"中", 0},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(CStringOpr::IsNumber(text), expected) << '"' << text << '"';
}

TEST(ToString, PrintsDecimal) {
  EXPECT_EQ(CStringOpr::to_string(-42), "-42");
  EXPECT_EQ(CStringOpr::to_string(std::numeric_limits<int>::min()), "-2147483648");
}

}  // namespace
