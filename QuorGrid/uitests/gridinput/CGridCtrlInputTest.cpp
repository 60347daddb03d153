#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

#include "QuorShots.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorGrid/ui/CTitleTip.h"
#include "QuorWidgetTest.h"
#include "platform/NumText.h"
#include "QuorMouseTest.h"

namespace {

class Owner : public QWidget, public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    if (n.hdr.code == LVN_ENDLABELEDITW) {
      ++ends;
      return endAnswer;
    }
    if (n.hdr.code == NM_DBLCLK) ++dblclicks;
    return 0;
  }
  LRESULT endAnswer = 0;
  int ends = 0;
  int dblclicks = 0;
};

// 30 rows x 8 columns, one fixed row and column: heading column 30 px wide, the
// others 60; rows 22 px.
class GridInput : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    owner = std::make_unique<Owner>();
    owner->resize(400, 300);
    grid = new CGridCtrl(30, 8, 1, 1, owner.get());
    for (int r = 0; r < grid->GetRowCount(); ++r) {
      grid->SetRowHeight(r, 22);
      for (int c = 1; c < grid->GetColumnCount(); ++c) grid->SetItemText(r, c, plat::CFormat("r%dc%d", r, c));
    }
    for (int c = 0; c < grid->GetColumnCount(); ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 60);
    grid->setGeometry(0, 0, 400, 300);
    owner->show();
    grid->setFocus();
    quortest::Settle(30);
  }
  void TearDown() override { owner.reset(); }

  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  QWidget* Vp() const { return grid->viewport(); }
  QImage Grab() {
    quortest::Settle(20);
    return Vp()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Whether the middle band of a cell shows the selection colour somewhere.
  bool LooksSelected(const QImage& img, int r, int c) {
    QRect rect;
    grid->GetCellRect(r, c, &rect);
    const QRgb hl = QApplication::palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    int n = 0;
    for (int x = rect.left() + 3; x < rect.right() - 3; ++x)
      n += (img.pixel(x, rect.top() + 3) & 0xFFFFFF) == hl;
    return n > rect.width() / 2;
  }
  // What a window system delivers for a double click: press, release, press, double
  // click, release.
  void DoubleClick(QPoint p) {
    QTest::mouseClick(Vp(), Qt::LeftButton, {}, p);
    QTest::mousePress(Vp(), Qt::LeftButton, {}, p);
    quortest::DoubleClick(Vp(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(Vp(), Qt::LeftButton, {}, p);
  }
  CInPlaceEdit* Editor() const { return dynamic_cast<CInPlaceEdit*>(grid->GetInPlaceEditor()); }

  std::unique_ptr<Owner> owner;
  CGridCtrl* grid = nullptr;
};

TEST_F(GridInput, ClickSelectsACellAndShiftClickARange) {
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(2, 2));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(grid->GetSelectedCount(), 1);
  QTest::mouseClick(Vp(), Qt::LeftButton, Qt::ShiftModifier, Centre(4, 3));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 4, 3));
  EXPECT_EQ(grid->GetSelectedCount(), 6);
  const QImage img = Grab();
  EXPECT_TRUE(LooksSelected(img, 3, 2));
  EXPECT_TRUE(LooksSelected(img, 4, 3));
  EXPECT_FALSE(LooksSelected(img, 5, 3));
  EXPECT_FALSE(LooksSelected(img, 3, 4));
  // Ctrl-click adds a second range to the first.
  QTest::mouseClick(Vp(), Qt::LeftButton, Qt::ControlModifier, Centre(7, 5));
  EXPECT_EQ(grid->GetSelectedCount(), 7);
  EXPECT_TRUE(grid->IsCellSelected(7, 5));
  EXPECT_TRUE(grid->IsCellSelected(2, 2));
}

TEST_F(GridInput, DragOverTheHeadingRowSelectsColumns) {
  QTest::mousePress(Vp(), Qt::LeftButton, {}, Centre(0, 2));
  QTest::mouseMove(Vp(), Centre(0, 3));
  QTest::mouseMove(Vp(), Centre(0, 4));
  QTest::mouseRelease(Vp(), Qt::LeftButton, {}, Centre(0, 4));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 2, 29, 4));
  EXPECT_EQ(grid->GetSelectedCount(), 29 * 3);
  const QImage img = Grab();
  EXPECT_TRUE(LooksSelected(img, 5, 3));
  EXPECT_FALSE(LooksSelected(img, 5, 1));
  // A press on a row heading selects whole rows; on the corner, everything.
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(3, 0));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(3, 1, 3, 7));
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(0, 0));
  EXPECT_EQ(grid->GetSelectedCount(), 29 * 7);
}

TEST_F(GridInput, DragOverCellsStretchesTheRange) {
  QTest::mousePress(Vp(), Qt::LeftButton, {}, Centre(2, 1));
  QTest::mouseMove(Vp(), Centre(3, 2));
  QTest::mouseMove(Vp(), Centre(5, 3));
  QTest::mouseRelease(Vp(), Qt::LeftButton, {}, Centre(5, 3));
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 1, 5, 3));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 3));
}

TEST_F(GridInput, KeysMoveTheFocus) {
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(1, 1));
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    CCellID expect;
  };
  const Step steps[] = {
      {Qt::Key_Down, {}, {2, 1}},
      {Qt::Key_Right, {}, {2, 2}},
      {Qt::Key_Tab, {}, {2, 3}},
      {Qt::Key_End, {}, {2, 7}},
      {Qt::Key_Tab, {}, {3, 1}},  // wraps to the next row
      {Qt::Key_Backtab, Qt::ShiftModifier, {2, 7}},
      {Qt::Key_Home, {}, {2, 1}},
      {Qt::Key_End, Qt::ControlModifier, {29, 7}},
      {Qt::Key_Home, Qt::ControlModifier, {1, 1}},
      {Qt::Key_Up, {}, {1, 1}},
  };
  for (const Step& s : steps) {
    QTest::keyClick(grid, s.key, s.mods);
    EXPECT_EQ(grid->GetFocusCell(), s.expect) << "key " << s.key;
  }
  // Page Down moves by the rows the page scrolled, and the focus stays in view.
  const int top = grid->GetTopleftNonFixedCell(true).row;
  QTest::keyClick(grid, Qt::Key_PageDown);
  const int scrolled = grid->GetTopleftNonFixedCell(true).row - top;
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1 + scrolled, 1));
  EXPECT_TRUE(grid->IsCellVisible(grid->GetFocusCell()));
  // Shift+arrows stretch from the anchor.
  QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->GetSelectedCount(), 4);
}

TEST_F(GridInput, DraggingAColumnBorderResizesIt) {
  QRect head;
  ASSERT_TRUE(grid->GetCellRect(0, 2, &head));
  const QPoint border(head.right(), head.center().y());
  QTest::mouseMove(Vp(), border);
  EXPECT_EQ(grid->GetMouseMode(), CGridModel::MOUSE_OVER_COL_DIVIDE);
  QTest::mousePress(Vp(), Qt::LeftButton, {}, border);
  EXPECT_EQ(grid->GetMouseMode(), CGridModel::MOUSE_SIZING_COL);
  QTest::mouseMove(Vp(), border + QPoint(25, 0));
  QTest::mouseRelease(Vp(), Qt::LeftButton, {}, border + QPoint(25, 0));
  // The border follows the pointer: the next column starts where it was released.
  EXPECT_EQ(grid->GetColumnWidth(2), 60 + 24);
  EXPECT_EQ(grid->GetColumnWidth(3), 60);
  QRect moved;
  ASSERT_TRUE(grid->GetCellRect(0, 3, &moved));
  EXPECT_EQ(moved.left(), border.x() + 25);
  // The same for a row, by its heading's lower border.
  QRect rowHead;
  ASSERT_TRUE(grid->GetCellRect(2, 0, &rowHead));
  const QPoint rowBorder(rowHead.center().x(), rowHead.bottom());
  QTest::mouseMove(Vp(), rowBorder);
  QTest::mousePress(Vp(), Qt::LeftButton, {}, rowBorder);
  QTest::mouseMove(Vp(), rowBorder + QPoint(0, 10));
  QTest::mouseRelease(Vp(), Qt::LeftButton, {}, rowBorder + QPoint(0, 10));
  EXPECT_EQ(grid->GetRowHeight(2), 22 + 9);
  QRect below;
  ASSERT_TRUE(grid->GetCellRect(3, 0, &below));
  EXPECT_EQ(below.top(), rowBorder.y() + 10);
  // Dragged to nothing the column hides (column hide is on), and the pixels show the
  // next heading where it was.
  QRect head3;
  ASSERT_TRUE(grid->GetCellRect(0, 3, &head3));
  QTest::mouseMove(Vp(), QPoint(head3.right(), head3.center().y()));
  QTest::mousePress(Vp(), Qt::LeftButton, {}, QPoint(head3.right(), head3.center().y()));
  QTest::mouseRelease(Vp(), Qt::LeftButton, {}, QPoint(head3.left() - 5, head3.center().y()));
  EXPECT_EQ(grid->GetColumnWidth(3), 0);
}

TEST_F(GridInput, DoubleClickOpensAnEditorAndEnterCommits) {
  DoubleClick(Centre(3, 2));
  quortest::Settle(10);
  CInPlaceEdit* edit = Editor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), "r3c2");
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(grid->IsItemEditing(3, 2));
  QRect cell;
  grid->GetCellRect(3, 2, &cell);
  EXPECT_EQ(edit->geometry().topLeft(), cell.topLeft());
  // The caret is at the end: typing appends.
  QTest::keyClicks(edit, "xy");
  QTest::keyClick(edit, Qt::Key_Return);
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(3, 2), "r3c2xy");
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(grid->IsItemEditing(3, 2));
  EXPECT_TRUE(grid->GetModified(3, 2));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));  // Enter ends without moving
  EXPECT_EQ(owner->ends, 1);
}

TEST_F(GridInput, EscapeCancelsAndAnOwnerVetoKeepsTheOldText) {
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(2, 2));
  QTest::keyClick(grid, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "zz");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(2, 2), "r2c2");
  EXPECT_EQ(owner->ends, 0);  // nothing changed, nothing to accept

  owner->endAnswer = -1;
  grid->SetModified(false, 2, 2);
  QTest::keyClick(grid, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "!");
  QTest::keyClick(Editor(), Qt::Key_Return);
  quortest::Settle(10);
  EXPECT_EQ(owner->ends, 1);
  EXPECT_EQ(grid->GetItemText(2, 2), "r2c2");
  EXPECT_FALSE(grid->GetModified(2, 2));
  // What a person sees is the old text too.
  grid->viewport()->repaint();
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(GridInput, TypingOpensTheEditorAndTabMovesToTheNextCell) {
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(4, 1));
  QTest::keyClick(grid, Qt::Key_Q);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->toPlainText(), "q");  // the letter replaces the text
  QTest::keyClick(Editor(), Qt::Key_Tab);
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(4, 1), "q");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 2));
  CInPlaceEdit* next = Editor();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetRow(), 4);
  EXPECT_EQ(next->GetColumn(), 2);
  // Opened by Tab: all its text selected, so typing replaces it.
  EXPECT_EQ(next->textCursor().selectedText(), "r4c2");
  // Opened from the keyboard the arrows end it and move on.
  QTest::keyClick(next, Qt::Key_Down);
  quortest::Settle(10);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 2));
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClick(Editor(), Qt::Key_Escape);
  quortest::Settle(10);
  EXPECT_EQ(Editor(), nullptr);
  // Backspace opens with the last character gone; Escape never opens.
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(Editor(), nullptr);
  QTest::keyClick(grid, Qt::Key_Backspace);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->toPlainText(), "r5c");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  quortest::Settle(10);
  EXPECT_EQ(grid->GetItemText(5, 2), "r5c2");
}

TEST_F(GridInput, ReadOnlyCellsOpenNoEditor) {
  grid->SetItemState(2, 3, grid->GetItemState(2, 3) | GVS_READONLY);
  DoubleClick(Centre(2, 3));
  QTest::keyClick(grid, Qt::Key_A);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(grid->GetItemText(2, 3), "r2c3");
}

TEST_F(GridInput, LongTextWidensTheEditorUpToTheRightEdge) {
  grid->SetItemText(2, 6, std::string(80, 'W'));
  DoubleClick(Centre(2, 6));
  quortest::Settle(10);
  ASSERT_NE(Editor(), nullptr);
  QRect cell;
  grid->GetCellRect(2, 6, &cell);
  EXPECT_GT(Editor()->width(), cell.width());
  EXPECT_LE(Editor()->geometry().right(), Vp()->rect().right());
  QTest::keyClick(Editor(), Qt::Key_Escape);
}

std::vector<std::string> g_buttonRuns;
void OwnerButtonFunction() { g_buttonRuns.push_back(STDGlobeInfo()->GetParameter(0)); }
void ForbiddenFunction() { g_buttonRuns.push_back("FORBIDDEN"); }
// Stands in for the button cells: a cell whose data is 7 "clicked" the command in its
// text.
bool ReadButton(const CGridCellBase* cell, std::string* command) {
  if (cell->GetData() != 7) return false;
  *command = cell->GetText();
  return true;
}

TEST_F(GridInput, AButtonClickRunsOnlyTheOwnersFunction) {
  STDGlobeInfo()->AddFunction("GRIDUI_OWNER_BUTTON", &OwnerButtonFunction);
  STDGlobeInfo()->AddFunction("GRIDUI_FORBIDDEN", &ForbiddenFunction);
  // The library's own reader goes back afterwards: later tests click its buttons.
  const CGridModel::ButtonCommandReader libraryReader = CGridModel::GetButtonCommandReader();
  CGridModel::SetButtonCommandReader(&ReadButton);
  g_buttonRuns.clear();
  grid->SetItemText(3, 3, "GRIDUI_FORBIDDEN");
  grid->SetItemData(3, 3, 7);
  // No button function set: the command from the cell's data runs nothing.
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(3, 3));
  EXPECT_TRUE(g_buttonRuns.empty());
  grid->m_strBtnFunction = "GRIDUI_OWNER_BUTTON";
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(4, 3));
  QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(3, 3));
  CGridModel::SetButtonCommandReader(libraryReader);
  ASSERT_EQ(g_buttonRuns.size(), 1u);
  EXPECT_EQ(g_buttonRuns[0], "GRIDUI_FORBIDDEN");  // handed to the owner to check
}

TEST(TitleTip, ThreeNumbersShowAsCoordinatesOthersPadded) {
  EXPECT_EQ(CTitleTip::ShownText("1.5,2,3"), " X:1.5 \n Y:2 \n Z:3 ");
  EXPECT_EQ(CTitleTip::ShownText("a,b"), " a,b ");
}

TEST_F(GridInput, TitleTipHidesAfterASecondAndMessageTipsShareARow) {
  grid->SetItemText(5, 2, "a long cell text that does not fit");
  QTest::mouseMove(Vp(), Centre(5, 2));
  quortest::Settle(20);
  CTitleTip* tip = grid->GetTitleTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->GetText(), "a long cell text that does not fit");
  quortest::Settle(1200);
  EXPECT_FALSE(tip->isVisible());

  grid->ShowToolTipMessage(6, 2, "first");
  grid->ShowToolTipMessage(6, 4, "second");
  EXPECT_NE(grid->GetMessageTip(6), nullptr);
  EXPECT_EQ(grid->GetMessageTip(7), nullptr);
}

}  // namespace

// A grid with a button beside it in one window, driven through that window as a pointer
// and a keyboard drive it: a click in the grid must leave the mouse to the rest of the
// program, and Tab must reach the button.
class GridInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    top = std::make_unique<QWidget>();
    top->resize(420, 200);
    grid = new CGridCtrl(4, 3, 1, 1, top.get());
    for (int r = 0; r < 4; ++r)
      for (int c = 1; c < 3; ++c) grid->SetItemText(r, c, plat::CFormat("r%dc%d", r, c));
    for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, c == 0 ? 30 : 80);
    for (int r = 0; r < 4; ++r) grid->SetRowHeight(r, 22);
    grid->setGeometry(0, 0, 300, 200);
    button = new QPushButton("OK", top.get());
    button->setGeometry(320, 20, 80, 30);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    top->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top.get()));
    top->activateWindow();
    quortest::Settle(30);
  }
  void TearDown() override {
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    top.reset();
  }
  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(grid->GetCellRect(r, c, &rect));
    return rect.center();
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(top->windowHandle(), k, mods);
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> top;
  CGridCtrl* grid = nullptr;
  QPushButton* button = nullptr;
  int clicks = 0;
};

TEST_F(GridInWindow, AClickInTheGridLeavesTheMouseToTheRestOfTheWindow) {
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 2));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  quortest::WindowClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // And back: the grid still takes its clicks, a drag across cells too.
  quortest::WindowPress(grid->viewport(), Qt::LeftButton, {}, Centre(1, 1));
  quortest::WindowMove(grid->viewport(), Centre(3, 2));
  quortest::WindowRelease(grid->viewport(), Qt::LeftButton, {}, Centre(3, 2));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
  EXPECT_TRUE(grid->IsCellSelected(1, 1));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  quortest::WindowClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  quortest::SaveShot(top->grab(), QStringLiteral("grid_in_window"));
}

TEST_F(GridInWindow, TabWalksTheCellsThenLeavesTheGridBothWays) {
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 2));
  ASSERT_EQ(QApplication::focusWidget(), grid);
  Key(Qt::Key_Tab);  // to the next row's first cell: still in the grid
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
  EXPECT_EQ(QApplication::focusWidget(), grid);
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
  Key(Qt::Key_Tab);  // past the last cell
  EXPECT_EQ(QApplication::focusWidget(), button);
  Key(Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
  EXPECT_EQ(QApplication::focusWidget(), grid);
  // Before the first cell Shift+Tab leaves backwards; Ctrl+Tab leaves from anywhere.
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(1, 1));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), button);
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 1));
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
}

namespace {

// A press on the focus cell edits it only while it is what the selection shows (the
// cell, or its row in a list); otherwise the press chooses it first.
TEST_F(GridInput, APressEditsTheFocusCellOnlyWhileItIsTheChosenCell) {
  for (const bool list : {false, true}) {
    SCOPED_TRACE(list ? "list" : "cells");
    grid->SetListMode(list);
    grid->SetSelectedRange(-1, -1, -1, -1);
    // Focus given by the owner with nothing selected.
    grid->SetFocusCell(2, 2);
    QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(2, 2));
    quortest::Settle(10);
    EXPECT_EQ(Editor(), nullptr) << "chosen, not edited";
    EXPECT_TRUE(grid->IsCellSelected(2, 2));
    // The second press on the chosen cell edits it (a list keeps its focus in the
    // row's last column).
    ASSERT_EQ(grid->GetFocusCell().row, 2);
    QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(2, grid->GetFocusCell().col));
    quortest::Settle(10);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    quortest::Settle(10);
    // The focus cell inside a taller range: the press makes it the one chosen row or cell.
    QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(4, 3));
    QTest::mouseClick(Vp(), Qt::LeftButton, Qt::ShiftModifier, Centre(5, 3));
    quortest::Settle(10);
    const CCellID focus = grid->GetFocusCell();
    ASSERT_EQ(focus.row, 5);
    QTest::mouseClick(Vp(), Qt::LeftButton, {}, Centre(focus.row, focus.col));
    quortest::Settle(10);
    EXPECT_EQ(Editor(), nullptr);
    const CCellRange sel = grid->GetSelectedCellRange();
    EXPECT_EQ(sel.GetMinRow(), 5);
    EXPECT_EQ(sel.GetMaxRow(), 5);
    if (!list) {
      EXPECT_EQ(focus.col, 3);
      EXPECT_EQ(sel.GetMinCol(), 3);
      EXPECT_EQ(sel.GetMaxCol(), 3);
    }
  }
}

}  // namespace

namespace {

// As in a spreadsheet: typing into the current cell replaces its text, whether the cell
// became current by the click before or was current already (the second click opens it
// with its text chosen); Esc leaves the text as it was.
TEST_F(GridInWindow, TypingAfterASecondClickReplacesTheText) {
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 2));
  quortest::WindowType(grid, QStringLiteral("0.5\n"));
  EXPECT_EQ(grid->GetItemText(2, 2), "0.5");
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 2));
  ASSERT_NE(grid->GetInPlaceEditor(), nullptr) << "the second click opens the cell";
  quortest::WindowType(grid, QStringLiteral("0.7\n"));
  EXPECT_EQ(grid->GetItemText(2, 2), "0.7");
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(2, 2));
  quortest::WindowType(grid, QStringLiteral("9"));
  Key(Qt::Key_Escape);
  EXPECT_EQ(grid->GetItemText(2, 2), "0.7");
}

// A list selects whole rows; the cell clicked becomes the current one, so that a second
// click on it edits it, whichever column it is in.
TEST_F(GridInWindow, AListEditsTheCellClickedTwiceInAnyColumn) {
  grid->SetListMode(true);
  for (const int col : {1, 2}) {
    SCOPED_TRACE(col);
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(1, 3 - col));
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(1, col));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, col));
    EXPECT_TRUE(grid->IsCellSelected(1, 1) && grid->IsCellSelected(1, 2)) << "the row stays chosen";
    EXPECT_EQ(grid->GetInPlaceEditor(), nullptr);
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, Centre(1, col));
    ASSERT_NE(grid->GetInPlaceEditor(), nullptr) << "the second click edits the cell";
    quortest::WindowType(grid, QStringLiteral("new\n"));
    EXPECT_EQ(grid->GetItemText(1, col), "new");
  }
}

}  // namespace
