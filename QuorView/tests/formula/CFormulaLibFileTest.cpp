// Formula library files, the definition checker, ranges, tolerance and the helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "QuorTestUtil.h"
#include "QuorView/CExpression.h"
#include "QuorView/CFormulaLibFile.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"
#include "QuorView/IFormulaEditView.h"
#include "UiRecorder.h"

namespace {

// Covers the text side of formulas: writing and reading library files, taking tolerance and ranges
// out of a definition, and checking a whole definition of statements separated by semicolons.
// DoChecking is the centre; it parses the statements and fills whichever outputs the caller
// passes, and MakeString builds text that it must accept again. Errors leave it in two ways, as a
// CheckError with code, start and length, or as a message and a selection in the editor. This stub
// records that selection in start and end, both -1 until something is selected.
struct FakeEdit : IFormulaEditView {
  bool HasWindow() const override { return true; }
  void SetSel(int s, int e) override { start = s, end = e; }
  int start = -1, end = -1;
};

CFormulaLibFile::CheckError Check(const std::string& text) {
  CFormulaLibFile::CheckError err;
  // With no editor and null for the other outputs, the error record is the one result, so a table
  // of cases can compare its fields.
  CFormulaLibFile::DoChecking(text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &err);
  return err;
}

}  // namespace

TEST(CFormulaLibFile, SaveAndReadRoundTrip) {
  const std::string dir = quortest::FreshDir("formula-lib");
  const std::string path = dir + "/lib.txt";
  // The list is flat and alternates between a name and its formula text.
  const std::vector<std::string> pairs = {"line", "x= t;", "圆形曲线", "x= cos(t);\ny= sin(t);"};
  ASSERT_EQ(CFormulaLibFile::SaveFormulaToFile(path, pairs), 1);
  const std::string bytes = quortest::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 30), "Quorvid Formula Library V1.0\r\n");
  // A line break in a text becomes CR LF in the file, a blank line separates sections, and each of
  // the four characters of the name takes two bytes.
  EXPECT_NE(bytes.find("\r\n\r\n[\xD4\xB2\xD0\xCE\xC7\xFA\xCF\xDF]\r\nx= cos(t);\r\ny= sin(t);"),
            std::string::npos);  // code page 936
  EXPECT_NE(bytes.back(), '\n');
  EXPECT_TRUE(CFormulaLibFile::IsMyLibraryFile(path));
  // The old entry shows that a successful read replaces the contents instead of appending to them.
  std::vector<std::string> back = {"stale"};
  ASSERT_EQ(CFormulaLibFile::ReadFormulaFromFile(path, back), 1);
  EXPECT_EQ(back, pairs);
  // The result counts pairs, not strings: the text sits at index 3 of the flat list and belongs to
  // pair 1.
  EXPECT_EQ(CFormulaLibFile::IndexOfArray("x= cos(t);\ny= sin(t);", back), 1);
  EXPECT_EQ(CFormulaLibFile::IndexOfArray("nope", back), -1);

  // Empty lines inside a text are dropped; a header-less file is not a library.
  quortest::WriteFile(path, "Quorvid Formula Library V1.0\n\n[a]\nx= t;\n\n  \ny= t;\n\n[[b]]\nz= 1;\n");
  ASSERT_EQ(CFormulaLibFile::ReadFormulaFromFile(path, back), 1);
  // A line of blanks counts as empty and is dropped as well, and doubled brackets around a section
  // name are both removed.
  EXPECT_EQ(back, (std::vector<std::string>{"a", "x= t;\ny= t;", "b", "z= 1;"}));
  quortest::WriteFile(path, "# Quorvid Formula Library\n[a]\nx=t;");
  EXPECT_FALSE(CFormulaLibFile::IsMyLibraryFile(path));
  // A failed read must leave the caller's list as it was.
  back = {"kept"};
  EXPECT_EQ(CFormulaLibFile::ReadFormulaFromFile(path, back), 0);
  EXPECT_EQ(back, std::vector<std::string>{"kept"});
  // The header alone is not enough; a file without any section is also reported as a failure.
  quortest::WriteFile(path, "Quorvid Formula Library\nno sections");
  EXPECT_EQ(CFormulaLibFile::ReadFormulaFromFile(path, back), 0);
  // The missing folder is not created, so saving fails.
  EXPECT_EQ(CFormulaLibFile::SaveFormulaToFile(dir + "/missing/x.txt", pairs), 0);
  EXPECT_FALSE(CFormulaLibFile::IsMyLibraryFile(dir + "/none.txt"));
}

TEST(CFormulaLibFile, Paths) {
  std::string p = "/a/b/lib.txt";
  // The path is edited in place and keeps its final separator, so a file name can be appended
  // directly.
  CFormulaLibFile::GetLibraryPath(p);
  EXPECT_EQ(p, "/a/b/");
  p = "C:\\lib\\x.txt";
  EXPECT_EQ(CFormulaLibFile::GetFormulaLibFile(p), 1);
  EXPECT_EQ(p, "C:\\lib\\Formula.txt");
  // Without a separator there is no folder to put the library file in, so the call returns 0 and
  // leaves the text alone.
  p = "plain";
  EXPECT_EQ(CFormulaLibFile::GetFormulaLibFile(p), 0);
  EXPECT_EQ(p, "plain");
  EXPECT_NE(CFormulaLibFile::DefaultLibraryFile().find("/Formula.txt"), std::string::npos);
}

TEST(CFormulaLibFile, ToleranceAndRanges) {
  double tol = 0;
  // The value may end at a semicolon or at the end of the text.
  EXPECT_TRUE(CFormulaLibFile::ExtractTolerance("x= t; tol:5", &tol));
  EXPECT_EQ(tol, 5);
  EXPECT_TRUE(CFormulaLibFile::ExtractTolerance("tol: 0.5;", &tol));
  EXPECT_EQ(tol, 0.5);
  // A tolerance this small is refused, as the checker does with code 12 for the same number.
  EXPECT_FALSE(CFormulaLibFile::ExtractTolerance("tol: 0.000001", &tol));
  // The word must be exactly tol, so a longer name that ends in it does not count.
  EXPECT_FALSE(CFormulaLibFile::ExtractTolerance("xtol: 1", &tol));
  EXPECT_FALSE(CFormulaLibFile::ExtractTolerance("tol 1", &tol));

  SelfVarVector r;
  EXPECT_EQ(CFormulaLibFile::ExtractFieldRange("u: 0 ~ 1; v: 0 ~ 2;", &r), 2);
  EXPECT_EQ(r[1].GetName(), "v");
  EXPECT_EQ(r[1].GetHigh(), 2);
  // When a name repeats, the first range wins, which is why the low end is 0 and not 5.
  EXPECT_EQ(CFormulaLibFile::ExtractFieldRange("u: 0 ~ 1; u: 5 ~ 6;", &r), 1);
  EXPECT_EQ(r[0].GetLow(), 0);
  // The tol entry has the shape of a range but is not counted as one. A comma separates the ends
  // as well as a tilde, and an end may be an expression.
  EXPECT_EQ(CFormulaLibFile::ExtractFieldRange("tol: 1; t: 0, 2*pi", &r), 1);
  EXPECT_NEAR(r[0].GetHigh(), 2 * M_PI, 1e-15);
  EXPECT_EQ(CFormulaLibFile::ExtractFieldRange("t: 0 ~ q;", &r), 0);
  // A name of 34 letters is one longer than the 33 characters a parameter name can hold, so the
  // range is not accepted.
  EXPECT_EQ(CFormulaLibFile::ExtractFieldRange(std::string(34, 'n') + ": 0 ~ 1;", &r), 0);
}

TEST(CFormulaLibFile, MakeStringKeepsFullPrecisionAndChecks) {
  const std::string s = CFormulaLibFile::MakeString("cos(t)", "sin(t)", "0", 0, 2 * M_PI, 0.001);
  // Sixteen digits are enough here for 2*pi to read back as the identical double. Rounded to
  // 6.28319, the range would no longer end where the curve began.
  EXPECT_EQ(s, "x= cos(t);y= sin(t);z= 0;t: 0 ~ 6.283185307179586; tol: 0.001;");
  CExpression eq[3];
  double range[2] = {0, 0}, tol = 0;
  ASSERT_EQ(CFormulaLibFile::DoChecking(s, nullptr, eq, range, &tol), 1);
  EXPECT_EQ(range[1], 2 * M_PI);  // the closed curve still closes
  EXPECT_EQ(tol, 0.001);
  double x = 0, t = range[1];
  ASSERT_EQ(eq[0].Execute(&x, &t), 1);
  EXPECT_DOUBLE_EQ(x, 1.0);
  // With x empty, x itself becomes the parameter: no x equation is written and the range is named
  // x instead of t.
  EXPECT_EQ(CFormulaLibFile::MakeString("", "t", "0", 0.1, 1, 0.01).substr(0, 21), "y= t;z= 0;x: 0.1 ~ 1;");
}

TEST(CFormulaLibFile, MakeStringOfAPlaneCurvePassesTheChecker) {
  // An empty z, unlike an empty x, leaves its equation out and keeps t as the parameter.
  const std::string s = CFormulaLibFile::MakeString("3*cos(t)", "2*sin(t)", "", 0, 2 * M_PI, 0.001);
  EXPECT_EQ(s, "x= 3*cos(t);y= 2*sin(t);t: 0 ~ 6.283185307179586; tol: 0.001;");
  CExpression eq[3];
  double range[2] = {0, 0}, tol = 0;
  ASSERT_EQ(CFormulaLibFile::DoChecking(s, nullptr, eq, range, &tol), 1);
  EXPECT_EQ(FormulaUtil::formula_getCoordinateType(s), 0);
  // Starting from -1 shows that the evaluation really wrote the 0.
  double z = -1, t = 1.0;
  ASSERT_EQ(eq[2].Execute(&z, &t), 1);
  EXPECT_EQ(z, 0.0);  // the missing coordinate is the plane's
  double y = 0;
  ASSERT_EQ(eq[1].Execute(&y, &t), 1);
  EXPECT_DOUBLE_EQ(y, 2 * std::sin(1.0));
}

TEST(CFormulaLibFile, CheckerFillsEquationsWithoutTouchingTheGlobalLibrary) {
  CVariableLib* global = variableLib_getPtr();
  global->Initialize();
  global->Add("cell", 7.0);
  CExpression eq[3];
  double range[2] = {0, 0}, tol = -1;
  const std::string text = "// a helix\na= 2; t: 0 ~ 2*pi;\nx= a*cos(t);\ny= a*sin(t); z= t/a; tol: 0.01";
  ASSERT_EQ(CFormulaLibFile::DoChecking(text, nullptr, eq, range, &tol), 1);
  // The definition's own names, such as a, live in a table private to the check. The shared table
  // keeps its value and does not learn a.
  EXPECT_EQ(global->GetValueOf("cell"), 7.0);
  EXPECT_EQ(global->IsValid("a"), 0);
  EXPECT_EQ(tol, 0.01);
  double z = 0, t = M_PI;
  ASSERT_EQ(eq[2].Execute(&z, &t), 1);
  EXPECT_DOUBLE_EQ(z, M_PI / 2);
  // A caller that wants the names afterwards passes its own table.
  CVariableLib mine(1);
  // This table starts empty, so a and t can only have come from the check itself.
  ASSERT_EQ(CFormulaLibFile::DoChecking(text, nullptr, nullptr, nullptr, nullptr, &mine), 1);
  EXPECT_EQ(mine.GetValueOf("a"), 2.0);
  EXPECT_EQ(mine.IsVariable("t"), 1);
  // Equations may come before the range, and y may use x by name.
  ASSERT_EQ(CFormulaLibFile::DoChecking("x= t*2; y= x+1; t: 0 ~ 1;", nullptr, eq, range, nullptr), 1);
  double y = 0;
  t = 3;
  ASSERT_EQ(eq[1].Execute(&y, &t), 1);
  EXPECT_EQ(y, 7);
  // This slot still held z= t/a from the helix, so a coordinate that is not given must be
  // overwritten with zero.
  EXPECT_EQ(eq[2].IsZero(), 1);
  global->Initialize();
}

TEST(CFormulaLibFile, SurfacesWithTwoParameters) {
  CExpression eq[3];
  SelfVarVector ranges;
  // The two-number range array fits a single parameter, so a surface hands back its ranges through
  // the vector. Each value is then supplied by name: 0.5 * 2 = 1.
  ASSERT_EQ(CFormulaLibFile::DoChecking("u: 0 ~ 1; v: 0 ~ 2; x= u; y= v; z= u*v;", nullptr, eq, nullptr,
                                        nullptr, nullptr, &ranges),
            1);
  ASSERT_EQ(ranges.size(), 2u);
  double z = 0;
  ASSERT_EQ(eq[2].Execute(&z, {{"u", 0.5}, {"v", 2.0}}), 1);
  EXPECT_EQ(z, 1.0);
}

TEST(CFormulaLibFile, CheckerErrors) {
  // Positions count from the start of the whole text, not of the statement: in "t: 0 ~ 1; x= q;"
  // the unknown q is at 13. Faults of the text as a whole, such as no equation (20) or no range
  // (21), have start and length 0. Code 14 covers a repeated equation, range or tolerance as well
  // as a new value for pi, and its mark lies on the later one.
  const struct {
    const char* text;
    unsigned code;
    int start;
    int length;
  } cases[] = {
      {"x= t;\tt: 0 ~ 1;", 15, 5, 1},
      {"t: 0 ~ 1; x= t; x= 2*t;", 14, 16, 2},
      {"t: 0 ~ 1;", 20, 0, 0},
      {"x= 1; y= 2;", 21, 0, 0},
      {"t: 1 ~ 1; x= t;", 13, 7, 0},
      {"t: 0 ~ 1; u: 0 ~ t; x= t;", 57, 17, 1},
      {"t: 0 ~ 1; t: 2 ~ 3; x= t;", 14, 17, 1},
      {"t: 0 ~ 1; x= q;", 2, 13, 1},
      {"t: 0 ~ 1; x= t; tol: 0.000001", 12, 21, 8},
      {"t: 0 ~ 1; x= t; tol: t", 11, 21, 1},
      {"t: 0 ~ 1; x= t; tol: 1; tol: 2", 14, 24, 3},
      {"= t; t: 0 ~ 1;", 4, 0, 1},
      {"w: 0 ~ 1; x= 1;", 4, 0, 1},
      {"t: 0 ~ 1; 9a= 2; x= t;", 7, 10, 2},
      {"t: 0 ~ 1; pi= 2; x= t;", 14, 10, 2},
      {"t: 0 ~ 1; x= t / ", 6, 16, 0},
  };
  for (const auto& c : cases) {
    const CFormulaLibFile::CheckError err = Check(c.text);
    EXPECT_EQ(err.code, c.code) << c.text;
    EXPECT_EQ(err.start, c.start) << c.text;
    EXPECT_EQ(err.length, c.length) << c.text;
  }
}

TEST(CFormulaLibFile, ErrorsAreShownInTheEditor) {
  plat::UiRecorder ui;
  // While this object lives, messages go to the recorder instead of a real window.
  plat::ScopedUiHost scope(&ui);
  FakeEdit edit;
  EXPECT_EQ(CFormulaLibFile::DoChecking("t: 0 ~ 1; x= foo(t);", &edit, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "#!未知函数");
  EXPECT_EQ(ui.messages[0].caption, "");
  EXPECT_EQ(ui.messages[0].style & plat::MB_ICONERROR, plat::MB_ICONERROR);
  EXPECT_EQ(edit.start, 13);
  // The end is exclusive: foo starts at 13, is three characters long and ends before 16.
  EXPECT_EQ(edit.end, 16);
}

TEST(CFormulaLibFile, FindersAndCharacters) {
  // The search starts at the colon, skips the blank before it and returns the first letter of the
  // word.
  EXPECT_EQ(CFormulaLibFile::FindWordBefore("a= 2; tt :", 9), 6);
  EXPECT_EQ(CFormulaLibFile::FindWordAfter("tol: 5;", 3), 5);
  EXPECT_EQ(CFormulaLibFile::FindWordAfter("tol:5", 3), 4);
  // Together the two calls give the first and last index of the operand around a position, here 5
  // and 7 for cos.
  EXPECT_EQ(CFormulaLibFile::ReverseFindOperandItem("x= a*cos(t)", 6), 5);
  EXPECT_EQ(CFormulaLibFile::FindOperandItem("x= a*cos(t)", 6), 7);
  EXPECT_EQ(CFormulaLibFile::FindOperandItem("x= a*cos(t)", 3), 3);
  // The minus belongs to the exponent of a number, so the operand runs to index 5. In ae-3 the
  // same signs follow a name, and the operand ends at the e.
  EXPECT_EQ(CFormulaLibFile::FindOperandItem("1.5e-3+t", 0), 5);
  EXPECT_EQ(CFormulaLibFile::FindOperandItem("ae-3", 0), 1);
  EXPECT_EQ(CFormulaLibFile::ReverseFindOperandItem("2*1.5e-3", 7), 2);
  EXPECT_EQ(CFormulaLibFile::IsMacro("a1"), 1);
  // A function name cannot serve as a macro name.
  EXPECT_EQ(CFormulaLibFile::IsMacro("sin"), 0);
  EXPECT_EQ(CFormulaLibFile::IsMacro("1a"), 0);
  EXPECT_EQ(CFormulaLibFile::IsMacro("a.b"), 0);
  for (char32_t c : std::u32string(U"aZ09 \r\n+-*/%^:.,;()[]{}~='\"角"))
    EXPECT_EQ(CFormulaLibFile::IsValidCharacter(c), 1) << static_cast<int>(c);
  // A tab is refused although a blank and line breaks are allowed, which is the code 15 case of
  // the checker.
  for (char32_t c : std::u32string(U"\t#$&!<>?_@\\|"))
    EXPECT_EQ(CFormulaLibFile::IsValidCharacter(c), 0) << static_cast<int>(c);
}
