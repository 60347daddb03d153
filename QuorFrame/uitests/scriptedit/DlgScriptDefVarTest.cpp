// The default-value editor driven as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

// Information, unit and name are fixed because the window title is built from them; type and state
// choose how the editor lays out its grid.
JVariable Var(int type, int stat) {
  JVariable v;
  v.m_nType = type;
  v.m_nStat = stat;
  v.m_sName = "h";
  v.m_sInfo = "高度";
  v.m_sUnit = "m";
  return v;
}

// Each entry is a copy of proto with its own value, so type, state and unit agree with the
// variable being edited.
JVariableArray ListOf(const JVariable& proto, const std::vector<std::string>& values) {
  JVariableArray list;
  for (const std::string& s : values) {
    JVariable e(proto);
    e.m_sValue = s;
    list.Add(e);
  }
  return list;
}

std::vector<std::string> Values(const JVariableArray& list) {
  std::vector<std::string> out;
  for (const JVariable& v : list) out.push_back(v.m_sValue);
  return out;
}

// Tests call Open with a variable and its list, work the grid and the buttons, and read
// dlg->m_arrVar after the dialog closes. Answers to questions are queued in ui beforehand, because
// the question comes up while Press is still running.
class DlgScriptDefVar : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    owned = std::make_unique<CDlgScriptDefVar>();
    dlg = owned.get();
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
  }
  void TearDown() override {
    // Destroys the dialog before the members below it, so that ui and its host outlive it.
    owned.reset();
    quortest::Settle(5);
  }
  // The members have to be filled before show, which builds the grid from them. Mode 1 edits the
  // table of a group, 0 a plain list.
  void Open(const JVariable& var, const JVariableArray& list, int mode = 0) {
    dlg->m_var = var;
    dlg->m_arrVar = list;
    dlg->m_nMode = mode;
    dlg->show();
    quortest::Settle(20);
  }
  CGridCtrl* Grid() const { return dlg->GetGrid(); }
  // Returns a value, so a fatal assertion cannot be used here; the message names the cell that
  // could not be found.
  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(Grid()->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  void ClickCell(int r, int c) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(r, c));
    quortest::Settle(5);
  }
  // The first character goes to the grid to open the in-place editor, and the rest to that editor.
  // Return commits the text; without it the value would stay in the editor.
  void Type(int r, int c, const QString& text) {
    ClickCell(r, c);
    QTest::keyClicks(Grid(), text.left(1));
    QWidget* editor = Grid()->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  void Press(int id) {
    auto* b = qobject_cast<QPushButton*>(dlg->Control(id));
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
    quortest::Settle(5);
  }
  std::string Text(int r, int c) const { return Grid()->GetItemText(r, c, 0); }
  // Pixels of text colour inside the cell (its grid lines left out).
  int DarkPixels(int r, int c) {
    // Repainted first so that the picture has the latest text. A grey level below 100 of 255
    // counts as text, so this suits a cell that is not selected.
    Grid()->viewport()->repaint();
    const QImage shot = Grid()->viewport()->grab().toImage();
    QRect rect;
    EXPECT_TRUE(Grid()->GetCellRect(r, c, &rect));
    int n = 0;
    for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
      for (int x = rect.left() + 2; x < rect.right() - 1; ++x)
        if (qGray(shot.pixel(x, y)) < 100) ++n;
    return n;
  }

  std::unique_ptr<CDlgScriptDefVar> owned;
  CDlgScriptDefVar* dlg = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(DlgScriptDefVar, TypingIntoThePlaceholderAddsADefaultValue) {
  Open(Var(1, 0), ListOf(Var(1, 0), {"a", "b"}));
  EXPECT_EQ(dlg->windowTitle().toStdString(),
            "高度(m)(m){h} - " + JVariable::GetStat(1, 0, nullptr) + " - 默认值");
  EXPECT_FALSE(dlg->Control(CDlgScriptDefVar::IDC_APPLY)->isVisible());
  EXPECT_FALSE(dlg->Control(CDlgScriptDefVar::IDC_AUTOPREVIEW)->isVisible());
  // A plain list has no heading row: the two values are in rows 0 and 1 and the placeholder is in
  // row 2.
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Text(2, 1), CDefVarEdit::kNewRow);

  Type(2, 1, "c5");
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(2, 1), "c5");
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  // The number column counts from 1 and includes the placeholder.
  EXPECT_EQ(Text(3, 0), "4");

  // The typed text is drawn in its cell once the selection moved on.
  ClickCell(0, 1);
  EXPECT_GT(DarkPixels(2, 1), 0);
  Press(1);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  // The placeholder row is part of the grid but not of the result.
  EXPECT_EQ(Values(dlg->m_arrVar), (std::vector<std::string>{"a", "b", "c5"}));
}

TEST_F(DlgScriptDefVar, ValueStillInTheEditorIsTakenByOk) {
  Open(Var(1, 0), JVariableArray());
  ClickCell(0, 1);
  QTest::keyClicks(Grid(), "x");
  QWidget* editor = Grid()->GetInPlaceEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "yz");
  // No Return was sent, so the editor is still open with "xyz" and OK itself has to take the value
  // over.
  Press(1);
  EXPECT_EQ(Values(dlg->m_arrVar), std::vector<std::string>{"xyz"});
}

TEST_F(DlgScriptDefVar, CancelAsksOnlyAfterAChange) {
  Open(Var(1, 0), ListOf(Var(1, 0), {"a"}));
  // Nothing was changed, so the dialog closes without a question.
  Press(2);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(dlg->result(), QDialog::Rejected);

  dlg->show();
  quortest::Settle(10);
  Type(0, 1, "b");
  // One answer for each of the two presses below. The first keeps the dialog open with its change,
  // the second saves it, and the dialog ends as accepted although Cancel was pressed.
  ui.messageAnswers = {plat::IDCANCEL, plat::IDYES};
  Press(2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CDefVarEdit::kChangedQuestion);
  EXPECT_TRUE(dlg->isVisible());
  Press(2);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(Values(dlg->m_arrVar), std::vector<std::string>{"b"});
}

TEST_F(DlgScriptDefVar, ImportingATextFileFromAWindowsInstallation) {
  const std::string dir = quortest::FreshDir("dlg_defvar_import");
  const std::string path = dir + "/points.txt";
  // Survey points as a Windows installation saves them (CRLF, an empty Z).
  quortest::WriteFile(path, "500000.5\t4000000.25\t10\r\n500010\t4000000\t\r\n");
  Open(Var(1, 1), JVariableArray());
  auto* file = qobject_cast<QLineEdit*>(dlg->Control(CDlgScriptDefVar::IDC_FILE));
  ASSERT_NE(file, nullptr);
  file->setText(QString::fromStdString(path));
  ui.messageAnswers = {plat::IDYES};
  Press(CDlgScriptDefVar::IDC_IMPORT);
  ASSERT_EQ(ui.messages.size(), 1u);
  // State 1 gives coordinate columns under a heading: the heading, two points and the placeholder
  // make 4 rows.
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(1, 2), "4000000.25");
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  Press(1);
  // Each point becomes one text joined by commas. The empty Z leaves no trailing comma, and no
  // carriage return stays in the last field.
  EXPECT_EQ(Values(dlg->m_arrVar),
            (std::vector<std::string>{"500000.5,4000000.25,10", "500010,4000000"}));
  // The list remembers the file it was imported from.
  EXPECT_EQ(dlg->m_arrVar.m_sDefaultFile, path);
}

TEST_F(DlgScriptDefVar, DeleteAsksAndKeepsThePlaceholder) {
  Open(Var(1, 0), ListOf(Var(1, 0), {"a", "b", "c"}));
  ClickCell(3, 1);  // the placeholder
  // The first request is refused and the second confirmed. Both aim at the placeholder, which has
  // to be there again even after a confirmed deletion.
  ui.messageAnswers = {plat::IDNO};
  Press(CDlgScriptDefVar::IDC_DELETE);
  EXPECT_EQ(Grid()->GetRowCount(), 4);
  ClickCell(3, 1);
  ui.messageAnswers = {plat::IDYES};
  Press(CDlgScriptDefVar::IDC_DELETE);
  ASSERT_EQ(ui.messages.size(), 2u);
  // The question counts rows from 1, so row index 3 is named as row 4.
  EXPECT_EQ(ui.messages[1].text, "确定删除第 4 行？");
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  Press(1);
  EXPECT_EQ(Values(dlg->m_arrVar), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DlgScriptDefVar, GroupTableIsSizedAndApplied) {
  JVariable live = Var(2, 0);
  JVariableArray list;
  list.m_sets.InsertItem(0, 0, sCellText("1"));
  list.m_sets.ReviseItemRC();
  // The dialog writes to this variable when Apply is pressed, so live has to outlast the dialog's
  // use of it.
  dlg->m_pVar = &live;
  Open(Var(2, 0), list, 1);
  EXPECT_TRUE(dlg->Control(CDlgScriptDefVar::IDC_APPLY)->isVisible());
  EXPECT_FALSE(dlg->Control(CDlgScriptDefVar::IDC_PREVIEW)->isVisible());
  auto* rows = qobject_cast<QSpinBox*>(dlg->Control(CDlgScriptDefVar::IDC_ROWCOUNT));
  auto* cols = qobject_cast<QSpinBox*>(dlg->Control(CDlgScriptDefVar::IDC_COLCOUNT));
  ASSERT_TRUE(rows && cols);
  EXPECT_EQ(rows->value(), 1);
  // Changing the number alone does not resize the table; the button next to it does. The same
  // holds for the columns.
  rows->setValue(3);
  Press(CDlgScriptDefVar::IDC_SETROW);
  cols->setValue(2);
  Press(CDlgScriptDefVar::IDC_SETCOL);
  // A group table has a heading row and a number column, so 3 rows and 2 columns show as 4 by 3 in
  // the grid.
  EXPECT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Grid()->GetColumnCount(), 3);
  Type(3, 2, "9");
  Press(CDlgScriptDefVar::IDC_APPLY);
  // The variable's own text sums up the size of the table, while the cells are in its array. Grid
  // cell 3,2 is stored at 2,1.
  EXPECT_EQ(live.m_sValue, "3行2列");
  EXPECT_EQ(live.GetVarArray().m_sets.GetItem(2, 1).m_sText, "9");
  // Applied and not changed since: Cancel closes without a question.
  Press(2);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(DlgScriptDefVar, AutoPreviewChoiceAndRowCountOutliveTheDialog) {
  dlg->m_bShowAutoPreview = 1;
  dlg->m_bAutoPreviewResult = 1;
  Open(Var(1, 0), JVariableArray());
  auto* autoPreview = qobject_cast<QCheckBox*>(dlg->Control(CDlgScriptDefVar::IDC_AUTOPREVIEW));
  ASSERT_NE(autoPreview, nullptr);
  EXPECT_TRUE(autoPreview->isVisible());
  EXPECT_TRUE(autoPreview->isChecked());
  // The box starts checked from m_bAutoPreviewResult, so one click clears it. The member follows
  // when the dialog is accepted.
  QTest::mouseClick(autoPreview, Qt::LeftButton, {}, QPoint(6, autoPreview->height() / 2));
  auto* count = qobject_cast<QSpinBox*>(dlg->Control(CDlgScriptDefVar::IDC_VARCOUNT));
  ASSERT_NE(count, nullptr);
  count->setValue(3);
  Press(CDlgScriptDefVar::IDC_INSERT);
  // Three inserted rows and the placeholder that an empty list already has.
  EXPECT_EQ(Grid()->GetRowCount(), 4);
  Press(1);
  EXPECT_EQ(dlg->m_bAutoPreviewResult, 0);

  // The count of rows that Insert makes is the next editor's too.
  owned = std::make_unique<CDlgScriptDefVar>();
  // The assignment above destroyed the first dialog, so dlg has to be pointed at the new one
  // before it is used again.
  dlg = owned.get();
  dlg->setAttribute(Qt::WA_DontShowOnScreen);
  Open(Var(1, 0), JVariableArray());
  EXPECT_EQ(qobject_cast<QSpinBox*>(dlg->Control(CDlgScriptDefVar::IDC_VARCOUNT))->value(), 3);
}

TEST_F(DlgScriptDefVar, GroupTableEditorOpensByNameFromTheGrids) {
  JVariable live = Var(2, 0);
  JVariableArray table;
  table.m_sets.InsertItem(0, 0, sCellText("1"));
  table.m_sets.ReviseItemRC();
  // The variable and the separate table start with the same content, as the request below refers
  // to both.
  live.SetVarArray(table);
  CParamGridCells::DefVarEditRequest req;
  // The request carries plain pointers; both objects belong to the caller, and the editor works on
  // them until the call returns.
  req.var = &live;
  req.arrVar = &table;
  std::string title;
  // RunFunction blocks while the editor is open, so the user's part is scheduled first and runs
  // inside the modal loop. The fixture's helpers drive dlg and cannot be used for this editor.
  QTimer::singleShot(50, [&] {
    auto* editor = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    title = editor->windowTitle().toStdString();
    CGridCtrl* grid = editor->GetGrid();
    QRect rect;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &rect));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    // A single character is enough to open the in-place editor, which then gets just Return.
    QTest::keyClicks(grid, "5");
    QTest::keyClick(grid->GetInPlaceEditor(), Qt::Key_Return);
    QTest::mouseClick(static_cast<QPushButton*>(editor->Control(1)), Qt::LeftButton);
  });
  EXPECT_EQ(STDGlobeInfo()->RunFunction(CParamGridCells::kDefVarEditorFunction, {}, &req), 1);
  EXPECT_TRUE(title.ends_with(" - 设置组"));
  // The return value 1 says that the function ran; ok says that the user accepted the editor.
  EXPECT_EQ(req.ok, 1);
  // The change comes back through arrVar: grid cell 1,1, below the heading and beside the row
  // number, is cell 0,0 of the sets.
  EXPECT_EQ(table.m_sets.GetItem(0, 0).m_sText, "5");
}

}  // namespace
