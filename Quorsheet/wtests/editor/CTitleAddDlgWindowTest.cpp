// The save-as-header dialog through its window: an empty name, an existing name refused
// and then overwritten, and the category left at none.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "../../tests/SheetTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "Quorsheet/CSheetFiles.h"
#include "Quorsheet/ui/CTitleAddDlg.h"
#include "UiRecorder.h"

namespace {

// Enters three names in one open dialog: an empty one, a taken one that is refused, and the same
// one accepted. Backspace removes the selected text first, so an empty argument really leaves the
// box empty, and Return confirms. The answer to the overwrite question is queued in the recorder
// before the name goes in, because the question comes up while Return is being handled.
void Enter(CTitleAddDlg& d, const std::string& text) {
  d.m_pName->setFocus();
  d.m_pName->selectAll();
  quortest::ActivateForInput(d.window());
  QTest::keyClick(d.windowHandle(), Qt::Key_Backspace);
  quortest::ActivateForInput(d.window());
  for (char c : text) QTest::keyClick(d.windowHandle(), c);
  quortest::ActivateForInput(d.window());
  QTest::keyClick(d.windowHandle(), Qt::Key_Return);
}

TEST(CTitleAddDlgWindow, EmptyAndExistingNames) {
  quortest::GLApp();
  const std::string lib = quortest::FreshDir("sheettitle") + "/";
  CTableTitleParam old;
  static_cast<CTableParam&>(old) = sheettest::MakeTable(1, 1, 5, 5);
  old.m_sTitleName = "Head";
  ASSERT_EQ(CSheetFiles::SaveTemplate(old, lib), 1);
  plat::UiRecorder ui;
  // The recorder is declared first and so outlives the scope that holds its address.
  plat::ScopedUiHost scoped(&ui);
  CTitleAddDlg dlg(sheettest::MakeTable(2, 5, 8, 20), lib);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, quortest::kStateWaitMs));
  Enter(dlg, "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CTitleAddDlg::kEmptyName);
  EXPECT_EQ(dlg.m_pName->text(), "NewHeader1");
  EXPECT_TRUE(dlg.isVisible());
  ui.messageAnswers = {plat::IDNO};
  Enter(dlg, "Head");
  EXPECT_EQ(ui.messages.back().text, CTitleAddDlg::kExists);
  // The refusal leaves a free name in the box, Head-1 for Head, which the next Enter replaces
  // whole.
  EXPECT_EQ(dlg.m_pName->text(), "Head-1");
  EXPECT_TRUE(dlg.isVisible());
  ui.messageAnswers = {plat::IDYES};
  Enter(dlg, "Head");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_TitleParam.m_sTitleName, "Head");
  EXPECT_EQ(dlg.m_TitleParam.m_sType, "");
  EXPECT_EQ(dlg.m_TitleParam.m_nTitleData, 1);
  // Two rows show the table given to the dialog; the Head saved earlier had one.
  EXPECT_EQ(dlg.m_TitleParam.m_nRow, 2);
}

}  // namespace
