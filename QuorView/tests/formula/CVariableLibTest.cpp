// The variable library and formula parameters.
#include <gtest/gtest.h>

#include "QuorView/CVariableLib.h"
#include "QuorView/SelfVariable.h"

// Checks the name table that the parser looks things up in, and the named ranges used as formula
// parameters. An entry has one type at a time (variable, integer, float or text), and adding or
// setting it again replaces type and value together. Initialize returns a table to its two
// constants, pi and e, which is how tests that use the shared table clean up.
TEST(CVariableLib, DefaultsResetAndLookups) {
  CVariableLib lib;
  EXPECT_EQ(lib.GetCount(), 2);
  EXPECT_EQ(lib.CountOfVariable(), 0);
  EXPECT_EQ(lib.GetVariableName(), "");
  EXPECT_DOUBLE_EQ(lib.GetValueOf("PI"), 3.141592653589793);
  EXPECT_EQ(lib.IsFloat("e"), 1);
  lib.UnInitialize();
  EXPECT_EQ(lib.IsValid("pi"), 0);
  lib.Add("q", 1.0);
  EXPECT_TRUE(lib.Initialize());
  EXPECT_EQ(lib.IsValid("q"), 0);
  EXPECT_EQ(lib.GetCount(), 2);
  CVariableLib empty(1);
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CVariableLib, AddingRetypesTheOneEntry) {
  CVariableLib lib;
  lib.Add("x");
  lib.Add("x");
  EXPECT_EQ(lib.GetCount(), 3);
  EXPECT_EQ(lib.GetTypeOf("x"), CVariableLib::kVariable);
  EXPECT_EQ(lib.GetVariableName(), "x");
  // Case is ignored, so X finds the entry x and changes its type; the count stays at 3.
  lib.Add("X", 2.5);
  EXPECT_EQ(lib.GetTypeOf("x"), CVariableLib::kFloat);
  lib.Add("x", 3);
  EXPECT_EQ(lib.IsInteger("x"), 1);
  EXPECT_DOUBLE_EQ(lib.GetValueOf("x"), 3.0);
  EXPECT_EQ(lib.GetCount(), 3);

  // Setting an unknown name fails and does not create it.
  EXPECT_EQ(lib.SetValueOf("y", 1.0), 0);
  EXPECT_EQ(lib.GetCount(), 3);

  lib.Add("f", "t*2");
  std::string text = "keep";
  EXPECT_EQ(lib.GetValueOf("f", text), 1);
  EXPECT_EQ(text, "t*2");
  EXPECT_EQ(lib.HasValue("f"), 0);
  EXPECT_DOUBLE_EQ(lib.GetValueOf("f"), 0.0);
  text = "keep";
  // Asking for text from a numeric entry returns 0 and leaves the output string untouched.
  EXPECT_EQ(lib.GetValueOf("x", text), 0);
  EXPECT_EQ(text, "keep");
  lib.SetValueOf("f", "a");
  lib.SetValueOf("f", "b");
  EXPECT_EQ(lib.GetValueOf("f", text), 1);
  EXPECT_EQ(text, "b");
  lib.SetValueOf("f", 4.0);
  EXPECT_EQ(lib.GetValueOf("f", text), 0);
  EXPECT_DOUBLE_EQ(lib.GetValueOf("f"), 4.0);

  CVariableLib copy(lib);
  copy.SetValueOf("x", 9);
  EXPECT_DOUBLE_EQ(lib.GetValueOf("x"), 3.0);
  EXPECT_EQ(copy.GetCount(), lib.GetCount());
}

TEST(CVariableLib, LongNamesAreCut) {
  CVariableLib lib(1);
  const std::string longName(40, 'a');
  lib.Add(longName);
  // The entry is stored under its first 33 letters, while a lookup compares the full 40, so the
  // long name does not find it. Adding it again therefore appends a second entry.
  EXPECT_EQ(lib.IsValid(longName), 0);
  EXPECT_EQ(lib.IsValid(std::string(33, 'a')), 1);
  lib.Add(longName);
  EXPECT_EQ(lib.GetCount(), 2);
}

TEST(CVariableLib, ImportsRangesAsVariables) {
  CVariableLib lib;
  EXPECT_EQ(lib.ImportSelVariable("t: 0 ~ 2*pi; e: 0 ~ 1;"), 2);
  EXPECT_EQ(lib.IsVariable("t"), 1);
  // Both ranges are counted, but e stays the constant and is not turned into a variable.
  EXPECT_EQ(lib.IsFloat("e"), 1);
  const int before = lib.GetCount();
  EXPECT_EQ(lib.ImportSelVariable("t: 0 ~ q;"), 0);
  EXPECT_EQ(lib.GetCount(), before);
}

TEST(CVariableLib, ProcessWideTableIsOne) {
  CVariableLib* a = variableLib_getPtr();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, variableLib_getPtr());
  a->Initialize();
  EXPECT_EQ(a->IsValid("pi"), 1);
}

TEST(SelfVariable, TextFormAndSteps) {
  SelfVariable v;
  EXPECT_EQ(v.FormatToString(), ": (0, 0)");
  v.SetName("t");
  v.SetHigh(1);
  EXPECT_EQ(v.FormatToString(), "t: (0, 1)");
  v.SetClosed(true, true);
  EXPECT_EQ(v.FormatToString(), "t: [0, 1]");
  SelfVariable T;
  T.SetName("T");
  // Parameter names are compared with case, unlike names in the table.
  EXPECT_FALSE(T.IsSameNameWith(v));
  SelfVariable s(0.0, 2.0, 0.25);
  EXPECT_TRUE(s.HasStepLength());
  EXPECT_DOUBLE_EQ(s.GetStepLength(), 0.25);
  // The type of the third argument chooses its meaning: a double is a step length, an int a number
  // of steps.
  SelfVariable c(0.0, 2.0, 8);
  EXPECT_TRUE(c.HasSize());
  EXPECT_EQ(c.GetSize(), 8);
  c.SetName(std::string(40, 'n'));
  EXPECT_EQ(c.GetName().size(), 33u);
}
