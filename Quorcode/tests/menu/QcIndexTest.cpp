// QC_INDEX: the frame library's index image menu, built from the folder the person
// chooses, written there and opened; a cancelled folder choice writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "../QcTestUtil.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "UiRecorder.h"

namespace {

// Runs QC_INDEX on real folders while the function registered under kOpenMniMenu is replaced by
// one that only records the path it is handed. Those paths collect in a static list, which
// outlives a single test, so SetUp empties it and TearDown gives the name back its earlier
// function.
std::vector<std::string>& OpenedMenus() {
  static std::vector<std::string> opened;
  return opened;
}

class QcIndex : public qctest::HostFixture {
 protected:
  void SetUp() override {
    qctest::HostFixture::SetUp();
    OpenedMenus().clear();
    // Looked up before the recorder is added, because afterwards the same name would give the
    // recorder itself.
    previous = STDGlobeInfo()->FindFunction(FrameOpeners::kOpenMniMenu);
    STDGlobeInfo()->AddFunction(
        FrameOpeners::kOpenMniMenu, [] { OpenedMenus().push_back(STDGlobeInfo()->GetParameter(0)); },
        0);
  }
  void TearDown() override {
    // A null here means the name had no function before, so it is deleted; otherwise the recorder
    // would stay registered for later tests.
    if (previous)
      STDGlobeInfo()->AddFunction(FrameOpeners::kOpenMniMenu, previous, 0);
    else
      STDGlobeInfo()->DelFunction(FrameOpeners::kOpenMniMenu, 0);
    qctest::HostFixture::TearDown();
  }
  CSTDGlobeInfo::Function previous = nullptr;
};

TEST_F(QcIndex, TheChosenFoldersScriptsBecomeAnOpenedIndexMenu) {
  const std::string root = quortest::FreshDir("qcindex");
  std::filesystem::create_directories(root + "/roads");
  std::filesystem::create_directories(root + "/walls");
  ASSERT_TRUE(qctest::RowScript(1).SaveFile(root + "/roads/a.qcf", 0));
  ASSERT_TRUE(qctest::RowScript(2).SaveFile(root + "/roads/b.qcf", 0));
  ASSERT_TRUE(qctest::RowScript(3).SaveFile(root + "/walls/c.qcf", 0));
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);

  // The first run answers the folder dialog with a cancel, so the file must still be absent before
  // the second run creates it.
  ui.fileDialogAnswers = {{false, {}}};
  EXPECT_TRUE(host.RunCommand("QC_INDEX"));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].pickFolder) << "a folder is asked for";
  EXPECT_TRUE(OpenedMenus().empty());
  const std::string index = root + "/索引菜单.mni";
  EXPECT_FALSE(std::filesystem::exists(index)) << "a cancel writes nothing";

  ui.fileDialogAnswers = {{true, {root}}};
  EXPECT_TRUE(host.RunCommand("QC_INDEX"));
  EXPECT_EQ(OpenedMenus(), std::vector<std::string>{index});
  JImgMenuArray menu;
  ASSERT_TRUE(menu.LoadToolbarFile(index, 0, 0));
  // roads holds a and b, walls holds c, and the root has no script of its own: two pages, with two
  // buttons and one.
  ASSERT_EQ(menu.GetSize(), 2) << "one page a folder";
  EXPECT_EQ(menu[0].m_aButtons.size(), 2u);
  EXPECT_EQ(menu[1].m_aButtons.size(), 1u);
  EXPECT_EQ(menu[1].m_aButtons[0].m_sName, "walls/c.qcf");
  EXPECT_EQ(host.Output().find("没有窗口"), std::string::npos) << host.Output();
}

}  // namespace
