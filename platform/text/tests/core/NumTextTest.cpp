/*
 * Checks number formatting and parsing while the process locale uses "," as its decimal mark, so
 * code that follows that locale gives a visibly different result. The fast writers are compared
 * with CSnprintf character by character, on chosen values and on a repeatable pseudo-random sweep.
 * Other tests cover truncation, the end positions of parses, the restoring of the caller's locale
 * and the limits of int. The strtoll comparison needs no comma locale and runs as a plain test.
 */
#include "platform/NumText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "QuorLocaleTest.h"

namespace {

using quortest::ProcessDecimalPoint;

// The comma locale comes from the base class; this name only groups the tests.
class NumTextInCommaLocale : public quortest::CommaLocaleTest {};

TEST_F(NumTextInCommaLocale, FormatsWithAPoint) {
  const struct {
    std::string got;
    std::string expected;
  } cases[] = {
      {plat::CFormat("%.2f", 1.5), "1.50"},
      {plat::CFormat("%f", -0.25), "-0.250000"},
      {plat::CFormat("%g", 1234567.0), "1.23457e+06"},
      {plat::CFormat("%.3e", 0.00125), "1.250e-03"},
      {plat::CFormat("%.17g", 0.1), "0.10000000000000001"},
      {plat::CFormat("%s=%d;%.1f", "k", 7, 2.25), "k=7;2.2"},
      // Longer than the first buffer: the second pass must be in "C" too.
      {plat::CFormat("%0200.1f", 3.5), std::string(196, '0') + "03.5"},
  };
  // 2.25 is exactly halfway in binary, so "%.1f" rounds to the even digit and gives 2.2.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(NumTextInCommaLocale, SnprintfTruncatesAndCounts) {
  char buf[6];
  // The whole text "3.1416" has 6 characters, which is the return value; the 6-byte buffer holds
  // five of them and the terminator. The text is cut, not rounded again.
  EXPECT_EQ(plat::CSnprintf(buf, sizeof buf, "%.4f", 3.14159), 6);
  EXPECT_STREQ(buf, "3.141");
  // A null buffer of size 0 only measures: "12.5" needs 4 characters.
  EXPECT_EQ(plat::CSnprintf(nullptr, 0, "%.1f", 12.5), 4);
}

TEST_F(NumTextInCommaLocale, ParsesAPointAndStopsAtAComma) {
  const struct {
    const char* text;
    double value;
    std::size_t used;
  } cases[] = {
      {"1.5", 1.5, 3},      {"  -2.25e1x", -22.5, 9}, {"1,5", 1.0, 1},
      {".5", 0.5, 2},       {"abc", 0.0, 0},          {"", 0.0, 0},
      {"1e400", HUGE_VAL, 5},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(plat::CStrtod(c.text, &end), c.value) << c.text;
    // The end position counts skipped blanks: "  -2.25e1x" uses 2 + 7 = 9 characters. Where there
    // is no number it stays at the start, and "1e400" is consumed whole although it overflows.
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << c.text;
    EXPECT_EQ(plat::CAtof(c.text), c.value) << c.text;
    char* fend = nullptr;
    EXPECT_EQ(plat::CStrtof(c.text, &fend), static_cast<float>(c.value)) << c.text;
    EXPECT_EQ(fend, end) << c.text;
  }
  // A float is read as a float, not rounded twice through a double.
  EXPECT_EQ(plat::CStrtof("1.00000005960464477539062500000001"), 1.00000012f);
}

TEST_F(NumTextInCommaLocale, ScansWithAPoint) {
  double a = 0, b = 0;
  int n = 0;
  // The comma in the input is matched by the one in the format and must not be taken as the
  // decimal mark of the first number.
  EXPECT_EQ(plat::CSscanf("1.5,2.25 7", "%lf,%lf %d", &a, &b, &n), 3);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.25);
  EXPECT_EQ(n, 7);
  float f = 0;
  EXPECT_EQ(plat::CSscanf("0.75", "%f", &f), 1);
  EXPECT_EQ(f, 0.75f);
}

TEST_F(NumTextInCommaLocale, LeavesTheCallersLocaleAsItWas) {
  (void)plat::CFormat("%f", 1.0);
  (void)plat::CSscanf("1.0", "%*f");
  EXPECT_EQ(ProcessDecimalPoint(), ",");
  // The "C" scope is per thread: another thread formats in "C" and this one keeps ",".
  std::string other;
  std::thread t([&] { other = plat::CFormat("%.1f", 0.5); });
  t.join();
  EXPECT_EQ(other, "0.5");
  char plain[16];
  // Plain snprintf follows the locale in force, so "0,5" shows that the scopes above have put it
  // back on this thread.
  std::snprintf(plain, sizeof plain, "%.1f", 0.5);
  EXPECT_STREQ(plain, "0,5");
}

TEST_F(NumTextInCommaLocale, KeepNumericCResetsOnlyTheNumericCategory) {
  // Copied into a string because later setlocale calls may overwrite the text the pointer refers
  // to.
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  plat::KeepNumericC();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(ProcessDecimalPoint(), ".");
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctype);
  plat::KeepNumericC();  // already "C": stays so
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// The fast fixed and general forms must be byte for byte what snprintf writes: files
// written by either path are compared. Checked on chosen values (ties, carries, huge,
// tiny, subnormal, signed zero, non-finite) and on a sweep of bit patterns.
TEST_F(NumTextInCommaLocale, FastFormsMatchSnprintf) {
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 2.675, 1.005,
                                0.1, 0.3, 1.0 / 3, 9.9999995, 99.9995, 999999.5, 0.05, 0.0005,
                                123456789012345678.0, 1e21, 1e22, 1e23, -1e300, 1.7976931348623157e308,
                                2.2250738585072014e-308, 4.9406564584124654e-324, 1e-5, 1e-4,
                                9.5e-5, 0.00001234, 500000.123456789, 4000000.0625, 39000000.1,
                                -0.0000004, -0.0000005, -0.0000006, 114.40000000000001,
                                std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
  std::uint64_t bits = 0x2545F4914F6CDD1Dull;
  for (int i = 0; i < 4000; ++i) {
    // A xorshift step from a fixed seed: the same values come up in each run, so a failure can be
    // repeated.
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    double v;
    // Taking the raw bits as a double spreads the values over the whole exponent range, and NaN
    // can turn up as well.
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    // Numbers of the sizes drawings hold, with few and many digits.
    values.push_back(static_cast<double>(bits % 100000000000ull) / 1000.0 - 5e7);
    // The top 53 bits scaled by 2^-53 lie in [0, 1), so these values run from 0 to below 200 with
    // full precision.
    values.push_back(static_cast<double>(bits >> 11) * 0x1.0p-53 * 200.0);
  }
  // Large enough for the longest case: a sign, 309 digits, the point and 17 decimals make 328
  // characters.
  char fast[512], slow[512];
  for (double v : values) {
    for (int d : {0, 1, 2, 3, 6, 9, 15, 17}) {
      const int n = plat::CFixed(fast, sizeof fast, v, d);
      // ASSERT and not EXPECT, so the first mismatch ends the test instead of flooding the output
      // from thousands of values.
      ASSERT_EQ(n, plat::CSnprintf(slow, sizeof slow, "%.*f", d, v)) << v << " " << d;
      ASSERT_STREQ(fast, slow) << d;
      // For the huge values this also takes the route past CFixedText's own 64-byte buffer.
      ASSERT_EQ(plat::CFixedText(v, d), slow);
    }
    for (int p : {1, 6, 15, 16, 17}) {
      const int n = plat::CGeneral(fast, sizeof fast, v, p);
      ASSERT_EQ(n, plat::CSnprintf(slow, sizeof slow, "%.*g", p, v)) << v << " " << p;
      ASSERT_STREQ(fast, slow) << p;
    }
  }
}

TEST_F(NumTextInCommaLocale, FastFormsTruncateLikeSnprintf) {
  char buf[6];
  // The text does not fit, so this goes through the printf fallback and must give the same cut
  // text and full length as CSnprintf.
  EXPECT_EQ(plat::CFixed(buf, sizeof buf, 3.14159, 4), 6);
  EXPECT_STREQ(buf, "3.141");
  // All seven digits of 1234567 are counted, but only five fit before the terminator.
  EXPECT_EQ(plat::CGeneral(buf, sizeof buf, 1234567.0, 7), 7);
  EXPECT_STREQ(buf, "12345");
  // 301 digits, the point and one decimal.
  EXPECT_EQ(plat::CFixedText(1e300, 1).size(), 303u);
}

TEST_F(NumTextInCommaLocale, ReadsAWholeDoubleOrNothing) {
  const struct {
    const char* text;
    double value;
    std::size_t used;  // 0: not a number
  } cases[] = {
      {"0.10000000000000001", 0.1, 19}, {"-2.5e3,", -2500.0, 6}, {"7x", 7.0, 1},
      {"1,5", 1.0, 1},                  {"", 0.0, 0},             {"x1", 0.0, 0},
      {",5", 0.0, 0},
  };
  for (const auto& c : cases) {
    double v = 0;
    const char* end = plat::CReadDouble(c.text, c.text + std::strlen(c.text), v);
    // used = 0 stands for a nullptr result; a valid number uses at least one character, so the two
    // cannot be confused.
    if (c.used == 0) {
      EXPECT_EQ(end, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(end, nullptr) << c.text;
    // Parsing stops at the first character that cannot continue the number: "-2.5e3," uses 6 and
    // leaves the comma.
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

}  // namespace

namespace {

// The leading integer as the C library's strtol reads it, held at int's limits.
TEST(LeadingInt, ReadsAsStrtolAndHoldsAtTheLimits) {
  // Covers signs without digits, a blank between sign and digit, the values on both sides of each
  // int limit, numbers too long even for 64 bits and a full-width digit, which does not count as a
  // digit.
  const char* texts[] = {"12abc", "  -7", "\t\n+42x", "x12", "", "-", "+", " - 3", "007",
                         "2147483647", "2147483648", "-2147483648", "-2147483649",
                         "99999999999999999999999", "-99999999999999999999999", "1e9", "3.9", "０1",
                         // Leading white space of every kind strtol skips, carriage returns too.
                         "\r12", "\r\n-4", "\v\f\r 5", "\r", "\r+"};
  for (const char* t : texts) {
    errno = 0;
    char* end = nullptr;
    const long long c = std::strtoll(t, &end, 10);
    // strtoll holds at the 64-bit limits on overflow, so narrowing its result to int's limits
    // gives the expected value for the longest inputs too.
    const long long expected = c > INT_MAX ? INT_MAX : c < INT_MIN ? INT_MIN : c;
    bool found = false;
    EXPECT_EQ(plat::CLeadingInt(t, &found), expected) << t;
    // strtoll leaves end at the start of the text when it finds no digits, which includes a sign
    // or white space standing alone.
    EXPECT_EQ(found, end != t) << t;
  }
}

// Each value is written with both choices; they may differ only for NaN and the infinities.
TEST_F(NumTextInCommaLocale, StandardNumberTextNamesItsChoiceForNaNAndInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    const char* words;
    const char* zero;
  };
  const Case cases[] = {
      {1.5, "1.5", "1.5"},
      {2.0, "2", "2"},
      {-0.0000001, "0", "0"},  // rounds to "-0.000000"
      {123456.1234564, "123456.123456", "123456.123456"},
      {500000.25, "500000.25", "500000.25"},
      {39000000.0, "39000000", "39000000"},
      {-4000000.125, "-4000000.125", "-4000000.125"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "0"},
      {inf, "inf", "0"},
      {-inf, "-inf", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::CNumberText(c.v, plat::NonFinite::Words), c.words) << c.v;
    EXPECT_EQ(plat::CNumberText(c.v, plat::NonFinite::Zero), c.zero) << c.v;
  }
  // Rounded to two decimals, with no trailing zero to drop.
  EXPECT_EQ(plat::CNumberText(1.23456, plat::NonFinite::Words, 2), "1.23");
  // With no decimals there is no point in the text, so nothing is stripped.
  EXPECT_EQ(plat::CNumberText(7.0, plat::NonFinite::Zero, 0), "7");
}

}  // namespace
