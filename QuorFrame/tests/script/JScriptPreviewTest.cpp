#include <gtest/gtest.h>

#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

class PreviewBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("preview");
    path = dir + "/s.qcf";
    plat::SetUiHost(&ui);
    JScript s;
    JLine line(JPoint3d(0, 0, 0), JPoint3d(10, 5, 0), "0");
    s.m_actions.Add(Action("draw", "outputimage(" + LuaQuote(line.GetDataToString()) + ")"));
    s.m_actions.Add(Action("nothing", "local x = 1"));
    s.m_actions.Add(Action("broken", "error('boom')"));
    ASSERT_EQ(s.SaveFile(path, 0), 1);
    saved = quortest::ReadFile(path);
  }
  void TearDown() override { plat::SetUiHost(nullptr); }

  static JAction Action(const std::string& name, const std::string& code) {
    JAction a;
    a.m_sName = name;
    a.m_asCode = {code};
    return a;
  }

  std::string dir, path, saved;
  plat::UiRecorder ui;
};

TEST_F(PreviewBuildTest, DrawingOfTheActionBecomesThePreview) {
  JScript out;
  ASSERT_EQ(JScript::BuildPreviewFile(path, "draw", &out), 1);
  EXPECT_EQ(out.havePreview(), 1);
  JScript back;
  ASSERT_EQ(back.ReadFile(path), 1);
  ASSERT_EQ(back.m_preview.Database().m_ImageArray.GetSize(), 1);
  EXPECT_EQ(back.m_preview.m_bFitAll, 1);
  EXPECT_NEAR(back.m_preview.m_rcView.Width(), 10.0, 1e-9);
  EXPECT_NEAR(back.m_preview.m_rcView.Height(), 5.0, 1e-9);
}

TEST_F(PreviewBuildTest, NoDrawingOrAFailedRunLeavesTheFile) {
  JScript out;
  EXPECT_EQ(JScript::BuildPreviewFile(path, "nothing", &out), 1);
  EXPECT_EQ(out.m_actions.GetSize(), 3);
  EXPECT_EQ(quortest::ReadFile(path), saved);

  EXPECT_EQ(JScript::BuildPreviewFile(path, "broken", nullptr), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "\n运行失败，请修改QuorvidQuorcode源代码！");
  EXPECT_EQ(quortest::ReadFile(path), saved);

  EXPECT_EQ(JScript::BuildPreviewFile(dir + "/missing.qcf", "draw", nullptr), 0);
}

}  // namespace
