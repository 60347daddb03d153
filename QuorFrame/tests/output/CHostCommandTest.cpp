#include <gtest/gtest.h>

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

  // A script without a file goes through a temporary copy that is gone afterwards.
  out.m_script.m_sFilePath.clear();
  out.m_sScriptFile.clear();
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
  std::error_code ec;
  EXPECT_TRUE(fs::is_empty(plat::ProcessTempDir(), ec));

  // Other kinds send nothing.
  out.m_script.m_actions[0].m_nKind = JAction::kWord;
  out.m_script.m_sFilePath = bad;
  EXPECT_EQ(CFrameParam::RunScriptOutExeMethods(out), 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

}  // namespace
