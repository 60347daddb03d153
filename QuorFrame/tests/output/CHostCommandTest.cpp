#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CRunJScriptOut.h"
#include <vector>

#include "QuorFrame/CHostCommand.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

TEST(CHostCommandTest, HostCommandsAreCheckedBeforeAnythingIsSent) {
  struct Case {
    const char* command;
    int valid;
  };
  const Case cases[] = {
      {"QC_RUN \"/home/u/a b.qcf\" \" \" ", 1},
      {"QC_MENU \"/m/x.mni\"  ", 1},
      {"QC_SCRIPT_EDIT", 1},
      {"QC_RUN \"/home/u/a\"b.qcf\" \" \" ", 0},  // quote inside the path
      {"QC_RUN \"/home/u/a\nQC_OTHER\" ", 0},     // line break starts a command
      {"QC_RUN \"/home/u/a\tb\" ", 0},
      {"QC_RUN \"/open", 0},
      {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHostCommand::IsValidHostCommand(c.command), c.valid) << c.command;
  EXPECT_EQ(CHostCommand::IsValidCommandPath("/a b/c.qcf"), 1);
  EXPECT_EQ(CHostCommand::IsValidCommandPath("/a\"b"), 0);
  EXPECT_EQ(CHostCommand::IsValidCommandPath("/a\rb"), 0);
}

TEST(CHostCommandTest, RefusedCommandsAreReportedAndNoneIsSentWithoutAHost) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  EXPECT_EQ(CHostCommand::RunCommandAutoCADApp("QC_RUN \"/x\ny\" "), 0);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(CHostCommand::RunCommandAutoCADApp("QC_RUN \"/x.qcf\" \" \" "), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

// A window session registers the runner; checked lines reach it unchanged, refused ones
// never do.
TEST(CHostCommandTest, CheckedLinesGoToTheRegisteredRunner) {
  static std::vector<std::string> s_lines;
  s_lines.clear();
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(CHostCommand::kRunnerName, [] {
    s_lines.push_back(STDGlobeInfo()->GetParameter(0));
    STDGlobeInfo()->SetResult("1");
  });
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  EXPECT_EQ(CHostCommand::RunCommandAutoCADApp("QC_RUN \"/x.qcf\" \" \" "), 1);
  EXPECT_EQ(CHostCommand::RunCommandAutoCADApp("QC_RUN \"/x\ny\" "), 0);
  g->DelFunction(CHostCommand::kRunnerName, 0);
  EXPECT_EQ(s_lines, (std::vector<std::string>{"QC_RUN \"/x.qcf\" \" \" "}));
}

TEST(CFrameParamTest, DrawingRunsGoToTheHostThroughACheckedPath) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("frameparam");

  JScript s;
  JAction a;
  a.m_nKind = JAction::kDrawing;
  s.m_actions.Add(a);
  s.m_nCurAction = 0;

  // A path the host line cannot carry is refused with a note.
  const std::string bad = dir + "/a\"b.qcf";
  quortest::WriteFile(bad, "x");
  CRunJScriptOut out(s);
  out.m_script.m_sFilePath = bad;
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);

  // A script without a file goes through a per-run copy; with no host to take it the
  // copy is removed at once.
  out.m_script.m_sFilePath.clear();
  out.m_sScriptFile.clear();
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
  std::error_code ec;
  EXPECT_TRUE(fs::is_empty(CFrameParam::RunFileDir(), ec));

  // Other kinds send nothing.
  out.m_script.m_actions[0].m_nKind = JAction::kWord;
  out.m_script.m_sFilePath = bad;
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

}  // namespace

namespace {

// What the host was handed, and the state of the file it names at that moment.
struct HandOver {
  std::string line, path;
  bool existed = false;
  unsigned mode = 0;
};

TEST(CFrameParamTest, TheRunCopyHasAnUnguessableNameOnlyItsOwnerReadsAndItOutlivesTheHandOver) {
  namespace fs = std::filesystem;
  static std::vector<HandOver> s_seen;
  s_seen.clear();
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(CHostCommand::kRunnerName, [] {
    HandOver h;
    h.line = STDGlobeInfo()->GetParameter(0);
    const std::size_t a = h.line.find('"'), b = h.line.find('"', a + 1);
    h.path = h.line.substr(a + 1, b - a - 1);
    std::error_code ec;
    h.existed = fs::is_regular_file(h.path, ec);
    h.mode = static_cast<unsigned>(fs::status(h.path, ec).permissions() & fs::perms::all);
    s_seen.push_back(h);
    STDGlobeInfo()->SetResult("1");
  });
  JScript s;
  JAction a;
  a.m_nKind = JAction::kBackground;
  s.m_actions.Add(a);
  s.m_nCurAction = 0;
  CRunJScriptOut out(s);
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 1);
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 1);
  g->DelFunction(CHostCommand::kRunnerName, 0);

  ASSERT_EQ(s_seen.size(), 2u);
  for (const HandOver& h : s_seen) {
    EXPECT_EQ(h.line, "QC_RUN \"" + h.path + "\" \" \" ");
    // The user's own run folder, not the shared temporary folder, and not the process's
    // private one either, which goes when the process ends.
    EXPECT_EQ(fs::path(h.path).parent_path(), fs::path(CFrameParam::RunFileDir()));
    EXPECT_EQ(fs::status(CFrameParam::RunFileDir()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    const std::string name = fs::path(h.path).filename().string();
    // "QC_RUN-" and six random letters or digits (not a running number) and ".qcf".
    ASSERT_EQ(name.size(), 17u) << name;
    EXPECT_EQ(name.substr(0, 7), "QC_RUN-");
    EXPECT_EQ(name.substr(13), ".qcf");
    EXPECT_TRUE(h.existed);
    EXPECT_EQ(h.mode, 0600u) << name;
    // The host queues the command and reads the file later.
    EXPECT_TRUE(fs::exists(h.path)) << "kept for the host";
  }
  EXPECT_NE(s_seen[0].path, s_seen[1].path);
  for (const HandOver& h : s_seen) fs::remove(h.path);
}

TEST(CFrameParamTest, PathsThatCouldCarryAnotherCommandAreNotHandedOver) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  const std::string dir = quortest::FreshDir("frameparam_paths");
  static int s_sent;
  s_sent = 0;
  STDGlobeInfo()->AddFunction(CHostCommand::kRunnerName, [] { ++s_sent; });
  JScript s;
  JAction a;
  a.m_nKind = JAction::kDrawing;
  s.m_actions.Add(a);
  s.m_nCurAction = 0;
  for (const std::string name : {"a\"b.qcf", "a\nQC_OTHER.qcf", "a\rb.qcf", "a\tb.qcf"}) {
    const std::string path = dir + "/" + name;
    quortest::WriteFile(path, "x");
    CRunJScriptOut out(s);
    out.m_script.m_sFilePath = path;
    EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0) << name;
  }
  STDGlobeInfo()->DelFunction(CHostCommand::kRunnerName, 0);
  EXPECT_EQ(s_sent, 0);
  EXPECT_EQ(ui.diagnostics.size(), 4u);
}

}  // namespace

namespace {

// Old run copies go, fresh ones and other files stay.
TEST(CFrameParamTest, OldRunCopiesArePurged) {
  namespace fs = std::filesystem;
  const std::string dir = CFrameParam::RunFileDir();
  const std::string oldRun = dir + "/QC_RUN-aaaaaa.qcf", newRun = dir + "/QC_RUN-bbbbbb.qcf",
                    other = dir + "/notes.txt";
  for (const std::string& f : {oldRun, newRun, other}) quortest::WriteFile(f, "x");
  const auto twoDays = std::chrono::hours(48);
  fs::last_write_time(oldRun, fs::file_time_type::clock::now() - twoDays);
  fs::last_write_time(other, fs::file_time_type::clock::now() - twoDays);
  EXPECT_EQ(CFrameParam::PurgeRunFiles(24 * 60 * 60), 1);
  EXPECT_FALSE(fs::exists(oldRun));
  EXPECT_TRUE(fs::exists(newRun));
  EXPECT_TRUE(fs::exists(other));
  fs::remove(newRun);
  fs::remove(other);
}

}  // namespace
