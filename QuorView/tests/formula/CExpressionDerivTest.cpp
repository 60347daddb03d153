// Symbolic derivatives and simplification.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QuorPython.h"
#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"
#include "platform/NumText.h"

namespace {

// Parses formulas in the single variable t and looks at their derivative as text (D) or as a value
// (DAt), or at the simplified formula itself (Min). Since t is the only entry in lib, the address
// of one double serves as the whole variable array for Execute. The helpers return values, so they
// use EXPECT, as gtest's ASSERT macros need a void function; after a failure they carry on and the
// caller's comparison runs too.
class Deriv : public ::testing::Test {
 protected:
  void SetUp() override { lib.Add("t"); }
  std::string D(const std::string& text) {
    CExpression e, d;
    EXPECT_EQ(e.ParseFormula(text, 1, &lib), 1) << text;
    EXPECT_EQ(e.GetFirstDerivative(&d), 1) << text;
    return d.GetFormulaString();
  }
  std::string Min(const std::string& text) {
    CExpression e;
    EXPECT_EQ(e.ParseFormula(text, 1, &lib), 1) << text;
    e.Minimize();
    return e.GetFormulaString();
  }
  double DAt(const std::string& text, double t) {
    CExpression e, d;
    EXPECT_EQ(e.ParseFormula(text, 1, &lib), 1) << text;
    EXPECT_EQ(e.GetFirstDerivative(&d), 1) << text;
    // If Execute writes nothing, the NAN stays and fails the caller's comparison as well, since it
    // equals no number.
    double v = NAN;
    EXPECT_EQ(d.Execute(&v, &t), 1) << text << " at " << t;
    return v;
  }
  CVariableLib lib;
};

// These are exact strings, so a change in how derivatives are tidied or printed shows up here even
// when the value stays right. For example, the exponent in 2*t^1 is kept, while the unit factors
// of the product rule for t*t are gone.
TEST_F(Deriv, PrintedForms) {
  EXPECT_EQ(D("t ^ 2"), "2*t^1");
  EXPECT_EQ(D("sin(t)"), "cos(t)");
  EXPECT_EQ(D("3 * t"), "3");
  EXPECT_EQ(D("t * t"), "(t+t)");
  EXPECT_EQ(D("t / 2"), "0.5");
  EXPECT_EQ(D("exp(2 * t)"), "exp(2*t)*2");
  EXPECT_EQ(D("cos(t)"), "(-sin(t))");
  EXPECT_EQ(D("7"), "0");
  EXPECT_EQ(D("sin(pi)"), "0");
  // Both arguments have slope 1, so no choice between branches is left in the result; line up with
  // dmax further down, where the slopes differ.
  EXPECT_EQ(D("max(t, t+1)"), "1");
}

TEST_F(Deriv, MatchNumericSlopes) {
  const char* formulas[] = {"t^3 - 2*t", "sin(t)*cos(t)", "tan(t)/t",   "exp(t)^t",  "2^t",
                            "log(t)",    "ln(t*t)",       "asin(t/2)",  "acos(t/3)", "atan(t)",
                            "sinh(t)",   "cosh(t)",       "tanh(t)",    "asinh(t)",  "acosh(t+2)",
                            "atanh(t/2)", "sqrt(t)",      "atan2(t,2)", "hypot(t,3)", "pow(t,t)",
                            "aver(t,3*t)", "sum(t,t^2)",  "-t^2",       "t'"};
  for (const char* f : formulas) {
    // At 0.7 the formulas are all defined, such as asin(0.35) and acosh(2.7). The central
    // difference has an error of order h squared, plus rounding near 1e-10, far inside the 1e-5
    // allowed.
    const double t = 0.7, h = 1e-6;
    CExpression e;
    ASSERT_EQ(e.ParseFormula(f, 1, &lib), 1) << f;
    double lo = 0, hi = 0, tl = t - h, th = t + h;
    ASSERT_EQ(e.Execute(&lo, &tl), 1) << f;
    ASSERT_EQ(e.Execute(&hi, &th), 1) << f;
    EXPECT_NEAR(DAt(f, t), (hi - lo) / (2 * h), 1e-5) << f;
  }
}

TEST_F(Deriv, PiecewiseRulesFollowTheActiveBranch) {
  // Steps are flat; |u| has the sign of u; max/min take the slope of the winner.
  for (const char* f : {"int(t)", "floor(t*3)", "ceil(t)"}) {
    // The points lie between jumps: at 0.4, floor(t*3) is floor(1.2), and at -2.4 it is
    // floor(-7.2).
    EXPECT_EQ(DAt(f, 0.4), 0.0) << f;
    EXPECT_EQ(DAt(f, -2.4), 0.0) << f;
  }
  EXPECT_EQ(DAt("abs(t)", -2), -1.0);
  EXPECT_EQ(DAt("abs(t)", 2), 1.0);
  EXPECT_EQ(DAt("fabs(3*t)", -1), -3.0);
  EXPECT_EQ(DAt("max(t, 2*t)", 1), 2.0);
  EXPECT_EQ(DAt("max(t, 2*t)", -1), 1.0);
  EXPECT_EQ(DAt("min(t, 2*t, 5)", -1), 2.0);
  // At 9 the arguments are 9, 18 and 5, so the constant wins and the slope is 0.
  EXPECT_EQ(DAt("min(t, 2*t, 5)", 9), 0.0);
  EXPECT_EQ(DAt("t % 3", 4.5), 0.0);  // whole-number remainder: a step
  EXPECT_EQ(D("(t*t) % 3 + t"), "1");
  EXPECT_EQ(DAt("fmod(2*t, 3)", 4.5), 2.0);
  EXPECT_EQ(DAt("fmod(7, t)", 2.3), -3.0);  // the divisor's term: -trunc(7/t)
  EXPECT_EQ(DAt("max(t,2*t)'", 1), 0.0);  // second derivative through dmax
  // When slopes differ the choice is put off until evaluation: dmax takes the arguments first,
  // then their slopes in the same order.
  EXPECT_EQ(D("max(t, 2*t)"), "dmax(t,2*t,1,2)");
}

TEST_F(Deriv, DerivativeMarksAndFailures) {
  CExpression e;
  // The mark is worked out while parsing, so the expression already holds the derivative and not
  // the original formula.
  ASSERT_EQ(e.ParseFormula("(t ^ 2)'", 1, &lib), 1);
  EXPECT_EQ(e.GetFormulaString(), "2*t^1");
  ASSERT_EQ(e.ParseFormula("t'", 1, &lib), 1);
  EXPECT_EQ(e.GetFormulaString(), "1");
  EXPECT_EQ(e.ParseFormula("t'2", 1, &lib), 0);
  EXPECT_EQ(e.GetErrorCode(), 9u);
  // ExpandDerivative takes the undifferentiated text and leaves the derivative in e. That e still
  // works after the failed parse above shows that an error does not stick to the object.
  ASSERT_EQ(e.ExpandDerivative("t^3", &lib), 1);
  EXPECT_EQ(e.GetFormulaString(), "3*t^2");
  EXPECT_EQ(e.ExpandDerivative("t+", &lib), 0);
  EXPECT_EQ(e.GetErrorCode(), 6u);
  CExpression empty, d;
  EXPECT_EQ(empty.GetFirstDerivative(&d), 0);
}

TEST_F(Deriv, Simplification) {
  EXPECT_EQ(Min("0 - t"), "(-t)");
  EXPECT_EQ(Min("0 + t"), "t");
  EXPECT_EQ(Min("t * 0"), "0");
  EXPECT_EQ(Min("t ^ 0"), "1");
  EXPECT_EQ(Min("1 ^ t"), "1");
  EXPECT_EQ(Min("--t"), "t");
  EXPECT_EQ(Min("t / 1"), "t");
  // Not everything is reduced: a leading factor of 1 and the difference of equal terms stay as
  // written.
  EXPECT_EQ(Min("1 * t"), "1*t");
  EXPECT_EQ(Min("t - t"), "(t-t)");
  EXPECT_EQ(Min("int(2.7) + t"), "(2+t)");
  CExpression e;
  ASSERT_EQ(e.ParseFormula("1 / 0", 1, &lib), 1);
  e.Minimize();
  // Folding a constant must not turn a division by zero into a result or an error. The quotient
  // stays in the formula, and only Execute reports it, with code 51.
  EXPECT_EQ(e.GetFormulaString(), "1/0");
  EXPECT_EQ(e.GetErrorCode(), 0u);
  double v = 0;
  // The formula has no variables, so there are no values to pass.
  EXPECT_EQ(e.Execute(&v, nullptr), 0);
  EXPECT_EQ(e.GetErrorCode(), 51u);
  ASSERT_EQ(e.ParseFormula("int(7.9)", 1, &lib), 1);
  e.Minimize();
  ASSERT_EQ(e.GetKind(), CExpression::kInteger);
  EXPECT_EQ(e.GetConstant(), 7);
}

// The derivative rules against an independent differentiation: sympy, with fmod and
// "%" written out through a whole part toward zero whose slope is 0 between its jumps.
TEST_F(Deriv, AgreeWithSympy) {
  // Each row holds the formula in this parser's syntax, the same function for sympy, and the point
  // as text. The notations differ: log here is base 10, hence log(t, 10), and % cuts both operands
  // to whole numbers first, hence cmod. For fmod(t*t, t+1) at 3.7, 13.69/4.7 truncates to 2, so
  // the slope is 7.4 - 2 = 5.4; at -3.7 the quotient truncates to -5, giving -7.4 + 5 = -2.4.
  const struct {
    const char* ours;
    const char* peer;
    const char* at;
  } cases[] = {
      {"fmod(t*t, t+1)", "fmod(t**2, t+1)", "3.7"},
      {"fmod(t*t, t+1)", "fmod(t**2, t+1)", "-3.7"},
      {"fmod(7, t)", "fmod(7, t)", "2.3"},
      {"fmod(-t^3, 2*t)", "fmod(-t**3, 2*t)", "2.3"},
      {"fmod(sin(t), 0.25*t)", "fmod(sin(t), t/4)", "1.3"},
      {"t % 5", "cmod(t, 5)", "7.5"},
      {"(t*t) % 3 + t", "cmod(t**2, 3) + t", "1.9"},
      {"fmod(t, 5) - t % 5", "fmod(t, 5) - cmod(t, 5)", "-6.2"},
      {"t^3 - 2*t", "t**3 - 2*t", "0.7"},
      {"sin(t)*exp(t)/t", "sin(t)*exp(t)/t", "0.7"},
      {"pow(t, t)", "t**t", "0.7"},
      {"2^t + t^2.5", "2**t + t**(5/2)", "0.7"},
      {"log(t) + ln(t*t)", "log(t, 10) + log(t**2)", "0.7"},
      {"asin(t/2) - acos(t/3) + atan(t)", "asin(t/2) - acos(t/3) + atan(t)", "0.7"},
      {"tan(t)*tanh(t)", "tan(t)*tanh(t)", "0.7"},
      {"asinh(t) + acosh(t+2) + atanh(t/2)", "asinh(t) + acosh(t+2) + atanh(t/2)", "0.7"},
      {"sqrt(t)*cosh(t) - sinh(t)", "sqrt(t)*cosh(t) - sinh(t)", "0.7"},
      {"atan2(t, 2) + hypot(t, 3)", "atan2(t, 2) + sqrt(t**2 + 9)", "0.7"},
      {"fabs(3*t - 4)", "Abs(3*t - 4)", "0.7"},
      {"sum(t, t^2) + aver(t, 3*t)", "t + t**2 + (t + 3*t)/2", "0.7"},
  };
  // The trunc class stays symbolic while sympy differentiates, with slope zero, and becomes an
  // integer only once a number is substituted. The point goes in as an exact Rational, so rounding
  // enters only at the final float.
  std::string script =
      "import sympy as sp\n"
      "t = sp.Symbol('t', real=True)\n"
      "class trunc(sp.Function):\n"
      "    def fdiff(self, argindex=1):\n"
      "        return sp.S.Zero\n"
      "    @classmethod\n"
      "    def eval(cls, x):\n"
      "        if x.is_number:\n"
      "            return sp.Integer(int(sp.N(x, 50)))\n"
      "def fmod(a, b): return a - b*trunc(a/b)\n"
      "def cmod(a, b): return trunc(a) - trunc(b)*trunc(trunc(a)/trunc(b))\n"
      "ns = dict(t=t, fmod=fmod, cmod=cmod)\n"
      "for e, at in [\n";
  for (const auto& c : cases) script += "    ('" + std::string(c.peer) + "', '" + c.at + "'),\n";
  script +=
      "]:\n"
      "    d = sp.diff(sp.sympify(e, locals=ns), t)\n"
      "    print(repr(float(d.subs(t, sp.Rational(at)))))\n";
  std::string out;
  // The script needs sympy to be importable; a nonzero result stops here and shows the output
  // instead of parsing it.
  ASSERT_EQ(quortest::RunPython(script, out), 0) << out;
  std::size_t from = 0;
  // The script prints one line per case in table order, so the lines are matched to the cases by
  // position alone.
  for (const auto& c : cases) {
    const std::size_t eol = out.find('\n', from);
    ASSERT_NE(eol, std::string::npos) << out;
    const double peer = plat::CAtof(out.substr(from, eol - from).c_str());
    from = eol + 1;
    // The tolerance is relative for slopes above 1 in size and an absolute 1e-12 below that, so
    // slopes of zero can still be compared.
    EXPECT_NEAR(DAt(c.ours, plat::CAtof(c.at)), peer, 1e-12 * std::max(1.0, std::fabs(peer)))
        << c.ours << " at " << c.at;
  }
}

}  // namespace
