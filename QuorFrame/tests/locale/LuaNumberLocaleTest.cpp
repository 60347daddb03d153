// A script run started under a comma-decimal process locale, as a window session with a
// German user's environment leaves it: Lua's own number text and the variables the run
// writes as Lua source still use a decimal point.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "QuorScriptRun.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorLocaleAppTest.h"

namespace {

class LuaNumberText : public quortest::CommaLocaleAppTest {
 protected:
  void SetUp() override {
    CommaLocaleAppTest::SetUp();
    quortest::ResetRunState();
  }
  void TearDown() override {
    quortest::ResetRunState();
    CommaLocaleAppTest::TearDown();
  }
};

TEST_F(LuaNumberText, RunReadsAndWritesAPoint) {
  JScript script = quortest::MakeScript("", {{
                                               "print(x * 2)",
                                               "print(tostring(1.5))",
                                               "print(tonumber('2.5'))",
                                               "print(tonumber('1,5'))",
                                               "print(string.format('%.2f', 0.5))",
                                               "print(1.25 .. '')",
                                           }});
  quortest::AddVariable(script, 0, "x", "2.25");
  CRunJScriptOut out(script);
  ASSERT_EQ(CLuaScript::ExecuteScript(script, out), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "4.5\n1.5\n2.5\nnil\n0.50\n1.25");
  // The run left the process's numbers in the "C" form for whatever comes next.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// Old scripts call os.setlocale for their texts; their numbers must not change with it.
TEST_F(LuaNumberText, ScriptsSetlocaleLeavesNumbersAlone) {
  JScript script = quortest::MakeScript("", {{
                                               "assert(os.setlocale('de_DE.UTF-8'))",
                                               "print(1.5 .. ' ' .. tonumber('0.25'))",
                                               "print(os.setlocale(nil, 'numeric'))",
                                           }});
  CRunJScriptOut out(script);
  ASSERT_EQ(CLuaScript::ExecuteScript(script, out), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "1.5 0.25\nC");
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
}

}  // namespace
