#include "platform/NumText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "QuorLocaleTest.h"

namespace {

using quortest::ProcessDecimalPoint;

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
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(NumTextInCommaLocale, SnprintfTruncatesAndCounts) {
  char buf[6];
  EXPECT_EQ(plat::CSnprintf(buf, sizeof buf, "%.4f", 3.14159), 6);
  EXPECT_STREQ(buf, "3.141");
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
  std::snprintf(plain, sizeof plain, "%.1f", 0.5);
  EXPECT_STREQ(plain, "0,5");
}

TEST_F(NumTextInCommaLocale, KeepNumericCResetsOnlyTheNumericCategory) {
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  plat::KeepNumericC();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(ProcessDecimalPoint(), ".");
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctype);
  plat::KeepNumericC();  // already "C": stays so
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
