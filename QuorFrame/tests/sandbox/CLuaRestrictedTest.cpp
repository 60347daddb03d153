// The restricted state of scripts kept in drawings, next to the full state the suite's
// own scripts keep: every case runs in both, and only the restricted one refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <lua.hpp>
#include <optional>
#include <string>

#include "../ReplacedFunction.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/LuaText.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

// Runs the chunk in a fresh state; "ok:<value of r>" or "error:<message>". Restricted,
// the drawing's folder is drawing.
std::string RunIn(bool restricted, const std::string& chunk, const std::string& drawing = "") {
  std::optional<CLuaRestricted::Scope> scope;
  if (restricted) scope.emplace(drawing);
  CLuaScript host;
  EXPECT_TRUE(host.Init(""));
  if (!host.RunBuffer(chunk, "")) {
    lua_State* L = host.GetState();
    const char* msg = lua_tostring(L, -1);
    return std::string("error:") + (msg ? msg : "?");
  }
  lua_State* L = host.GetState();
  lua_getglobal(L, "r");
  const char* v = luaL_tolstring(L, -1, nullptr);
  std::string out = std::string("ok:") + (v ? v : "");
  lua_pop(L, 2);
  return out;
}

std::string Quoted(const std::string& s) { return LuaQuote(s); }

class LuaRestricted : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::ResetRunState();
    outside = quortest::FreshDir("lua_restricted");
    inside = plat::UniqueTempPath("restricted-test");
    fs::create_directories(inside);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(inside, ec);
    quortest::ResetRunState();
  }
  std::string outside, inside;
};

TEST_F(LuaRestricted, ProgramsNativeCodeAndTheExitAreRefusedOnlyWhenRestricted) {
  // A shared object that is not one: the C searcher tries to load it, the Lua one never.
  quortest::WriteFile(outside + "/probe.so", "not a library");
  struct Case {
    const char* what;
    std::string chunk;
    std::string full;        // the start of the full state's answer
    std::string restricted;  // a piece of the restricted state's error
  } cases[] = {
      {"os.execute", "r = os.execute('exit 3')", "ok:nil", "os.execute is not allowed"},
      {"io.popen", "r = io.popen('echo hi'):read('a')", "ok:hi", "io.popen is not allowed"},
      {"package.loadlib", "r = type(package.loadlib)", "ok:function", ""},
      {"loadlib called", "r = package.loadlib('libc.so.6', '*')", "ok:true",
       "package.loadlib is not allowed"},
      {"C module through a cpath the script sets",
       "package.cpath = " + Quoted(outside + "/?.so") + "; require('probe')",
       "error:error loading module 'probe'", "module 'probe' not found"},
      {"os.exit is never reached", "r = type(os.exit)", "ok:function", ""},
      {"the locale is asked", "r = type(os.setlocale())", "ok:string", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string full = RunIn(false, c.chunk);
    EXPECT_EQ(full.substr(0, c.full.size()), c.full) << full;
    const std::string restricted = RunIn(true, c.chunk);
    if (c.restricted.empty()) {
      EXPECT_EQ(restricted, full) << "present, but refuses when called";
    } else {
      EXPECT_EQ(restricted.rfind("error:", 0), 0u) << restricted;
      EXPECT_NE(restricted.find(c.restricted), std::string::npos) << restricted;
    }
  }
  // Setting a locale: the full state sets it (and puts it back), the restricted one refuses.
  const std::string setLocale =
      "local was = os.setlocale(); r = os.setlocale('C', 'collate'); "
      "os.setlocale(was)";
  EXPECT_EQ(RunIn(false, setLocale), "ok:C");
  EXPECT_EQ(RunIn(true, setLocale), "ok:nil");
  // A text status is a wrong argument to Lua's own os.exit, so neither call ends the test.
  const std::string exitCall = "local ok, e = pcall(os.exit, 'x'); r = e";
  EXPECT_NE(RunIn(false, exitCall).find("number expected, got string"), std::string::npos)
      << RunIn(false, exitCall);
  EXPECT_NE(RunIn(true, exitCall).find("os.exit is not allowed"), std::string::npos);
}

TEST_F(LuaRestricted, FilesAreWrittenRenamedAndRemovedOnlyInTheRunsTemporaryFolder) {
  const std::string up = "/up-" + std::to_string(::getpid()) + ".txt";
  struct Case {
    const char* what;
    std::string chunk;   // sets r to true when it did it
    std::string target;  // the file that shows it was done
    bool insideToo;      // the restricted state does it too
  } cases[] = {
      {"io.open w outside",
       "local f = io.open(" + Quoted(outside + "/w.txt") +
           ", 'w'); r = f ~= nil; if f then f:write('x'); f:close() end",
       outside + "/w.txt", false},
      {"io.open a+ outside",
       "local f = io.open(" + Quoted(outside + "/a.txt") +
           ", 'a+'); r = f ~= nil; if f then f:close() end",
       outside + "/a.txt", false},
      {"io.output outside",
       "io.output(" + Quoted(outside + "/o.txt") +
           "); io.write('x'); "
           "io.close(); r = true",
       outside + "/o.txt", false},
      {"up out of the temporary folder",
       "local f = io.open(" + Quoted(inside + "/../.." + up) +
           ", 'w'); r = f ~= nil; if f then f:close() end",
       fs::path(plat::ProcessTempDir()).parent_path().string() + up, false},
      {"through a link to outside",
       "local f = io.open(" + Quoted(inside + "/link/l.txt") +
           ", 'w'); r = f ~= nil; if f then f:close() end",
       outside + "/l.txt", false},
      {"mkdir outside", "r = mkdir(" + Quoted(outside + "/made") + ") == 1", outside + "/made",
       false},
      {"io.open w inside",
       "local f = io.open(" + Quoted(inside + "/w.txt") +
           ", 'w'); r = f ~= nil; if f then f:write('x'); f:close() end",
       inside + "/w.txt", true},
      {"mkdir inside", "r = mkdir(" + Quoted(inside + "/made") + ") == 1", inside + "/made", true},
  };
  fs::create_directory_symlink(outside, inside + "/link");
  for (bool restricted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (restricted ? " (restricted)" : " (full)"));
      std::error_code ec;
      fs::remove_all(c.target, ec);
      const bool done = !restricted || c.insideToo;
      const std::string got = RunIn(restricted, c.chunk);
      if (done) {
        EXPECT_EQ(got, "ok:true");
      } else {
        // io.output raises as it does for any file it cannot open; the others answer.
        EXPECT_TRUE(got == "ok:false" ||
                    got.find("is not allowed in a script kept in a drawing") != std::string::npos)
            << got;
      }
      EXPECT_EQ(fs::exists(c.target), done);
      fs::remove_all(c.target, ec);
    }
  }

  // Removing and renaming: a file outside stays where it is.
  const std::string keep = outside + "/keep.txt";
  for (const std::string& chunk :
       {"r = os.remove(" + Quoted(keep) + ")",
        "r = os.rename(" + Quoted(keep) + ", " + Quoted(inside + "/moved.txt") + ")",
        "r = os.rename(" + Quoted(inside + "/w.txt") + ", " + Quoted(outside + "/in.txt") + ")"}) {
    SCOPED_TRACE(chunk);
    quortest::WriteFile(keep, "k");
    quortest::WriteFile(inside + "/w.txt", "w");
    const std::string got = RunIn(true, chunk);
    EXPECT_EQ(got, "ok:nil");
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_TRUE(fs::exists(inside + "/w.txt"));
    EXPECT_FALSE(fs::exists(outside + "/in.txt"));
  }
  EXPECT_EQ(RunIn(false, "r = os.remove(" + Quoted(keep) + ")"), "ok:true");
  EXPECT_FALSE(fs::exists(keep));
  EXPECT_EQ(RunIn(true, "r = os.rename(" + Quoted(inside + "/w.txt") + ", " +
                            Quoted(inside + "/v.txt") + ")"),
            "ok:true");
  EXPECT_EQ(RunIn(true, "r = os.remove(" + Quoted(inside + "/v.txt") + ")"), "ok:true");

  // A temporary name lies in the run's folder.
  const std::string tmp = RunIn(true, "r = os.tmpname()").substr(3);
  EXPECT_TRUE(CLuaRestricted::MayWrite(tmp)) << tmp;
  EXPECT_TRUE(fs::exists(tmp));
  fs::remove(tmp);
}

// A drawing's script reads its drawing's folder, the suite's support folders and its
// run's folder; a file elsewhere (a private key, a link planted in the drawing's folder
// that points out of it) is refused by every Lua route, and so is the environment.
TEST_F(LuaRestricted, FilesAreReadOnlyInTheDrawingsFolderTheSupportFoldersAndTheRunsFolder) {
  const std::string drawing = outside + "/drawing", secret = outside + "/secret/key.lua";
  fs::create_directories(drawing);
  fs::create_directories(outside + "/secret");
  quortest::WriteFile(secret, "r = 'secret'");
  quortest::WriteFile(drawing + "/site.lua", "r = 'site'");
  quortest::WriteFile(inside + "/run.lua", "r = 'run'");
  fs::create_symlink(secret, drawing + "/planted.lua");
  // Each sets r from the file F.
  const std::pair<const char*, std::string> routes[] = {
      {"io.open", "local f, e = io.open(F); r = f and f:read('a') or e"},
      {"io.open, binary", "local f, e = io.open(F, 'rb'); r = f and f:read('a') or e"},
      {"io.lines", "for l in io.lines(F) do r = l end"},
      {"io.input", "io.input(F); r = io.read('a')"},
      {"loadfile", "local c, e = loadfile(F); if c then c() else r = e end"},
      {"dofile", "dofile(F)"},
      {"require", "package.path = F:gsub('[^/]*$', '?.lua'); require(F:match('([^/]*)%.lua$'))"},
  };
  const std::pair<std::string, bool> files[] = {{drawing + "/site.lua", true},
                                                {inside + "/run.lua", true},
                                                {secret, false},
                                                {drawing + "/planted.lua", false}};
  for (const auto& [what, route] : routes) {
    for (const auto& [file, allowed] : files) {
      SCOPED_TRACE(std::string(what) + " " + file);
      const std::string chunk = "local F = " + Quoted(file) + "; " + route;
      const std::string full = RunIn(false, chunk);
      EXPECT_EQ(full.rfind("ok:", 0), 0u) << full;
      const std::string got = RunIn(true, chunk, drawing);
      if (allowed) {
        EXPECT_EQ(got, full);
        continue;
      }
      EXPECT_NE(full.find("secret"), std::string::npos) << "the full state reads it: " << full;
      EXPECT_EQ(got.find("secret'"), std::string::npos) << got;
      EXPECT_NE(got.find("reading outside the drawing's folder and the suite's support folders is "
                         "not allowed in a script kept in a drawing"),
                std::string::npos)
          << got;
    }
  }
  ::setenv("QUOR_RESTRICTED_PROBE", "from the environment", 1);
  EXPECT_EQ(RunIn(false, "r = os.getenv('QUOR_RESTRICTED_PROBE')"), "ok:from the environment");
  const std::string env = RunIn(true, "r = os.getenv('QUOR_RESTRICTED_PROBE')", drawing);
  ::unsetenv("QUOR_RESTRICTED_PROBE");
  EXPECT_EQ(env.find("from the environment"), std::string::npos) << env;
  EXPECT_NE(env.find("os.getenv QUOR_RESTRICTED_PROBE: reading the environment is not allowed"),
            std::string::npos)
      << env;
  // The suite's own support file, which every chunk may require, is found as before.
  const std::string support = "r = package.searchpath('script', package.path)";
  EXPECT_EQ(RunIn(true, support, drawing), RunIn(false, support));
}

TEST_F(LuaRestricted, BinaryChunksAndTheDebugLibraryAreGoneTextAndTracebackStay) {
  const std::string bin = inside + "/binmod.lua";
  // Written by the full state: a precompiled module in a folder on the search path.
  ASSERT_EQ(RunIn(false, "local f = io.open(" + Quoted(bin) +
                             ", 'wb'); f:write(string.dump(function() return 7 end)); f:close(); "
                             "r = true"),
            "ok:true");
  quortest::WriteFile(inside + "/textmod.lua", "return 8");
  const std::string path = "package.path = " + Quoted(inside + "/?.lua") + "; ";
  struct Case {
    const char* what;
    std::string chunk;
    std::string full;
    std::string restricted;
  } cases[] = {
      {"load of a dump", "r = assert(load(string.dump(function() return 7 end)))()", "ok:7",
       "attempt to load a binary chunk"},
      {"load with a mode asking for binary",
       "r = assert(load(string.dump(function() return 7 end), 'x', 'b'))()", "ok:7",
       "attempt to load a binary chunk"},
      {"loadfile", "r = assert(loadfile(" + Quoted(bin) + "))()", "ok:7",
       "attempt to load a binary chunk"},
      {"dofile", "r = dofile(" + Quoted(bin) + ")", "ok:7", "attempt to load a binary chunk"},
      {"require", path + "r = require('binmod')", "ok:7", "attempt to load a binary chunk"},
      {"require of text", path + "r = require('textmod')", "ok:8", "ok:8"},
      {"load of text with an environment", "r = load('return x', 'c', 't', {x = 9})()", "ok:9",
       "ok:9"},
      {"debug.getregistry", "r = type(debug.getregistry)", "ok:function", "ok:nil"},
      {"require('debug')", "r = type(require('debug').getupvalue)", "ok:function", "ok:nil"},
      {"traceback", "r = type(debug.traceback('x'))", "ok:string", "ok:string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string full = RunIn(false, c.chunk);
    EXPECT_EQ(full, c.full);
    const std::string restricted = RunIn(true, c.chunk);
    if (c.restricted.rfind("ok:", 0) == 0)
      EXPECT_EQ(restricted, c.restricted);
    else
      EXPECT_NE(restricted.find(c.restricted), std::string::npos) << restricted;
  }
}

int g_typed = 0, g_other = 0;
void TypedCommand() { ++g_typed; }
void OtherFunction() {
  ++g_other;
  STDGlobeInfo()->SetResult("1");
}

// Commands typed into the CAD host run after the script, outside its restrictions: a
// restricted script may not send them; the suite's other functions answer as before.
TEST_F(LuaRestricted, NoCommandsAreTypedIntoTheHostOtherSuiteFunctionsStay) {
  frametest::ReplacedFunction command("QC_AcadCommand", &TypedCommand);
  frametest::ReplacedFunction other("QC_RestrictedProbe", &OtherFunction);
  const std::string calls[] = {"JCallFunction('AcadCommand', 'QC_RUN_LAST', '')",
                               "run('QC_AcadCommand', 'QC_RUN_LAST', '')",
                               "JCallFunction('AcadCommand>QC_RUN_LAST', '', '')"};
  for (bool restricted : {false, true}) {
    for (const std::string& call : calls) {
      SCOPED_TRACE(call + (restricted ? " (restricted)" : " (full)"));
      g_typed = 0;
      const std::string got = RunIn(restricted, call + "; r = 1");
      EXPECT_EQ(g_typed, restricted ? 0 : 1) << got;
      if (restricted)
        EXPECT_NE(got.find("QC_AcadCommand: typing commands into the CAD host is not allowed"),
                  std::string::npos)
            << got;
    }
    g_other = 0;
    EXPECT_EQ(RunIn(restricted, "JCallFunction('RestrictedProbe', 'x', ''); r = JGetResult(0)"),
              "ok:1");
    EXPECT_EQ(g_other, 1);
  }
}

std::vector<std::string> g_probed;
void Probe() {
  STDGlobeInfo()->GetParameter(g_probed);
  STDGlobeInfo()->SetResult("read");
}

// Every registered suite function is called through one check: a parameter that names
// a file or folder outside what the script may read (absolute, relative to the current
// folder or to the script's own folder, in a list) makes the call answer "0" without
// running it, and says why once; names inside, and texts that are no file, go through.
TEST_F(LuaRestricted, ASuiteFunctionGivenAFileOutsideIsNotCalled) {
  frametest::ReplacedFunction probe("QC_RestrictedProbe", &Probe);
  const std::string drawing = outside + "/drawing", secret = outside + "/secret";
  fs::create_directories(drawing);
  fs::create_directories(secret);
  quortest::WriteFile(secret + "/id_rsa", "key");
  quortest::WriteFile(drawing + "/site.txt", "site");
  const std::string call = "JCallFunction('RestrictedProbe', P, ''); r = JGetResult(0)";
  const std::pair<std::string, bool> params[] = {
      {drawing + "/site.txt", true},
      {inside, true},
      {"1,2,3=|=LINE=|=" + drawing, true},
      {"/no/such/file", true},
      {secret + "/id_rsa", false},
      {secret, false},
      {"x=|=" + drawing + "/site.txt=||=" + secret + "/id_rsa", false},
      {"a.txt;" + secret + "/id_rsa", false},
      {"../secret/id_rsa", false},  // from the script's folder
      {"\"" + secret + "\\id_rsa\"", false},
  };
  for (const auto& [param, allowed] : params) {
    SCOPED_TRACE(param);
    const std::string chunk = "local P = " + Quoted(param) + "; " + call;
    g_probed.clear();
    EXPECT_EQ(RunIn(false, chunk), "ok:read");
    EXPECT_FALSE(g_probed.empty());
    g_probed.clear();
    std::string got;
    {
      CLuaRestricted::Scope scope(drawing);
      CLuaScript host;
      ASSERT_TRUE(host.Init(drawing + "/run.qcf"));
      ASSERT_TRUE(host.RunBuffer(chunk, ""));
      lua_getglobal(host.GetState(), "r");
      got = lua_tostring(host.GetState(), -1) ? lua_tostring(host.GetState(), -1) : "nil";
    }
    EXPECT_EQ(got, allowed ? "read" : "0");
    EXPECT_EQ(g_probed.empty(), !allowed);
  }
}

TEST_F(LuaRestricted, TheSwitchHoldsForItsScopeOnItsThreadAndNests) {
  const std::string probe = "r = type(io.popen('true'))";
  EXPECT_FALSE(CLuaRestricted::IsOn());
  {
    CLuaRestricted::Scope outer;
    {
      CLuaRestricted::Scope inner;
      EXPECT_TRUE(CLuaRestricted::IsOn());
    }
    EXPECT_TRUE(CLuaRestricted::IsOn()) << "the outer scope still holds";
    CLuaScript host;
    ASSERT_TRUE(host.Init(""));
    EXPECT_FALSE(host.RunBuffer(probe, ""));
  }
  EXPECT_FALSE(CLuaRestricted::IsOn());
  EXPECT_EQ(RunIn(false, probe), "ok:userdata") << "a state opened afterwards is full again";
}

}  // namespace
