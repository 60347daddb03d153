// The text-output replacement dialog driven as a user drives it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>

#include "QuorFrame/ui/CDlgTurnText.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

class DlgTurnText : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    CTableGlobeInfo* t = TableGlobeInfo();
    before = t->m_TurnText;
    t->m_TurnText.RemoveAll();
    t->m_TurnText.Add(BillItem("(a)", "%%a", "甲"));
    t->m_TurnText.Add(BillItem("(b)", "%%b", ""));
    t->SaveTurnText();
    dlg = new CDlgTurnText;
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    dlg->show();
    quortest::Settle(20);
  }
  // The pairs convert every table text the process shows after this test (a pair typed
  // here turns each "x" into nothing): the list goes back as it was.
  void TearDown() override {
    delete dlg;
    quortest::Settle(5);
    TableGlobeInfo()->m_TurnText = before;
    TableGlobeInfo()->SaveTurnText();
  }
  BillRecord before;
  CGridCtrl* Grid() const { return dlg->GetGrid(); }
  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(Grid()->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  void Type(int r, int c, const QString& text) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(r, c));
    quortest::Settle(5);
    QTest::keyClicks(Grid(), text.left(1));
    QWidget* editor = Grid()->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  std::string Text(int r, int c) const { return Grid()->GetItemText(r, c, 0); }
  // The list saved in the grid library's settings file.
  BillRecord Saved() {
    TableGlobeInfo()->m_TurnText.RemoveAll();
    TableGlobeInfo()->LoadTurnText();
    return TableGlobeInfo()->m_TurnText;
  }
  void SelectRow(int r) { QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(r, 0)); }

  CDlgTurnText* dlg = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(DlgTurnText, ShowsTheListWithAPlaceholderAndOkWritesItBack) {
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(0, 0), "原文字");
  EXPECT_EQ(Text(0, 2), "注释");
  EXPECT_EQ(Text(1, 2), "甲");
  EXPECT_EQ(Text(3, 0), "(New Item)");
  // Inside the CAD host the dialog keeps the focus.
  EXPECT_EQ(dlg->onAcadKeepFocus(), 1);
  // Typing into the placeholder makes it an entry and adds the next placeholder.
  Type(3, 1, "x");
  ASSERT_EQ(Grid()->GetRowCount(), 5);
  EXPECT_EQ(Text(3, 0), "");
  EXPECT_EQ(Text(3, 1), "x");
  EXPECT_EQ(Text(4, 0), "(New Item)");
  Type(4, 0, "c1");
  ASSERT_EQ(Grid()->GetRowCount(), 6);
  QTest::mouseClick(dlg->Button(1), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  const BillRecord saved = Saved();
  ASSERT_EQ(saved.GetSize(), 4);
  EXPECT_EQ(saved[0].m_sInfo, "甲");
  EXPECT_EQ(saved[2].m_sName, "");
  EXPECT_EQ(saved[2].m_sValue, "x");
  EXPECT_EQ(saved[3].m_sName, "c1");
}

// Deleting the placeholder row (alone or with entries) never costs the last entry, and
// a placeholder is always there again afterwards.
TEST_F(DlgTurnText, DeletingThePlaceholderKeepsEveryEntry) {
  SelectRow(3);
  QTest::mouseClick(dlg->Button(CDlgTurnText::IDC_DEL), Qt::LeftButton);
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(2, 0), "(b)");
  EXPECT_EQ(Text(3, 0), "(New Item)");
  // A click on the grid puts the marker back into the placeholder, not into an entry.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 1));
  EXPECT_EQ(Text(2, 0), "(b)");
  // An entry and the placeholder together.
  SelectRow(2);
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, Centre(3, 0));
  QTest::mouseClick(dlg->Button(CDlgTurnText::IDC_DEL), Qt::LeftButton);
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Text(2, 0), "(New Item)");
  QTest::mouseClick(dlg->Button(1), Qt::LeftButton);
  const BillRecord saved = Saved();
  ASSERT_EQ(saved.GetSize(), 1);
  EXPECT_EQ(saved[0].m_sName, "(a)");
  EXPECT_EQ(saved[0].m_sValue, "%%a");
}

TEST_F(DlgTurnText, CancelKeepsAndDefaultsRestore) {
  Type(1, 1, "changed");
  QTest::mouseClick(dlg->Button(2), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_EQ(Saved()[0].m_sValue, "%%a");

  // "默认值": No changes nothing; Yes empties the list and brings the defaults.
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  QTest::mouseClick(dlg->Button(CDlgTurnText::IDC_RESET), Qt::LeftButton);
  EXPECT_EQ(Saved().GetSize(), 2);
  QTest::mouseClick(dlg->Button(CDlgTurnText::IDC_RESET), Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Do you get back default？");
  EXPECT_EQ(ui.messages[1].caption, "Get back default");
  ASSERT_EQ(Grid()->GetRowCount(), 5);
  // The grid library's default items, as it made them on loading an empty list.
  EXPECT_EQ(Text(1, 1), "%%d");
  EXPECT_EQ(Text(2, 1), "%%p");
  EXPECT_EQ(Text(3, 1), "%%c");
  const BillRecord defaults = Saved();
  ASSERT_EQ(defaults.GetSize(), 3);
  EXPECT_EQ(Text(3, 0), defaults[2].m_sName);
  EXPECT_EQ(Text(3, 2), defaults[2].m_sInfo);
  EXPECT_EQ(Text(4, 0), "(New Item)");
}

}  // namespace
