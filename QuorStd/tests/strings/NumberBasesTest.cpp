/*
 * Pins the number-like text helpers of CStringOpr: base conversion, letter numbers, hex bytes and
 * the stepping of labels such as "A9". Most tests walk a table of inputs and expected outputs, so
 * a new rule is one more row. The division into number and text runs shown for SplitOne also helps
 * to read the IncreaseStr rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorStd/CStringOpr.h"

namespace {

using Conv = std::string (*)(const std::string&);

TEST(NumberBases, Conversions) {
  // Results are signed 32-bit values: 32 ones are 0xFFFFFFFF, so "-1". The x in "1x1" counts like
  // a 1, giving 4+2+1=7. Letters have no zero digit: "BA" is 2*26+1=53 and "ZZ" is 26*26+26=702,
  // so 703 needs a third letter.
  const struct {
    Conv f;
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {CStringOpr::BinToDec, "BinToDec", "1011", "11"},
      {CStringOpr::BinToDec, "BinToDec", "1x1", "7"},
      {CStringOpr::BinToDec, "BinToDec", "", "0"},
      {CStringOpr::BinToDec, "BinToDec", std::string(32, '1'), "-1"},
      {CStringOpr::BinToDec, "BinToDec", "1" + std::string(32, '0'), "0"},  // wraps
      {CStringOpr::BinToHex, "BinToHex", "11111111", "FF"},
      {CStringOpr::BinToHex, "BinToHex", "0001", "1"},
      {CStringOpr::DecToHex, "DecToHex", "255", "FF"},
      {CStringOpr::DecToHex, "DecToHex", "-1", "FFFFFFFF"},
      {CStringOpr::DecToHex, "DecToHex", "12abc", "C"},
      {CStringOpr::DecToHex, "DecToHex", "abc", "0"},
      {CStringOpr::HexToDec, "HexToDec", "ff", "255"},
      {CStringOpr::HexToDec, "HexToDec", "0x10", "16"},
      {CStringOpr::HexToDec, "HexToDec", "  1A", "26"},
      {CStringOpr::HexToDec, "HexToDec", "80000000", "-2147483648"},
      {CStringOpr::HexToDec, "HexToDec", "123456789", "-1"},  // saturates
      {CStringOpr::HexToDec, "HexToDec", "-5", "-5"},
      {CStringOpr::HexToDec, "HexToDec", "zz", "0"},
      {CStringOpr::HexToBin, "HexToBin", "A", "1010"},
      {CStringOpr::HexToBin, "HexToBin", "1F", "00011111"},
      {CStringOpr::DecToBin, "DecToBin", "0", "0000"},
      {CStringOpr::DecToBin, "DecToBin", "5", "0101"},
      {CStringOpr::DecToBin, "DecToBin", "16", "00010000"},
      {CStringOpr::DecToBin, "DecToBin", "255", "11111111"},
      {CStringOpr::DecToBin, "DecToBin", "-1", std::string(32, '1')},
      {CStringOpr::DecToBin, "DecToBin", "-2147483648", "1" + std::string(31, '0')},
      {CStringOpr::A2ZToDec, "A2ZToDec", "A", "1"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "Z", "26"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "AA", "27"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "AZ", "52"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "BA", "53"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "ZZ", "702"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "ab", "28"},
      {CStringOpr::A2ZToDec, "A2ZToDec", "", "0"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "1", "A"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "26", "Z"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "27", "AA"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "702", "ZZ"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "703", "AAA"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "0", "B"},
      {CStringOpr::DecToA2Z, "DecToA2Z", "-1", "C"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.f(c.in), c.out) << c.name << "(\"" << c.in << "\")";
}

TEST(NumberBases, LetterNumbersRoundTrip) {
  // Two letters end at 702 and three at 18278, so the range covers one to four letters.
  for (int n = 1; n <= 20000; n += 7) {
    std::string letters = CStringOpr::DecToA2Z(std::to_string(n));
    ASSERT_EQ(CStringOpr::A2ZToDec(letters), std::to_string(n)) << letters;
  }
}

TEST(Char2Hex, TextAndBufferForms) {
  // Where char is signed this value is negative, and widening it without a mask would yield
  // FFFFFFAB.
  EXPECT_EQ(CStringOpr::Char2Hex(static_cast<char>(0xAB)), "AB");
  EXPECT_EQ(CStringOpr::Char2Hex('\n'), "0A");
  // The buffer form fills three bytes, two digits and the closing zero; the fourth x shows that it
  // writes no further.
  char buf[4] = {'x', 'x', 'x', 'x'};
  CStringOpr::Char2Hex(0xF0, buf);
  EXPECT_STREQ(buf, "F0");
  EXPECT_EQ(buf[3], 'x');
}

TEST(SplitOne, NumberAndTextRuns) {
  // A point joins a number only if a digit follows, so "-12.x" splits into "-12" and ".x". A minus
  // is a sign at the start before a digit; in "X-10" it stays with the text.
  const struct {
    const char* text;
    const char* run;
    const char* rest;
  } cases[] = {
      {"", "", ""},
      {"abc", "abc", ""},
      {" 12 ", " 12 ", ""},
      {"-12.5kg", "-12.5", "kg"},
      {"-12.x", "-12", ".x"},
      {"12abc", "12", "abc"},
      {".5m", ".5", "m"},
      {"1.2.3", "1.2", ".3"},
      {"Pile 12", "Pile ", "12"},
      {"-a1", "-a", "1"},
      {"桩号12", "桩号", "12"},
      {"X-10", "X-", "10"},
      {".x5", ".x", "5"},
  };
  for (const auto& c : cases) {
    // The call cuts the run off its argument, so each row needs a writable copy.
    std::string text = c.text;
    EXPECT_EQ(CStringOpr::SplitOne(text), c.run) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(IncreaseStr, StepsTheLastNumber) {
  // The last run decides: "X-10" steps 10 to 11 because the minus is text, while "-5" is a
  // negative number and goes to -4. A label ending in text gets the step appended. With keepWidth,
  // 9+1 from "009" is padded back to three places, "010".
  const struct {
    const char* label;
    double step;
    int keepWidth;
    const char* expected;
  } cases[] = {
      {"A1", 1, 0, "A2"},
      {"A9", 1, 0, "A10"},
      {"A009", 1, 0, "A10"},
      {"A009", 1, 1, "A010"},
      {"B", 1, 0, "B1"},
      {"1abc", 1, 0, "1abc1"},
      {"Pile 3.5", 0.5, 0, "Pile 4"},
      {"", 1, 0, ""},
      {"A1", 0.0001, 0, "A1.0001"},
      {"B", 0.0001, 0, "B"},
      {"X-10", 1, 1, "X-11"},
      {"A2B7C", 1, 0, "A2B7C1"},
      {"A2B7", -1, 0, "A2B6"},
      {"-5", 1, 1, "-4"},
      {"A05", -1, 1, "A04"},
      {"桩9", 1, 0, "桩10"},
      {"-10", 5, 1, "0-5"},  // padding goes in front of the sign
  };
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::IncreaseStr(c.label, c.step, c.keepWidth), c.expected)
        << c.label << " + " << c.step << " keep " << c.keepWidth;
}

TEST(PreBackString, LettersAndNumbers) {
  // Only pure letters or a pure number are stepped. The fractional steps act like 3 and -3: B is
  // 2, 2+3=5 is E, and 5-3=2 is B again.
  const struct {
    const char* label;
    double step;
    const char* expected;
  } cases[] = {
      {"B", 1, "C"},
      {"Z", 1, "AA"},
      {"b", 1, "c"},
      {"z", 1, "aA"},
      {"AA", -1, "Z"},
      {"A", -1, "B"},
      {"B", 2.5, "E"},
      {"E", -2.5, "B"},
      {"007", 1, "008"},
      {"9", 1, "10"},
      {"1.5", 1, "2.5"},
      {"-5", 1, "-4"},
      {"1234567", 1, "1.23457e+06"},
      {"A1", 1, "A1"},
      {"", 1, ""},
      {"中", 1, "中"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::PreBackString(c.label, c.step), c.expected) << c.label << " + " << c.step;
}

}  // namespace
