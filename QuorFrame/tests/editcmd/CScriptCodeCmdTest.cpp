// Comment, uncomment and parameter extraction on code lines; the illustration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditCmdFixtures.h"
#include "QuorFrame/CScriptCodeCmd.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JCamera.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JRect.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

using editcmd_test::FakeFrame;
using editcmd_test::MakeScript;
using editcmd_test::ThroughFile;
using VS = std::vector<std::string>;

namespace {

TEST(ScriptCodeCmd, CommentMarksEachSelectedLineAfterItsIndentAndUncommentRestoresIt) {
  const VS original{"  x = 1", "y = 2", "", "\t--z = 3", "keep()"};
  VS lines = original;
  CScriptCodeCmd::Comment(lines, 0, 3);
  EXPECT_EQ(lines, (VS{"  --x = 1", "--y = 2", "--", "\t----z = 3", "keep()"}));
  CScriptCodeCmd::Uncomment(lines, 0, 3);
  EXPECT_EQ(lines, original);
  // Selection given end first, and running past the text, is clipped.
  CScriptCodeCmd::Comment(lines, 9, 4);
  // The range 9 to 4 is put in order and cut to the last line, index 4.
  EXPECT_EQ(lines.back(), "--keep()");
}

TEST(ScriptCodeCmd, UncommentTouchesOnlyLinesThatStartWithTheMark) {
  VS lines{"x = 1 -- note", "  -- a", "--b -- c", "plain", "- -not"};
  CScriptCodeCmd::Uncomment(lines, 0, 4);
  EXPECT_EQ(lines, (VS{"x = 1 -- note", "   a", "b -- c", "plain", "- -not"}));
}

TEST(ScriptCodeCmd, EditsAreSingleStepsTheFrameCanReplayOnItsBuffer) {
  const VS lines{"  a", "b"};
  EXPECT_EQ(CScriptCodeCmd::CommentEdits(lines, 0, 1),
            (std::vector<CScriptCodeCmd::Edit>{{0, 2, true}, {1, 0, true}}));
  EXPECT_EQ(CScriptCodeCmd::UncommentEdits(VS{"x", " --y"}, 0, 1),
            (std::vector<CScriptCodeCmd::Edit>{{1, 1, false}}));
  EXPECT_TRUE(CScriptCodeCmd::CommentEdits(VS{}, 0, 0).empty());
}

// A line end closes a line and does not open another, so text ending in one has no empty last
// line. An empty line in the middle is kept, since dropping it would shift the numbers of the
// lines after it.
TEST(ScriptCodeCmd, SplitLinesTakesBothLineEndsAndNoTrailingEmptyLine) {
  EXPECT_EQ(CScriptCodeCmd::SplitLines("a\r\nb\nc"), (VS{"a", "b", "c"}));
  EXPECT_EQ(CScriptCodeCmd::SplitLines("a\r\nb\r\n"), (VS{"a", "b"}));
  EXPECT_EQ(CScriptCodeCmd::SplitLines("a\r\n\r\nb"), (VS{"a", "", "b"}));
  EXPECT_TRUE(CScriptCodeCmd::SplitLines("").empty());
}

// The values are read from the selected text, while the marks go into the separate list of lines,
// so both must describe the same rows. An assignment is taken even from a commented line, which is
// how depth gets 3.5. Unlike Comment, this adds no second mark to a line that has one.
TEST(ScriptCodeCmd, ExtractSetsExistingVariablesAddsNewOnesAndCommentsTheLinesOnce) {
  JScript s =
      ThroughFile(MakeScript({{"a", 0, {}}}, {"width"}), quortest::FreshDir("extract") + "/e.qcf");
  VS lines{"width = 12", "--depth = 3.5", "print(width)"};
  const std::string selected = "width = 12\r\n--depth = 3.5";
  EXPECT_TRUE(CScriptCodeCmd::CanExtract(selected));
  EXPECT_EQ(CScriptCodeCmd::ExtractParams(s.m_variables, selected, lines, 0, 1), 1);
  ASSERT_EQ(s.m_variables.GetSize(), 2);
  EXPECT_EQ(s.m_variables[0].m_sName, "width");
  EXPECT_DOUBLE_EQ(s.m_variables[0].m_dValue, 12);
  EXPECT_EQ(s.m_variables[1].m_sName, "depth");
  EXPECT_DOUBLE_EQ(s.m_variables[1].m_dValue, 3.5);
  EXPECT_EQ(lines, (VS{"--width = 12", "--depth = 3.5", "print(width)"}));
}

// The lines must stay uncommented too: marking them without having taken a value would disable
// code for nothing.
TEST(ScriptCodeCmd, ExtractWithoutAssignmentsChangesNothing) {
  JVariableArray vars;
  VS lines{"print(1)", "f()"};
  for (const std::string sel : {"", "print(1)\r\nf()"}) {
    EXPECT_FALSE(CScriptCodeCmd::CanExtract(sel));
    EXPECT_EQ(CScriptCodeCmd::ExtractParams(vars, sel, lines, 0, 1), 0);
  }
  EXPECT_EQ(vars.GetSize(), 0);
  EXPECT_EQ(lines, (VS{"print(1)", "f()"}));
}

TEST(ScriptCodeCmd, IllustrationIsRefusedForFilesThatAreNoScriptContainer) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  const std::string dir = quortest::FreshDir("illusfile");
  // The empty name stands for a script that has no file yet and is accepted; the extension is
  // compared without regard to letter case.
  for (const std::string& ok : {dir + "/a.qcf", dir + "/B.QCF", std::string()})
    EXPECT_EQ(CScriptCodeCmd::CanHoldIllustration(ok), 1) << ok;
  EXPECT_TRUE(ui.messages.empty());
  for (const std::string& bad : {dir + "/a.lua", dir + "/a.txt", dir + "/m.mni"}) {
    EXPECT_EQ(CScriptCodeCmd::CanHoldIllustration(bad), 0) << bad;
  }
  // One message for each refused file, and none from the accepted names.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, CScriptCodeCmd::kNotQcfText);
}

// A drawing at survey coordinates taken as the illustration, saved and read back.
TEST(ScriptCodeCmd, IllustrationTakesTheDrawingAndTravelsWithTheScript) {
  const std::string dir = quortest::FreshDir("illus");
  JScript s = ThroughFile(MakeScript({{"a", 0, {"x=1"}}}), dir + "/s.qcf");
  s.m_preview.m_arImage = {1, 2, 3};  // an older stored picture
  EXPECT_TRUE(s.havePreview());

  JDatabase empty;
  // An empty drawing is refused before the stored picture is touched, so its three bytes survive.
  EXPECT_EQ(CScriptCodeCmd::SetIllustration(s, empty, JRect(0, 1, 1, 0), nullptr), 0);
  EXPECT_EQ(s.m_preview.m_arImage.size(), 3u);

  JDatabase drawing;
  drawing.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + 10, 4e6 + 5, 0), "0"));
  drawing.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5, 4e6 + 5, 0), "0"));
  // The corners are given as left, top, right, bottom with y growing upwards, so the larger y
  // comes first.
  const JRect extent(5e5, 4e6 + 5, 5e5 + 10, 4e6);
  JCamera camera;
  // The target is the centre of the extent: half of 10 and half of 5 added to the corner.
  camera.m_ptTarget = JPoint3d(5e5 + 5, 4e6 + 2.5, 0);
  EXPECT_EQ(CScriptCodeCmd::SetIllustration(s, drawing, extent, &camera), 1);
  // Taking a drawing replaces the older stored picture; the two are not kept side by side.
  EXPECT_TRUE(s.m_preview.m_arImage.empty());
  EXPECT_EQ(drawing.m_ImageArray.GetSize(), 2);  // the drawing itself is left alone

  JScript back = ThroughFile(s, dir + "/s.qcf");
  ASSERT_TRUE(back.havePreview());
  EXPECT_EQ(back.m_preview.Database().m_ImageArray.GetSize(), 2);
  // The view comes back at its survey coordinates; it is not moved to the origin on the way
  // through the file.
  EXPECT_DOUBLE_EQ(back.m_preview.m_rcView.minPoint().x, 5e5);
  EXPECT_DOUBLE_EQ(back.m_preview.m_rcView.maxPoint().x, 5e5 + 10);
  EXPECT_DOUBLE_EQ(back.m_preview.m_Camera.m_ptTarget.y, 4e6 + 2.5);
  EXPECT_EQ(back.GetAction(0).m_asCode, VS{"x=1"});
}

// The command as the frame runs it: a Lua source open in the editor is never turned
// into a script container, and an existing illustration is replaced only on Yes.
TEST(ScriptCodeCmd, SaveAsIllustrationCommandChecksTheFileAndAsksBeforeReplacing) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  const std::string dir = quortest::FreshDir("illuscmd");
  quortest::WriteFile(dir + "/tool.lua", "x = 1\n");
  FakeFrame frame(MakeScript({{"a", 0, {"x = 1"}}}));
  JDatabase drawing;
  drawing.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + 1, 4e6, 0), "0"));
  const JRect extent(5e5, 4e6 + 1, 5e5 + 1, 4e6);

  EXPECT_EQ(CScriptCodeCmd::SaveAsIllustration(frame, dir + "/tool.lua", drawing, extent, nullptr),
            0);
  // The refusal must leave the source on the disk as it was, as well as the script in the frame.
  EXPECT_EQ(quortest::ReadFile(dir + "/tool.lua"), "x = 1\n");
  EXPECT_FALSE(frame.script.havePreview());
  EXPECT_EQ(frame.modified, 0);

  // Cleared so that nothing shown during the refusal counts in the check for no question.
  ui.messages.clear();
  EXPECT_EQ(CScriptCodeCmd::SaveAsIllustration(frame, "", drawing, extent, nullptr), 1);
  EXPECT_TRUE(ui.messages.empty());  // nothing to replace: no question
  EXPECT_EQ(frame.modified, 1);
  EXPECT_EQ(frame.script.m_preview.Database().m_ImageArray.GetSize(), 1);

  // The second line makes the outcomes countable: one shape means the old illustration was kept,
  // two that it was replaced.
  drawing.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5, 4e6 + 1, 0), "0"));
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  EXPECT_EQ(CScriptCodeCmd::SaveAsIllustration(frame, dir + "/s.qcf", drawing, extent, nullptr), 0);
  EXPECT_EQ(frame.script.m_preview.Database().m_ImageArray.GetSize(), 1);
  EXPECT_EQ(CScriptCodeCmd::SaveAsIllustration(frame, dir + "/s.qcf", drawing, extent, nullptr), 1);
  EXPECT_EQ(frame.script.m_preview.Database().m_ImageArray.GetSize(), 2);
  // One question for each of the last two calls; the call answered No asked as well.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "示意图已存在，是否用选中图形替换？");
  EXPECT_EQ(ui.messages[0].caption, "QuorvidQuorcode");
  EXPECT_FALSE(std::filesystem::exists(dir + "/s.qcf"));  // the frame's own save writes it
}

VS g_calls;
// Runs in place of the real opener and keeps its first parameter, from which the tests read the
// file name.
void RecordParam() { g_calls.push_back(STDGlobeInfo()->GetParameter(0)); }

TEST(ScriptCodeCmd, InputWindowOpensTheRunFrameOnTheFile) {
  frametest::ReplacedFunction opener("QC_OpenFrameParam", &RecordParam);
  g_calls.clear();
  EXPECT_EQ(CScriptCodeCmd::OpenInputWindow("/p/a b.qcf"), 1);
  opener.Restore();
  ASSERT_EQ(g_calls.size(), 1u);
  // Only the front is compared: the path with its blank must arrive whole, followed by the
  // separator. What follows it is left open.
  EXPECT_EQ(g_calls[0].rfind("/p/a b.qcf|", 0), 0u) << g_calls[0];
}

// With true as first argument the save callback runs first, and its 0 stops the command before a
// window opens. With false nothing is saved; the user is asked whether to see the original file,
// and only Yes opens it.
TEST(ScriptCodeCmd, InputWindowPreviewSavesFirstOrAsksForTheOriginalFile) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  frametest::ReplacedFunction opener("QC_OpenFrameParam", &RecordParam);
  g_calls.clear();
  int saves = 0;
  EXPECT_EQ(CScriptCodeCmd::PreviewInputWindow(
                true,
                [&] {
                  ++saves;
                  return 0;
                },
                "/p/a.qcf"),
            0);
  EXPECT_EQ(CScriptCodeCmd::PreviewInputWindow(
                true,
                [&] {
                  ++saves;
                  return 1;
                },
                "/p/a.qcf"),
            1);
  EXPECT_EQ(saves, 2);
  EXPECT_TRUE(ui.messages.empty());
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  EXPECT_EQ(CScriptCodeCmd::PreviewInputWindow(
                false,
                [&] {
                  ++saves;
                  return 1;
                },
                "/p/b.qcf"),
            0);
  EXPECT_EQ(CScriptCodeCmd::PreviewInputWindow(
                false,
                [&] {
                  ++saves;
                  return 1;
                },
                "/p/b.qcf"),
            1);
  opener.Restore();
  // Still two: neither call with false ran its callback.
  EXPECT_EQ(saves, 2);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "正在编辑的脚本无法显示这个窗口！\n是否查看原文件的？");
  // Four calls open two windows: a.qcf after the save that returned 1, and b.qcf after the Yes.
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].substr(0, 9), "/p/a.qcf|");
  EXPECT_EQ(g_calls[1].substr(0, 9), "/p/b.qcf|");
}

}  // namespace
