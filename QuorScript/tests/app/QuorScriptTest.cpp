// Runs the staged QuorScript program as a user would and checks what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/ZipKit.h"
#include "QuorImageFiles.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

using Result = quortest::ProgramResult;

// Tests run in <build>/tests; the program is staged in <build>/stage/bin.
std::string ProgramPath() { return (quortest::StageDir() / "bin" / "QuorScript").string(); }

Result RunProgram(const std::vector<std::string>& args,
                  const std::string& workDir = std::string()) {
  std::vector<std::string> argv{ProgramPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return quortest::RunArgv(argv, workDir);
}

// Reads from a running program until its standard output holds text, for at most
// about ten seconds; false when the text did not come.
// How long a wait for the program's output may last before the test fails: only a bound
// against a hang, far above what a start takes on a loaded machine (a sanitizer build).
constexpr auto kOutputBound = std::chrono::minutes(2);

bool WaitForOutput(plat::Process& p, Result& r, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + kOutputBound;
  while (r.out.find(text) == std::string::npos && !p.OutputClosed() && std::chrono::steady_clock::now() < until)
    if (p.Read(r.out, r.err, 100) < 0) break;
  return r.out.find(text) != std::string::npos;
}

// Reads until the program has closed its output, then reaps it.
void Finish(plat::Process& p, Result& r) {
  const auto until = std::chrono::steady_clock::now() + kOutputBound;
  while (!p.OutputClosed() && std::chrono::steady_clock::now() < until)
    if (p.Read(r.out, r.err, 100) < 0) break;
  if (!p.OutputClosed()) p.Kill();
  r.status = p.Wait();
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

// libcurl and the libraries it needs are mapped with the first transfer, not at start: a
// run that transfers nothing never loads them.
TEST_F(QuorScriptProgram, ARunThatTransfersNothingNeverMapsLibcurl) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code,
                      "local seen = 'absent'\n"
                      "for l in io.lines('/proc/self/maps') do\n"
                      "  if l:find('libcurl', 1, true) then seen = 'mapped' end\n"
                      "end\n"
                      "print('libcurl ' .. seen)\n");
  const Result r = RunProgram({"/pt", script, code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("libcurl absent"), std::string::npos) << r.out;
}

// Qt Gui, OpenGL, the libraries they bring and the suite's picture libraries are mapped
// with the first picture a run asks for, not at its start (nor when it draws into its
// drawing): the picture function still writes its file.
TEST_F(QuorScriptProgram, APictureFunctionMapsTheGraphicsLibrariesWhenCalled) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  for (const char* name : {"a", "b"}) {
    const std::vector<uint8_t> bmp = quortest::MakeBmp(4, 3, 0, 0, 255);
    std::ofstream(dir + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  quortest::WriteFile(code,
                      "local names = {'libQt6Gui', 'libOpenGL', 'libGLX', 'libGLU', 'libEGL', 'libX11',\n"
                      "  'libxcb', 'libfontconfig', 'libQuorViewGui', 'libQuorGridGui', 'libQuorFrameGui'}\n"
                      "local function seen()\n"
                      "  local found, out = {}, {}\n"
                      "  for l in io.lines('/proc/self/maps') do\n"
                      "    for _, n in ipairs(names) do if l:find(n, 1, true) then found[n] = true end end\n"
                      "  end\n"
                      "  for _, n in ipairs(names) do if found[n] then out[#out + 1] = n end end\n"
                      "  return '[' .. table.concat(out, ' ') .. ']'\n"
                      "end\n"
                      "print('before ' .. seen())\n"
                      "outputimage('LINE=|=500000,4000000,0=|=500010,4000005,0=|=0=|=1')\n"
                      "print('drawn ' .. seen())\n"
                      "JCallFunction('MergeBitmap', '" + dir + "/a.bmp?" + dir + "/b.bmp=|=" + dir +
                          "/ab.bmp=|=2=|==|==|=0', '')\n"
                      "print('merged ' .. JGetResult(0))\n"
                      "print('after ' .. seen())\n");
  const Result r = RunProgram({"/pt", script, code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("before []"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("drawn []"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("merged 1"), std::string::npos) << r.out;
  const std::size_t after = r.out.find("after [");
  ASSERT_NE(after, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("libQt6Gui", after), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("libQuorFrameGui", after), std::string::npos) << r.out;
  std::ifstream in(dir + "/ab.bmp", std::ios::binary);
  const std::string merged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(merged.size(), 26u);
  EXPECT_EQ(merged.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(merged[18]), 8u);  // two tiles side by side
  EXPECT_EQ(static_cast<unsigned char>(merged[22]), 3u);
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

// A run that cannot start says so in one plain line that names the file and the
// reason, and ends with status 4, apart from a run that failed.
TEST_F(QuorScriptProgram, FilesThatCannotBeReadEndWithOnePlainLine) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code, "print('ran')\n");
  const std::string damaged = dir + "/damaged.qcf";
  std::string bytes = quortest::ReadFile(script);
  bytes.resize(bytes.size() / 2);
  quortest::WriteFile(damaged, bytes);
  const std::string junk = dir + "/junk.qcf";
  quortest::WriteFile(junk, "<html>not a script</html>");
  const std::string empty = dir + "/empty.qcf";
  quortest::WriteFile(empty, "");
  fs::create_directories(dir + "/folder.qcf");
  // Refused for reasons of their own, which the reader says: an entry that inflates past
  // the bound, and a ZIP inside the ZIP.
  std::string body;
  ASSERT_EQ(JScript().SaveToBytes(body, false), 1);
  body.resize((JScript::kMaxUnzippedBytes) + (1u << 20), ' ');
  std::string bomb, inner, nested;
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", body, bomb), ZR_OK);
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", quortest::ReadFile(script), inner), ZR_OK);
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", inner, nested), ZR_OK);
  quortest::WriteFile(dir + "/bomb.qcf", bomb);
  quortest::WriteFile(dir + "/nested.qcf", nested);
  struct Case {
    std::string script, code, named, reason;
  };
  const Case cases[] = {
      {dir + "/missing.qcf", code, dir + "/missing.qcf", "no such file"},
      {dir + "/folder.qcf", code, dir + "/folder.qcf", "is a folder"},
      {damaged, code, damaged, "damaged"},
      {junk, code, junk, "damaged"},
      {empty, code, empty, "damaged"},
      {dir + "/bomb.qcf", code, dir + "/bomb.qcf", "脚本文件内的压缩条目超过 64 MiB，不予读取"},
      {dir + "/nested.qcf", code, dir + "/nested.qcf", "脚本文件内的条目又是 ZIP 压缩包，不予读取"},
      {script, dir + "/missing.lua", dir + "/missing.lua", "no such file"},
      {script, dir + "/folder.qcf", dir + "/folder.qcf", "is a folder"},
  };
  for (const Case& c : cases) {
    const Result r = RunProgram({"/pt", c.script, c.code});
    EXPECT_EQ(r.status, 4) << c.named;
    EXPECT_EQ(r.out, "") << c.named;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.named + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('<'), std::string::npos) << r.err;
  }
}

// Runs argv with the settings folder configDir and returns its status, its standard
// error and its peak resident memory in bytes (the child's own, from wait4).
struct MeasuredRun {
  int status = -1;
  std::string err;
  long long peak = 0;
};
MeasuredRun RunWithSettings(const std::vector<std::string>& argv, const std::string& configDir) {
  MeasuredRun r;
  const std::string errFile = configDir + ".stderr";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    setenv("QUORVID_CONFIG_DIR", configDir.c_str(), 1);
    const int out = ::open("/dev/null", O_WRONLY), err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) ::_exit(120);
    ::dup2(out, 1), ::dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(121);
  }
  int status = 0;
  rusage ru {};
  while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak = static_cast<long long>(ru.ru_maxrss) * 1024;
  r.err = quortest::ReadFile(errFile);
  return r;
}

// A settings folder of 16 MB of damaged files (bytes of no text) makes a run without a
// window say each damaged file once, run as it would otherwise, and cost a small
// multiple of the files over a run with clean settings.
TEST_F(QuorScriptProgram, DamagedSettingsAreSaidOnceAndCostASmallMultipleOfTheirSize) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code, "print('ran')\n");
  const std::vector<std::string> argv{ProgramPath(), "/pt", script, code};
  const std::string clean = dir + "/clean-config", damaged = dir + "/damaged-config";
  fs::create_directories(clean);
  const char* const files[] = {"QuorCADCfg.ini", "QRDefaultCfg.ini", "Frame.ini"};
  std::uint32_t seed = 11;
  std::size_t total = 0;
  for (const char* name : files) {
    std::string bytes;
    for (int i = 0; i < (16 << 20) / 3; ++i) bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
    quortest::WriteFile(damaged + "/Support/Location/" + name, bytes);
    total += bytes.size();
  }
  const MeasuredRun base = RunWithSettings(argv, clean);
  ASSERT_EQ(base.status, 0) << base.err;
  for (int run = 0; run < 2; ++run) {
    const MeasuredRun r = RunWithSettings(argv, damaged);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    for (const char* name : files) {
      const std::string said = "设置文件 " + damaged + "/Support/Location/" + name + " 已损坏";
      std::size_t n = 0;
      for (std::size_t at = r.err.find(said); at != std::string::npos; at = r.err.find(said, at + 1)) ++n;
      EXPECT_LE(n, 1u) << name << "\n" << r.err.substr(0, 2000);
      // The files the run reads are said; none more than once.
      if (std::string(name) != "Frame.ini") EXPECT_EQ(n, 1u) << name << "\n" << r.err.substr(0, 2000);
    }
    EXPECT_LT(static_cast<double>(r.peak - base.peak), 100.0 * static_cast<double>(total));
    // The damaged files stay as they were.
    EXPECT_EQ(fs::file_size(damaged + "/Support/Location/QuorCADCfg.ini"), (16u << 20) / 3);
  }
}

TEST_F(QuorScriptProgram, CodeFileInCodePage936IsRead) {
  const std::string code = dir + "/gbk.lua";
  quortest::WriteFile(code, plat::Utf8ToGbk("print('中文输出')\n"));
  const Result r = RunProgram({"-pt", MakeScript(dir), code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "中文输出\n");
}

// Point variables (alone, partly given, inside a custom group) and a variable of every
// other kind become Lua lines that the script library can run.
TEST_F(QuorScriptProgram, ScriptWithPointVariablesRuns) {
  JScript s;
  auto add = [](JVariableArray& list, int type, int stat, const std::string& name, const std::string& value) {
    JVariable v(type, value, name, "");
    v.m_nStat = stat;
    v.SetValue(value);
    list.Add(v);
  };
  add(s.m_variables, 1, 1, "p", "1,2.5,-3");
  add(s.m_variables, 1, 1, "q", "4,5");
  add(s.m_variables, 1, 1, "o", "");
  add(s.m_variables, 0, 0, "n", "7");
  add(s.m_variables, 0, -2, "yes", "1");
  add(s.m_variables, 0, 2, "w", "3.14159");
  add(s.m_variables, 1, 0, "t", "text");
  add(s.m_variables, 5, 1, "pick", "2");
  add(s.m_variables, 4, 1, "f", "/some/file.txt");
  s.m_variables.ElementAt(s.m_variables.GetSize() - 1).m_nCust = 1;  // a file the user picks
  JVariableArray members;
  add(members, 1, 1, "base", "10,20,30");
  add(members, 0, -1, "len", "2.5");
  JVariable group(2, "", "g", "");
  group.m_nStat = 2;
  group.SetVarArray(members);
  s.m_variables.Add(group);
  JAction act;
  s.m_actions.Add(act);
  s.m_nCurAction = 0;
  const std::string path = dir + "/points.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  const std::string code = dir + "/points.lua";
  quortest::WriteFile(code,
                      "print(p.x, ' ', p.y, ' ', p.z)\n"
                      "print(tostring(q), ' ', tostring(o), ' ', tostring(g.base), ' ', g.len)\n"
                      "local c = point(g.base) c.x = 0\n"
                      "print(tostring(c), ' ', tostring(g.base), ' ', tostring(point('7,8,9')))\n"
                      "print(n, ' ', yes, ' ', w, ' ', t, ' ', pick, ' ', f)\n");
  const Result r = RunProgram({"/pt", path, code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1 2.5 -3\n4,5,0 0,0,0 10,20,30 2.5\n0,20,30 10,20,30 7,8,9\n7 1 3.14 text 2 /some/file.txt\n");
}

// Printed text reaches standard output while the run goes on; after an error the text
// printed before it is still there, and the error goes to standard error.
TEST_F(QuorScriptProgram, PrintedTextStreamsAndSurvivesAnError) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/fail.lua";
  quortest::WriteFile(code, "print('one')\nprinterr('+')\nprint('two')\nerror('three')\n");
  const Result r = RunProgram({"/pt", script, code});
  EXPECT_EQ(r.status, 1);
  // Each printed line goes out whole; printerr's text comes as it is.
  EXPECT_EQ(r.out, "one\n+\ntwo\n");
  EXPECT_EQ(r.err, "Error at line 4 => three\n");

  // Seen before the run ends: the run goes on for ever after printing.
  quortest::WriteFile(code, "print('early')\nwhile true do end\n");
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(p.Start({ProgramPath(), "/pt", script, code}, opt));
  Result live;
  // The whole line, with its line feed, while the run goes on.
  EXPECT_TRUE(WaitForOutput(p, live, "early\n")) << live.err;
  EXPECT_TRUE(p.Running());
  ::kill(p.Pid(), SIGTERM);
  Finish(p, live);
  EXPECT_EQ(live.status, 1);
}

// A relative path means the current folder first; what is not there is looked for in
// the program's folder.
TEST_F(QuorScriptProgram, RelativeArgumentsAreFoundInTheCurrentFolderThenTheProgramFolder) {
  const std::string work = quortest::FreshDir("work");
  MakeScript(work);
  quortest::WriteFile(work + "/rel.lua", "print('here ' .. width)\n");
  const Result here = RunProgram({"/pt", "fixture.qcf", "rel.lua"}, work);
  EXPECT_EQ(here.status, 0) << here.err;
  EXPECT_EQ(here.out, "here 12.5\n");

  // Not in the current folder: the program's folder.
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/rel.lua";
  quortest::WriteFile(code, "print('beside the program ' .. width)\n");
  const fs::path bin = fs::path(ProgramPath()).parent_path();
  const std::string relScript = fs::relative(script, bin).string();
  const std::string relCode = fs::relative(code, bin).string();
  const std::string elsewhere = quortest::FreshDir("elsewhere");
  const Result there = RunProgram({"/pt", relScript, relCode}, elsewhere);
  EXPECT_EQ(there.status, 0) << there.err;
  EXPECT_EQ(there.out, "beside the program 12.5\n");

  // In neither: named as a shell user means it.
  const Result none = RunProgram({"/pt", "nowhere.qcf", "rel.lua"}, work);
  EXPECT_EQ(none.status, 4);
  EXPECT_NE(none.err.find(work + "/nowhere.qcf: no such file"), std::string::npos) << none.err;
}

// Sets an environment variable for one test (unset when value is null) and puts the
// old value back afterwards; the programs the test starts inherit it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

TEST_F(QuorScriptProgram, CommandLinesEndWithTheirStatusAndMessage) {
  const std::string script = MakeScript(dir);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code, "print('ran')\n");
  const std::string menu = dir + "/menu.mni";
  quortest::WriteFile(menu, "x");
  // Window starts need a display: none here, whatever the test runs under.
  ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr), noPlatform("QT_QPA_PLATFORM", nullptr);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* errText;  // "" for an empty standard error
    const char* outText;  // start of standard output
  };
  const std::string noDisplay = "QuorScript: cannot open a window: no display";
  const std::vector<Case> cases = {
      {{"/pt", script, code}, 0, "", "ran\n"},
      {{"/pt", dir + "/missing.qcf", code}, 4, "missing.qcf: no such file", ""},
      {{"/pt", "a.qcf"}, 2, "usage:", ""},
      {{"/pt", "a.qcf", "b.lua", "c"}, 2, "usage:", ""},
      {{"/dde", dir + "|" + dir}, 0, "", ""},
      {{"/dde", dir + "|" + dir + "/none"}, 4, "none: no such folder", ""},
      {{"/dde", dir + "/none"}, 4, "none: no such folder", ""},
      {{"/dde"}, 2, "needs a source folder", ""},
      // Window starts: the editor, the run frame with and without a file, the image menu.
      {{}, 3, noDisplay.c_str(), ""},
      {{"/p"}, 3, noDisplay.c_str(), ""},
      {{"-P", script}, 3, noDisplay.c_str(), ""},
      {{script}, 3, noDisplay.c_str(), ""},
      {{menu}, 3, noDisplay.c_str(), ""},
      // "/ptx" is no switch word but a path, here to a file that is not there.
      {{"/ptx", "a.qcf", "b.lua"}, 2, "usage:", ""},
      {{"/ptx"}, 4, "/ptx: no such file", ""},
      {{"/p", dir + "/missing.qcf"}, 4, "missing.qcf: no such file", ""},
      {{dir}, 4, ": is a folder", ""},
      {{script, code}, 2, "usage:", ""},
      // A "-word" that is no switch is not taken for a file.
      {{"-x"}, 2, "unknown switch -x", ""},
      {{"/pt", script, code, "--verbose"}, 2, "unknown switch --verbose", ""},
  };
  for (const Case& c : cases) {
    const Result r = RunProgram(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    if (*c.errText) {
      EXPECT_NE(r.err.find(c.errText), std::string::npos) << line << "\n" << r.err;
    } else {
      EXPECT_EQ(r.err, "") << line;
    }
    EXPECT_EQ(r.out.rfind(c.outText, 0), 0u) << line << "\n" << r.out;
    if (!*c.outText) {
      EXPECT_EQ(r.out, "") << line;
    }
    // No Qt abort and no core dump: a plain exit.
    EXPECT_EQ(r.err.find("Aborted"), std::string::npos) << line;
  }
  // Asking for help is no mistake: the usage on standard output, status 0; it names
  // every start form.
  for (const char* help : {"--help", "-h", "/?"}) {
    const Result r = RunProgram({help});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.out.rfind("usage: QuorScript", 0), 0u) << help << ": " << r.out;
    for (const char* form : {"current folder", "/p [script.qcf]", "/pt script.qcf code-file", "/dde source|target",
                             "file.qcf", "menu.mni", "3 no window could be opened", "4 a file named is missing"})
      EXPECT_NE(r.out.find(form), std::string::npos) << form << "\n" << r.out;
    EXPECT_EQ(r.err, "") << help;
  }
}

// A display that cannot be reached is reported as plainly as a missing one.
TEST_F(QuorScriptProgram, UnreachableDisplayEndsWithStatusThree) {
  ScopedEnv badX("DISPLAY", ":9987"), noWayland("WAYLAND_DISPLAY", nullptr), xcb("QT_QPA_PLATFORM", "xcb");
  const Result r = RunProgram({"/p"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("QuorScript: cannot open a window:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the window system cannot be reached (DISPLAY=:9987"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Reinstalling"), std::string::npos) << r.err;

  // A platform that draws nowhere shows no window either.
  ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  const Result off = RunProgram({"/p"});
  EXPECT_EQ(off.status, 3) << off.err;
  EXPECT_NE(off.err.find("the platform \"offscreen\" shows no windows"), std::string::npos) << off.err;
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

namespace {

// Starts a run of code that prints "started" first, and waits until it has.
void StartRun(plat::Process& p, Result& r, const std::string& dir, const std::string& code) {
  const std::string path = dir + "/run.lua";
  quortest::WriteFile(path, "print('started')\n" + code);
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(p.Start({ProgramPath(), "/pt", MakeScript(dir), path}, opt));
  ASSERT_TRUE(WaitForOutput(p, r, "started")) << r.err;
}

// One Ctrl-C or termination request ends a run: through the cancel hook when the run is
// in Lua code, after the grace time when it is stuck where the hook never comes (a C
// function, a finaliser, a message handler). Either way it ends as a cancelled run.
TEST_F(QuorScriptProgram, OneStopRequestEndsTheRunWhereverItIsStuck) {
  struct Case {
    const char* code;
    int sig;
  };
  const Case cases[] = {
      {"local n = 0\nwhile true do n = n + 1 end\n", SIGINT},
      {"local s = string.rep('a', 40)\nprint(s:find(string.rep('.-', 20) .. 'b'))\n", SIGTERM},
      {"setmetatable({}, {__gc = function() while true do end end})\ncollectgarbage()\n", SIGTERM},
      {"xpcall(error, function() while true do end end)\n", SIGINT},
  };
  for (const Case& c : cases) {
    plat::Process p;
    Result r;
    StartRun(p, r, dir, c.code);
    ASSERT_EQ(::kill(p.Pid(), c.sig), 0);
    Finish(p, r);
    EXPECT_EQ(r.status, 1) << c.code;
    EXPECT_EQ(p.TermSignal(), 0) << c.code;
    EXPECT_EQ(r.out, "started\n") << c.code;
    EXPECT_EQ(r.err, std::string(kAbortText) + "\n") << c.code;
  }
}

// A second request does not wait for the grace time: the program ends by the signal.
// (Two different signals, since a second one of the same kind may merge with the first.)
TEST_F(QuorScriptProgram, SecondStopRequestEndsTheProgramAtOnce) {
  plat::Process p;
  Result r;
  // Both requests come while the run is stuck in a finaliser, where the cancel hook never
  // comes: a run still in plain code, or about to call a suite function (which asks for a
  // stop first), would end cancelled by the first one. The finaliser's last call opens the
  // marker file, so once the file is there nothing asks any more.
  const std::string marker = dir + "/in-finaliser";
  StartRun(p, r, dir,
           "setmetatable({}, {__gc = function() local f = io.open([==[" + marker +
               "]==], 'w') while true do end end})\ncollectgarbage()\n");
  const auto until = std::chrono::steady_clock::now() + kOutputBound;
  while (!fs::exists(marker) && !p.OutputClosed() && std::chrono::steady_clock::now() < until)
    p.Read(r.out, r.err, 10);
  ASSERT_TRUE(fs::exists(marker)) << r.err;
  ASSERT_EQ(::kill(p.Pid(), SIGINT), 0);
  ASSERT_EQ(::kill(p.Pid(), SIGTERM), 0);
  Finish(p, r);
  EXPECT_TRUE(p.TermSignal() == SIGINT || p.TermSignal() == SIGTERM) << p.TermSignal();
}

}  // namespace

namespace {

// ---- signals, console programs and the temporary folder ----

// Polls cond until it holds; the bound only fails a test that would hang.
template <class Cond>
bool WaitFor(Cond cond) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < until) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return cond();
}

// Empty when the process is gone; a stream's buffer would throw when the process ends
// while its file is read.
std::string CmdlineOf(const std::string& pid) {
  const int fd = ::open(("/proc/" + pid + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) text.clear();
    break;
  }
  ::close(fd);
  return text;
}

// The live processes whose argument vector is exactly argv.
std::vector<std::string> ProcessesRunning(const std::vector<std::string>& argv) {
  std::string want;
  for (const std::string& a : argv) want += a + '\0';
  std::vector<std::string> found;
  // Processes come and go while the folder is read: no step may throw.
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (CmdlineOf(name) == want) found.push_back(name);
  }
  return found;
}

// True once sig is no longer pending for the process: its handler has been entered.
bool SignalTaken(pid_t pid, int sig) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 7, "SigPnd:") != 0 && line.compare(0, 7, "ShdPnd:") != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    if (mask & (1ULL << (sig - 1))) return false;
  }
  return true;
}

// The program's temporary folders go under TMPDIR while it is set.
class TempDirOfChildren {
 public:
  explicit TempDirOfChildren(const std::string& dir) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TempDirOfChildren() {
    if (had_)
      ::setenv("TMPDIR", old_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  TempDirOfChildren(const TempDirOfChildren&) = delete;
  TempDirOfChildren& operator=(const TempDirOfChildren&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

bool IsEmptyFolder(const std::string& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
}

// A stop request while cmd waits for a console program ends the program and what it
// started, and the run's temporary folder goes; the program's output, with no window to
// show it, is on standard error.
TEST_F(QuorScriptProgram, StopRequestDuringCmdEndsItsProgramsAndRemovesTheTempFolder) {
  struct Case {
    std::vector<int> signals;
    bool endsBySignal;
  };
  const Case cases[] = {{{SIGINT}, false}, {{SIGTERM}, false}, {{SIGINT, SIGTERM}, true}};
  static int n = 0;  // repeated runs in one process still get their own durations
  for (const Case& c : cases) {
    const std::string tmp = quortest::FreshDir("quorscript_tmp");
    // A duration no other test uses, so the grandchild can be told apart.
    char secs[32];
    std::snprintf(secs, sizeof secs, "77.%d0%d", static_cast<int>(::getpid()), ++n);
    const std::vector<std::string> sleeper{"/bin/sleep", secs};
    const std::string code = dir + "/cmd.lua";
    quortest::WriteFile(code, std::string("JCallFunction('cmd', '/bin/echo from-echo', '')\n") +
                                  "print('started')\n"
                                  // TERM ignored: the group is killed after the grace time.
                                  "JCallFunction('cmd', [[/bin/sh -c \"trap '' TERM; /bin/sleep " + secs +
                                  "; echo done\"]], '')\n"
                                  "print('after')\n");
    plat::Process p;
    plat::Process::Options opt;
    opt.mergeStderr = false;
    {
      TempDirOfChildren env(tmp);
      ASSERT_TRUE(p.Start({ProgramPath(), "/pt", MakeScript(dir), code}, opt));
    }
    Result r;
    ASSERT_TRUE(WaitForOutput(p, r, "started\n")) << r.err;
    ASSERT_TRUE(WaitFor([&] { return ProcessesRunning(sleeper).size() == 1; }));
    const std::vector<std::string> running = ProcessesRunning(sleeper);
    ASSERT_EQ(running.size(), 1u);
    const std::string grandchild = running[0];
    EXPECT_FALSE(IsEmptyFolder(tmp));  // the run's folder is there while it runs
    // All signals go out together: the second must come while the first is still
    // being served (inside the grace time), however slow the machine is.
    for (int sig : c.signals) ASSERT_EQ(::kill(p.Pid(), sig), 0);
    for (int sig : c.signals) ASSERT_TRUE(WaitFor([&] { return SignalTaken(p.Pid(), sig); }));
    Finish(p, r);
    EXPECT_TRUE(WaitFor([&] { return ProcessesRunning(sleeper).empty(); })) << grandchild;
    EXPECT_TRUE(IsEmptyFolder(tmp)) << tmp;
    EXPECT_EQ(r.err.compare(0, 10, "from-echo\n"), 0) << r.err;
    if (c.endsBySignal) {
      // A second request ends the program by a signal it was sent (which one depends
      // on the order they were served in).
      EXPECT_NE(std::find(c.signals.begin(), c.signals.end(), p.TermSignal()), c.signals.end())
          << p.TermSignal();
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(p.TermSignal(), 0);
      EXPECT_EQ(r.out, "started\n");
      const std::string abort = std::string(kAbortText) + "\n";
      ASSERT_GE(r.err.size(), abort.size());
      EXPECT_EQ(r.err.substr(r.err.size() - abort.size()), abort) << r.err;
    }
    if (p.Running()) p.Kill();
    for (const std::string& pid : ProcessesRunning(sleeper)) ::kill(std::stoi(pid), SIGKILL);
  }
}

// However a run ends, what it wrote is out (printed lines, a last line without its end,
// standard error, a file the script left open) and its temporary folder is gone.
TEST_F(QuorScriptProgram, ARunsEndingFlushesItsOutputAndRemovesItsTempFolder) {
  struct Case {
    const char* ending;
    int status;
    const char* errText;
  } cases[] = {
      {"", 0, ""},
      {"error('boom')", 1, "boom"},
      {"cancel()", 1, kAbortText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    const std::string tmp = quortest::FreshDir("quorscript_tmp");
    const std::string kept = dir + "/kept.txt";
    const std::string code = dir + "/end.lua";
    quortest::WriteFile(code, "local ls = io.popen('ls -A ' .. os.getenv('TMPDIR'))\n"
                              "print('during: ' .. ls:read('a'):gsub('%s', ''))\n"
                              "ls:close()\n"
                              "keptFile = io.open(" + LuaQuote(kept) + ", 'w')\n"
                              "keptFile:write('kept')\n"
                              "io.stderr:write('to standard error\\n')\n"
                              "io.write('no line end')\n" + c.ending + "\n");
    Result r;
    {
      TempDirOfChildren env(tmp);
      r = RunProgram({"/pt", MakeScript(dir), code});
    }
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out.rfind("during: quorvid-", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("no line end"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("to standard error\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    EXPECT_EQ(quortest::ReadFile(kept), "kept");
    EXPECT_TRUE(IsEmptyFolder(tmp)) << tmp;
  }
}

// After a cancel during a pause the script reaches nothing of the suite any more: no
// folder made, no line printed.
TEST_F(QuorScriptProgram, CancelDuringAPauseStopsTheScriptBeforeItsNextCall) {
  const std::string made = dir + "/made";
  plat::Process p;
  Result r;
  StartRun(p, r, dir,
           "JCallFunction('JsSleep', '30000', '')\nmkdir(" + LuaQuote(made) + ")\nprint('after')\n");
  ASSERT_EQ(::kill(p.Pid(), SIGINT), 0);
  Finish(p, r);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(p.TermSignal(), 0);
  EXPECT_EQ(r.out, "started\n");
  EXPECT_EQ(r.err, std::string(kAbortText) + "\n");
  EXPECT_FALSE(fs::exists(made));
}

// "timeout" sends its signal to the program and again to the program's group: one
// request, so the run ends as cancelled, not killed.
TEST_F(QuorScriptProgram, SameSignalToTheProgramAndItsGroupIsOneRequest) {
  plat::Process p;
  Result r;
  StartRun(p, r, dir, "while true do end\n");
  ASSERT_EQ(::kill(p.Pid(), SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return SignalTaken(p.Pid(), SIGTERM); }));
  ASSERT_EQ(::kill(-p.Pid(), SIGTERM), 0);
  Finish(p, r);
  EXPECT_EQ(p.TermSignal(), 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "started\n");
  EXPECT_EQ(r.err, std::string(kAbortText) + "\n");
}

// After a cancel during a pause nothing more happens outside Lua either: Lua's own io
// and os calls are stopped like the suite's, and so is a script called through jcall
// and the caller after it.
TEST_F(QuorScriptProgram, CancelDuringAPauseStopsLuasOwnIoAndOsCallsToo) {
  const std::string made = dir + "/made";
  const std::string callee = dir + "/callee.qcf";
  {
    JScript s;
    JAction act;
    act.m_nKind = JAction::kNone;
    act.m_asCode = {"JCallFunction('JsSleep', '30000', '')", "io.open(" + LuaQuote(made) + ", 'w'):write('x')"};
    s.m_actions.Add(act);
    s.m_nCurAction = 0;
    ASSERT_EQ(s.SaveFile(callee, 0), 1);
  }
  const std::string pause = "JCallFunction('JsSleep', '30000', '')\n";
  const std::string cases[] = {
      pause + "io.open(" + LuaQuote(made) + ", 'w'):write('x')\n",
      pause + "local f = io.open(" + LuaQuote(made) + ", 'w')\n",
      pause + "os.execute('touch ' .. " + LuaQuote(made) + ")\n",
      pause + "io.popen('touch ' .. " + LuaQuote(made) + ")\n",
      pause + "os.rename(" + LuaQuote(callee) + ", " + LuaQuote(made) + ")\n",
      "jcall(" + LuaQuote(callee) + ", 0, '', '')\nio.open(" + LuaQuote(made + "2") + ", 'w'):write('x')\n",
  };
  for (const std::string& code : cases) {
    plat::Process p;
    Result r;
    StartRun(p, r, dir, code + "print('after')\n");
    ASSERT_EQ(::kill(p.Pid(), SIGINT), 0);
    Finish(p, r);
    EXPECT_EQ(r.status, 1) << code;
    EXPECT_EQ(p.TermSignal(), 0) << code;
    EXPECT_EQ(r.out, "started\n") << code;
    EXPECT_EQ(r.err, std::string(kAbortText) + "\n") << code;
    EXPECT_FALSE(fs::exists(made)) << code;
    EXPECT_FALSE(fs::exists(made + "2")) << code;
    EXPECT_TRUE(fs::exists(callee)) << code;
  }
}

// A child program that died of Ctrl-C or a termination request cancels the run, as the
// program's own Ctrl-C does: whether the whole group got the signal (system() keeps
// SIGINT from the program while it waits) or the child alone; for os.execute and for a
// popen file alike.
TEST_F(QuorScriptProgram, AChildThatDiedOfAStopSignalCancelsTheRun) {
  struct Case {
    const char* code;  // %s: the sleeper's command line
    bool group;
    int sig;
  };
  const Case cases[] = {
      {"os.execute('%s')\n", true, SIGINT},
      {"os.execute('%s')\n", true, SIGTERM},
      {"os.execute('exec %s')\n", false, SIGINT},
      {"os.execute('exec %s')\n", false, SIGTERM},
      {"local f = io.popen('%s')\nf:read('a')\nf:close()\n", true, SIGINT},
      {"local f = io.popen('exec %s')\nf:read('a')\nf:close()\n", false, SIGINT},
      {"local f = io.popen('exec %s')\nf:read('a')\nio.close(f)\n", false, SIGTERM},
  };
  static int n = 0;
  for (const Case& c : cases) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "66.%d0%d", static_cast<int>(::getpid()), ++n);
    const std::string sleeper = std::string("/bin/sleep ") + secs;
    char code[256];
    std::snprintf(code, sizeof code, c.code, sleeper.c_str());
    SCOPED_TRACE(std::string(code) + (c.group ? " to the group " : " to the child ") + std::to_string(c.sig));
    plat::Process p;
    Result r;
    StartRun(p, r, dir, std::string(code) + "print('after')\n");
    ASSERT_TRUE(WaitFor([&] { return ProcessesRunning({"/bin/sleep", secs}).size() == 1; }));
    const pid_t child = std::stoi(ProcessesRunning({"/bin/sleep", secs})[0]);
    ASSERT_EQ(::kill(c.group ? -p.Pid() : child, c.sig), 0);
    Finish(p, r);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(p.TermSignal(), 0);
    EXPECT_EQ(r.out, "started\n");
    const std::string abort = std::string(kAbortText) + "\n";
    ASSERT_GE(r.err.size(), abort.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - abort.size()), abort) << r.err;
    for (const std::string& pid : ProcessesRunning({"/bin/sleep", secs})) ::kill(std::stoi(pid), SIGKILL);
  }
}

// The other way: a child that failed, or died of any other signal, is the script's to
// look at, and the run goes on.
TEST_F(QuorScriptProgram, AChildThatFailedOrDiedOfAnotherSignalLeavesTheRunGoing) {
  const std::string code = dir + "/children.lua";
  quortest::WriteFile(code,
                      "local function show(a, b, c) print(tostring(a) .. ' ' .. b .. ' ' .. c) end\n"
                      "show(os.execute('exit 3'))\n"
                      "show(os.execute('kill -USR1 $$'))\n"
                      "local f = io.popen('kill -HUP $$')\nf:read('a')\nshow(f:close())\n"
                      "show(os.execute('true'))\n"
                      "print('after')\n");
  const Result r = RunProgram({"/pt", MakeScript(dir), code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "nil exit 3\nnil signal 10\nnil signal 1\ntrue exit 0\nafter\n") << r.err;
}

}  // namespace

namespace {

// A run without a window never waits on a box: a script run at once that fails is
// reported on standard error and the calling script goes on.
TEST_F(QuorScriptProgram, AFailedScriptRunFromTheScriptIsReportedAndTheRunGoesOn) {
  const std::string script = MakeScript(dir);
  JScript broken;
  JAction act;
  act.m_nKind = JAction::kNone;
  act.m_asCode = {"error('broken here')"};
  broken.m_actions.Add(act);
  broken.m_nCurAction = 0;
  ASSERT_EQ(broken.SaveFile(dir + "/broken.qcf", 0), 1);
  const std::string code = dir + "/code.lua";
  quortest::WriteFile(code, "print('before')\nJCallFunction('OpenRunScript', '" + dir +
                                "/broken.qcf||||1|0', '')\nprint('after')\n");
  const Result r = RunProgram({"/pt", script, code});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("before\nafter"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("运行失败"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("broken here"), std::string::npos) << r.err;
}

}  // namespace
