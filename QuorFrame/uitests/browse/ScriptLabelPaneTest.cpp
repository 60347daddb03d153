// The editor's folder pane: labels restored and saved, the first start, making,
// re-rooting and removing labels, and the trees' own "show only this folder".
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CSideLabels.h"
#include "QuorFrame/ui/CScriptLabelPane.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// Runs a CScriptLabelPane against the real settings file and checks labels, trees and stored
// values together. A test writes labels with CSideLabels::Save, calls Open, sends commands to the
// pane and then reads both Labels() and the file. Saving must come before Open, because the pane
// restores its state there, and Close makes it write its state back. The settings and the defaults
// file outlive a test, so the fixture clears what it uses. Dialog answers come from the recorder's
// queues and must be filled before the command.
class LabelPane : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    dir = quortest::FreshDir("labelpane");
    fs::create_directories(dir + "/lib/sub");
    fs::create_directories(dir + "/other");
    quortest::WriteFile(dir + "/lib/a.qcf", "x");
    quortest::WriteFile(dir + "/lib/sub/b.lua", "x");
    sett = FrameGlobeInfo()->GetSettFile();
    // Labels and the last picked folder left by an earlier test would otherwise be restored here;
    // without the defaults file too, the pane falls back to its built-in labels.
    CDataFile(sett).delAppParam(CSideLabels::kSection);
    CDataFile(sett).delAppParam("SELECTDIALOG");
    std::remove(CSideLabels::DefaultsPath().c_str());
  }
  // The pane goes first while the files are still there. It may be null after Close, which delete
  // accepts.
  void TearDown() override {
    delete pane;
    std::remove(CSideLabels::DefaultsPath().c_str());
  }
  void Open() {
    pane = new CScriptLabelPane("CFrameScript=|=1");
    // Set before RestoreState, which creates the trees; the empty function gives the link a target
    // without opening anything.
    pane->m_pfnVisitWeb = [] {};
    pane->setAttribute(Qt::WA_DontShowOnScreen);
    pane->resize(260, 500);
    pane->RestoreState();
    pane->show();
    quortest::Settle();
  }
  // Destroying the pane stores its labels. The pointer is cleared so that TearDown does not delete
  // it again and Open can be called once more.
  void Close() {
    delete pane;
    pane = nullptr;
  }
  // Reads the labels the pane holds in memory, in their order, not the stored ones.
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const CSideLabel& l : pane->Labels()) t.push_back(l.title);
    return t;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir, sett;
  CScriptLabelPane* pane = nullptr;
};

TEST_F(LabelPane, AFirstStartShowsTheBuiltInLabelsSetUpForTheEditor) {
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"网络", "用户", "例子"}));
  EXPECT_EQ(pane->m_pSliderView->GetActiveView(), 0);
  EXPECT_EQ(pane->Labels()[1].startPath, STDGlobeInfo()->GetLScripPath());
  CViewDirTree* tree = pane->GetViewLeft();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->m_arDblClkFunc, (std::vector<std::string>{"QC_FrameScript_OpenFile"}));
  // The pane's constructor argument goes out as the parameter of each double click, so the opening
  // function can tell which editor asked.
  EXPECT_EQ(tree->m_arDblClkParam, (std::vector<std::string>{"CFrameScript=|=1"}));
  EXPECT_EQ(tree->GetFileExt().front(), ".qcf");
  EXPECT_EQ(tree->GetFileExt().size(), 10u);
  // With the pane as owner, the tree's "show only this folder" and reset commands are sent to the
  // pane, which can change the label along with the root.
  EXPECT_EQ(tree->m_pOwnerWnd, pane);
  EXPECT_EQ(tree->m_sVisitWebText, "访问 QCSTORE QuorvidQuorcode商店");
  // The tool bar holds the label commands in order.
  std::vector<int> ids;
  // Separators are noted as 0, so the grouping is checked as well as the order.
  for (QAction* a : pane->m_wndToolBarLabel->actions())
    ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  EXPECT_EQ(ids, (std::vector<int>{43019, 0, 43015, 43016, 0, 43068, 43027, 43028, 43029}));
  // What closes is what the next pane finds.
  Close();
  // The default is 0, so a 3 proves that the count was written when the pane closed.
  EXPECT_EQ(CDataFile(sett).GetData("FrameScript", "LEFTVIEW_COUNT", 0), 3);
}

TEST_F(LabelPane, StoredLabelsComeBackWithTheirFilesAndActiveLabel) {
  // Each label is a title, a start folder and a current file; the last argument is the active
  // index, counted from 0.
  CSideLabels::Save(sett, "FrameScript",
                    {{"库", dir + "/lib", dir + "/lib/sub/b.lua"}, {"别的", dir + "/other", ""}}, 1);
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"库", "别的"}));
  EXPECT_EQ(pane->m_pSliderView->GetActiveView(), 1);
  auto* lib = dynamic_cast<CViewDirTree*>(pane->m_pSliderView->GetView(0));
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->GetRootPath(), dir + "/lib");
  // The stored file sub/b.lua lies in this folder, so restoring it has to open the branch.
  EXPECT_TRUE(lib->isExpanded(lib->IndexOfPath(dir + "/lib/sub")));
  // Files show without their extensions in the editor's trees.
  EXPECT_EQ(lib->IndexOfPath(dir + "/lib/a.qcf").data().toString().toStdString(), "a");
  Close();
  // An active index past the labels leaves the first one active.
  CDataFile(sett).SetData("FrameScript", "LEFTVIEW_CurView", 9);
  Open();
  EXPECT_EQ(pane->m_pSliderView->GetActiveView(), 0);
  // The defaults file is used only while the user has no labels.
  CSideLabels::Save(CSideLabels::DefaultsPath(), "FrameScript", {{"公司", dir + "/other", ""}}, 0);
  Close();
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"库", "别的"}));
}

TEST_F(LabelPane, DeletingTheOnlyLabelRefillsFromTheDefaults) {
  CSideLabels::Save(sett, "FrameScript", {{"库", dir + "/lib", ""}}, 0);
  CSideLabels::Save(CSideLabels::DefaultsPath(), "FrameScript", {{"公司", dir + "/other", ""}}, 0);
  Open();
  // The first answer is no, so the label stays; the yes further down lets the same command go
  // through.
  ui.messageAnswers = {plat::IDNO};
  pane->OnCommand(CScriptLabelPane::ID_DEL_LABEL);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "确定移除 [库] 标签吗？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"库"}));
  ui.messageAnswers = {plat::IDYES};
  pane->OnCommand(CScriptLabelPane::ID_DEL_LABEL);
  // The pane is not left without labels: once the last is removed, the defaults file supplies the
  // new set.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"公司"}));
  std::vector<CSideLabel> stored;
  int active = -1;
  // Loaded while the pane is still open, so the refilled labels were stored at once and not on
  // closing.
  CSideLabels::Load(sett, "FrameScript", "", stored, active);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].title, "公司");
  EXPECT_EQ(stored[0].startPath, dir + "/other");
}

TEST_F(LabelPane, NewAndSetLabelFollowTheTreesSelection) {
  CSideLabels::Save(sett, "FrameScript", {{"库", dir + "/lib", ""}}, 0);
  Open();
  CViewDirTree* tree = pane->GetViewLeft();
  // A selected file stands for its folder.
  ASSERT_TRUE(tree->SelectPath(dir + "/lib/sub/b.lua"));
  pane->OnCommand(CScriptLabelPane::ID_NEW_LABEL);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"库", "sub"}));
  EXPECT_EQ(pane->m_pSliderView->GetActiveView(), 1);
  EXPECT_EQ(pane->GetViewLeft()->GetRootPath(), dir + "/lib/sub");
  // The label's position is part of the key: the second label is stored under index 1, without
  // waiting for the pane to close.
  EXPECT_EQ(CDataFile(sett).GetData("FrameScript", "LEFTVIEWSTATE_1_sTitle", ""), "sub");

  // Set label on a folder re-roots the active label after a yes.
  pane->m_pSliderView->SetActiveView(0, 1);
  // GetViewLeft returns the tree of the active label, so the pointer must be fetched again after a
  // switch.
  tree = pane->GetViewLeft();
  ASSERT_TRUE(tree->SelectPath(dir + "/lib/sub"));
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  pane->OnCommand(CScriptLabelPane::ID_SET_LABEL);
  EXPECT_EQ(Titles()[0], "库");
  pane->OnCommand(CScriptLabelPane::ID_SET_LABEL);
  EXPECT_EQ(ui.messages.back().text, "确定只显示本文件夹吗？");
  // The title follows the new start folder, so the label "库" becomes "sub".
  EXPECT_EQ(Titles()[0], "sub");
  EXPECT_EQ(pane->Labels()[0].startPath, dir + "/lib/sub");

  // The tree's own reset clears its selection and hands over: the label shows the
  // desktop, titled so.
  ui.messageAnswers = {plat::IDYES};
  // The tree passes this to its owner as an event, so the question appears and the label changes
  // during Settle, not inside this call.
  pane->GetViewLeft()->OnCommand(CViewDirTree::ID_DIR_RESETPATH);
  quortest::Settle();
  EXPECT_EQ(ui.messages.back().text, "确定重置显示[桌面]吗？");
  EXPECT_EQ(Titles()[0], "桌面");
  EXPECT_EQ(pane->Labels()[0].startPath, "");
  EXPECT_EQ(CDataFile(sett).GetData("FrameScript", "LEFTVIEWSTATE_0_sTitle", ""), "桌面");
}

TEST_F(LabelPane, OpenLabelMakesLabelsOnPickedFoldersAndLinks) {
  CSideLabels::Save(sett, "FrameScript", {{"库", dir + "/lib", ""}}, 0);
  fs::create_directory_symlink(dir + "/other", dir + "/shortcut");
  Open();
  // Three kinds of pick: a link gives a label on its target "other", a folder gives itself, and a
  // file gives the folder it lies in, "lib".
  ui.fileDialogAnswers = {{true, {dir + "/shortcut", dir + "/lib/sub", dir + "/lib/a.qcf"}}};
  pane->OnCommand(CScriptLabelPane::ID_OPEN_LABEL);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].pickFolder);
  EXPECT_TRUE(ui.fileDialogs[0].multiSelect);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"库", "other", "sub", "lib"}));
  EXPECT_EQ(pane->Labels()[1].startPath, dir + "/other");
  // The dialog starts where the last pick was.
  EXPECT_EQ(CDataFile(sett).GetData("SELECTDIALOG", "FRAMEPARAMOPEN", ""), dir + "/shortcut");
  ui.fileDialogAnswers = {{false, {}}};
  pane->OnCommand(CScriptLabelPane::ID_OPEN_LABEL);
  EXPECT_EQ(ui.fileDialogs.back().initialPath, dir + "/shortcut/");
  // Cancelling adds nothing: the one stored label and the three picked ones remain.
  EXPECT_EQ(Titles().size(), 4u);
}

}  // namespace
