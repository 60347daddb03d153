// Runs the staged QuorScript program as a user would and checks what it prints.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

// Tests run in <build>/tests; the program is staged in <build>/stage/bin.
std::string ProgramPath() {
  return (fs::path(plat::ProgramFile()).parent_path().parent_path() / "stage" / "bin" /
          "QuorScript")
      .string();
}

Result RunProgram(const std::vector<std::string>& args,
                  const std::string& workDir = std::string()) {
  std::vector<std::string> argv{ProgramPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  opt.workDir = workDir;
  Result r;
  if (!p.Start(argv, opt)) return r;
  while (!p.OutputClosed()) {
    if (p.Read(r.out, r.err, -1) < 0) break;
  }
  r.status = p.Wait();
  return r;
}

// A script with a number and a text variable and one drawing action.
std::string MakeScript(const std::string& dir) {
  JScript s;
  JVariable width(0, "12.5", "width", "宽度");
  width.m_dValue = 12.5;
  s.m_variables.Add(width);
  JVariable label(1, "桩号", "label", "名称");
  s.m_variables.Add(label);
  JAction act;
  act.m_asCode = {"print('old code')"};
  s.m_actions.Add(act);
  s.m_nCurAction = 0;
  const std::string path = dir + "/fixture.qcf";
  EXPECT_EQ(s.SaveFile(path, 0), 1);
  return path;
}

class QuorScriptProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    dir = quortest::FreshDir("quorscript");
  }
  std::string dir;
};

TEST_F(QuorScriptProgram, RunsTheCodeFileAsTheScriptsActionAndPrintsItsOutput) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code, "print(width * 2)\nprint(label .. '=' .. tostring(1+1))\n");
  for (const char* sw : {"/pt", "-pt", "/PT"}) {
    const Result r = RunProgram({sw, script, code});
    EXPECT_EQ(r.status, 0) << sw << "\n" << r.err;
    EXPECT_NE(r.out.find("25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("桩号=2"), std::string::npos) << r.out;
    // The script's own action code was replaced by the file's.
    EXPECT_EQ(r.out.find("old code"), std::string::npos) << r.out;
  }
}

TEST_F(QuorScriptProgram, SyntaxErrorGivesTheLineOfTheCodeFileAndStatusOne) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/bad.lua";
  quortest::WriteFile(code, "print(1)\nlocal x = = 2\n");
  const Result r = RunProgram({"/pt", script, code});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error at line 2 =>"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  quortest::WriteFile(code, "error('boom')\n");
  const Result r2 = RunProgram({"/pt", script, code});
  EXPECT_EQ(r2.status, 1);
  EXPECT_NE(r2.err.find("Error at line 1 =>"), std::string::npos) << r2.err;
  EXPECT_NE(r2.err.find("boom"), std::string::npos) << r2.err;
}

TEST_F(QuorScriptProgram, MissingScriptRunsTheCodeAlone) {
  const std::string code = dir + "/alone.lua";
  quortest::WriteFile(code, "print('alone ' .. 6 * 7)\n");
  const Result r = RunProgram({"/pt", dir + "/no-such.qcf", code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("alone 42"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("new action"), std::string::npos) << r.err;
}

TEST_F(QuorScriptProgram, CodeFileInCodePage936IsRead) {
  const std::string code = dir + "/gbk.lua";
  quortest::WriteFile(code, plat::Utf8ToGbk("print('中文输出')\n"));
  const Result r = RunProgram({"-pt", dir + "/none.qcf", code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("中文输出"), std::string::npos) << r.out;
}

TEST_F(QuorScriptProgram, RelativeArgumentsAreFoundInTheProgramFolderNotTheWorkingFolder) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/rel.lua";
  quortest::WriteFile(code, "print('rel ' .. width)\n");
  const fs::path bin = fs::path(ProgramPath()).parent_path();
  const std::string relScript = fs::relative(script, bin).string();
  const std::string relCode = fs::relative(code, bin).string();
  // A file of the same name in the working folder must not be taken.
  const std::string work = quortest::FreshDir("elsewhere");
  const Result r = RunProgram({"/pt", relScript, relCode}, work);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("rel 12.5"), std::string::npos) << r.out;
}

TEST_F(QuorScriptProgram, BadUsageAndWindowStartsEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* errText;
  };
  const std::vector<Case> cases = {
      {{}, "not available without the window libraries"},
      {{"/p", "a.qcf"}, "not available without the window libraries"},
      {{"a.qcf"}, "not available without the window libraries"},
      {{"/pt", "a.qcf"}, "usage:"},
      {{"/pt", "a.qcf", "b.lua", "c"}, "usage:"},
      // "/ptx" is no switch word: it is a path, so this is not a /pt start.
      {{"/ptx", "a.qcf", "b.lua"}, "not available without the window libraries"},
  };
  for (const Case& c : cases) {
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(QuorScriptProgram, ClassMenuTakesTheSourceFilesThatExistInTheTarget) {
  const std::string src = dir + "/src", tgt = dir + "/tgt";
  for (const std::string& f :
       {src + "/a.mni", src + "/sub/b.qcf", src + "/c.qcf", tgt + "/a.mni", tgt + "/sub/b.qcf"})
    quortest::WriteFile(f, "x");
  const Result r = RunProgram({"/dde", src + "|" + tgt});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string menu = STDGlobeInfo()->GetMenuPath() + "QuorvidQuorcode菜单.mns";
  ASSERT_TRUE(fs::exists(menu)) << r.err;
  CJToolBarParam set;
  set.LoadToolbarFile(menu);
  std::string commands;
  for (const auto& bar : set)
    for (const auto& button : bar) commands += button.m_sCommand + "\n";
  EXPECT_NE(commands.find("QC_MENU \"" + tgt + "/a.mni\""), std::string::npos) << commands;
  EXPECT_NE(commands.find(tgt + "/sub/b.qcf"), std::string::npos) << commands;
  // Only files with a counterpart in the target are taken, and only from the target.
  EXPECT_EQ(commands.find("c.qcf"), std::string::npos) << commands;
  EXPECT_EQ(commands.find(src + "/"), std::string::npos) << commands;
}

}  // namespace

// Ctrl-C on an endless loop ends the run through the cancel hook: a clean failed run.
TEST_F(QuorScriptProgram, InterruptEndsAnEndlessLoopCleanly) {
  const std::string code = dir + "/loop.lua";
  quortest::WriteFile(code, "local n = 0\nwhile true do n = n + 1 end\n");
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(p.Start({ProgramPath(), "/pt", dir + "/none.qcf", code}, opt));
  Result r;
  // Wait until the program is running the loop (it says the code runs in a new action).
  while (r.err.find("new action") == std::string::npos && !p.OutputClosed())
    if (p.Read(r.out, r.err, 2000) < 0) break;
  // A request that lands before the run has started is cleared by the run's start, so
  // it is repeated until the program ends.
  for (int tries = 0; tries < 10 && !p.OutputClosed(); ++tries) {
    ASSERT_EQ(::kill(p.Pid(), SIGINT), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (!p.OutputClosed() && std::chrono::steady_clock::now() < until)
      if (p.Read(r.out, r.err, 100) < 0) break;
  }
  r.status = p.Wait();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error at line 2 => 脚本运行已中止"), std::string::npos) << r.err;
}
