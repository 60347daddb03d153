// The suite's own file functions, called from a script, under the restricted state of
// scripts kept in drawings: outside the run's temporary folder nothing is written and
// the refusal is said; inside it, and in a full run anywhere, they write as before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "../ReplacedFunction.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "TinyHttpServer.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

namespace restrictedfiles {

namespace fs = std::filesystem;

std::string Lit(const std::string& text) {
  std::string s = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') s += '\\';
    s += c;
  }
  return s + "'";
}

class RestrictedFileFunctions : public quortest::ScriptRunBase {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> names;
    CRunJImage::InitFileFunctions(names);
    CRunJImage::InitTerrainDrawFunctions(names);
  }
  void SetUp() override {
    ScriptRunBase::SetUp();
    CRunJSOffice::InstallOfficeBackend();
    outside = quortest::FreshDir("restricted-files");
    inside = plat::UniqueTempPath("restricted-files");
    fs::create_directories(inside);
    // What the functions read lies in the drawing's folder, where a restricted run reads.
    fs::create_directories(outside + "/src");
    quortest::WriteFile(outside + "/src/a.txt", "site data");
    QImage tile(8, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    ASSERT_TRUE(tile.save(QString::fromStdString(outside + "/tile.png")));
    JScript lib = quortest::MakeScript(outside + "/lib.qcf", {{"print('lib')"}});
    quortest::AddVariable(lib, 0, "Width", "12");
    ASSERT_TRUE(lib.SaveFile(outside + "/lib.qcf", 0));
    server.Serve("/plan.txt", "site plan");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(inside, ec);
    ScriptRunBase::TearDown();
  }

  // Runs the lines with the switch on or off; the run itself must not fail.
  void RunLines(bool restricted, std::vector<std::string> code, const std::string& path) {
    std::optional<CLuaRestricted::Scope> scope;
    if (restricted) scope.emplace(outside);
    script = JScript();
    ASSERT_EQ(Run(std::move(code), path), 1) << out.m_sError;
  }

  std::string outside, inside;
  quortest::TinyHttpServer server;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

struct WriteCase {
  const char* function;
  // Lua lines that write to the target T (a Lua string literal).
  std::function<std::vector<std::string>(const std::string& T)> lines;
  // The name of the target in the folder the case runs in.
  std::string name;
  // What shows the write: this path below the target exists (empty: the target itself).
  std::string shows;
  // A file already at the target, changed by the write (empty: none there before).
  std::string existing;
  // Given the target, prepares what the call needs (folders, a file to change).
  std::function<void(const std::string& target)> prepare;
  // The running script's file is the target itself.
  bool scriptIsTarget = false;
};

TEST_F(RestrictedFileFunctions, WritesOnlyInsideTheRunsFolderWhileRestricted) {
  const std::string src = outside + "/src";
  // An archive to unpack, made by a full run beforehand.
  const std::string archive = outside + "/packed.zip";
  RunLines(false, {"print(qc('ZipFile', " + Lit(archive) + ", " + Lit(src) + "))"}, "");
  ASSERT_TRUE(fs::exists(archive));

  const std::vector<WriteCase> cases = {
      {"QC_table2json",
       [](const std::string& T) {
         return std::vector<std::string>{"readTable({1, 2, 3}, 'seq')",
                                         "print(qc('table2json', 'seq', " + T + "))"};
       },
       "t.json"},
      {"QC_ZipFile",
       [&](const std::string& T) {
         return std::vector<std::string>{"print(qc('ZipFile', " + T + ", " + Lit(src) + "))"};
       },
       "z.zip"},
      {"QC_UnZipFile",
       [&](const std::string& T) {
         return std::vector<std::string>{"print(qc('UnZipFile', " + Lit(archive) + ", " + T + "))"};
       },
       "unpacked", "a.txt", "", [](const std::string& target) { fs::create_directories(target); }},
      {"QC_CopyDir",
       [&](const std::string& T) {
         return std::vector<std::string>{"print(qc('CopyDir', " + Lit(src) + ", " + T + "))"};
       },
       "copied", "a.txt"},
      {"QC_mkdir",
       [](const std::string& T) { return std::vector<std::string>{"print(qc('mkdir', " + T + "))"}; },
       "made"},
      {"QC_FileINISet",
       [](const std::string& T) {
         return std::vector<std::string>{"print(qc('FileINISet', " + T + ", 'site', 'zone', '33'))"};
       },
       "s.ini"},
      {"QC_FileXMLSet",
       [](const std::string& T) {
         return std::vector<std::string>{"print(qc('FileXMLSet', " + T + ", 'site', 'zone', '33'))"};
       },
       "s.xml", "", "<?xml version=\"1.0\"?>\n<root><site zone=\"1\"/></root>\n"},
      {"QC_EntSaveFile",
       [](const std::string& T) { return std::vector<std::string>{"print(qc('EntSaveFile', " + T + ", ''))"}; },
       "lines.dxf"},
      {"wordSave",
       [](const std::string& T) {
         return std::vector<std::string>{"qc('wordAdd', 'Bill of quantities')",
                                         "print(qc('wordSave', " + T + "))"};
       },
       "bill.docx"},
      {"QC_SaveBitmap",
       [](const std::string& T) { return std::vector<std::string>{"print(qc('SaveBitmap', '', " + T + ", 64, 32))"}; },
       "plan.png"},
      {"QC_MergeBitmap",
       [&](const std::string& T) {
         const std::string tile = outside + "/tile.png";
         return std::vector<std::string>{"print(qc('MergeBitmap', " + Lit(tile + "?" + tile) + ", " + T + ", 2))"};
       },
       "merged.png"},
      {"QC_QcfVarCopy",
       [&](const std::string& T) {
         return std::vector<std::string>{"qc('QcfVarCopy', " + Lit(outside + "/lib.qcf") + ", 'Width', " + T +
                                         ", 'W')"};
       },
       "target.qcf", "", "", [](const std::string& target) {
         ASSERT_TRUE(quortest::MakeScript(target, {{"print('t')"}}).SaveFile(target, 0));
       }},
      {"QC_saveQcf (the running script's own file)",
       [](const std::string&) { return std::vector<std::string>{"print(qc('saveQcf'))"}; },
       "run.qcf", "", "not yet a script", nullptr, true},
  };

  for (const WriteCase& c : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      // 0: restricted, outside; 1: restricted, inside; 2: full run, outside.
      const bool restricted = mode < 2;
      const std::string folder = (mode == 1 ? inside : outside) + "/" + std::to_string(mode);
      const std::string target = folder + "/" + c.name;
      const std::string shows = c.shows.empty() ? target : target + "/" + c.shows;
      SCOPED_TRACE(std::string(c.function) + (mode == 0   ? " restricted, outside"
                                              : mode == 1 ? " restricted, inside"
                                                          : " full, outside"));
      std::error_code ec;
      fs::remove_all(folder, ec);
      fs::create_directories(folder);
      if (!c.existing.empty()) quortest::WriteFile(target, c.existing);
      if (c.prepare) c.prepare(target);
      const bool had = fs::is_regular_file(target);
      const std::string before = had ? quortest::ReadFile(target) : std::string();
      ui.diagnostics.clear();
      Seed(new JLine(JPoint3d(500000.0, 4000000.0, 0), JPoint3d(500010.0, 4000005.0, 0), "0"));
      RunLines(restricted, c.lines(Lit(target)), c.scriptIsTarget ? target : folder + "/s.qcf");
      const bool refused = mode == 0;
      if (!had)
        EXPECT_EQ(fs::exists(shows), !refused) << out.m_sError;
      else
        EXPECT_EQ(quortest::ReadFile(target) == before, refused) << out.m_sError;
      // The refusal names the target and why, once; nothing is said otherwise.
      if (refused) {
        EXPECT_EQ(ui.diagnostics.size(), 1u) << out.m_sError;
        const std::string said = ui.diagnostics.empty() ? std::string() : ui.diagnostics[0];
        EXPECT_NE(said.find(target), std::string::npos) << said;
        EXPECT_NE(said.find("not allowed in a script kept in a drawing"), std::string::npos) << said;
        // The answer is a failure ("0", or the empty text where that is the failure).
        EXPECT_TRUE(lines.empty() || lines[0].empty() || lines[0] == "0") << lines[0];
      } else {
        EXPECT_TRUE(ui.diagnostics.empty()) << ui.diagnostics[0];
      }
      fs::remove_all(folder, ec);
    }
  }
}

// The suite's settings store, where the host keeps the user's trusted folders too, is
// neither read, written nor cleared by a restricted run.
TEST_F(RestrictedFileFunctions, TheSettingsStoreIsNeitherReadWrittenNorClearedWhileRestricted) {
  const std::string key = Lit("HKEY_CURRENT_USER\\Software\\Quorvid\\RestrictedTest");
  const std::string write = "print('[' .. qc('regWrite', " + key + ", 'zone', '33', 0, 'string') .. ']')";
  const std::string read = "print('[' .. qc('regRead', " + key + ", 'zone') .. ']')";
  const std::string del = "print('[' .. qc('regDel', " + key + ", 'zone') .. ']')";
  RunLines(true, {write, read}, "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0], "[0]") << "refused";
  EXPECT_EQ(lines[1], "[]");
  EXPECT_EQ(ui.diagnostics.size(), 2u) << "the write and the read, each said";
  RunLines(false, {write, read}, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"[0]", "[33]"}));
  RunLines(true, {del, read}, "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "[]") << "not read";
  RunLines(false, {read}, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"[33]"})) << "kept";
  RunLines(false, {del, read}, "");
  EXPECT_EQ(lines, (std::vector<std::string>{"[0]", "[]"}));
}

// Nothing a restricted run sends leaves the machine: the local server sees no request
// from any of the suite's network functions, while a full run fetches from it.
TEST_F(RestrictedFileFunctions, ReachesNoNetworkWhileRestricted) {
  const std::string tiles = inside + "/tiles/0.png";
  const std::string calls[] = {
      "print(qc('httpGet', " + Lit(server.Url("/plan.txt")) + "))",
      "print(qc('DownLoad', " + Lit(server.Url("/plan.txt")) + ", " + Lit(inside + "/plan.txt") + "))",
      "print(qc('DownLoadMap', " + Lit(server.Url("/")) + ", " + Lit(tiles) + ", 1, 0, 0, 0, 0, 1, 0, 0))",
  };
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    std::error_code ec;
    fs::remove(inside + "/plan.txt", ec);
    const size_t before = server.RequestCount();
    ui.diagnostics.clear();
    RunLines(true, {call}, "");
    EXPECT_EQ(server.RequestCount(), before);
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find(server.Url("/")), std::string::npos) << ui.diagnostics[0];
    EXPECT_NE(ui.diagnostics[0].find(": reaching the network is not allowed in a script kept in a drawing"),
              std::string::npos)
        << ui.diagnostics[0];
    EXPECT_TRUE(lines.empty() || lines[0].empty() || lines[0] == "0") << lines[0];
    EXPECT_FALSE(fs::exists(inside + "/plan.txt"));
    RunLines(false, {call}, "");
    EXPECT_GT(server.RequestCount(), before);
  }
  EXPECT_EQ(lines.size(), 1u);
}

// A program the script starts runs outside every rule: a restricted run starts none,
// wherever it would write.
TEST_F(RestrictedFileFunctions, StartsNoProgramWhileRestricted) {
  for (bool restricted : {false, true}) {
    for (const std::string& folder : {outside, inside}) {
      const std::string target = folder + "/touched.txt";
      SCOPED_TRACE(target + (restricted ? " restricted" : " full"));
      std::error_code ec;
      fs::remove(target, ec);
      ui.diagnostics.clear();
      RunLines(restricted, {"print(qc('cmd', " + Lit("/usr/bin/touch " + target) + ", '', '', 1))"}, "");
      EXPECT_EQ(fs::exists(target), !restricted);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], restricted ? "0" : "1");
      EXPECT_EQ(ui.diagnostics.size(), restricted ? 1u : 0u);
      fs::remove(target, ec);
    }
  }
}

// The desktop opener starts whichever program the desktop picks for a file or folder:
// a restricted run hands it nothing.
TEST_F(RestrictedFileFunctions, HandsNothingToTheDesktopOpenerWhileRestricted) {
  const std::string log = outside + "/opened.log", opener = outside + "/opener.sh";
  quortest::WriteFile(opener, "#!/bin/sh\necho \"$1\" >> '" + log + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
  const char* before = getenv("QUORVID_OPENER");
  const std::string kept = before ? before : "";
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  for (const std::string& folder : {"drawn", "own"}) {
    fs::create_directories(outside + "/" + folder);
    quortest::WriteFile(outside + "/" + folder + "/a.txt", "site data");
  }
  for (const char* function : {"OpenDir", "OpenX"}) {
    SCOPED_TRACE(function);
    std::error_code ec;
    fs::remove(log, ec);
    ui.diagnostics.clear();
    const auto call = [&](const char* folder) {
      return "qc('" + std::string(function) + "', " + Lit(outside + "/" + folder + "/a.txt") + ", '')";
    };
    RunLines(true, {call("drawn")}, "");
    EXPECT_EQ(ui.diagnostics.size(), 1u) << "the refusal is said";
    RunLines(false, {call("own")}, "");
    // The opener is not waited for: the full run's start shows in its log.
    std::string seen;  // both open the target's folder, a line of its own
    for (int i = 0; i < 200 && seen.find("/own\n") == std::string::npos; ++i) {
      seen = quortest::ReadFile(log);
      if (seen.find("/own\n") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(seen.find("/own\n"), std::string::npos) << "the full run opens";
    EXPECT_EQ(seen.find("/drawn"), std::string::npos) << seen;
  }
  if (before)
    setenv("QUORVID_OPENER", kept.c_str(), 1);
  else
    unsetenv("QUORVID_OPENER");
}

int g_typedLines = 0;
void TypedLine() {
  ++g_typedLines;
  STDGlobeInfo()->SetResult("1");
}

// The control library's command line into the host, reached by its full name through
// run(), types nothing from a restricted run either.
TEST_F(RestrictedFileFunctions, TheControlLibrarysCommandLineTypesNothingWhileRestricted) {
  frametest::ReplacedFunction line("QRCTRL_RUN_CAD_COMMAND", &TypedLine);
  for (bool restricted : {false, true}) {
    SCOPED_TRACE(restricted ? "restricted" : "full");
    g_typedLines = 0;
    std::optional<CLuaRestricted::Scope> scope;
    if (restricted) scope.emplace(outside);
    script = JScript();
    const int ok = Run({"run('QRCTRL_RUN_CAD_COMMAND', 'QC_RUN_LAST', '')"}, "");
    EXPECT_EQ(ok, restricted ? 0 : 1) << out.m_sError;
    EXPECT_EQ(g_typedLines, restricted ? 0 : 1);
  }
}

}  // namespace restrictedfiles
