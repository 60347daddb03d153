// Formula parsing, evaluation, printing, errors, and the bounds on hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"

namespace {

// These tests drive CExpression from text to tree and on to a value, a printed form, a copy or a
// derivative. Names are resolved through lib, so a name has to be added before the text that uses
// it is parsed. Eval folds a parse failure and an evaluation failure into one code, which lets a
// table of cases expect either kind; Print goes from text to tree and back to text. GoogleTest
// builds a new fixture for each test, so names added to lib in one test are gone in the next. The
// later tests feed very long, deep or self-referring input and expect an error code rather than a
// crash or a long wait.
class Formula : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.Add("t");
    lib.Add("x");
  }
  // Parses and evaluates; returns the code of the first failure (0 on success).
  unsigned Eval(const std::string& text, double& value, double t = 0.0) {
    CExpression e;
    // A refusal can leave the code at 0, as a text of blanks does, so 999 and 998 stand in for it.
    // Without them such a failure would be returned as 0 and count as success.
    if (!e.ParseFormula(text, 1, &lib)) return e.GetErrorCode() ? e.GetErrorCode() : 999;
    if (!e.Execute(&value, &t)) return e.GetErrorCode() ? e.GetErrorCode() : 998;
    return 0;
  }
  std::string Print(const std::string& text) {
    CExpression e;
    // EXPECT_EQ is used because the fatal ASSERT_ macros return without a value and do not compile
    // in a function that returns a string.
    EXPECT_EQ(e.ParseFormula(text, 1, &lib), 1) << text;
    return e.GetFormulaString();
  }
  CVariableLib lib;
};

TEST_F(Formula, ValuesFollowPrecedenceAndAssociativity) {
  // Powers group from the right, so 2 ^ 3 ^ 2 is 2 ^ 9 = 512, and a leading sign binds looser than
  // a power, so -2 ^ 2 is -4. The remainder truncates its operands first: 5.9 % 2 is 5 % 2 = 1. A
  // quote takes the derivative, so t' is 1 and t' + 2 is 3 even at t = 0. In e-1 the e is the
  // constant, while in 1e-5 it is an exponent.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"t' - 1", 0},     {"1 - 2 - 3", -4},     {"8 / 4 / 2", 1},  {"2 ^ 3 ^ 2", 512},
      {"-2 ^ 2", -4},    {"-1 + 2", 1},         {"2 * -3", -6},    {"2 + -3", -1},
      {"(1 + 2)", 3},    {"5 % 3", 2},          {"-7 % 2", -1},    {"5.9 % 2", 1},
      {"int(-2.7)", -2}, {"abs(-2.7)", 2.7},    {"fabs(-2.7)", 2.7}, {"max(1, 5, 5, 3)", 5},
      {"max(pow(2, 3), 1)", 8}, {"sum(max(1,2),min(3,(4)),5)", 10}, {"t' + 2", 3}, {"t'*4", 4}, {"aver(1,2,6)", 3},
      {"1e5", 1e5},      {"1e-5", 1e-5},        {"1E+5", 1e5},     {"2.5e2*2", 500},
      {"e-1", M_E - 1},  {"0 ^ 0", 1},          {"SIN (0)", 0},    {"atan2(1, 1)*4", M_PI},
      {"hypot(3,4)", 5}, {"fmod(7.5, 2)", 1.5}, {"(-8) ^ 3", -512}, {"--3", 3},
      {"pi", M_PI},      {"[2]*{3}", 6},        {"1+2*3", 7},      {"2*3+1", 7},      {"1-2*3", -5},     {"8/2*4", 16},        {"sqrt(4)+log(100)+ln(1)", 4},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(Eval(c.text, v), 0u) << c.text;
    EXPECT_NEAR(v, c.value, 1e-12) << c.text;
  }
}

TEST_F(Formula, VariablesAndMacros) {
  double v = 0;
  // The single value behind the pointer also serves a formula whose variable is x instead of t.
  EXPECT_EQ(Eval("((x))", v, 4), 0u);
  EXPECT_EQ(v, 4);
  lib.Add("a", 2.0);
  // A macro acts as one bracketed operand. With t = 3 and a = 2, m is 3*2+1 = 7 and m*2 is 14;
  // pasting its text in without brackets would give 3*2+1*2 = 8.
  lib.Add("m", "t*a+1");
  EXPECT_EQ(Eval("m*2", v, 3), 0u);
  EXPECT_EQ(v, 14);
  CExpression e;
  ASSERT_EQ(e.ParseFormula("t", 1, &lib), 1);
  // A null pointer is refused here because the formula still needs a value for t; a formula made
  // of constants accepts it.
  EXPECT_EQ(e.Execute(&v, nullptr), 0);
  EXPECT_EQ(e.GetErrorCode(), 56u);
  // Several named variables, as a surface needs.
  lib.Add("u");
  lib.Add("w");
  ASSERT_EQ(e.ParseFormula("u*10+w", 1, &lib), 1);
  // Names in the list match without regard to case, so "U" supplies u and the result is 2*10+3 =
  // 23.
  EXPECT_EQ(e.Execute(&v, {{"U", 2.0}, {"w", 3.0}}), 1);
  EXPECT_EQ(v, 23);
  // With w left out the evaluation fails instead of taking w as 0.
  EXPECT_EQ(e.Execute(&v, {{"u", 2.0}}), 0);
  EXPECT_EQ(e.GetErrorCode(), 56u);
}

TEST_F(Formula, ParseErrorsCarryCodeAndPosition) {
  // The offset and length mark what an editor would select. For pow(2) that is the whole argument
  // list "(2)" at 3, for pow(1,2,3) the surplus second comma at 7. Length 0 marks a place where an
  // operand is missing, as at offset 8 in "1 + (2 * )", just behind the operator.
  const struct {
    const char* text;
    unsigned code;
    int offset;
    int length;
  } cases[] = {
      {"", 6, 0, 0},          {"+1", 4, 0, 1},        {"2 * +1", 4, 4, 1},
      {"pow(2)", 10, 3, 3},   {"foo(1)", 1, 0, 3},    {"sin + 1", 8, 0, 3},
      {"12ab", 7, 0, 4},      {"1e5x", 23, 0, 4},     {"t + q", 2, 4, 1},
      {"2 3", 9, 2, 1},       {"sin(t", 5, 3, 1},     {"1 + (2 * )", 6, 8, 0}, {"sum(1,[2])", 5, 3, 1},
      {"pow(1,2,3)", 4, 7, 1}, {"max()", 10, 3, 2},
  };
  for (const auto& c : cases) {
    // Neither start value occurs in the table, so an output that is left unwritten shows up as a
    // mismatch.
    int len = -2;
    unsigned code = 0;
    EXPECT_EQ(CExpression::CheckFormula(c.text, len, code, &lib), c.offset) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(len, c.length) << c.text;
  }
  CExpression e;
  // Blanks alone fail without a code, while the empty text above carries code 6. Callers must
  // therefore test the return value and not just the code.
  EXPECT_EQ(e.ParseFormula("   ", 1, &lib), 0);
  EXPECT_EQ(e.GetErrorCode(), 0u);
}

TEST_F(Formula, ErrorPositionIsAnOffsetThatOutlivesTheText) {
  CExpression e;
  {
    std::string text = "角度 + q";
    lib.Add("角度", 1.0);
    ASSERT_EQ(e.ParseFormula(text, 1, &lib), 0);
    text.assign(100, 'z');  // the caller's text is gone
  }
  int len = 0;
  unsigned code = 0;
  // The returned text starts at the error, taken from what the expression itself kept, since the
  // caller's string has been overwritten and destroyed.
  EXPECT_EQ(e.GetErrorPos(len, code), "q");
  EXPECT_EQ(code, 2u);
  EXPECT_EQ(len, 1);
  // The two leading characters take three bytes each in UTF-8, so a byte offset would be 9 instead
  // of 5.
  EXPECT_EQ(e.GetErrorOffset(), 5);  // characters, not bytes
  e.ClearErrorFlag();
  EXPECT_EQ(e.GetErrorPos(len, code), "");
  EXPECT_EQ(code, 0u);
}

TEST_F(Formula, EvaluationErrorsAreReportedNotNaN) {
  // The code follows the operation that failed. 5 % 0.5 is a division by zero (51) because 0.5
  // truncates to 0, and (-8) ^ (1/3) is refused although -8 has a real cube root. The cosh
  // difference would be infinity minus infinity, a NaN, so the overflow has to be caught at the
  // first cosh.
  const struct {
    const char* text;
    unsigned code;
  } cases[] = {
      {"5 % 0.5", 51},        {"1 / 0", 51},        {"fmod(1, 0)", 51},
      {"(-8) ^ (1/3)", 55},   {"(-8) ^ (-0.5)", 55}, {"pow(-2, 0.5)", 55},
      {"0 ^ (-1)", 52},       {"atanh(1)", 54},     {"atanh(-2)", 54},
      {"atanh(-1)", 54},      {"sqrt(-1)", 55},     {"log(0)", 52},
      {"ln(-1)", 52},         {"asin(1.5)", 53},    {"acos(-1.5)", 53},
      {"acosh(0.5)", 54},     {"exp(1000)", 52},    {"10^400", 52},
      {"1e400", 52},          {"cosh(1000)-cosh(1000)", 52},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(Eval(c.text, v), c.code) << c.text;
  }
  double v = 0;
  // A negative argument inside the domain must still work, which shows that the refusals above
  // come from the bounds at -1 and 1 and not from the sign.
  EXPECT_EQ(Eval("atanh(-0.5)", v), 0u);
  EXPECT_NEAR(v, std::atanh(-0.5), 1e-15);
}

TEST_F(Formula, PrintsTreesBack) {
  // Sums and differences print their own brackets and products do not. A power adds brackets
  // around a compound operand, so a sum under it ends up with two pairs. Constants print with six
  // significant digits, so pi does not keep its full value through printing.
  EXPECT_EQ(Print("SIN (x)"), "sin(x)");
  EXPECT_EQ(Print("1 - (2 - 3)"), "(1-(2-3))");
  EXPECT_EQ(Print("t / (x * t)"), "t/(x*t)");
  EXPECT_EQ(Print("max(1, 5, 5, 3)"), "max(1,5,5,3)");
  EXPECT_EQ(Print("pi"), "3.14159");
  EXPECT_EQ(Print("(t+1)^(x*2)"), "((t+1))^(x*2)");
  EXPECT_EQ(Print("-t"), "(-t)");
  EXPECT_EQ(Print("pow(t,2)+hypot(t,x)"), "(pow(t,2)+hypot(t,x))");
  CExpression c;
  // The brackets keep a negative constant together as one operand: printed bare before ^2, -3
  // would read back as -(3^2).
  c.SetConstant(-3);
  EXPECT_EQ(c.GetFormulaString(), "(-3)");
  c.SetConstant(-0.5);
  EXPECT_EQ(c.GetFormulaString(), "(-0.5)");
  // What is printed parses back to the same value.
  for (const char* text : {"max(pow(t,2),fabs(t-3),1)", "-t^2+t%3", "2*t'+(t^3)'"}) {
    // Here a is the tree of the original text and b the tree of what a prints, so a difference in
    // value means that printing lost structure.
    CExpression a, b;
    ASSERT_EQ(a.ParseFormula(text, 1, &lib), 1) << text;
    ASSERT_EQ(b.ParseFormula(a.GetFormulaString(), 1, &lib), 1) << a.GetFormulaString();
    double va = 0, vb = 0, t = 1.7;
    ASSERT_EQ(a.Execute(&va, &t), 1);
    ASSERT_EQ(b.Execute(&vb, &t), 1);
    EXPECT_DOUBLE_EQ(va, vb) << text;
  }
}

TEST_F(Formula, LeavesAndHelpers) {
  CExpression e;
  ASSERT_EQ(e.ParseFormula("t*2 + sin(x) - t", 1, &lib), 1);
  std::vector<std::string> leaves;
  EXPECT_EQ(e.GetAllVar(leaves), 1);
  // Leaves come in reading order, with constants included and repeats kept; the function name sin
  // is not a leaf.
  EXPECT_EQ(leaves, (std::vector<std::string>{"t", "2", "x", "t"}));
  EXPECT_EQ(CExpression::GetFuncIdOfName("ATAN2"), 1010u);
  EXPECT_EQ(CExpression::GetFuncIdOfName("foo"), 0u);
  EXPECT_EQ(CExpression::GetFuncNameOfId(1028), "sum");
  EXPECT_EQ(CExpression::GetFuncNameOfId(1029), "");
  std::string text = " ((a+b)) ";
  CExpression::TrimBracketPair(text);
  EXPECT_EQ(text, "a+b");
  // The first and last characters are brackets but not a pair; cutting them would leave "a)+(b".
  text = "(a)+(b)";
  CExpression::TrimBracketPair(text);
  EXPECT_EQ(text, "(a)+(b)");
  int idx = 0;
  // The text passed in begins just after the opening bracket. The inner pair at 1 and 3 is skipped
  // and the match is the bracket at 5.
  EXPECT_EQ(CExpression::FindMatchedBracket("a(b)c)d", '(', idx), 1);
  EXPECT_EQ(idx, 5);
  // Kinds must nest properly: the round bracket arrives while the square one is still open, so
  // there is no match.
  EXPECT_EQ(CExpression::FindMatchedBracket("a[b)", '(', idx), 0);
  EXPECT_EQ(CExpression::FindMatchedBracket("(a]", '[', idx), 0);
  EXPECT_EQ(CExpression::FindMatchedBracket("[a](b)}", '{', idx), 1);
  EXPECT_EQ(idx, 6);
  EXPECT_EQ(CExpression::FindMatchedBracket("abc", '(', idx), 0);
  EXPECT_EQ(idx, -1);
}

TEST_F(Formula, CopiesAreDeepAndOnlyThroughCopyFrom) {
  static_assert(!std::is_copy_constructible_v<CExpression>);
  static_assert(!std::is_copy_assignable_v<CExpression>);
  auto* a = new CExpression;
  ASSERT_EQ(a->ParseFormula("sin(t)*max(t,2)", 1, &lib), 1);
  CExpression b;
  b.CopyFrom(a);
  // Evaluating and printing b after this would read freed memory if the copy shared any node with
  // a.
  delete a;  // b owns its own tree
  double v = 0, t = 3;
  ASSERT_EQ(b.Execute(&v, &t), 1);
  EXPECT_DOUBLE_EQ(v, std::sin(3.0) * 3);
  EXPECT_EQ(b.GetFormulaString(), "sin(t)*max(t,2)");
}

TEST_F(Formula, CoordinateConversions) {
  CExpression rho, x, y;
  ASSERT_EQ(rho.ParseFormula("2*t", 1, &lib), 1);
  ASSERT_TRUE(CExpression::PolarToCartesian(rho, &x, &y, ""));
  // The conversion multiplies the radius tree by cos(t) or sin(t), so at t = 0.5 the radius is 1
  // and y is sin(0.5).
  EXPECT_EQ(x.GetFormulaString(), "2*t*cos(t)");
  double v = 0, t = 0.5;
  ASSERT_EQ(y.Execute(&v, &t), 1);
  EXPECT_DOUBLE_EQ(v, 1.0 * std::sin(0.5));
  std::string sx, sy, sz;
  CExpression::PolarToCartesian("r", &sx, &sy, "");
  // The text form wraps the radius in brackets, so that a sum given as radius is multiplied as a
  // whole.
  EXPECT_EQ(sx, "cos(t)*(r)");
  EXPECT_EQ(sy, "sin(t)*(r)");
  // The second argument is the angle around the z axis and the third the angle measured from it,
  // which is why z depends on b alone.
  CExpression::SphericalToCartesian("r", "a", "b", &sx, &sy, &sz);
  EXPECT_EQ(sx, "cos(a)*sin(b)*r");
  EXPECT_EQ(sy, "sin(a)*sin(b)*r");
  EXPECT_EQ(sz, "cos(b)*r");
}

TEST_F(Formula, MacroCyclesAndDepthAreRefused) {
  lib.Add("a", "b+1");
  lib.Add("b", "a*2");
  lib.Add("self", "self");
  int len = 0;
  unsigned code = 0;
  // The cycle is closed inside the macros, but the position reported is that of the name in the
  // text being checked, here the a at offset 4.
  EXPECT_EQ(CExpression::CheckFormula("t + a", len, code, &lib), 4);
  EXPECT_EQ(code, CExpression::kErrMacroCycle);
  EXPECT_EQ(len, 1);
  EXPECT_GE(CExpression::CheckFormula("self", len, code, &lib), 0);
  EXPECT_EQ(code, CExpression::kErrMacroCycle);

  // A chain of macros deeper than the limit, and one that doubles at every level.
  CVariableLib chain;
  chain.Add("t");
  chain.Add("m0", "t");
  CVariableLib wide;
  wide.Add("t");
  wide.Add("w0", "t");
  for (int i = 1; i <= 100; ++i) {
    chain.Add("m" + std::to_string(i), "m" + std::to_string(i - 1) + "+1");
    // Each level uses the one below twice, so w40 would expand to 2^40 leaves, about 1.1e12. A
    // bound on the total work has to stop it, and it reports the same code as too much depth.
    wide.Add("w" + std::to_string(i), "w" + std::to_string(i - 1) + "+w" + std::to_string(i - 1));
  }
  EXPECT_GE(CExpression::CheckFormula("m100", len, code, &chain), 0);
  EXPECT_EQ(code, CExpression::kErrTooDeep);
  EXPECT_EQ(CExpression::CheckFormula("m20", len, code, &chain), -1);
  EXPECT_GE(CExpression::CheckFormula("w40", len, code, &wide), 0);
  EXPECT_EQ(code, CExpression::kErrTooDeep);

  // Brackets and operators nested far past any real formula: powers group from the
  // right and signs negate what follows, so each one is a level.
  std::string powers = "2", signs(5000, '-');
  for (int i = 0; i < 5000; ++i) powers += "^1";
  signs += "t";
  for (const std::string& deep :
       {std::string(100000, '(') + "1" + std::string(100000, ')'), powers, signs}) {
    // The code is cleared on each round, otherwise the value left by the previous text could pass
    // for this one.
    code = 0;
    EXPECT_GE(CExpression::CheckFormula(deep, len, code, &lib), 0) << deep.substr(0, 8);
    EXPECT_EQ(code, CExpression::kErrTooDeep) << deep.substr(0, 8);
  }

  // Within the nesting bound, each level scans the text it holds: 40 towers of powers
  // 500 high scan five million items, and a tower 900 high around a long sum hands the
  // sum down 900 times (seconds here, minutes for a longer text). Both are refused; one
  // tower 900 high around a short operand still parses and evaluates.
  std::string tower = "2";
  for (int i = 0; i < 500; ++i) tower += "^1";
  std::string towers = tower;
  // The towers must be joined while tower is still 500 high; the next loop raises the same string
  // to 900.
  for (int i = 1; i < 40; ++i) towers += "+" + tower;
  for (int i = 500; i < 900; ++i) tower += "^1";
  std::string sum = "t";
  for (int i = 0; i < 80000; ++i) sum += "+t";
  for (const std::string& slow : {towers, tower + "^(" + sum + ")"}) {
    code = 0;
    EXPECT_GE(CExpression::CheckFormula(slow, len, code, &lib), 0) << slow.size();
    EXPECT_EQ(code, CExpression::kErrTooDeep) << slow.size();
  }
  CExpression e;
  // At t = 3 the topmost exponent is 0, so 1^0 = 1 is handed down through the ones and the value
  // is 2^1 = 2.
  ASSERT_EQ(e.ParseFormula(tower + "^(t-3)", 1, &lib), 1) << e.GetErrorCode();
  double v = 0, t = 3;
  ASSERT_EQ(e.Execute(&v, &t), 1);
  EXPECT_EQ(v, 2.0);
}

// A chain of operators of one level is as deep as one operator, however long: it parses,
// evaluates, prints, simplifies and differentiates in a loop, not on the stack.
TEST_F(Formula, FlatChainsOfAnyLengthAreOneLevel) {
  constexpr int kOperands = 100000;
  // The expected values are whole numbers far below 2^53, so doubles hold them exactly and the
  // checks can use equality. In "+2*t-t" each repeat adds 2t - t = t. In "%5+8" each 8 % 5 gives
  // 3, and the last 8 stands alone.
  const struct {
    const char* first;
    const char* each;
    double value;  // at t = 3
    double slope;
  } cases[] = {
      {"t", "+t", 3.0 * kOperands, kOperands},
      {"t", "-1", 3.0 - (kOperands - 1), 1},  // (t-1)-1, never t-(1-1)
      {"t", "+2*t-t", 3.0 * kOperands, kOperands},
      {"t", "*t/t", 3.0, 1},  // the derivative of a product this long is refused below
      {"8", "%5+8", 3.0 * (kOperands - 1) + 8, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.first;
    for (int i = 1; i < kOperands; ++i) text += c.each;
    CExpression e;
    ASSERT_EQ(e.ParseFormula(text, 1, &lib), 1) << c.each << " code " << e.GetErrorCode();
    double v = 0, t = 3;
    ASSERT_EQ(e.Execute(&v, &t), 1) << c.each;
    EXPECT_EQ(v, c.value) << c.each;
    CExpression copy;
    // The derivative is taken from a copy, so copying a tree of this length is covered too.
    copy.CopyFrom(&e);
    CExpression d;
    if (std::string(c.each) == "*t/t") {
      // By the product rule each of the roughly 200000 factors would give a term holding all the
      // others, so the result would grow with the square of the length. The call returns 0
      // instead.
      EXPECT_EQ(copy.GetFirstDerivative(&d), 0);
      continue;
    }
    ASSERT_EQ(copy.GetFirstDerivative(&d), 1) << c.each;
    ASSERT_EQ(d.Execute(&v, &t), 1) << c.each;
    EXPECT_EQ(v, c.slope) << c.each;
  }

  // Printed as nested "+" nodes, one bracket pair per node.
  std::string sum = "t", printed = std::string(kOperands - 1, '(') + "t";
  // Both strings grow in step: three operands print as ((t+t)+t), with all the opening brackets in
  // front.
  for (int i = 1; i < kOperands; ++i) sum += "+t", printed += "+t)";
  CExpression e;
  ASSERT_EQ(e.ParseFormula(sum, 1, &lib), 1);
  EXPECT_EQ(e.GetFormulaString(), printed);
  std::vector<std::string> names;
  e.GetAllVar(names);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kOperands));
  // Constant chains fold to one number.
  std::string ones = "1";
  for (int i = 1; i < kOperands; ++i) ones += "+1";
  ASSERT_EQ(e.ParseFormula(ones, 1, &lib), 1);
  e.Minimize();
  ASSERT_TRUE(e.IsConstant());
  EXPECT_EQ(e.GetConstant(), kOperands);
}

TEST_F(Formula, ProcessWideLibraryIsTheDefault) {
  CVariableLib* global = variableLib_getPtr();
  // The table is shared by the whole process, so it is reset before use and again at the end to
  // keep cellA out of other tests.
  global->Initialize();
  global->Add("cellA", 4.0);
  CExpression e;
  // With the last two arguments left out, names are looked up in the process-wide table. cellA is
  // a constant there, so no variable value is needed below.
  ASSERT_EQ(e.ParseFormula("cellA*2"), 1);
  double v = 0;
  ASSERT_EQ(e.Execute(&v, nullptr), 1);
  EXPECT_EQ(v, 8);
  global->Initialize();
}

}  // namespace
