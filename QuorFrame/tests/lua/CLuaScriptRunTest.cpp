/*
 * Runs whole scripts through CLuaScript::ExecuteScript and checks the return value, the
 * collector's message and printed text, and the global state left behind. Scripts are built in
 * memory and saved to a folder only where another script refers to them by file name. The run
 * state, the function registry and the settings are shared by the tests, so the fixture resets the
 * run state around each test, and tests that register a function or change a setting undo that at
 * their end. Registered native functions let a test act in the middle of a run: request an abort,
 * start a second run or count run ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorScriptRun.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorFrame/RunControls.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Profile.h"

namespace {

using quortest::AddVariable;
using quortest::MakeAction;
using quortest::MakeScript;

// After a successful run m_sError holds the printed text; after a failed one it holds the error,
// and the printed text is found in m_sPrinted. Many assertions here rest on that double use of the
// message.
class LuaRun : public ::testing::Test {
 protected:
  // Resetting on both sides keeps state left by a test that stopped early at a failed ASSERT out
  // of the next one.
  void SetUp() override { quortest::ResetRunState(); }
  void TearDown() override { quortest::ResetRunState(); }

  // Takes the script by value, so the new path does not reach the caller's object. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  static void Save(const std::string& path, JScript s) {
    s.m_sFilePath = path;
    ASSERT_EQ(s.SaveFile(path, 0), 1);
  }
  // Runs the script's current action; the collector keeps the message.
  int Run(JScript& script) {
    // A new collector for each run, so nothing of an earlier run can satisfy a check. Tests that
    // preset a field of the collector must call ExecuteScript themselves, since the preset would
    // be lost here.
    out = CRunJScriptOut(script);
    return CLuaScript::ExecuteScript(script, out);
  }
  CRunJScriptOut out;
};

TEST_F(LuaRun, ActionSeesItsVariablesAndPrintsToTheMessage) {
  JScript script = MakeScript("", {{"print(x * 2)", "print(name .. '!')"}});
  AddVariable(script, 0, "x", "21");
  // The value holds double quotes and a line break, which would end a plain quoted Lua literal.
  // Both have to come through unchanged.
  AddVariable(script, 1, "name", "quor \"vid\"\nline two");
  ASSERT_EQ(Run(script), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "42\nquor \"vid\"\nline two!");
  // A finished run has to release the run flag and the state pointer; a flag left set would make
  // the next run be refused.
  EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, 0);
  EXPECT_EQ(RunningScript()->m_pLua, nullptr);
  EXPECT_EQ(script.m_nRun2, 1);  // run counter
}

TEST_F(LuaRun, PublicFunctionsAndRunLinesWrapTheAction) {
  JScript script = MakeScript("", {{"print(twice(4))"}});
  JAction pub =
      MakeAction("pub", {"function twice(v)", "", "  return v * 2", "end"}, JAction::kPublic);
  // The function is added after the action, yet print(twice(4)) gives 8: public functions are
  // defined before the action's code runs, whatever their place in the list.
  script.m_actions.Add(pub);
  script.m_asRunLines1 = {"print('before')"};
  script.m_asRunLines2 = {"print('after')"};
  ASSERT_EQ(Run(script), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "before\n8\nafter");
}

// The reported line is the line of the action's own code, whatever comes before it.
TEST_F(LuaRun, ErrorLinesCountInTheActionsOwnCode) {
  struct Case {
    std::vector<std::string> code;
    const char* expected;
  };
  const Case cases[] = {
      {{"error('boom')"}, "Error at line 1 => boom"},
      {{"local a = 1", "local b = 2", "error('boom')"}, "Error at line 3 => boom"},
      {{"", "local a = 1", "", "", "error('boom')", ""}, "Error at line 5 => boom"},
      {{"local a = 1", "", "local = 2"}, "Error at line 3 => <name> expected near '='"},
      {{"local t", "", "t.x = 1"}, "Error at line 3 => attempt to index a nil value (local 't')"},
      {{"local s = [[two", "lines]] error('late')"}, "Error at line 2 => late"},
  };
  // Plain, and with a multi-line value, public functions with empty and multi-line
  // elements, and run-time prefix lines before the action.
  for (int heavy = 0; heavy < 2; ++heavy) {
    for (const Case& c : cases) {
      quortest::ResetRunState();
      JScript script = MakeScript("", {c.code});
      // None of these additions may shift the reported number. The value has three line breaks,
      // two elements of the public action are empty and one holds three lines by itself, so chunk
      // lines and script lines drift apart in several ways at once.
      if (heavy) {
        AddVariable(script, 1, "memo", "first\nsecond\n\nfourth");
        JAction pub = MakeAction(
            "pub", {"function f()", "", "", "  return 1", "end", "function g()\n  return 2\nend"},
            JAction::kPublic);
        script.m_actions.Add(pub);
        script.m_asRunLines1 = {"local pre = 1", "", "pre = pre + 1"};
      }
      EXPECT_EQ(Run(script), 0);
      EXPECT_EQ(out.m_sError, c.expected) << "heavy " << heavy << ", " << c.code.back();
    }
  }
}

// Wherever an error is raised, the message names a line of the script's own code.
TEST_F(LuaRun, ErrorsOutsideTheActionCodeNameAScriptLine) {
  const std::string dir = quortest::FreshDir("lua_errwhere");
  quortest::WriteFile(dir + "/helper.lua", "local M = {}\nfunction M.fail() error('in module') end\nreturn M\n");
  struct Case {
    std::vector<std::string> code;
    std::vector<std::string> pub;  // a public-function action "pub", when not empty
    const char* expected;
  };
  // With level 0 error() adds no position, and a table as error value carries none either. For
  // those cases the line cannot be read out of the error value itself.
  const Case cases[] = {
      // In a public-function action: its own line, and its name.
      {{"local a = 1", "f()"}, {"function f()", "  error('in public')", "end"},
       "Error at line 2 => [pub] in public"},
      {{"f()"}, {"function f()", "", "  local t = nil", "  return t.x", "end"},
       "Error at line 4 => [pub] attempt to index a nil value (local 't')"},
      // A block left open: Lua finds out only at the end of the chunk.
      {{"local x = 1", "function g()", "  x = 2"}, {},
       "Error at line 3 => 'end' expected (to close 'function' at line 2) near <eof>"},
      {{"if x then"}, {"function f() end"},
       "Error at line 1 => 'end' expected (to close 'if' at line 1) near <eof>"},
      // Raised in another file, or without any position, from a line of the action.
      {{"local h = require('helper')", "", "h.fail()"}, {},
       "Error at line 3 => helper.lua:2: in module"},
      {{"local a = 1", "error('bare', 0)"}, {}, "Error at line 2 => bare"},
      {{"error({})"}, {}, "Error at line 1 => (error object is a table value)"},
      // Passed on through a coroutine: where it was raised.
      {{"local co = coroutine.wrap(function()", "  error('deep')", "end)", "co()"}, {},
       "Error at line 2 => deep"},
      // Passed on by the script inside its own text.
      {{"local ok, e = pcall(function() error('first') end)", "error('again: ' .. e)"}, {},
       "Error at line 2 => again: line 1: first"},
  };
  for (const Case& c : cases) {
    quortest::ResetRunState();
    // The script's path lies in the folder of helper.lua, which is how require('helper') finds the
    // module. The script itself is not saved.
    JScript script = MakeScript(dir + "/s.qcf", {c.code});
    if (!c.pub.empty()) script.m_actions.Add(MakeAction("pub", c.pub, JAction::kPublic));
    EXPECT_EQ(Run(script), 0);
    std::string message = out.m_sError;
    // The module's position is its path, which Lua may shorten.
    const std::size_t at = message.find(" => "), file = message.find("helper.lua");
    if (at != std::string::npos && file != std::string::npos) message.erase(at + 4, file - at - 4);
    EXPECT_EQ(message, c.expected) << c.code.back();
  }
}

// Printed text goes to the sink as it is printed and stays in the collector when the
// run fails; a failing called script adds its error as a line of its own.
TEST_F(LuaRun, PrintedTextIsStreamedAndKeptWhenTheRunFails) {
  const std::string dir = quortest::FreshDir("lua_printed");
  Save(dir + "/bad.qcf", MakeScript("", {{"print('called')", "error('called fails')"}}));
  std::vector<std::pair<std::string, int>> pieces;
  // The sink is set for the whole process and refers to the local vector, so it is taken away
  // right after the run, while the vector still exists.
  CRunningScript::SetTextSink([&](const std::string& text, int kind) { pieces.emplace_back(text, kind); });
  JScript script = MakeScript(dir + "/s.qcf", {{"print('a', 1)", "printerr('b')", "jcall('bad.qcf', 0, '', '')",
                                                "print('after')", "error('late')"}});
  EXPECT_EQ(Run(script), 0);
  CRunningScript::SetTextSink(nullptr);
  EXPECT_EQ(out.m_sError, "Error at line 5 => late");
  // print joins its arguments without a separator, so 'a' and 1 give "a1". A line piece gets its
  // break in front, a same-line piece gets none: "a1", then "b" directly behind it, then
  // "\ncalled", the error line and "\nafter". No break follows the last piece.
  EXPECT_EQ(out.m_sPrinted, "a1b\ncalled\nError at line 2 => called fails\nafter");
  const std::vector<std::pair<std::string, int>> expected = {
      {"a1", CRunningScript::kPrintLine},
      {"b", CRunningScript::kPrintSameLine},
      {"called", CRunningScript::kPrintLine},
      {"Error at line 2 => called fails", CRunningScript::kErrorLine},
      {"after", CRunningScript::kPrintLine}};
  EXPECT_EQ(pieces, expected);
}

// coroutine.wrap can put a position in front of a string error it passes on. The exact comparison
// shows that the abort text arrives without one, for both ways a script can end itself.
TEST_F(LuaRun, CancelInsideACoroutineReadsAsTheCancelAlone) {
  for (const char* call : {"cancel()", "gameover()"}) {
    quortest::ResetRunState();
    JScript script = MakeScript("", {{"print('before')", "local co = coroutine.wrap(function()",
                                      std::string("  ") + call, "end)", "co()"}});
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(out.m_sError, kAbortText) << call;
    EXPECT_EQ(out.m_sPrinted, "before");
  }
}

// A state may hold no more memory than the setting allows; the run then ends with Lua's
// memory error at the line that asked for more, and the next state starts afresh.
TEST_F(LuaRun, MemoryLimitFromTheSettingEndsTheRunAtItsLine) {
  const std::string settings = FrameGlobeInfo()->GetSettFile();
  ASSERT_TRUE(plat::WritePrivateProfileString("Lua", "MemoryLimitMB", "16", settings.c_str()));
  // The setting counts in units of 2^20 bytes and the function answers in bytes: 16 becomes
  // 16777216. The new value is seen at once, without a restart.
  EXPECT_EQ(CLuaScript::MemoryLimit(), 16u << 20);
  // Three ways to grow: one table whose storage is enlarged, one string that doubles, and many
  // small tables made inside a coroutine.
  const std::vector<std::vector<std::string>> grows = {
      {"local t = {}", "for i = 1, 1e9 do t[i] = i end"},
      {"local s = 'x'", "", "while true do s = s .. s end"},
      {"local t = {}", "local co = coroutine.wrap(function()", "  for i = 1, 1e9 do t[#t + 1] = {i} end", "end)",
       "co()"}};
  const char* expected[] = {"Error at line 2 => not enough memory", "Error at line 3 => not enough memory",
                            "Error at line 5 => not enough memory"};
  for (std::size_t i = 0; i < grows.size(); ++i) {
    quortest::ResetRunState();
    JScript script = MakeScript("", {grows[i]});
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(out.m_sError, expected[i]);
  }
  // Within the limit a script runs as always.
  JScript fits = MakeScript("", {{"local t = {}", "for i = 1, 1e5 do t[i] = i end", "print(#t)"}});
  EXPECT_EQ(Run(fits), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "100000");
  // A null value removes the key, after which the limit is back at a larger default. Left in
  // place, the small limit would also apply to the tests that follow.
  ASSERT_TRUE(plat::WritePrivateProfileString("Lua", "MemoryLimitMB", nullptr, settings.c_str()));
  EXPECT_GT(CLuaScript::MemoryLimit(), 16u << 20);
}

// The bound holds for the run as a whole: a called script's state draws on what its
// caller left, so nesting cannot multiply it.
TEST_F(LuaRun, MemoryLimitBoundsCalledScriptsTogetherWithTheirCaller) {
  const std::string settings = FrameGlobeInfo()->GetSettFile();
  ASSERT_TRUE(plat::WritePrivateProfileString("Lua", "MemoryLimitMB", "32", settings.c_str()));
  const std::string dir = quortest::FreshDir("lua_memrun");
  // 12 MB held by each side; a side alone peaks at about twice that while it builds it.
  const std::string grow = "local s = string.rep('x', 12 << 20) collectgarbage()";
  Save(dir + "/big.qcf", MakeScript("", {{grow, "print('called kept ' .. (#s >> 20))"}}));
  JScript alone = MakeScript(dir + "/alone.qcf", {{"jcall('big.qcf', 0, '', '')"}});
  EXPECT_EQ(Run(alone), 1) << out.m_sError;
  EXPECT_EQ(out.m_sPrinted, "called kept 12");

  quortest::ResetRunState();
  // The caller keeps 12 MB and the called script needs about 24 MB at its peak, together 36 of the
  // 32 allowed. Alone the same script stays within the limit, so the failure comes from the shared
  // bound.
  JScript holding = MakeScript(dir + "/holding.qcf", {{grow, "jcall('big.qcf', 0, '', '')", "print(#s >> 20)"}});
  // The run still succeeds: the called script's memory error becomes a printed line, and the
  // caller keeps its string and goes on to print 12.
  EXPECT_EQ(Run(holding), 1) << out.m_sError;
  EXPECT_EQ(out.m_sPrinted, "Error at line 1 => not enough memory\n12");
  ASSERT_TRUE(plat::WritePrivateProfileString("Lua", "MemoryLimitMB", nullptr, settings.c_str()));
}

// A cancel that comes while a function of the suite runs: nothing more reaches the suite,
// also where the next call follows without the hook's instruction count being reached
// and where the script catches the cancel.
void AbortNow() { RunningScript()->RequestAbort(); }

TEST_F(LuaRun, CancelRaisedByTheNextCallIntoTheSuite) {
  // The registered name carries the prefix QC_, while the scripts pass JCallFunction the name
  // without it.
  STDGlobeInfo()->AddFunction("QC_TestAbortNow", &AbortNow);
  const std::string dir = quortest::FreshDir("lua_cancelcall");
  // AbortNow returns normally, so the abort has to show at the next call into the suite. In the
  // second case that call sits inside pcall, which swallows the error, and the print after it must
  // be stopped as well. In the third case the request itself is made inside pcall.
  const std::vector<std::vector<std::string>> codes = {
      {"print('before')", "JCallFunction('TestAbortNow', '', '')", "mkdir(" + LuaQuote(dir + "/made") + ")",
       "print('after')"},
      {"print('before')", "JCallFunction('TestAbortNow', '', '')",
       "local ok = pcall(JCallFunction, 'TestAbortNow', '', '')", "print('after')"},
      {"print('before')", "pcall(JCallFunction, 'TestAbortNow', '', '')", "JSetResult(0, 'x')",
       "print('after')"},
  };
  for (const auto& code : codes) {
    quortest::ResetRunState();
    JScript script = MakeScript("", {code});
    EXPECT_EQ(Run(script), 0) << code[2];
    EXPECT_EQ(out.m_sError, kAbortText) << code[2];
    EXPECT_EQ(out.m_sPrinted, "before") << code[2];
  }
  // A failed run alone would not prove that mkdir was stopped in time; the absent folder shows
  // that it was refused before it did anything.
  EXPECT_FALSE(std::filesystem::exists(dir + "/made"));
  STDGlobeInfo()->DelFunction("QC_TestAbortNow", 0);
}

// Messages the script catches, and tracebacks it asks for, name its own lines as the
// uncaught error does, not lines of the chunk the host put together.
TEST_F(LuaRun, CaughtErrorsAndTracebacksNameTheScriptsLines) {
  JScript script = MakeScript("", {{"local function f()", "  error('boom')", "end",
                                    "local ok, e = pcall(f)", "print(e)",
                                    "print(select(2, pcall(function() local t; return t.x end)))",
                                    "print(select(2, xpcall(f, function(m) return 'handled ' .. m end)))",
                                    "local _, tb = xpcall(f, debug.traceback)", "print(tb)",
                                    "print(debug.traceback('here'))",
                                    "print(select(2, coroutine.resume(coroutine.create(f))))"}});
  // The variable and the public function add lines ahead of the action, so untranslated chunk
  // lines would not match the expected numbers.
  AddVariable(script, 0, "x", "1");
  script.m_actions.Add(MakeAction("pub", {"function g()", "  return 1", "end"}, JAction::kPublic));
  ASSERT_EQ(Run(script), 1) << out.m_sError;
  const std::string& text = out.m_sPrinted;
  // Lua names a chunk loaded from text as [string "..."]. The marker must be absent from
  // everything printed, tracebacks included.
  EXPECT_EQ(text.find("[string"), std::string::npos) << text;
  EXPECT_EQ(text.compare(0, 13, "line 2: boom\n"), 0) << text;
  EXPECT_NE(text.find("\nline 6: attempt to index a nil value (local 't')\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nhandled line 2: boom\n"), std::string::npos) << text;
  // The traceback starts where the error was raised and names the caller's line.
  EXPECT_NE(text.find("\nline 2: boom\nstack traceback:\n\t[C]: in function 'error'\n\tline 2: in "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\tline 8: in main chunk"), std::string::npos) << text;
  EXPECT_NE(text.find("here\nstack traceback:\n\tline 10: in main chunk"), std::string::npos) << text;
  // The last line comes from coroutine.resume, which returns the error as a value; its position
  // has to be translated too.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "line 2: boom");
}

// The second script catches the cancel again and again inside an endless loop, so raising it once
// is not enough to end the run.
TEST_F(LuaRun, EndlessLoopCancelledFromAnotherThreadEndsCleanly) {
  for (const char* code :
       {"while true do end", "while true do pcall(function() while true do end end) end"}) {
    quortest::ResetRunState();
    JScript script = MakeScript("", {{"print('started')", code}});
    // Waiting for the run flag makes the request fall inside the run. The further 50 ms give the
    // script time to get past print('started'), whose text is expected below.
    std::thread canceller([] {
      while (FrameGlobeInfo()->m_bBuildScript == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      RunningScript()->RequestAbort();
    });
    const int result = Run(script);
    // A std::thread has to be joined before it is destroyed, so nothing between its start and this
    // line may leave the loop body. The result is kept and checked afterwards.
    canceller.join();
    EXPECT_EQ(result, 0);
    // A cancel is no error of the script: its message alone, and what was printed stays.
    EXPECT_EQ(out.m_sError, kAbortText);
    EXPECT_EQ(out.m_sPrinted, "started");
    EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, 0);
    EXPECT_EQ(RunningScript()->m_pLua, nullptr);
    EXPECT_FALSE(RunningScript()->AbortRequested());
  }
  // The next run is not affected.
  JScript next = MakeScript("", {{"print('fine')"}});
  // There is no reset before this run: it succeeds only because the cancelled run cleared its own
  // abort request.
  EXPECT_EQ(Run(next), 1);
  EXPECT_EQ(out.m_sError, "fine");
}

// ---- re-entry and nested runs through a registry function ----

JScript* g_inner = nullptr;
// Registered functions take no arguments, so these globals hand them the inner script and its
// collector. They point at locals of the running test and are valid only until it returns.
CRunJScriptOut* g_innerOut = nullptr;
// -1 is neither of the results 0 and 1, so it shows that no inner run has been tried yet.
int g_innerResult = -1;

// SetResult passes the inner result on as text. JCallFunction returns it to the outer script,
// which prints it as 0 or 1.
void RunInner() {
  g_innerResult = CLuaScript::ExecuteScript(*g_inner, *g_innerOut);
  STDGlobeInfo()->SetResult(std::to_string(g_innerResult));
}

// What a window action of the running script does: clear the flag, run nested.
void RunNestedWindowAction() {
  // A set flag makes ExecuteScript refuse a second run. Clearing it first lets the inner script
  // really run while the outer one is still on the stack.
  FrameGlobeInfo()->m_bBuildScript = 0;
  RunInner();
}

TEST_F(LuaRun, SecondRunIsRefusedOrAbortsTheActiveOne) {
  STDGlobeInfo()->AddFunction("QC_TestReenter", &RunInner);
  for (int priority = 0; priority < 2; ++priority) {
    quortest::ResetRunState();
    JScript inner = MakeScript("", {{"print('inner ran')"}});
    // The priority belongs to the action of the script that wants to start, not to the one already
    // running.
    inner.m_actions.ElementAt(0).m_bPriority = priority;
    CRunJScriptOut innerOut(inner);
    innerOut.m_sError = "untouched";
    g_inner = &inner;
    g_innerOut = &innerOut;
    JScript outer = MakeScript("", {{"print(JCallFunction('TestReenter', '', 'n'))",
                                     "for i = 1, 100000 do end", "print('outer went on')"}});
    const int result = Run(outer);
    EXPECT_EQ(g_innerResult, 0);
    EXPECT_EQ(innerOut.m_sError, "untouched");
    // In both passes the inner run is refused with 0 and leaves its collector alone. Without
    // priority the outer script prints that 0 and finishes; with priority it is aborted instead.
    if (!priority) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(out.m_sError, "0\nouter went on");
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(out.m_sError, kAbortText);
    }
    EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, 0);
  }
  STDGlobeInfo()->DelFunction("QC_TestReenter");
}

TEST_F(LuaRun, NestedRunGivesTheOuterRunItsStateBack) {
  STDGlobeInfo()->AddFunction("QC_TestNested", &RunNestedWindowAction);
  JScript inner = MakeScript("", {{"print('inner ' .. v)"}});
  AddVariable(inner, 0, "v", "7");
  CRunJScriptOut innerOut(inner);
  g_inner = &inner;
  g_innerOut = &innerOut;
  JScript outer =
      MakeScript("", {{"print('outer start')", "print(JCallFunction('TestNested', '', 'n'))",
                       "print('outer end')"}});
  ASSERT_EQ(Run(outer), 1) << out.m_sError;
  EXPECT_EQ(innerOut.m_sError, "inner 7");
  // The 1 is the result of the inner run. The line after it shows that the outer script got its
  // own state and collector back, as the inner text went only to innerOut.
  EXPECT_EQ(out.m_sError, "outer start\n1\nouter end");
  STDGlobeInfo()->DelFunction("QC_TestNested");
}

// ---- the prelude ----

TEST_F(LuaRun, PreludeValuesFromPathsStayData) {
  const std::string base = quortest::FreshDir("lua_prelude");
  // The path holds a double quote, a line break, "]]", percent signs and, in the file name, an
  // apostrophe. Pasted unescaped into Lua source or a format string, these would end the literal
  // or change the text. The folder is not created, as only its name is needed.
  const std::string dir = base + "/we\"ird\nfold]]er %s%n";
  const std::string path = dir + "/my\"na'me.qcf";
  JScript script = MakeScript(
      path, {{"print(curdir)", "print(curfile)", "print(rundir)", "print(runfile)",
              "print(tostring(sysdir == nil) .. ' ' .. math.type(nPreview))",
              "print(dPlotScale .. ' ' .. math.type(dPlotScale) .. ' ' .. nDecPlaces)"}});
  // Run() is not used here because it would replace the collector and lose the script file set on
  // the next line.
  out = CRunJScriptOut(script);
  out.m_sScriptFile = path;
  ASSERT_EQ(CLuaScript::ExecuteScript(script, out), 1) << out.m_sError;
  // Folders end in a slash and file names have lost ".qcf". dPlotScale must arrive as the float
  // 1.0 and nPreview as an integer, which math.type tells apart.
  const std::string expected =
      dir + "/\nmy\"na'me\n" + dir + "/\nmy\"na'me\nfalse integer\n" + "1.0 float -1";
  EXPECT_EQ(out.m_sError, expected);
}

TEST_F(LuaRun, WatchExpressionsAreEvaluatedOnceEach) {
  JScript script = MakeScript(
      "", {{"a = 6 * 7", "b = 'q\"uote'", "n = 0", "function bump() n = n + 1 return n end"}});
  BillRecord watch;
  watch.Add(BillItem("a", "", ""));
  // bump() changes n each time it is called. Both entries must show 1; a second evaluation would
  // give 2, so repeated expressions share one result.
  watch.Add(BillItem("bump()", "", ""));
  watch.Add(BillItem("b", "", ""));
  watch.Add(BillItem("bump()", "", ""));
  watch.Add(BillItem("missing.field", "", ""));
  out = CRunJScriptOut(script);
  ASSERT_EQ(CLuaScript::ExecuteScript(script, watch, out), 1) << out.m_sError;
  EXPECT_EQ(watch[0].m_sValue, "42");
  EXPECT_EQ(watch[1].m_sValue, "1");
  EXPECT_EQ(watch[2].m_sValue, "q\"uote");
  EXPECT_EQ(watch[3].m_sValue, "1");
  // Indexing the undefined global raises an error in Lua. It ends up as the text of this one
  // value, and the run still returns 1.
  EXPECT_EQ(watch[4].m_sValue, "错误: missing.field 没有定义");
}

TEST_F(LuaRun, RunCounterWrapsTo1000) {
  JScript script = MakeScript("", {{"x = nExeTime"}});
  // The counter is kept in the script object, so the two runs continue it: 9999 goes to 10000, and
  // the next run gives 1000 instead of 10001.
  script.m_nRun2 = 9999;
  ASSERT_EQ(Run(script), 1);
  EXPECT_EQ(script.m_nRun2, 10000);
  ASSERT_EQ(Run(script), 1);
  EXPECT_EQ(script.m_nRun2, 1000);
}

}  // namespace

namespace {

// Keeps the texts of pane 1 in order and drops those of other panes. HasWindow answers true, so a
// caller that asks first does not skip the bar.
class RecordingStatus : public CStatusBar {
 public:
  void SetPaneText(int pane, const std::string& text) override {
    if (pane == 1) texts.push_back(text);
  }
  std::string GetPaneText(int) const override { return texts.empty() ? "" : texts.back(); }
  bool HasWindow() const override { return true; }
  std::vector<std::string> texts;
};

// Logs each setter call, not just the position: an untouched bar would also stand at 0, and only
// an empty log proves that nothing was called.
class RecordingProgress : public CProgressCtrl {
 public:
  void SetRange(int lo, int hi) override {
    log.push_back("range " + std::to_string(lo) + "-" + std::to_string(hi));
  }
  void SetPos(int p) override {
    pos = p;
    log.push_back("pos " + std::to_string(p));
  }
  int GetPos() const override { return pos; }
  void SetStep(int s) override { log.push_back("step " + std::to_string(s)); }
  bool HasWindow() const override { return true; }
  int pos = 0;
  std::vector<std::string> log;
};

int g_endCalls = 0;
void CountRunEnd() { ++g_endCalls; }

TEST_F(LuaRun, StatusProgressAndTheEndFunctionFollowTheOutcome) {
  // The run looks this function up by its registered name. It is called once after a success and
  // not at all after a failure.
  STDGlobeInfo()->AddFunction("AcDbBulidScriptEnd", &CountRunEnd);
  for (int fail = 0; fail < 2; ++fail) {
    quortest::ResetRunState();
    g_endCalls = 0;
    JScript script = MakeScript("/nowhere/s.qcf", {{fail ? "error('x')" : "x = 1"}});
    RecordingStatus status;
    RecordingProgress progress;
    out = CRunJScriptOut(script);
    EXPECT_EQ(CLuaScript::ExecuteScript(script, out, nullptr, &progress, &status), fail ? 0 : 1);
    // A success ends by emptying the pane, while a failure leaves its message standing. The
    // position is back at 0 in both cases.
    const std::vector<std::string> expected =
        fail ? std::vector<std::string>{"正在编译...", "编译/nowhere/s.qcf",
                                        "编译失败！请修改代码。"}
             : std::vector<std::string>{"正在编译...", "编译/nowhere/s.qcf", "编译成功！", ""};
    EXPECT_EQ(status.texts, expected);
    EXPECT_EQ(progress.pos, 0);
    EXPECT_EQ(g_endCalls, fail ? 0 : 1);
  }
  STDGlobeInfo()->DelFunction("AcDbBulidScriptEnd");

  // A refused second run touches neither the bar, the pane nor the collector.
  quortest::ResetRunState();
  // Setting the flag by hand imitates an active run. It must still be 1 at the end, since a
  // refused run may not release a flag it did not take.
  FrameGlobeInfo()->m_bBuildScript = 1;
  JScript script = MakeScript("", {{"x = 1"}});
  RecordingStatus status;
  RecordingProgress progress;
  out = CRunJScriptOut(script);
  out.m_sError = "kept";
  EXPECT_EQ(CLuaScript::ExecuteScript(script, out, nullptr, &progress, &status), 0);
  EXPECT_TRUE(status.texts.empty());
  EXPECT_TRUE(progress.log.empty());
  EXPECT_EQ(out.m_sError, "kept");
  EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, 1);
}

TEST_F(LuaRun, InvalidActionStillRunsPreludeVariablesPublicsAndSuffix) {
  JScript script = MakeScript("", {{"print('action')"}});
  JAction pub = MakeAction("pub", {"print('public ' .. v)"}, JAction::kPublic);
  script.m_actions.Add(pub);
  AddVariable(script, 0, "v", "3");
  script.m_asRunLines2 = {"print('suffix')"};
  // The script has only two actions, so index 9 selects none. The action's own text is missing
  // from the output, but the rest is run and the result is 1.
  script.m_nCurAction = 9;
  ASSERT_EQ(Run(script), 1) << out.m_sError;
  EXPECT_EQ(out.m_sError, "public 3\nsuffix");
}

TEST_F(LuaRun, VariableValueTextSetsTrimmedItemsInOrder) {
  JScript script;
  AddVariable(script, 0, "a", "1");
  AddVariable(script, 1, "b", "old");
  // Items are split at "||" and trimmed, and the name ends at the first "=", so "b=x=y" gives b
  // the value "x=y". "junk" has no "=" and is skipped without adding a variable. The later "a= 6"
  // replaces the 5 set before.
  EXPECT_EQ(CLuaScript::InitVar(script.m_variables, "  a = 5 || b=x=y || junk ||a= 6 "), 1);
  EXPECT_EQ(script.m_variables.GetAt(0).GetValue(), "6");
  EXPECT_EQ(script.m_variables.GetAt(1).GetValue(), "x=y");
  EXPECT_EQ(script.m_variables.GetSize(), 2);
}

TEST_F(LuaRun, LinkedScriptSelectorsPickPublicFunctions) {
  const std::string dir = quortest::FreshDir("lua_linked");
  JScript lib = MakeScript("", {{"-- drawing action"}});
  JAction p1 = MakeAction("p1", {"function p1() end"}, JAction::kPublic);
  JAction p2 = MakeAction("p2", {"function p2() end"}, JAction::kPublic);
  lib.m_actions.Add(p1);
  lib.m_actions.Add(p2);
  ASSERT_EQ(lib.SaveFile(dir + "/lib.qcf", 0), 1);
  struct Case {
    const char* selector;
    std::vector<std::string> code;
  };
  // An empty selector takes the public functions in order, a name takes that one, and a number
  // counts through all actions, so "0" reaches the drawing action although it is not public. An
  // index out of range or an unknown name imports nothing and is still no failure.
  const Case cases[] = {
      {"", {"function p1() end", "function p2() end"}},
      {"p2", {"function p2() end"}},
      {"0", {"-- drawing action"}},
      {"7", {}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    JScript script = MakeScript(dir + "/main.qcf", {{"x = 1"}});
    // The link names its file without a folder; lib.qcf is found beside main.qcf, whose path is
    // set but which is never saved.
    JVariable link(4, std::string("lib.qcf:") + c.selector, "link", "");
    link.m_nStat = 5;
    script.m_variables.Add(link);
    std::vector<std::string> lines, other;
    std::vector<std::string> vars;
    // Renders the variables a second time only to learn how many lines they take, so that the
    // comparison below can skip them.
    script.m_variables.Var2Scr(vars, 1, "");
    ASSERT_EQ(CLuaScript::ImportVarAndPublic(script, lines, other, 0), 1);
    // Prelude (6 lines without the full flag), the variable lines, then the import.
    const std::vector<std::string> imported(lines.begin() + 6 + static_cast<long>(vars.size()),
                                            lines.end());
    EXPECT_EQ(imported, c.code) << c.selector;
    EXPECT_TRUE(other.empty());
  }
}

}  // namespace
