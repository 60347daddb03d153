#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "QuorFrame/JScript.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CPath.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_refreshCalls;
void Refresh() { g_refreshCalls.push_back(STDGlobeInfo()->GetParameter(0)); }

class ClassMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_refreshCalls.clear();
    STDGlobeInfo()->AddFunction("QRSTD_PLATFORM_REFLASH_QUORMENU", &Refresh);
    menuFile = CPath::AddBackSlash(STDGlobeInfo()->GetMenuPath()) + "QuorvidQuorcode菜单.mns";
    plat::MakeDirs(STDGlobeInfo()->GetMenuPath());
    fs::remove(menuFile);
    dir = quortest::FreshDir("menu");
    plat::SetUiHost(&ui);
  }
  void TearDown() override { plat::SetUiHost(nullptr); }

  JButtonArray Bar(const std::string& name) {
    CJToolBarParam set;
    EXPECT_EQ(set.LoadToolbarFile(menuFile), 1);
    JButtonArray bar;
    set.GetToolBarByName("自定义", name, bar);
    return bar;
  }

  std::string menuFile, dir;
  plat::UiRecorder ui;
};

TEST_F(ClassMenuTest, ScriptWithVariablesOpensFromAButtonOnItsFoldersBar) {
  JScript s;
  JVariable v(0, "1", "w", "");
  s.m_variables.Add(v);
  const std::string path = dir + "/桥梁/长名字脚本文件.qcf";
  fs::create_directories(dir + "/桥梁");
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  JScript plain;
  ASSERT_EQ(plain.SaveFile(dir + "/桥梁/run.qcf", 0), 1);

  std::vector<std::string> files{path, dir + "/桥梁/run.qcf"};
  EXPECT_EQ(JScript::AddQcfMni2QuorClassMenu(files), 1);
  JButtonArray bar = Bar("桥梁");
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar.m_sGroup, "自定义");
  EXPECT_EQ(bar.m_sModule, "Quorcode.arx");
  EXPECT_EQ(bar.m_sTitle, "自定义 - 桥梁");
  EXPECT_EQ(bar[0].m_sName, "长名字脚本");
  EXPECT_EQ(bar[0].m_sCaption, "长名字脚本");
  EXPECT_EQ(bar[0].m_sCommand, "QC_OPEN \"" + path + "\" \" \"");
  EXPECT_EQ(bar[0].m_sBitmap, "QC_SCRIPT.bmp");
  EXPECT_EQ(bar[1].m_sCommand.rfind("QC_RUN \"", 0), 0u);
  EXPECT_EQ(g_refreshCalls.size(), 1u);
  EXPECT_TRUE(ui.messages.empty());

  // The same file again replaces its button.
  EXPECT_EQ(JScript::AddQcfMni2QuorClassMenu(path), 1);
  EXPECT_EQ(Bar("桥梁").size(), 2u);
  EXPECT_EQ(g_refreshCalls.size(), 2u);
}

TEST_F(ClassMenuTest, OtherFilesAndUnsafePathsAreReportedAndNotAdded) {
  std::vector<std::string> files{dir + "/notes.txt", dir + "/evil\" _QUIT \".qcf", dir + "/line\nbreak.mni"};
  EXPECT_EQ(JScript::AddQcfMni2QuorClassMenu(files), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& text = ui.messages[0].text;
  EXPECT_NE(text.find("未知文件类型：txt, " + dir + "/notes.txt"), std::string::npos);
  EXPECT_NE(text.find("evil\" _QUIT"), std::string::npos);
  EXPECT_NE(text.find("line?break.mni"), std::string::npos);
  EXPECT_EQ(ui.diagnostics.size(), 2u);
  EXPECT_FALSE(fs::exists(menuFile));
  EXPECT_TRUE(g_refreshCalls.empty());
}

TEST_F(ClassMenuTest, ImageMenuFileGetsAMenuCommand) {
  quortest::WriteFile(dir + "/lib/parts.mni", "menu");
  EXPECT_EQ(JScript::AddQcfMni2QuorClassMenu(dir + "/lib/parts.mni"), 1);
  JButtonArray bar = Bar("lib");
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].m_sCommand, "QC_MENU \"" + dir + "/lib/parts.mni\" \" \"");
  EXPECT_EQ(bar[0].m_sBitmap2, "QP_MAIN.bmp");
}

}  // namespace
