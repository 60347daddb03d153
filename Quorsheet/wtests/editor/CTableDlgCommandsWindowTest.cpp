// The table editor's menu and bar commands, chosen with the pointer through its
// top-level window; what the grid then holds is read back as the table it hands over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>

#include "../SheetWindowUtil.h"
#include "QuorMouseTest.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/ui/CDlgImage.h"
#include "QuorFrame/ui/CDlgTurnText.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "QuorWait.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "Quorsheet/ui/CTableInitDlg.h"
#include "cadhost/CadHost.h"
#include "platform/Profile.h"

namespace {

// Rows 8, 10 and 12 mm high, columns 10, 20 and 30 mm wide, cells "rc".
CTableParam Table3x3Sized() {
  CTableParam t;
  t.m_nRow = 3;
  t.m_nCol = 3;
  t.m_aRowHeight = {8.0, 10.0, 12.0};
  t.m_aColWidth = {10.0, 20.0, 30.0};
  // Runs after the counts and sizes are set and before the first GetItemPtr, so the cells written
  // below match a 3 by 3 table.
  t.ReviseParam();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.GetItemPtr(i, j)->m_sText = std::to_string(i) + std::to_string(j);
  return t;
}

// Takes zero-based table indices, without the grid's fixed header lines; R and C in the fixture
// make the grid's indices.
std::string Text(const CTableParam& t, int r, int c) { return t.GetAt(r).GetAt(c).m_sText; }

// Gives each test an open editor on the 3 by 3 table and puts back the shared state the tests
// change: two stored settings and the global list of replacement pairs. Tests act through Select,
// Tool and TypeInto and read the result with TableFromView. A test that needs another table or
// setting calls Open again, which replaces dlg.
class CTableDlgCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    sett = CQSGlobeInfo::GetSettFile();
    // The flag tells a key that was absent from one that held an empty text, so that Restore can
    // delete the first and rewrite the second.
    hadZoom = plat::ReadProfileString(sett, CTableDlg::kZoomSection, CTableDlg::kZoomKey, oldZoom);
    hadTurn = plat::ReadProfileString(sett, CTableDlg::kTurnSection, CTableDlg::kTurnKey, oldTurn);
    // A copy of the process-wide list, because tests may empty it and add their own pairs.
    oldPairs = TableGlobeInfo()->m_TurnText;
    Open(Table3x3Sized());
  }
  void TearDown() override {
    // The editor goes before the settings are restored: closing it stores its current zoom, which
    // would otherwise overwrite the restored value.
    if (dlg) dlg->DestroyWindow();
    quortest::SettleRounds();
    // With a document open, OK sends the drawing command; nobody here runs it.
    cadhost::Host::Current().Input().Clear();
    Restore(CTableDlg::kZoomSection, CTableDlg::kZoomKey, hadZoom, oldZoom);
    Restore(CTableDlg::kTurnSection, CTableDlg::kTurnKey, hadTurn, oldTurn);
    TableGlobeInfo()->m_TurnText = oldPairs;
  }
  // The settings as they were, an absent key removed again.
  void Restore(const char* section, const char* key, bool had, const std::string& value) {
    // A null value deletes the key; an empty string would leave it behind with no text.
    plat::WritePrivateProfileString(section, key, had ? value.c_str() : nullptr, sett.c_str());
  }
  void CloseEditor() {
    if (dlg) dlg->DestroyWindow();
    // Cleared so that neither TearDown nor the next Open destroys the same window twice.
    dlg = nullptr;
    quortest::SettleRounds();
  }
  // Closes the editor that is open before making the next one, so cell pointers and Grid()
  // references taken earlier must not be used afterwards. Passing 0 for whole opens the table as
  // part of a larger one, which hides the structure commands.
  void Open(const CTableParam& t, int whole = 1) {
    CloseEditor();
    dlg = new CTableDlg;
    dlg->m_sFolder = quortest::FreshDir("sheetcmds") + "/";
    // The table and the whole flag are set before InitDialog, which builds the view from them.
    dlg->m_TableParam = t;
    dlg->m_bWholeTable = whole;
    dlg->InitDialog();
    dlg->ShowNormal();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  }
  CGridCtrl& Grid() { return *dlg->Grid(); }
  // Turns a table row into a grid row: with one fixed header row, R(0) is grid row 1.
  int R(int r) { return Grid().GetFixedRowCount() + r; }
  int C(int c) { return Grid().GetFixedColumnCount() + c; }
  // The centre of a table cell in the window's own coordinates, as the mouse events need. The cell
  // has to be scrolled into view for the click to land on it.
  QPoint At(int row, int col) {
    QRect rect;
    EXPECT_TRUE(Grid().GetCellRect(R(row), C(col), &rect));
    return Grid().mapTo(dlg, rect.center());
  }
  // Table cells clicked and shift-clicked through the window.
  void Select(int r1, int c1, int r2, int c2) {
    // A click inside a selection would start a drag: start from outside it.
    quortest::ActivateForInput(dlg->window());
    // The plain click reduces the selection to one cell, which becomes the anchor that the
    // shift-click stretches to (r2, c2).
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, At(r1, c1));
    quortest::SettleRounds();
    quortest::ActivateForInput(dlg->window());
    // A single cell needs no second click.
    if (r2 != r1 || c2 != c1)
      QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, At(r2, c2));
    quortest::SettleRounds();
  }
  // Finds the bar button by its command id and clicks it on the toolbar that is its parent. A
  // failed assertion here leaves this helper, not the calling test.
  void Tool(int id) {
    QAction* a = dlg->BarAction(id);
    ASSERT_NE(a, nullptr) << id;
    sheettest::ClickTool(dlg, qobject_cast<QToolBar*>(a->parent()), a);
  }
  // An id without an action counts as released.
  bool Pressed(int id) { return dlg->BarAction(id) && dlg->BarAction(id)->isChecked(); }
  // Typed into a bar's box, ended with Enter.
  void TypeInto(QComboBox* box, const std::string& text) {
    // The box must be editable, since a combo box that is not has no line edit.
    QLineEdit* edit = box->lineEdit();
    quortest::ActivateForInput(dlg->window());
    // Clicks 4 pixels from the left edge, inside the text and away from the drop-down arrow.
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {},
                      edit->mapTo(dlg, QPoint(4, edit->height() / 2)));
    quortest::SettleRounds();
    quortest::ActivateForInput(dlg->window());
    // Selects the old text so that the typed characters replace it.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    quortest::ActivateForInput(dlg->window());
    for (char ch : text) QTest::keyClick(dlg->windowHandle(), ch);
    quortest::ActivateForInput(dlg->window());
    // The value is applied on Enter, not while it is being typed.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
    quortest::SettleRounds(2);
  }

  // The settings file and the values its two keys had before the test.
  std::string sett, oldZoom, oldTurn;
  bool hadZoom = false, hadTurn = false;
  BillRecord oldPairs;
  CTableDlg* dlg = nullptr;
};

TEST_F(CTableDlgCommandsTest, RowsAndColumnsGoAroundTheSelectionWithItsSizes) {
  struct Case {
    const char* entry;
    bool rows;
    int newAt;  // first new line
    int oldAt;  // where the old first selected line (index 1) went
  };
  // Lines 1 and 2 selected (10 and 12 mm, 20 and 30 mm).
  const Case cases[] = {{"行 (在上方)", true, 1, 3},
                        {"行 (在下方)", true, 3, 1},
                        {"列 (在左侧)", false, 1, 3},
                        {"列 (在右侧)", false, 3, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entry);
    // A fresh table for each case, as the previous one has grown to five lines.
    Open(Table3x3Sized());
    Select(1, 1, 2, 2);
    sheettest::ChooseMenu(dlg, "插入", k.entry);
    const CTableParam t = dlg->TableFromView();
    // As many lines are inserted as are selected: 3 + 2 = 5. The other direction keeps its 3.
    ASSERT_EQ(k.rows ? t.m_nRow : t.m_nCol, 5);
    ASSERT_EQ(k.rows ? t.m_nCol : t.m_nRow, 3);
    const std::vector<double>& sizes = k.rows ? t.m_aRowHeight : t.m_aColWidth;
    // The new lines copy the sizes of the selected ones in order. Sizes pass through whole pixels
    // in the grid, and at zoom 1 a pixel is 0.2 mm, so 0.21 allows for one pixel of rounding.
    EXPECT_NEAR(sizes[k.newAt], k.rows ? 10.0 : 20.0, 0.21);
    EXPECT_NEAR(sizes[k.newAt + 1], k.rows ? 12.0 : 30.0, 0.21);
    EXPECT_EQ(k.rows ? Text(t, k.newAt, 0) : Text(t, 0, k.newAt), "");
    EXPECT_EQ(k.rows ? Text(t, k.oldAt, 0) : Text(t, 0, k.oldAt), k.rows ? "10" : "01");
    EXPECT_EQ(Text(t, 0, 0), "00") << "nothing before the first line";
  }
  // Deleting the selected rows and columns.
  Open(Table3x3Sized());
  // The selection touches rows 0 and 1 but only columns 1 and 2. Deleting rows takes the whole
  // rows, which leaves "20", "21" and "22".
  Select(0, 1, 1, 2);
  sheettest::ChooseMenu(dlg, "编辑", "删除行");
  CTableParam t = dlg->TableFromView();
  ASSERT_EQ(t.m_nRow, 1);
  EXPECT_EQ(Text(t, 0, 0), "20");
  // Columns 0 and 1 of the one remaining row go, so "22" moves to the first cell.
  Select(0, 0, 0, 1);
  sheettest::ChooseMenu(dlg, "编辑", "删除列");
  t = dlg->TableFromView();
  ASSERT_EQ(t.m_nCol, 1);
  EXPECT_EQ(Text(t, 0, 0), "22");
}

TEST_F(CTableDlgCommandsTest, MirroringCarriesMergesSizesAndTexts) {
  CTableParam start = Table3x3Sized();
  // Merges columns 0 to 1 of row 0.
  start.m_aHorUnion.Add(sUnion(0, 0, 1));
  Open(start);
  sheettest::ChooseMenu(dlg, "编辑", "水平翻转");
  CTableParam t = dlg->TableFromView();
  ASSERT_EQ(t.m_nCol, 3);
  EXPECT_NEAR(t.m_aColWidth[0], 30.0, 0.21);
  EXPECT_NEAR(t.m_aColWidth[2], 10.0, 0.21);
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 1);
  // Column c moves to 2 - c, so the merge over 0 to 1 becomes 1 to 2, still written with the
  // smaller column first.
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(0, 1, 2));
  EXPECT_EQ(Text(t, 1, 0), "12");
  EXPECT_EQ(Text(t, 1, 2), "10");
  sheettest::ChooseMenu(dlg, "编辑", "垂直翻转");
  t = dlg->TableFromView();
  EXPECT_NEAR(t.m_aRowHeight[0], 12.0, 0.21);
  EXPECT_NEAR(t.m_aRowHeight[2], 8.0, 0.21);
  // Both flips are now in effect, so the first cell holds the one that was last.
  EXPECT_EQ(Text(t, 0, 0), "22");
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 1);
  // Only the row of the merge changes, from 0 to 2; its columns stay as the first flip left them.
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(2, 1, 2));
  quortest::SaveShot(dlg->grab(), "sheet_editor_flipped");
}

TEST_F(CTableDlgCommandsTest, ClipboardCutsAndPastesAndAPasteGrowsTheTable) {
  QClipboard* clip = QGuiApplication::clipboard();
  // The clipboard is shared with the rest of the desktop session, so its text is put back at the
  // end.
  const QString before = clip->text();
  Select(0, 0, 1, 1);
  Tool(CTableDlg::ID_COPY);
  EXPECT_EQ(Text(dlg->TableFromView(), 0, 0), "00") << "a copy leaves the cells";
  // The same block is still selected after the copy, and this cut supplies what is pasted below.
  Tool(CTableDlg::ID_CUT);
  CTableParam t = dlg->TableFromView();
  EXPECT_EQ(Text(t, 0, 0), "");
  EXPECT_EQ(Text(t, 1, 1), "");
  EXPECT_EQ(Text(t, 2, 2), "22");
  // Pasted at the last cell: the block runs past the last row and column.
  Select(2, 2, 2, 2);
  Tool(CTableDlg::ID_PASTE);
  t = dlg->TableFromView();
  ASSERT_EQ(t.m_nRow, 4);
  ASSERT_EQ(t.m_nCol, 4);
  EXPECT_EQ(Text(t, 2, 2), "00");
  EXPECT_EQ(Text(t, 2, 3), "01");
  EXPECT_EQ(Text(t, 3, 2), "10");
  EXPECT_EQ(Text(t, 3, 3), "11");
  clip->setText(before);
}

TEST_F(CTableDlgCommandsTest, AlignmentKindsAndSizesOfTheSelection) {
  CTableParam start = Table3x3Sized();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Every cell starts with horizontal 1 and a vertical value that differs by column, so a
      // command that disturbed the other direction would show.
      start.GetItemPtr(i, j)->HAlign() = 1;
      start.GetItemPtr(i, j)->VAlign() = j;  // top, middle, bottom by column
    }
  Open(start);
  // Rows 0 and 1 are selected in full; row 2 stays outside as the control for the checks that
  // follow.
  Select(0, 0, 1, 2);
  Tool(CTableDlg::ID_H_LEFT);
  CTableParam t = dlg->TableFromView();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(std::to_string(i) + std::to_string(j));
      EXPECT_EQ(t.GetAt(i).GetAt(j).HAlign(), i < 2 ? 0 : 1);
      EXPECT_EQ(t.GetAt(i).GetAt(j).VAlign(), j) << "the vertical part kept";
    }
  Tool(CTableDlg::ID_V_BOTTOM);
  t = dlg->TableFromView();
  EXPECT_EQ(t.GetAt(0).GetAt(0).VAlign(), 2);
  EXPECT_EQ(t.GetAt(0).GetAt(0).HAlign(), 0);
  EXPECT_EQ(t.GetAt(2).GetAt(0).VAlign(), 0) << "outside the selection";

  // Text height typed into the size box: 4.5 mm, 23 pixels at zoom 1.
  const double outside = t.GetAt(2).GetAt(0).m_dTextHeight;
  TypeInto(dlg->SizeBox(), "4.5");
  t = dlg->TableFromView();
  EXPECT_DOUBLE_EQ(t.GetAt(0).GetAt(0).m_dTextHeight, 4.5);
  EXPECT_DOUBLE_EQ(t.GetAt(1).GetAt(2).m_dTextHeight, 4.5);
  EXPECT_DOUBLE_EQ(t.GetAt(2).GetAt(0).m_dTextHeight, outside);
  ASSERT_NE(Grid().GetCell(R(1), C(2))->GetFont(), nullptr);
  // 4.5 mm at 5 pixels a millimetre is 22.5, rounded up to 23.
  EXPECT_EQ(Grid().GetCell(R(1), C(2))->GetFont()->lfHeight, 23);

  // Kinds: formula cells are handed over as formulas, the button pressed.
  Tool(CTableDlg::ID_KIND_FORMULA);
  EXPECT_TRUE(Pressed(CTableDlg::ID_KIND_FORMULA));
  EXPECT_FALSE(Pressed(CTableDlg::ID_KIND_TEXT));
  t = dlg->TableFromView();
  // In the table handed over, 6 marks a formula cell and 0 a text cell.
  EXPECT_EQ(t.GetAt(0).GetAt(0).m_nType, 6);
  EXPECT_EQ(t.GetAt(1).GetAt(2).m_nType, 6);
  EXPECT_EQ(t.GetAt(2).GetAt(2).m_nType, 0);
  Tool(CTableDlg::ID_KIND_IMAGE);
  // Without a picture an image cell is handed over as text; the grid keeps its kind.
  EXPECT_EQ(Grid().GetCell(R(0), C(0))->GetType(), 1);
  EXPECT_EQ(Grid().GetCell(R(1), C(2))->GetType(), 1);
  // Choosing an image cell turns the size box into picture scales.
  Select(2, 2, 2, 2);
  // Mode 0 means the box holds text heights; mode 1, checked after the next selection, means it
  // holds picture scales.
  EXPECT_EQ(dlg->m_nSizeComboMode, 0);
  EXPECT_TRUE(Pressed(CTableDlg::ID_KIND_TEXT));
  EXPECT_TRUE(Pressed(CTableDlg::ID_V_BOTTOM)) << "column 2 is bottom-aligned";
  Select(0, 0, 0, 0);
  EXPECT_EQ(dlg->m_nSizeComboMode, 1);
  EXPECT_EQ(dlg->SizeBox()->currentText(), "100%");
  EXPECT_TRUE(Pressed(CTableDlg::ID_KIND_IMAGE));
  struct Scale {
    const char* typed;
    double scale;
  };
  // The typed number is a percentage held between 5 and 100: 250 is cut to 1.0, 1 is raised to
  // 0.05 and 40 passes as 0.4.
  for (const Scale& s : {Scale{"250", 1.0}, Scale{"1", 0.05}, Scale{"40", 0.4}}) {
    TypeInto(dlg->SizeBox(), s.typed);
    EXPECT_DOUBLE_EQ(Grid().GetCell(R(0), C(0))->GetPreImage().m_dScale, s.scale) << s.typed;
  }
  // Deleting the pictures leaves text cells; the kind comes back without a picture.
  sheettest::ChooseMenu(dlg, "图像", "删除");
  EXPECT_EQ(dlg->TableFromView().GetAt(0).GetAt(0).m_nType, 0);
  EXPECT_TRUE(Pressed(CTableDlg::ID_KIND_TEXT));
}

TEST_F(CTableDlgCommandsTest, ATextCellTakesTheTextOfAPictureThatIsOneText) {
  CTableParam start = Table3x3Sized();
  // Makes an image cell from the given entities. Its text is cleared so that any text found after
  // the change of kind must have come from the picture.
  auto picture = [](sCellText& cell, std::vector<JImage*> items) {
    cell.m_sText.clear();
    cell.m_nType = 1;
    for (JImage* i : items) cell.Database().AddImgToDb(i);
  };
  auto* abc = new JText;
  abc->m_sText = "ABC";
  auto* two = new JText;
  two->m_sText = "DEF";
  picture(*start.GetItemPtr(0, 0), {abc});
  picture(*start.GetItemPtr(0, 1), {two, new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0")});
  Open(start);
  ASSERT_EQ(Grid().GetCell(R(0), C(0))->GetType(), 1);
  // One selection covers a picture of a single text, a picture of a text and a line, and a plain
  // text cell.
  Select(0, 0, 0, 2);
  Tool(CTableDlg::ID_KIND_TEXT);
  const CTableParam t = dlg->TableFromView();
  EXPECT_EQ(Text(t, 0, 0), "ABC");
  EXPECT_EQ(Text(t, 0, 1), "") << "a picture of two entities gives no text";
  EXPECT_EQ(Text(t, 0, 2), "02") << "a text cell keeps its own";
  // All three end up as text cells, even the one whose picture gave no text.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Grid().GetCell(R(0), C(c))->GetType(), 0);
}

TEST_F(CTableDlgCommandsTest, InsertingABlankHeaderReplacesTheGridAndKeepsTheLink) {
  // Recognisable values set on the open editor, so a reset by the command would show in the last
  // two checks.
  dlg->m_LinkExcelInfo.m_sPath = "/kept/book.xlsx";
  dlg->m_nOpenMode = 2;
  quortest::WhenModalShown<CTableInitDlg>([](CTableInitDlg* d) {
    QWindow* w = d->windowHandle();
    for (auto [box, value] : {std::pair{d->m_pRows, "4"}, std::pair{d->m_pCols, "3"},
                              std::pair{d->m_pRowHeight, "8"}, std::pair{d->m_pColWidth, "20"}}) {
      // The keys go to the window, so the focus decides which box receives them. Selecting the old
      // value makes the typed one replace it, and Tab leaves the box before the next is filled.
      box->setFocus();
      box->selectAll();
      for (const char* c = value; *c; ++c) QTest::keyClick(w, *c);
      QTest::keyClick(w, Qt::Key_Tab);
    }
    QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(w, Qt::LeftButton, {}, ok->mapTo(d, ok->rect().center()));
  });
  sheettest::ChooseMenu(dlg, "工具", "插入表头");
  const CTableParam t = dlg->TableFromView();
  ASSERT_EQ(t.m_nRow, 4);
  ASSERT_EQ(t.m_nCol, 3);
  // All lines have the new sizes, so none of the old 8, 10 and 12 mm rows or 10, 20 and 30 mm
  // columns survived.
  for (double h : t.m_aRowHeight) EXPECT_NEAR(h, 8.0, 0.21);
  for (double w : t.m_aColWidth) EXPECT_NEAR(w, 20.0, 0.21);
  EXPECT_EQ(Text(t, 0, 0), "");
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_sPath, "/kept/book.xlsx");
  EXPECT_EQ(dlg->m_nOpenMode, 2);
}

// Chooses white paper and monochrome in the picture dialog, through its window, and
// confirms with its button (or closes its window when confirm is false).
void AnswerImageDialog(const char* caption, bool confirm) {
  // Only registers the answer; the dialog is handled when the menu command opens it. Call this
  // before the command, once for each dialog expected. The caption pointer must stay valid until
  // then, as a string literal does.
  quortest::WhenModalShown<CDlgImage>([caption, confirm](CDlgImage* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), caption);
    QWindow* w = d->windowHandle();
    for (int id : {int(CDlgImage::IDC_COLOR), int(CDlgImage::IDC_WHITE)}) {
      QWidget* c = d->GetDlgItem(id);
      ASSERT_NE(c, nullptr) << id;
      // Clicks near the left edge at mid-height, on the control's mark rather than in the empty
      // space beyond a short caption.
      QTest::mouseClick(w, Qt::LeftButton, {}, c->mapTo(d, QPoint(6, c->height() / 2)));
    }
    if (confirm)
      QTest::mouseClick(w, Qt::LeftButton, {},
                        d->m_btnClose.mapTo(d, d->m_btnClose.rect().center()));
    else
      w->close();
  });
}

TEST_F(CTableDlgCommandsTest, PictureSettingsForOneCellOrEveryImageCellSelected) {
  CTableParam start = Table3x3Sized();
  // Cells 0 and 1 get one line each, ending at (10, 5) and (10, 6); cell 2 stays text.
  for (int c = 0; c < 2; ++c) {
    sCellText& cell = *start.GetItemPtr(0, c);
    cell.m_nType = 1;
    cell.m_sText.clear();
    cell.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 5 + c, 0), "0"));
  }
  Open(start);
  // These pointers are used to the end of the test, which works because the editor is not reopened
  // in between.
  CGridCellBase* a = Grid().GetCell(R(0), C(0));
  CGridCellBase* b = Grid().GetCell(R(0), C(1));
  ASSERT_EQ(b->GetType(), 1);
  // The starting colour of both cells, against which each later step is compared.
  const int colour = a->GetImageColor();
  // Closed without confirming: nothing changes.
  Select(0, 0, 0, 0);
  AnswerImageDialog("设置图像", false);
  sheettest::ChooseMenu(dlg, "图像", "设置图像");
  EXPECT_EQ(a->GetImageColor(), colour);
  // Confirmed: the first image cell alone takes the settings.
  AnswerImageDialog("设置图像", true);
  sheettest::ChooseMenu(dlg, "图像", "设置图像");
  EXPECT_NE(a->GetImageColor(), colour);
  EXPECT_EQ(b->GetImageColor(), colour);
  // Batch: every image cell of the selection, the text cell left alone.
  Select(0, 0, 0, 2);
  AnswerImageDialog("批量设置图像", true);
  sheettest::ChooseMenu(dlg, "图像", "批量设置");
  // Only the agreement of the two cells is checked here, not a particular colour.
  EXPECT_EQ(b->GetImageColor(), a->GetImageColor());
  EXPECT_EQ(b->GetImageWOrB(), a->GetImageWOrB());
  EXPECT_EQ(Grid().GetCell(R(0), C(2))->GetType(), 0);
  EXPECT_EQ(b->GetPreImage().Database().m_ImageArray.GetSize(), 1) << "its own picture kept";
  // A selection without image cells opens nothing.
  Select(1, 0, 2, 2);
  // No answer is registered this time, since no dialog should open.
  sheettest::ChooseMenu(dlg, "图像", "设置图像");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CTableDlgCommandsTest, ZoomIsKeptBoundedAndChangesOnlyPixels) {
  struct Stored {
    const char* value;
    const char* shown;
  };
  for (const Stored& s :
       {Stored{"0.01", "5%"}, Stored{"100", "6400%"}, Stored{"1.25", "125%"}, Stored{"", "100%"}}) {
    // Closing stores the zoom of the open editor, so it has to happen before the test writes its
    // own value.
    CloseEditor();
    plat::WriteProfileStrings(sett, CTableDlg::kZoomSection, {{CTableDlg::kZoomKey, s.value}});
    Open(Table3x3Sized());
    // The setting is a factor and the box shows a percentage. The factor is held between 0.05 and
    // 64, so 0.01 shows as 5% and 100 as 6400%; an empty value falls back to 100%.
    EXPECT_EQ(dlg->ZoomBox()->currentText().toStdString(), s.shown) << s.value;
  }
  CloseEditor();
  plat::WriteProfileStrings(sett, CTableDlg::kZoomSection, {{CTableDlg::kZoomKey, "1"}});
  Open(Table3x3Sized());
  EXPECT_EQ(Grid().GetColumnWidth(C(1), true), 100) << "20 mm at 5 pixels a millimetre";
  TypeInto(dlg->ZoomBox(), "150");
  // 20 mm x 5 pixels x 1.5 = 150 pixels.
  EXPECT_EQ(Grid().GetColumnWidth(C(1), true), 150);
  EXPECT_EQ(dlg->ZoomBox()->currentText(), "150%");
  EXPECT_NEAR(dlg->TableFromView().m_aColWidth[1], 20.0, 0.21) << "the table keeps its millimetres";
  // Closing the window is what writes the zoom, as a factor with two decimals: 150% becomes
  // "1.50".
  dlg->DestroyWindow();
  dlg = nullptr;
  quortest::SettleRounds();
  std::string stored;
  ASSERT_TRUE(plat::ReadProfileString(sett, CTableDlg::kZoomSection, CTableDlg::kZoomKey, stored));
  EXPECT_EQ(stored, "1.50");
}

TEST_F(CTableDlgCommandsTest, PartOfATableHidesStructureCommandsUntilMadeWhole) {
  Open(Table3x3Sized(), 0);
  for (int id :
       {CTableDlg::ID_MERGE, CTableDlg::ID_UNMERGE, CTableDlg::ID_H_FLIP, CTableDlg::ID_ROWH,
        CTableDlg::ID_LOAD_SAVE, CTableDlg::ID_TITLE_INS, CTableDlg::ID_IMPORT})
    EXPECT_FALSE(dlg->BarAction(id)->isVisible()) << id;
  // The menus follow the bar: structure commands are disabled, while copying, which leaves the
  // table's shape alone, still works.
  EXPECT_FALSE(sheettest::MenuEnabled(dlg, "插入", "行 (在上方)"));
  EXPECT_FALSE(sheettest::MenuEnabled(dlg, "编辑", "水平翻转"));
  EXPECT_TRUE(sheettest::MenuEnabled(dlg, "编辑", "复制"));
  // Its keys do nothing either.
  Select(0, 0, 0, 0);
  quortest::ActivateForInput(dlg->window());
  QTest::keyClick(dlg->windowHandle(), Qt::Key_I, Qt::ControlModifier);
  quortest::SettleRounds();
  // The row count shows whether the shortcut inserted anything.
  EXPECT_EQ(dlg->TableFromView().m_nRow, 3);
  ASSERT_TRUE(dlg->BarAction(CTableDlg::ID_EDIT2NEW)->isVisible());
  // Turns the part into a table of its own: the structure commands return and this button, no
  // longer needed, disappears.
  Tool(CTableDlg::ID_EDIT2NEW);
  EXPECT_TRUE(dlg->BarAction(CTableDlg::ID_MERGE)->isVisible());
  EXPECT_FALSE(dlg->BarAction(CTableDlg::ID_EDIT2NEW)->isVisible());
  EXPECT_TRUE(sheettest::MenuEnabled(dlg, "插入", "行 (在上方)"));
  const CTableParam t = dlg->TableFromView();
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(Text(t, 2, 2), "22") << "the table unchanged";
}

TEST_F(CTableDlgCommandsTest, OutputTextReplacementIsSwitchedKeptAndConvertsBothWays) {
  TableGlobeInfo()->m_TurnText.RemoveAll();
  // The first text is the form shown in the dialog, the second the form used in the drawing.
  TableGlobeInfo()->m_TurnText.Add(BillItem("Φ", "%%c", ""));
  // Written before Open, because the switch is read when the editor starts.
  plat::WriteProfileStrings(sett, CTableDlg::kTurnSection, {{CTableDlg::kTurnKey, "0"}});
  CTableParam start = Table3x3Sized();
  start.GetItemPtr(0, 0)->m_sText = "%%c20";
  Open(start);
  EXPECT_FALSE(Pressed(CTableDlg::ID_TURN_TEXT));
  EXPECT_EQ(Grid().GetCell(R(0), C(0))->GetText(), "%%c20") << "off: shown as drawn";
  Tool(CTableDlg::ID_TURN_TEXT);
  EXPECT_TRUE(Pressed(CTableDlg::ID_TURN_TEXT));
  EXPECT_EQ(Grid().GetCell(R(0), C(0))->GetText(), "Φ20") << "on: shown as typed";
  // Typed in the dialog's form, handed over in the drawing's.
  Grid().GetCell(R(1), C(0))->SetText("Φ8");
  EXPECT_EQ(Text(dlg->TableFromView(), 1, 0), "%%c8");
  EXPECT_EQ(Text(dlg->TableFromView(), 0, 0), "%%c20");
  // Confirming stores the switch and puts the converted table into m_TableParam, both of which are
  // read below.
  dlg->OnOK();
  std::string stored;
  ASSERT_TRUE(plat::ReadProfileString(sett, CTableDlg::kTurnSection, CTableDlg::kTurnKey, stored));
  EXPECT_EQ(stored, "1");
  EXPECT_EQ(Text(dlg->m_TableParam, 0, 0), "%%c20");
  // Reopened: pressed again. Switched off and reopened: released.
  Open(start);
  EXPECT_TRUE(Pressed(CTableDlg::ID_TURN_TEXT));
  EXPECT_EQ(Grid().GetCell(R(0), C(0))->GetText(), "Φ20");
  // Switching off converts the cells already in the grid back to the drawing's form, not just
  // later ones.
  Tool(CTableDlg::ID_TURN_TEXT);
  EXPECT_EQ(Grid().GetCell(R(0), C(0))->GetText(), "%%c20");
  EXPECT_EQ(Text(dlg->TableFromView(), 0, 0), "%%c20") << "off: nothing converted back either";
  dlg->OnOK();
  Open(start);
  EXPECT_FALSE(Pressed(CTableDlg::ID_TURN_TEXT));

  // Its list is edited in the replacement dialog, opened from the bar.
  bool listed = false;
  quortest::WhenModalShown<CDlgTurnText>([&listed](CDlgTurnText* d) {
    CGridCtrl* g = d->GetGrid();
    for (int r = 0; r < g->GetRowCount(); ++r)
      for (int c = 0; c < g->GetColumnCount(); ++c)
        if (g->GetCell(r, c) && g->GetCell(r, c)->GetText() == "%%c") listed = true;
    d->windowHandle()->close();
  });
  Tool(CTableDlg::ID_TURN_DLG);
  EXPECT_TRUE(listed) << "the dialog shows the pairs the editor converts with";
}

TEST_F(CTableDlgCommandsTest, MenuTextsComeFromTheLanguageFileWhereItHasThem) {
  const std::string file = TableGlobeInfo()->m_Language.GetCurLanguagePath();
  // Remembered so that the file is removed at the end only if this test created it.
  const bool existed = std::filesystem::exists(file);
  ASSERT_TRUE(plat::WritePrivateProfileString("String", "IDS_MENU_EDIT", "Edit", file.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString("String", "IDS_MENUITEM_CUT", "Cut", file.c_str()));
  // The editor from SetUp already has its menus, so a new one is opened to pick up the keys just
  // written.
  Open(Table3x3Sized());
  EXPECT_TRUE(sheettest::MenuEnabled(dlg, "Edit", "Cut"));
  EXPECT_EQ(dlg->MenuAction(CTableDlg::ID_COPY)->text().toStdString(), "复制(&C)\tCtrl+C")
      << "no key: its own text";
  EXPECT_EQ(dlg->MenuAction(CTableDlg::ID_IMAGE_CONFIG)->text().toStdString(), "设置图像(&O)");
  // Chosen by its new text.
  const QString clip = QGuiApplication::clipboard()->text();
  Select(1, 1, 1, 1);
  sheettest::ChooseMenu(dlg, "Edit", "Cut");
  EXPECT_EQ(Text(dlg->TableFromView(), 1, 1), "");
  QGuiApplication::clipboard()->setText(clip);
  // A null value removes the key, leaving any other entries of the language file as they were.
  plat::WritePrivateProfileString("String", "IDS_MENU_EDIT", nullptr, file.c_str());
  plat::WritePrivateProfileString("String", "IDS_MENUITEM_CUT", nullptr, file.c_str());
  if (!existed) std::filesystem::remove(file);
}

TEST_F(CTableDlgCommandsTest, EnterAndEscapeNeverCloseTheEditor) {
  Select(1, 1, 1, 1);
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
    quortest::ActivateForInput(dlg->window());
    QTest::keyClick(dlg->windowHandle(), k);
    quortest::SettleRounds();
    // Both checks are needed: the first catches an editor that was hidden, the second one whose
    // window was destroyed.
    EXPECT_TRUE(dlg->isVisible()) << k;
    EXPECT_TRUE(dlg->HasWindow());
  }
  // Its menu closes it.
  QPointer<CTableDlg> alive(dlg);
  sheettest::ChooseMenu(dlg, "文件", "关闭");
  quortest::SettleRounds();
  EXPECT_TRUE(alive.isNull() || !alive->HasWindow());
  // Leaves dlg null or pointing at a live object, as TearDown will call DestroyWindow on whatever
  // it holds.
  dlg = alive.data();
}

}  // namespace
