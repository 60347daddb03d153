// Variables assigned in Lua come back into the script only while a run asks for it; the
// suite's other runs keep their variables as the run started.
#include <gtest/gtest.h>

#include <optional>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CLuaVarReadBack.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorScriptRun.h"

namespace {

class LuaVarReadBack : public quortest::ScriptRunBase {};

TEST_F(LuaVarReadBack, AssignedVariablesComeBackOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    JScript s = quortest::MakeScript("/scripts/v.qcf", {{"n = n * 2", "JSetVar('k', '5')"}});
    quortest::AddVariable(s, 0, "n", "21");
    quortest::AddVariable(s, 0, "k", "1");
    std::optional<CLuaVarReadBack::Scope> scope;
    if (asked) scope.emplace();
    CRunJScriptOut out(s);
    ASSERT_EQ(CLuaScript::ExecuteScript(out.m_script, out), 1) << out.m_sError;
    EXPECT_EQ(out.m_script.m_variables.GetValue("n"), asked ? "42" : "21");
    EXPECT_EQ(out.m_script.m_variables.GetValue("k"), "5") << "JSetVar sets it either way";
  }
}

}  // namespace
