// The group dialog driven as a user drives it: members typed into the variable view,
// default-value sets edited in the nested editor, a group name set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/ui/CDlgScriptArVar.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "../../tests/VariableTestUtil.h"

namespace {

// A plain member of type 0 and state 0, whose value is the number in m_dValue and not a text.
JVariable Member(const std::string& name, double value) {
  JVariable v;
  v.m_nType = 0;
  v.m_nStat = 0;
  v.m_sName = name;
  v.m_dValue = value;
  return v;
}

using frametest::Names;

// Enters text as a user does: the click selects the cell, the first character goes to the grid and
// opens the editor, the rest goes to the editor and Return commits. For "width" the grid gets "w"
// and the editor "idth"; for a single letter the editor gets just Return.
void TypeInto(CGridCtrl* grid, int r, int c, const QString& text) {
  QRect rect;
  ASSERT_TRUE(grid->GetCellRect(r, c, &rect));
  // Mouse events go to the viewport, since the cell rectangles are relative to it, while the first
  // key goes to the grid itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
  quortest::Settle(5);
  QTest::keyClicks(grid, text.left(1));
  QWidget* editor = grid->GetInPlaceEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  quortest::Settle(5);
}

// Each test starts with a shown dialog that has one member, a. The visible part is the variable
// view in m_pView, whose own list takes the edits; m_arVar gets them when the dialog is accepted.
class DlgScriptArVar : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    owned = std::make_unique<CDlgScriptArVar>();
    dlg = owned.get();
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    JVariable a = Member("a", 1);
    dlg->m_arVar.Add(a);
    dlg->show();
    quortest::Settle(20);
  }
  void TearDown() override {
    // Ends the dialog while the recorder is still in place. Left to member destruction it would go
    // last, after scoped and ui, because it is declared before them.
    owned.reset();
    quortest::Settle(5);
  }
  CGridCtrl* Grid() const { return dlg->m_pView->GetGrid(); }
  void Press(int id) {
    QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(id)), Qt::LeftButton);
    quortest::Settle(5);
  }

  std::unique_ptr<CDlgScriptArVar> owned;
  CDlgScriptArVar* dlg = nullptr;
  plat::UiRecorder ui;
  // Declared after ui so that it is destroyed first and the host does not point at a dead
  // recorder.
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(DlgScriptArVar, TypingANameIntoTheLastRowAddsAMember) {
  EXPECT_EQ(dlg->windowTitle().toStdString(), "组设置");
  // Heading, member a and the placeholder row for a new name.
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Grid()->GetItemText(1, CViewVariable::kName, 0), "a");
  EXPECT_EQ(Grid()->GetItemText(2, CViewVariable::kName, 0), CViewVariable::kNewRow);
  TypeInto(Grid(), 2, CViewVariable::kName, "width");
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  // Naming the placeholder turned row 2 into a member and put a fresh placeholder below it.
  EXPECT_EQ(Grid()->GetItemText(3, CViewVariable::kName, 0), CViewVariable::kNewRow);
  Press(1);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(Names(dlg->m_arVar), (std::vector<std::string>{"a", "width"}));
  EXPECT_DOUBLE_EQ(dlg->m_arVar.GetAt(0).m_dValue, 1);
}

TEST_F(DlgScriptArVar, CancelLeavesTheMembersAndImportDoesNothing) {
  TypeInto(Grid(), 2, CViewVariable::kName, "b");
  Press(CDlgScriptArVar::IDC_IMPORT);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.fileDialogs.empty());
  Press(2);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  // The typed b was in the view's list and is dropped with it.
  EXPECT_EQ(Names(dlg->m_arVar), std::vector<std::string>{"a"});
}

TEST_F(DlgScriptArVar, DefaultValuesEditTheSetsAndKeepTheMembers) {
  TypeInto(Grid(), 2, CViewVariable::kName, "b");
  std::string heading;
  bool cancelFirst = true;
  // Runs inside the modal loop of the nested editor. Press does not return until that editor
  // closes, so the timer has to be started before the button is pressed.
  auto answer = [&] {
    auto* editor = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    CGridCtrl* grid = editor->GetGrid();
    // Column 0 holds the row numbers, column 1 the name of the set, and the members follow from
    // column 2: a as the first and b as "2.b" in column 3.
    heading = grid->GetItemText(0, 3, 0);
    TypeInto(grid, 1, 1, "small");
    TypeInto(grid, 1, 2, "2");
    if (cancelFirst) {
      // The answer No to the question about changes discards the set, so the list of sets stays
      // empty after the first round.
      ui.messageAnswers = {plat::IDNO};
      QTest::mouseClick(static_cast<QPushButton*>(editor->Control(2)), Qt::LeftButton);
    } else {
      QTest::mouseClick(static_cast<QPushButton*>(editor->Control(1)), Qt::LeftButton);
    }
  };
  QTimer::singleShot(50, dlg, answer);
  Press(CDlgScriptArVar::IDC_DEFAULT);
  EXPECT_EQ(heading, "2.b");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CDefVarEdit::kChangedQuestion);
  EXPECT_EQ(dlg->m_pView->m_arVariable.m_sets.GetSize(), 0);
  // The member typed before pressing stays.
  EXPECT_EQ(Names(dlg->m_pView->m_arVariable), (std::vector<std::string>{"a", "b"}));

  cancelFirst = false;
  QTimer::singleShot(50, dlg, answer);
  Press(CDlgScriptArVar::IDC_DEFAULT);
  const CTableParam& sets = dlg->m_pView->m_arVariable.m_sets;
  ASSERT_EQ(sets.GetSize(), 1);
  // The grid has a heading row and a number column that the sets lack: grid cell 1,1 is stored at
  // 0,0 and cell 1,2 at 0,1.
  EXPECT_EQ(sets.GetItem(0, 0).m_sText, "small");
  EXPECT_EQ(sets.GetItem(0, 1).m_sText, "2");
  Press(1);
  // The sets went into the view's list when the nested editor was accepted and reach m_arVar with
  // this dialog's own OK.
  EXPECT_EQ(dlg->m_arVar.m_sets.GetItem(0, 0).m_sText, "small");
  EXPECT_EQ(Names(dlg->m_arVar), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DlgScriptArVar, TypedGroupNameIsStored) {
  QLineEdit* edit = dlg->m_pComboGroupName->lineEdit();
  edit->setFocus();
  QTest::keyClicks(edit, "beams");
  // Typing fills just the edit line of the combo box; this button hands the name to the view.
  Press(CDlgScriptArVar::IDC_GROUPNAME_SET);
  EXPECT_EQ(dlg->m_pView->m_sGroupName, "beams");
}

}  // namespace
