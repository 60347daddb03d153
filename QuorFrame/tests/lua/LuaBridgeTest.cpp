
#include <gtest/gtest.h>

#include <lua.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "QuorScriptRun.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"

namespace {

using quortest::AddVariable;
using quortest::MakeAction;
using quortest::MakeScript;

std::vector<std::string> g_seen;

void RecordParams() {
  STDGlobeInfo()->GetParameter(g_seen);
  STDGlobeInfo()->SetResult(std::to_string(g_seen.size()));
}

void ThreeResults() { STDGlobeInfo()->SetResult(std::vector<std::string>{"abc", "skip", "2.5"}); }

void IntegerResults() {
  STDGlobeInfo()->SetResult(std::vector<std::string>{"42", "-7x", "99999999999"});
}

void AnswerA() { STDGlobeInfo()->SetResult("A"); }
void AnswerB() { STDGlobeInfo()->SetResult("B"); }

// Calls TestParams from inside a registered function, as script functions that run
// other registry functions do, then reports its own parameters.
void NestedThenOwn() {
  std::vector<std::string> own;
  STDGlobeInfo()->GetParameter(own);
  STDGlobeInfo()->RunFunction("QC_TestParams", std::vector<std::string>{"in1", "in2", "in3"});
  std::vector<std::string> after;
  STDGlobeInfo()->GetParameter(after);
  STDGlobeInfo()->SetResult(CStringOpr::MergeAryToStr(own, ",", 0) + "/" +
                            CStringOpr::MergeAryToStr(after, ",", 0));
}

void AddThreeEntities() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  for (int i = 0; out && i < 3; ++i) out->m_db.AddImgToDb(new JLine());
}

class LuaBridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    STDGlobeInfo()->AddFunction("QC_TestParams", &RecordParams);
    STDGlobeInfo()->AddFunction("TestRun", &RecordParams);
    STDGlobeInfo()->AddFunction("QC_TestThree", &ThreeResults);
    STDGlobeInfo()->AddFunction("QC_TestInts", &IntegerResults);
    STDGlobeInfo()->AddFunction("QC_TestAddEnts", &AddThreeEntities);
  }
  void SetUp() override {
    quortest::ResetRunState();
    g_seen.clear();
  }
  void TearDown() override { quortest::ResetRunState(); }

  int Run(JScript& script) {
    out = CRunJScriptOut(script);
    out.m_sScriptFile = script.m_sFilePath;
    return CLuaScript::ExecuteScript(script, out);
  }
  int Run(std::vector<std::string> code) {
    script = MakeScript("", {std::move(code)});
    return Run(script);
  }
  JScript script;
  CRunJScriptOut out;
};

TEST_F(LuaBridge, TypedResultsPushOnlyKnownLetters) {
  ASSERT_EQ(Run({"local r = table.pack(JCallFunction('TestThree', '', 's|x|d'))",
                 "print(r.n .. ' ' .. r[1] .. ' ' .. math.type(r[2]) .. ' ' .. r[2])",
                 "local i = table.pack(JCallFunction('TestInts', '', 'n|n|n'))",
                 "print(math.type(i[1]) .. ' ' .. i[1] .. ' ' .. i[2] .. ' ' .. i[3])",
                 "print(select('#', JCallFunction('TestThree', '', '')))",
                 "print(select('#', JCallFunction('NotRegistered', 'a', 's|d')))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(out.m_sError, "2 abc float 2.5\ninteger 42 -7 2147483647\n0\n2");
}

TEST_F(LuaBridge, ParameterTextSplitsAtTheSeparator) {
  struct Case {
    const char* text;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {"", {""}},         {"one", {"one"}}, {"a=|=b", {"a", "b"}}, {"a=|==|=", {"a", "", ""}},
      {"x=|y", {"x=|y"}},
  };
  for (const Case& c : cases) {
    quortest::ResetRunState();
    g_seen.clear();
    ASSERT_EQ(Run({"print(JCallFunction('TestParams', " + LuaQuote(c.text) + ", 'n'))"}), 1)
        << out.m_sError;
    EXPECT_EQ(g_seen, c.params) << c.text;
    EXPECT_EQ(out.m_sError, std::to_string(c.params.size()));
  }
}

// A script calls the same names in a loop: what a name runs must follow the registry
// as it changes between and during calls, and successive calls must not see each
// other's parameters.
TEST_F(LuaBridge, CallsFollowTheRegistryAsItChanges) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  globe->AddFunction("QC_TestSwap", &AnswerA);
  globe->AddFunction("QC_TestSwapToB", [] { STDGlobeInfo()->AddFunction("QC_TestSwap", &AnswerB); });
  globe->AddFunction("QC_TestSwapGone", [] { STDGlobeInfo()->DelFunction("QC_TestSwap"); });
  globe->AddFunction("QC_TestNested", &NestedThenOwn);
  globe->AddCmd("QC_TestWord", "QC_TestParams");
  ASSERT_EQ(Run({"local t = {}",
                 "for i = 1, 2 do t[#t + 1] = JCallFunction('TestSwap', '', 's') end",
                 "JCallFunction('TestSwapToB', '', '')",
                 "t[#t + 1] = JCallFunction('TestSwap', '', 's')",
                 "JCallFunction('TestSwapGone', '', '')",
                 "t[#t + 1] = tostring(JCallFunction('TestSwap', '', 's'))",
                 "t[#t + 1] = JCallFunction('TestParams', 'p=|=q=|=r', 's')",
                 "t[#t + 1] = JCallFunction('TestParams', 'solo', 's')",
                 "t[#t + 1] = JCallFunction('TestNested', 'o1=|=o2', 's')",
                 "t[#t + 1] = JCallFunction('TestWord', 'w1=|=w2', 's')",
                 "t[#t + 1] = JCallFunction('TestParams>x>y', 'z', 's')",
                 "print(table.concat(t, ' '))"}),
            1)
      << out.m_sError;
  // A removed name answers nothing; a command word and ">" parts still resolve.
  EXPECT_EQ(out.m_sError, "A A B  3 1 o1,o2/o1,o2 2 3");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"x", "y", "z"}));
  globe->DelFunction("QC_TestSwapToB");
  globe->DelFunction("QC_TestSwapGone");
  globe->DelFunction("QC_TestNested");
}

TEST_F(LuaBridge, RunHandsGuidWindowAndTheWholeText) {
  script = MakeScript("", {{"run('TestRun', 'a=|=b', '')"}});
  script.m_sGUID = "GUID-1";
  out = CRunJScriptOut(script);
  out.m_sWndName = "wnd";
  ASSERT_EQ(CLuaScript::ExecuteScript(script, out), 1) << out.m_sError;
  EXPECT_EQ(g_seen, (std::vector<std::string>{"GUID-1", "wnd", "a=|=b"}));
}

TEST_F(LuaBridge, ResultsCanBeSetReadAndCounted) {
  ASSERT_EQ(Run({"JCallFunction('TestThree', '', '')", "print(JGetResult(-1))",
                 "print(JGetResult(0))", "JSetResult(1, 'zz')", "print(JGetResult(1))",
                 "print(JGetResult(-1.0) .. '|' .. JGetResult(7) .. '|')"}),
            1)
      << out.m_sError;
  EXPECT_EQ(out.m_sError, "3\nabc\nzz\n3||");
}

TEST_F(LuaBridge, WrongArgumentTypesEndTheRunWithTheCheckMessage) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"JCallFunction({}, '', '')",
       "Error at line 1 => 'CallFunction' needs one 'string' as argument 1"},
      {"run('a', 'b')", "Error at line 1 => 'CallFunction' needs one 'string' as argument 3"},
      {"JSetResult('x', 'y')", "Error at line 1 => 'setResult' needs one 'number' as argument 1"},
      {"JGetResult()", "Error at line 1 => 'getResult' needs one 'number' as argument 1"},
      {"jcall('', 'a', '', '')",
       "Error at line 1 => 'CallFunction' needs one 'number' as argument 2"},
  };
  for (const Case& c : cases) {
    quortest::ResetRunState();
    EXPECT_EQ(Run({c.code}), 0);
    EXPECT_EQ(out.m_sError, c.message);
  }
}

TEST_F(LuaBridge, OutputReturnWithoutCollectorGivesItsArgumentBack) {
  CLuaScript host;
  ASSERT_TRUE(host.Init(""));
  ASSERT_TRUE(host.RunBuffer("assert(joutputreturn('LINE=|=x') == 'LINE=|=x')", ""))
      << host.ErrorMessage();
}

// ---- registered functions that run Lua again ----

// The state a registered function calls back into, as functions that evaluate script
// text or run called scripts do.
lua_State* g_reenterState = nullptr;

std::string Joined(const std::vector<std::string>& texts) {
  return CStringOpr::MergeAryToStr(texts, ",", 0);
}

// Runs chunk on the calling state; with bProtected a Lua error stays inside, otherwise it
// unwinds through this function into the script.
std::string CallBack(const char* chunk, bool bProtected) {
  lua_State* L = g_reenterState;
  if (luaL_loadstring(L, chunk) != LUA_OK) return "load failed";
  if (!bProtected) {
    lua_call(L, 0, 1);
  } else if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
    // Without the position, which names the chunk text.
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    const std::size_t at = message.find("QC_");
    return "error: " + (at == std::string::npos ? message : message.substr(at));
  }
  std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return value;
}

// Reports its own parameters and name as the function saw them before and after the
// nested calls, and what the nested calls answered.
void ReenterAndReport(const char* chunk, bool bProtected) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  std::vector<std::string> before;
  globe->GetParameter(before);
  const std::string nameBefore = globe->GetRunFunction();
  const std::string inner = CallBack(chunk, bProtected);
  std::vector<std::string> after;
  globe->GetParameter(after);
  globe->SetResult(Joined(before) + "|" + nameBefore + "|" + inner + "|" + Joined(after) + "|" +
                   globe->GetRunFunction());
}

void ThrowsFromCpp() { throw std::runtime_error("boom"); }

class LuaBridgeReentry : public LuaBridge {
 protected:
  static void SetUpTestSuite() {
    LuaBridge::SetUpTestSuite();
    CSTDGlobeInfo* globe = STDGlobeInfo();
    globe->AddFunction("QC_TestThrows", &ThrowsFromCpp);
    globe->AddFunction("QC_TestName", [] {
      std::vector<std::string> own;
      STDGlobeInfo()->GetParameter(own);
      STDGlobeInfo()->SetResult(STDGlobeInfo()->GetRunFunction() + ":" + Joined(own));
    });
    // The nested calls use other names, the same names and other parameter texts of the
    // same length, so cached names and reused parameter lists are both exercised.
    globe->AddFunction("QC_TestReenter", [] {
      ReenterAndReport("return JCallFunction('TestName', 'i1=|=i2=|=i3', 's') .. ' ' .. "
                       "JCallFunction('TestName', 'j1=|=j2', 's') .. ' ' .. "
                       "JCallFunction('TestReenterLeaf', 'o1=|=o9', 's')",
                       true);
    });
    globe->AddFunction("QC_TestReenterLeaf", [] {
      ReenterAndReport("return JCallFunction('TestName', 'leaf', 's')", true);
    });
    globe->AddFunction("QC_TestReenterCaught", [] {
      ReenterAndReport("return JCallFunction('TestThrows', 'n1=|=n2', 's')", true);
    });
    globe->AddFunction("QC_TestReenterUncaught", [] {
      ReenterAndReport("return JCallFunction('TestThrows', 'u1', 's')", false);
    });
  }
  static void TearDownTestSuite() {
    STDGlobeInfo()->DelFunction(std::vector<std::string>{
        "QC_TestThrows", "QC_TestName", "QC_TestReenter", "QC_TestReenterLeaf",
        "QC_TestReenterCaught", "QC_TestReenterUncaught"});
  }
  // Runs chunk in a host of its own and answers the global "out".
  std::string RunAndRead(const std::string& chunk) {
    CLuaScript host;
    EXPECT_TRUE(host.Init(""));
    g_reenterState = host.GetState();
    const bool ok = host.RunBuffer(chunk, "");
    g_reenterState = nullptr;
    if (!ok) return "run failed: " + host.ErrorMessage();
    lua_getglobal(host.GetState(), "out");
    std::string value = lua_isstring(host.GetState(), -1) ? lua_tostring(host.GetState(), -1) : "";
    lua_pop(host.GetState(), 1);
    return value;
  }
};

TEST_F(LuaBridgeReentry, EachLevelKeepsItsParametersNameAndAnswer) {
  // Twice in a row: the second round runs on the lists and names the first one left.
  const std::string got = RunAndRead(
      "local t = {}\n"
      "for i = 1, 2 do t[#t + 1] = JCallFunction('TestReenter', 'o1=|=o2', 's') end\n"
      "t[#t + 1] = JCallFunction('TestName', 'o1=|=o2', 's')\n"
      "out = table.concat(t, '\\n')");
  const std::string round =
      "o1,o2|QC_TestReenter|QC_TestName:i1,i2,i3 QC_TestName:j1,j2 "
      "o1,o9|QC_TestReenterLeaf|QC_TestName:leaf|o1,o9|QC_TestReenterLeaf"
      "|o1,o2|QC_TestReenter";
  EXPECT_EQ(got, round + "\n" + round + "\nQC_TestName:o1,o2");
  EXPECT_EQ(STDGlobeInfo()->GetRunFunction(), "");
}

TEST_F(LuaBridgeReentry, NestedErrorsLeaveTheOuterLevelsIntact) {
  // Caught inside the outer function: it goes on with its own slots.
  EXPECT_EQ(RunAndRead("out = JCallFunction('TestReenterCaught', 'c1=|=c2', 's')"),
            "c1,c2|QC_TestReenterCaught|error: QC_TestThrows: boom|c1,c2|QC_TestReenterCaught");

  // Unwinding through the outer function into the script, which catches it: the calls
  // after it see their own parameters, name and answer, and the run ends at depth 0.
  std::vector<std::string> outsideBefore;
  STDGlobeInfo()->GetParameter(outsideBefore);
  EXPECT_EQ(RunAndRead("local ok, e = pcall(JCallFunction, 'TestReenterUncaught', 'x', 's')\n"
                       "out = tostring(ok) .. ' ' .. tostring(e):match('QC_TestThrows: boom') ..\n"
                       "  ' ' .. JCallFunction('TestName', 'after1=|=after2', 's') ..\n"
                       "  ' ' .. select('#', JCallFunction('TestName', 'q', ''))"),
            "false QC_TestThrows: boom QC_TestName:after1,after2 0");
  EXPECT_EQ(STDGlobeInfo()->GetRunFunction(), "");
  std::vector<std::string> outside;
  STDGlobeInfo()->GetParameter(outside);
  EXPECT_EQ(outside, outsideBefore);
}

// ---- calling other scripts ----

class LuaJCall : public LuaBridge {
 protected:
  void SetUp() override {
    LuaBridge::SetUp();
    dir = quortest::FreshDir("lua_jcall");
  }
  std::string Save(const std::string& name, JScript s) {
    const std::string path = dir + "/" + name;
    s.m_sFilePath = path;
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }
  std::string dir;
};

TEST_F(LuaJCall, CallsAnotherFilesActionAndExportsItsValues) {
  JScript called = MakeScript("", {{"print('never')"},
                                   {"JSetVar('x', x * 2)", "JSetVar('s', s .. '!')",
                                    "JCallFunction('TestAddEnts', '', '')"}});
  AddVariable(called, 0, "x", "1");
  AddVariable(called, 1, "s", "a");
  Save("called.qcf", called);
  JScript caller = MakeScript(
      dir + "/caller.qcf",
      {{"local x, s, missing, newId, oldId = jcall('called.qcf', 1, "
        "'r=x,||r=s,||r=nope,|||x=21||s=hi', '')",
        "print(math.type(x) .. ' ' .. x .. ' ' .. s .. ' ' .. type(missing) .. ' ' .. missing)",
        "print(newId - oldId)", "print(table.concat({jcall('called.qcf', 0, '', 'A1')}, ','))"}});
  ASSERT_EQ(Run(caller), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "float 42.0 hi! string nil\n3\n5,2");
  // The caller keeps a record of the call with the called script's copy.
  ASSERT_EQ(caller.m_callScripts.GetSize(), 1);
  EXPECT_EQ(caller.m_callScripts.GetAt(0).m_nValue2, 0);
}

TEST_F(LuaJCall, MissingFileOrActionGivesMinusOneTwice) {
  JScript called = MakeScript("", {{"x = 1"}});
  Save("one.qcf", called);
  JScript caller =
      MakeScript(dir + "/caller.qcf",
                 {{"print(table.concat({jcall('nope.qcf', 0, '', '')}, ','))",
                   "print(table.concat({jcall('one.qcf', 5, '', '')}, ','))",
                   "print(table.concat({jcall('one.qcf', 0, '', 'no such action')}, ','))"}});
  ASSERT_EQ(Run(caller), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "-1,-1\n-1,-1\n-1,-1");
}

// An index that names no runnable action of the called script runs nothing, whatever
// its current action is.
TEST_F(LuaJCall, InvalidActionIndexRunsNothing) {
  JScript two = MakeScript("", {{"print('zero ran')"}, {"print('one ran')"}});
  JAction pub = MakeAction("pub", {"function f() end"}, JAction::kPublic);
  two.m_actions.Add(pub);
  two.SetCurrentAction(1);
  Save("two.qcf", two);
  const char* calls[] = {"jcall('two.qcf', 7, '', '')", "jcall('two.qcf', -1, '', '')",
                         "jcall('two.qcf', 2, '', '')", "jcall('two.qcf', 0, '', 'pub')",
                         "jcall('', 7, '', '')", "jcall('', -1, '', '')"};
  for (const char* call : calls) {
    quortest::ResetRunState();
    JScript caller = MakeScript(dir + "/caller.qcf", {{"print('caller')"}, {"print('other')"}});
    caller.m_actions.Add(pub);
    caller.SetCurrentAction(0);
    caller.m_actions.ElementAt(0).m_asCode.push_back(
        std::string("print(table.concat({") + call + "}, ','))");
    ASSERT_EQ(Run(caller), 1) << call << ": " << out.m_sError;
    EXPECT_EQ(out.m_sError, "caller\n-1,-1") << call;
  }
}

// A called script may run its other actions, by an empty file name or by its own file;
// only the same action of the same script already running is a cycle.
TEST_F(LuaJCall, CalledScriptRunsItsOtherActionsButNotACycle) {
  Save("lib.qcf", MakeScript("", {{"print('lib0')", "print(#{jcall('', 1, '', '')})"},
                                  {"print('lib1')"},
                                  {"print('lib2')", "print(#{jcall('lib.qcf', 1, '', '')})"},
                                  {"print('lib3')", "print(#{jcall('lib.qcf', 3, '', '')})"}}));
  JScript caller = MakeScript(
      dir + "/caller.qcf",
      {{"print(#{jcall('lib.qcf', 0, '', '')})", "print(#{jcall('lib.qcf', 2, '', '')})",
        "print(#{jcall('lib.qcf', 3, '', '')})", "print('caller goes on')"}});
  ASSERT_EQ(Run(caller), 1) << out.m_sError;
  const std::string& text = out.m_sError;
  EXPECT_EQ(text.substr(0, text.find("lib3")), "lib0\nlib1\n2\n2\nlib2\nlib1\n2\n2\n") << text;
  // lib3 calling itself is refused as a cycle: that called run fails, the caller's does not.
  EXPECT_NE(text.find("lib3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("cycle"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 17), "\n2\ncaller goes on") << text;
}

TEST_F(LuaJCall, CallOfTheOwnActionCopiesValuesBack) {
  JScript caller = MakeScript(
      dir + "/self.qcf",
      {{"local v = jcall('', 1, 'r=y,|||y=5', '')", "print(v)"}, {"JSetVar('y', y + 1)"}});
  AddVariable(caller, 0, "y", "0");
  Save("self.qcf", caller);
  ASSERT_EQ(Run(caller), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "6.0");
  EXPECT_EQ(caller.m_variables.GetAt(0).GetValue(), "6");
}

TEST_F(LuaJCall, SelfCallAndCyclesAreRefusedBeforeRecursing) {
  // The running action calling itself.
  JScript self = MakeScript(dir + "/loop.qcf", {{"jcall('', 0, '', '')"}});
  Save("loop.qcf", self);
  ASSERT_EQ(Run(self), 0);
  EXPECT_NE(out.m_sError.find("Error at line 1 => jcall refused"), std::string::npos)
      << out.m_sError;
  EXPECT_NE(out.m_sError.find("cycle"), std::string::npos);

  // a -> b -> a: the inner call is refused, b fails, a goes on.
  quortest::ResetRunState();
  Save("b.qcf", MakeScript("", {{"jcall('a.qcf', 0, '', '')"}}));
  JScript a =
      MakeScript("", {{"local r = {jcall('b.qcf', 0, '', '')}", "print('a goes on ' .. #r)"}});
  const std::string aPath = Save("a.qcf", a);
  a.m_sFilePath = aPath;
  ASSERT_EQ(Run(a), 1) << out.m_sError;
  EXPECT_NE(out.m_sError.find("cycle"), std::string::npos) << out.m_sError;
  EXPECT_NE(out.m_sError.find("a goes on 2"), std::string::npos) << out.m_sError;
  // The failed call is marked, so the run does not try it again.
  ASSERT_EQ(a.m_callScripts.GetSize(), 1);
  EXPECT_EQ(a.m_callScripts.GetAt(0).m_nValue2, 1);
}

TEST_F(LuaJCall, NestingStopsAtTheDepthLimit) {
  // Action i calls action i + 1 of the same script: no cycle, only depth.
  std::vector<std::vector<std::string>> actions;
  for (int i = 0; i < 40; ++i)
    actions.push_back(
        {"depth = (depth or 0) + 1", "jcall('', " + std::to_string(i + 1) + ", '', '')"});
  JScript deep = MakeScript(dir + "/deep.qcf", actions);
  Save("deep.qcf", deep);
  ASSERT_EQ(Run(deep), 1) << out.m_sError;
  EXPECT_NE(out.m_sError.find("nested deeper than " + std::to_string(CLuaScript::kMaxCallDepth)),
            std::string::npos)
      << out.m_sError;
  EXPECT_EQ(CLuaScript::CallDepth(), 0);
}

}  // namespace

namespace {

TEST_F(LuaJCall, CalledScriptErrorsReportTheirOwnLines) {
  JScript called = MakeScript("", {{"local a = 1", "", "error('inner fault')"}});
  Save("faulty.qcf", called);
  JScript caller = MakeScript(dir + "/caller.qcf", {{"print('before')", "local r = {jcall('faulty.qcf', 0, '', '')}",
                                                    "print('ids ' .. #r)"}});
  ASSERT_EQ(Run(caller), 1) << out.m_sError;
  // What the caller printed before the call stays.
  EXPECT_EQ(out.m_sError, "before\nError at line 3 => inner fault\nids 2");
}

}  // namespace
