#include <gtest/gtest.h>

#include <cmath>

#include "QuorStd/CStringOpr.h"

namespace {

TEST(IsInteger, SignPointAndPosition) {
  const struct {
    const char* text;
    int pointFlag;
    int result;
    int negative;
    int pointPos;
  } cases[] = {
      {"12", 0, 1, 0, -1},  {"-12", 0, 1, 1, -1}, {"1.5", 0, 0, 0, -1}, {"1.5", 1, 1, 0, 1},
      {".", 1, 1, 0, 0},    {"-", 0, 0, 1, -1},   {"", 1, 0, 0, -1},    {"1.2.3", 1, 0, 0, 3},
      {"-1.5", 1, 1, 1, 2}, {"12a", 1, 0, 0, -1}, {"+1", 0, 0, 0, -1},  {"1 ", 0, 0, 0, -1},
      {"--1", 0, 0, 1, -1},
  };
  for (const auto& c : cases) {
    int negative = 9, pointPos = 9;
    EXPECT_EQ(CStringOpr::IsInteger(c.text, c.pointFlag, &negative, &pointPos), c.result) << c.text;
    EXPECT_EQ(negative, c.negative) << c.text;
    EXPECT_EQ(pointPos, c.pointPos) << c.text;
  }
  EXPECT_EQ(CStringOpr::IsInteger("7", 0, nullptr, nullptr), 1);
}

TEST(IsAlpha, SingleByteLettersAndDigits) {
  EXPECT_EQ(CStringOpr::IsAlpha("abcXYZ"), 1);
  EXPECT_EQ(CStringOpr::IsAlpha("ab1"), 0);
  EXPECT_EQ(CStringOpr::IsAlpha(""), 0);
  EXPECT_EQ(CStringOpr::IsAlpha("中"), 0);
  EXPECT_EQ(CStringOpr::IsIntegerOrAlpha("ab12"), 1);
  EXPECT_EQ(CStringOpr::IsIntegerOrAlpha("ab_12"), 0);
  EXPECT_EQ(CStringOpr::IsIntegerOrAlpha(""), 0);
  EXPECT_EQ(CStringOpr::IsIntegerOrAlpha("a中"), 0);
}

TEST(IsConstant, NumbersWithOptionalSignedExponent) {
  const struct {
    const char* text;
    int result;
    int isInteger;  // checked only for constants
  } cases[] = {
      {"12", 1, 1},     {"-3.5", 1, 0},     {".5", 1, 1},      {"1.5E-3", 1, 0}, {"-2e+10", 1, 0},
      {" 42 \n", 1, 1}, {"1.2.3", 1, 0},    {"1.2.3.4", 0, 0}, {"1e5", 0, 0},    {"1e+", 0, 0},
      {"+5", 0, 0},     {"-.5", 0, 0},      {"1,5", 0, 0},     {"e+5", 0, 0},    {"", 0, 0},
      {"  \t", 0, 0},   {"..", 0, 0},       {"-", 0, 0},       {"5", 1, 1},      {"1e+5e+5", 0, 0},
      {"-e+5", 0, 0},   {"1.5e-2.5", 1, 0}, {"x", 0, 0},       {"12.", 1, 0},
  };
  for (const auto& c : cases) {
    int isInteger = 9;
    EXPECT_EQ(CStringOpr::IsConstant(c.text, isInteger), c.result) << '"' << c.text << '"';
    EXPECT_EQ(CStringOpr::IsConstant(c.text), c.result) << '"' << c.text << '"';
    if (c.result) {
      EXPECT_EQ(isInteger, c.isInteger) << '"' << c.text << '"';
    }
  }
}

TEST(CharacterClasses, OperatorsBracketsDerivatives) {
  for (char c : std::string("+-*/^%")) EXPECT_EQ(CStringOpr::IsOperator(c), 1) << c;
  for (char c : std::string("=<(.a")) EXPECT_EQ(CStringOpr::IsOperator(c), 0) << c;
  for (char c : std::string("([{")) EXPECT_EQ(CStringOpr::IsForeBracket(c), 1) << c;
  for (char c : std::string("<)]}")) EXPECT_EQ(CStringOpr::IsForeBracket(c), 0) << c;
  for (char c : std::string(")]}")) EXPECT_EQ(CStringOpr::IsBackBracket(c), 1) << c;
  for (char c : std::string(">([{")) EXPECT_EQ(CStringOpr::IsBackBracket(c), 0) << c;
  EXPECT_EQ(CStringOpr::IsDerivative('\''), 1);
  EXPECT_EQ(CStringOpr::IsDerivative('"'), 1);
  EXPECT_EQ(CStringOpr::IsDerivative('`'), 0);
  EXPECT_EQ(CStringOpr::IsOperator(U'＋'), 0);
}

TEST(SkipVoidCharacters, StopsAtFirstSignificantCharacter) {
  const char* text = "\t\r\n x";
  EXPECT_EQ(CStringOpr::SkipVoidCharacters(text), text + 4);
  const char* empty = "";
  EXPECT_EQ(CStringOpr::SkipVoidCharacters(empty), empty);
  const char* blanks = " \t";
  EXPECT_EQ(*CStringOpr::SkipVoidCharacters(blanks), '\0');
  const char* vertical = "\vx";
  EXPECT_EQ(CStringOpr::SkipVoidCharacters(vertical), vertical);
}

TEST(InverseHyperbolic, FormulasWithoutDomainChecks) {
  for (double x : {-2.0, -0.5, 0.0, 0.5, 3.0})
    EXPECT_NEAR(CStringOpr::asinh(x), std::asinh(x), 1e-12) << x;
  for (double x : {1.0, 1.5, 10.0}) EXPECT_NEAR(CStringOpr::acosh(x), std::acosh(x), 1e-12) << x;
  for (double x : {-0.9, 0.0, 0.5}) EXPECT_NEAR(CStringOpr::atanh(x), std::atanh(x), 1e-12) << x;
  EXPECT_TRUE(std::isnan(CStringOpr::acosh(0.5)));
  EXPECT_TRUE(std::isnan(CStringOpr::atanh(2.0)));
  EXPECT_TRUE(std::isinf(CStringOpr::atanh(1.0)));
}

}  // namespace
