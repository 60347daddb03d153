// Name sets, coordinate systems, equation extraction, messages, library search and
// the check report.
#include <gtest/gtest.h>

#include "QuorTestUtil.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"

using FU = FormulaUtil;

// Tests the helpers that decide what a definition means before it is drawn: which names have a
// fixed role, which coordinate system the equations imply, and what text defines a coordinate. The
// check report puts these together, going from the definition to Cartesian equations and then to
// first derivatives. Systems are numbered 0 Cartesian, 1 cylindrical or polar, 2 spherical, and
// the slot functions count coordinates from 0. Tests that need the shared table reset it before
// and after, since a value left there would be seen elsewhere.
TEST(FormulaUtil, NamesAndSlots) {
  for (const char* n : {"t", "theta", "phi", "u", "v", "x", "y", "z"}) EXPECT_TRUE(FU::formula_isVariable(n));
  EXPECT_FALSE(FU::formula_isVariable("T"));
  EXPECT_FALSE(FU::formula_isVariable("r"));
  EXPECT_TRUE(FU::formula_isMagic("rho"));
  EXPECT_FALSE(FU::formula_isMagic("v"));
  EXPECT_TRUE(FU::formula_isMagicXYZ("z"));
  EXPECT_TRUE(FU::formula_isMagicU("u"));
  // With the flag set, u stands in for the third coordinate, but only in some systems: the
  // spherical one already gives -1.
  EXPECT_EQ(FU::formula_getDimensionDefined("u", 0, true), 2);
  EXPECT_EQ(FU::formula_getDimensionDefined("u", 0, false), -1);
  EXPECT_EQ(FU::formula_getDimensionDefined("u", 2, true), -1);
  EXPECT_EQ(FU::formula_getDimensionDefined("x", 1, false), 2);
  EXPECT_EQ(FU::formula_getDimensionDefined("rho", 2, false), 0);
  EXPECT_EQ(FU::formula_getDimensionDefined("phi", 1, false), -1);
  for (char32_t c : std::u32string(U"\n\r \t")) EXPECT_TRUE(FU::formula_isSeparateChars(c));
  EXPECT_FALSE(FU::formula_isSeparateChars(U';'));
  // The search begins at index 2, past the first semicolon, and returns an index in the whole
  // text.
  EXPECT_EQ(FU::formula_find("a;b;c", U';', 2), 3);
  EXPECT_EQ(FU::formula_find("a;b", U';', 5), -1);
}

TEST(FormulaUtil, CoordinateSystemsNeverResetTheGlobalLibrary) {
  CVariableLib* global = variableLib_getPtr();
  global->Initialize();
  global->Add("cell", 3.0);
  EXPECT_EQ(FU::formula_getCoordinateType("x= t; y= t; t: 0 ~ 1;"), 0);
  EXPECT_EQ(FU::formula_getCoordinateType("r= 1; theta= t; z= t; t: 0 ~ 1;"), 1);
  EXPECT_EQ(FU::formula_getCoordinateType("r= 1; theta= t; phi= t/2; t: 0 ~ 1;"), 2);
  // A constant phi does not make the curve spherical; phi has to vary, as t/2 does in the line
  // above.
  EXPECT_EQ(FU::formula_getCoordinateType("r= 1; theta= t; phi= 1; t: 0 ~ 1;"), 1);
  EXPECT_EQ(global->GetValueOf("cell"), 3.0);
  CVariableLib mine;
  // A table passed in receives the names, so t is known in it afterwards.
  FU::formula_getCoordinateType("t: 0 ~ 1;", &mine);
  EXPECT_EQ(mine.IsVariable("t"), 1);
  global->Initialize();
}

TEST(FormulaUtil, EquationsAndConstants) {
  std::string f;
  // The last definition of a name wins, so x gives 3. Blanks around the text are cut off.
  EXPECT_TRUE(FU::formula_extractEquation("x= 1; y = t*2 ;\nx= 3;", "x", f));
  EXPECT_EQ(f, "3");
  EXPECT_TRUE(FU::formula_extractEquation("x= 1; y = t*2 ;\nx= 3;", "y", f));
  EXPECT_EQ(f, "t*2");
  EXPECT_FALSE(FU::formula_extractEquation("x= 1;", "z", f));
  EXPECT_TRUE(FU::formula_extractRhoEquation("rho= 2;", f));
  EXPECT_EQ(f, "2");
  CVariableLib lib;
  lib.Add("t");
  EXPECT_TRUE(FU::formula_treatUCoordinateAsZ("u= t*2;", f, &lib));
  EXPECT_EQ(f, "t*2");
  // A u equation without a variable is not taken as z, and the output is emptied rather than left
  // holding the earlier text.
  EXPECT_FALSE(FU::formula_treatUCoordinateAsZ("u= 2;", f, &lib));
  EXPECT_EQ(f, "");
  double v = 0;
  EXPECT_TRUE(FU::formula_computeExpression("2*pi", &v));
  // Only a constant expression has a value here; a variable in it, or a failed evaluation as in
  // 1/0, gives false.
  EXPECT_FALSE(FU::formula_computeExpression("t", &v, &lib));
  EXPECT_FALSE(FU::formula_computeExpression("1/0", &v));
  EXPECT_EQ(FU::formula_getParameterCount("u: 0 ~ 1; v: 0 ~ 1;"), 2);
}

TEST(FormulaUtil, DuplicatesMessagesAndSorting) {
  SelfVarVector r(3);
  r[0].SetName("u");
  r[1].SetName("v");
  r[2].SetName("u");
  // With true the duplicate is reported but left in place; with false the later one is removed and
  // the order of the rest is kept.
  EXPECT_TRUE(FU::formula_removeDuplicates(r, true));
  EXPECT_EQ(r.size(), 3u);
  EXPECT_TRUE(FU::formula_removeDuplicates(r, false));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].GetName(), "v");
  EXPECT_FALSE(FU::formula_removeDuplicates(r, false));

  EXPECT_EQ(FU::formula_getErrorDescription(1), "#!未知函数");
  EXPECT_EQ(FU::formula_getErrorDescription(51), "#!除数为0");
  EXPECT_EQ(FU::formula_getErrorDescription(4), "Synatx error");
  EXPECT_EQ(FU::formula_getErrorDescription(57), "A constant expression is expected");
  for (unsigned c : {0u, 16u, 50u}) EXPECT_EQ(FU::formula_getErrorDescription(c), "");

  std::vector<std::string> names = {"b.txt", "A.txt", "c.txt", "a2.txt"};
  FU::formulalib_sortStringArray(names);
  // Sorting ignores case, so A.txt and a2.txt sit together and the dot sorts before the digit.
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a2.txt", "b.txt", "c.txt"}));
}

TEST(FormulaUtil, SearchesLibraryFiles) {
  const std::string dir = quortest::FreshDir("formula-search");
  std::vector<std::string> names = {"x"};
  EXPECT_EQ(FU::formulalib_searchFiles(names, dir + "/"), -1);
  quortest::WriteFile(dir + "/one.txt", "Quorvid Formula Library V1.0\n");
  quortest::WriteFile(dir + "/notes.TXT", "shopping list\n");
  quortest::WriteFile(dir + "/two.TXT", "Quorvid Formula Library\n");
  quortest::WriteFile(dir + "/other.dat", "Quorvid Formula Library\n");
  // A file needs both the extension, in either case, and the library header. notes.TXT fails on
  // the header and other.dat on the extension.
  EXPECT_EQ(FU::formulalib_searchFiles(names, dir + "/"), 2);
  // The names come back without their folder, and the earlier entry x is gone.
  EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.TXT"}));
}

TEST(FormulaUtil, CheckReportCartesianCurve) {
  std::string report;
  ASSERT_TRUE(FU::formula_outputCheckReport("a= 2; t: 0 ~ 1;\nx= a*t^2;\ny= sin(t);", report));
  // The constant a appears as its value 2, a coordinate that was not given prints as nothing, and
  // the tolerance falls back to the global one. The derivative of 2*t^2 shows its factors
  // unmultiplied, as 2*2*t^1.
  EXPECT_EQ(report,
            "NOTE: This is formula of CURVE.\n\n"
            "CORDINDATE SYSTEM: Cartesian\n\n"
            "DOMAIN RANGE(S)\nt: (0, 1)\n"
            "DEVIATION TOLERANCE: 0.001 (Use global settings)\n"
            "\nINPUT EQUATIONS:\nx = 2*t^2\ny = sin(t)\nz = \n"
            "\nFIRST DERIVATES EQUATIONS:\nx = 2*2*t^1\ny = cos(t)\nz = \n");
}

TEST(FormulaUtil, CheckReportCylindricalAndSurface) {
  std::string report;
  ASSERT_TRUE(FU::formula_outputCheckReport("r= 2; theta= t; z= t; t: 0 ~ 6; tol: 0.5", report));
  EXPECT_NE(report.find("CORDINDATE SYSTEM: Cylindrical / Polar"), std::string::npos);
  EXPECT_NE(report.find("DEVIATION TOLERANCE: 0.5\n"), std::string::npos);
  EXPECT_NE(report.find("INPUT EQUATIONS:\nrho = 2\ntheta = t\nz = t\n"), std::string::npos);
  EXPECT_NE(report.find("CYLINDRICAL => CARTESIAN\nx = cos(t)*2\ny = sin(t)*2\nz = t\n"), std::string::npos)
      << report;
  // These are derivatives of the converted equations, not of rho and theta: x = cos(t)*2 gives
  // 2*(-sin(t)).
  EXPECT_NE(report.find("FIRST DERIVATES EQUATIONS:\nx = 2*(-sin(t))\ny = 2*cos(t)\nz = 1\n"),
            std::string::npos)
      << report;
  ASSERT_TRUE(FU::formula_outputCheckReport("u: 0 ~ 1; v: 0 ~ 1; x= u; y= v; z= u*v;", report));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // report begins with the words. Two ranges make it a surface.
  EXPECT_EQ(report.rfind("NOTE: This is formula of SURFACE.", 0), 0u);
  ASSERT_TRUE(FU::formula_outputCheckReport("r= 1; theta= t; phi= t/2; t: 0 ~ 1;", report));
  EXPECT_NE(report.find("SPHERICAL SYSTEM => CARTESIAN SYSTEM\n"), std::string::npos);
}
