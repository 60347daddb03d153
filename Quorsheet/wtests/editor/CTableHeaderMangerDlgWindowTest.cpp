// The header manager through its window: the tree of categories and templates, the
// preview, and deleting a category, a template and the last template of a category.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>

#include "../../tests/SheetTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "Quorsheet/ui/CTableHeaderMangerDlg.h"
#include "UiRecorder.h"

namespace {

void Save(const std::string& lib, const std::string& name, const std::string& type, int rows) {
  CTableTitleParam t;
  static_cast<CTableParam&>(t) = sheettest::MakeTable(rows, 2, 8, 20);
  t.m_sTitleName = name;
  t.m_sType = type;
  ASSERT_EQ(CSheetFiles::SaveTemplate(t, lib), 1);
}

void Click(QDialog& d, QWidget* w) {
  quortest::ActivateForInput(d.window());
  QTest::mouseClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(&d, w->rect().center()));
}

TEST(CTableHeaderMangerDlgWindow, TreePreviewAndDeletes) {
  quortest::GLApp();
  const std::string lib = quortest::FreshDir("sheetmanager") + "/";
  Save(lib, "A", "K", 1);
  Save(lib, "B", "K", 2);
  Save(lib, "C", "", 3);
  Save(lib, "D", "L", 4);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CTableHeaderMangerDlg dlg(lib, true, "B");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  EXPECT_FALSE(dlg.m_pOK->isVisible());
  // K (A, B), L (D), then A, B, C, D.
  ASSERT_EQ(dlg.m_pTree->topLevelItemCount(), 6);
  EXPECT_EQ(dlg.m_pTree->topLevelItem(0)->text(0), "K");
  EXPECT_EQ(dlg.m_pTree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(dlg.m_pTree->topLevelItem(5)->text(0), "D");
  // The top-level B is selected and previewed; its category is none.
  EXPECT_EQ(dlg.m_sSelName, "B");
  EXPECT_EQ(dlg.m_sSelType, "");
  EXPECT_EQ(dlg.m_PreviewTable.m_nRow, 2);

  // The category K goes with its templates' files.
  dlg.m_pTree->setCurrentItem(dlg.m_pTree->topLevelItem(0));
  ui.messageAnswers = {plat::IDYES};
  Click(dlg, dlg.m_pDelete);
  EXPECT_EQ(ui.messages.back().text, "真的删除K分类吗？");
  EXPECT_FALSE(std::filesystem::exists(lib + "A.qst"));
  EXPECT_FALSE(std::filesystem::exists(lib + "B.qst"));
  EXPECT_TRUE(std::filesystem::exists(lib + "C.qst"));
  // No keeps everything.
  dlg.m_pTree->setCurrentItem(dlg.m_pTree->topLevelItem(0)->child(0));  // D under L
  ui.messageAnswers = {plat::IDNO};
  Click(dlg, dlg.m_pDelete);
  EXPECT_TRUE(std::filesystem::exists(lib + "D.qst"));
  // The last template of L: the category item goes too.
  ui.messageAnswers = {plat::IDYES};
  Click(dlg, dlg.m_pDelete);
  EXPECT_EQ(ui.messages.back().text, "真的删除D表头吗？");
  EXPECT_FALSE(std::filesystem::exists(lib + "D.qst"));
  EXPECT_NE(dlg.m_pTree->topLevelItem(0)->text(0), "L");
}

}  // namespace
