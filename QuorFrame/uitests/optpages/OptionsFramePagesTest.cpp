// The layer, text-style and dimension-style pages inside the options frame, driven as a
// person does: pick a colour in the grid, apply or cancel, close and open again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <filesystem>

#include "QuorShots.h"
#include "PageTestUtil.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CDlgDimStyle.h"
#include "QuorFrame/ui/CDlgOptionsOpr.h"
#include "QuorFrame/ui/CFrameOptions.h"
#include "QuorFrame/ui/CViewFont.h"
#include "QuorFrame/ui/CViewLayer.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorMouseTest.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

using optpages::AnswerColour;
using optpages::DoubleClickCell;
using optpages::GrabGrid;
using optpages::SwatchColour;

namespace {

// Each test opens the options frame with five listed pages and two small layer tables. The open
// frame sits in one global pointer: Open requires it to be empty, the other helpers go through it,
// and closing the frame empties it again.
class PagesInFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    cfg = STDGlobeInfo()->GetCfgsFile();
    // All three files go, so no value stored by an earlier test can fill the pages.
    for (const std::string& f :
         {cfg, STDGlobeInfo()->GetDefaultCfgsFile(), FrameGlobeInfo()->GetSettFile()})
      std::filesystem::remove(f);
    CFrameGlobeInfo* g = FrameGlobeInfo();
    g->InitDwgSetting();
    savedBinding = g->m_optionBinding;
    savedUser = g->m_arUserLayer;
    savedSys = g->m_arSysLayer;
    COptionBinding& b = g->m_optionBinding;
    b = COptionBinding();
    // Three entries name a builder in their third text and two leave it empty, yet all five pages
    // are expected in the tree.
    b.m_arPage.Add(BillItem("用户图层", "TRUE", "OPTION_FRAME_ADD_LAYER"));
    b.m_arPage.Add(BillItem("系统图层", "TRUE", ""));
    b.m_arPage.Add(BillItem("用户文字样式", "TRUE", "OPTION_FRAME_ADD_FONT"));
    b.m_arPage.Add(BillItem("系统文字样式", "TRUE", ""));
    b.m_arPage.Add(BillItem("标注样式", "TRUE", "OPTION_FRAME_ADD_DIMSTYLE"));
    g->m_arUserLayer.assign({JLayer("墙", "WALL", 5, "CONTINUOUS")});
    // Grid row 1 is the layer with its own values, and row 2 is redirected to the user layer and
    // must keep its own values in the table and the file.
    JLayer own("轴线", "AXIS", 2, "CENTER"), redirected("墙体", "A-WALL", 3, "DASHED");
    redirected.bByUser = 1;
    redirected.sByName = "墙";
    g->m_arSysLayer.assign({own, redirected});
  }
  void TearDown() override {
    // The frame is closed and given time to finish before the tables are put back, because its
    // pages point straight at them.
    if (CFrameOptions* f = FrameGlobeInfo()->m_pFrameOptions) f->close();
    quortest::Settle();
    CFrameGlobeInfo* g = FrameGlobeInfo();
    g->m_optionBinding = savedBinding;
    g->m_arUserLayer = savedUser;
    g->m_arSysLayer = savedSys;
  }
  CFrameOptions* Open(bool onScreen = false) {
    // The slot is a reference to the global pointer, so the new frame can be found there before
    // LoadInitFrame runs.
    CFrameOptions*& slot = FrameGlobeInfo()->m_pFrameOptions;
    EXPECT_EQ(slot, nullptr);
    slot = new CFrameOptions;
    // By default the frame is laid out without appearing. Tests that wait for an exposed or active
    // window pass true.
    if (!onScreen) slot->setAttribute(Qt::WA_DontShowOnScreen);
    slot->resize(900, 600);
    CFrameOptions::LoadInitFrame(slot, nullptr);
    quortest::Settle(20);
    return slot;
  }
  void Close() {
    FrameGlobeInfo()->m_pFrameOptions->close();
    quortest::Settle(20);
  }
  static CCmdTreeCtrl* Tree() { return FrameGlobeInfo()->m_pFrameOptions->GetTree(); }
  static CDlgOptionsOpr* Bar() { return FrameGlobeInfo()->m_pFrameOptions->m_pDlgOpr; }
  // Returns the first tree item with this text, or null if there is none. The texts are unique in
  // this fixture.
  static QTreeWidgetItem* Item(const std::string& text) {
    for (QTreeWidgetItem* item : Tree()->AllItems())
      if (item->text(0).toStdString() == text) return item;
    return nullptr;
  }
  // Answers null both for an unknown text and for an item without data, so callers check the
  // result before using it.
  static QWidget* View(const std::string& text) {
    QTreeWidgetItem* item = Item(text);
    TCmdItemData* d = item ? Tree()->GetCmdItemData(item, 0) : nullptr;
    return d ? d->m_pView : nullptr;
  }
  // Clicks the page in the tree and answers its page view.
  template <class T>
  static T* Select(const std::string& text) {
    QTreeWidgetItem* item = Item(text);
    if (!item) return nullptr;
    // The item is scrolled into sight first, because its rectangle is in viewport coordinates and
    // a click outside the visible part would miss it.
    Tree()->scrollToItem(item);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                      Tree()->visualItemRect(item).center());
    quortest::Settle(20);
    // The cast answers null for a page of another type, so one check by the caller covers both a
    // missing page and a wrong one.
    return dynamic_cast<T*>(View(text));
  }
  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    quortest::Settle(20);
  }

  // The host points to the recorder, so the recorder is declared first and destroyed last.
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string cfg;
  COptionBinding savedBinding;
  JLayerArray savedUser, savedSys;
};

TEST_F(PagesInFrame, BuildersAddTheirPages) {
  Open();
  std::vector<std::string> texts;
  for (QTreeWidgetItem* item : Tree()->AllItems()) texts.push_back(item->text(0).toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"用户图层", "系统图层", "用户文字样式", "系统文字样式",
                                             "标注样式"}));
  // The system page hangs below the user page in the tree and is not a second top-level entry.
  EXPECT_EQ(Item("系统图层")->parent(), Item("用户图层"));
  auto* sys = dynamic_cast<CViewLayer*>(View("系统图层"));
  auto* user = dynamic_cast<CViewLayer*>(View("用户图层"));
  ASSERT_TRUE(sys && user);
  EXPECT_EQ(sys->m_pUserView, user);
  EXPECT_EQ(sys->m_sKey, "FKEY_LAYER_SYSTEM");
  // The page works on the frame's own table and not on a copy, so an apply is seen there at once.
  EXPECT_EQ(sys->m_pTable, &FrameGlobeInfo()->m_arSysLayer);
  EXPECT_EQ(user->m_bUserPage, 1);
  EXPECT_EQ(sys->m_bSysPage, 1);
  auto* fonts = dynamic_cast<CViewFont*>(View("系统文字样式"));
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->m_pTable, &FrameGlobeInfo()->m_arSysFont);
  auto* dim = dynamic_cast<CViewOptions*>(View("标注样式"));
  ASSERT_NE(dim, nullptr);
  EXPECT_NE(dynamic_cast<CDlgDimStyle*>(dim->GetDialog()), nullptr);
  EXPECT_EQ(dim->m_sKey, "FKEY_DIMSTYLE_SYSTEM");
}

// Through the frame's window, as a person works it: after a click in a page's grid the
// keyboard still reaches the bar (Tab walks the cells, then leaves the grid) and the
// bar's Cancel takes the next click.
TEST_F(PagesInFrame, AfterAClickInAGridTheBarTakesTheKeysAndTheMouse) {
  CFrameOptions* frame = Open(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  frame->activateWindow();
  auto* page = Select<CViewLayer>("系统图层");
  ASSERT_NE(page, nullptr);
  CGridCtrl& grid = *page->m_pGrid;
  quortest::WindowClick(grid.viewport(), Qt::LeftButton, {}, optpages::CellCentre(grid, 1, 1));
  quortest::Settle(20);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
  // A mouse grab left over from the click would take the next click away from the bar.
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // The grid must have the focus here, otherwise the Tab count below would not start inside it.
  ASSERT_EQ(QApplication::focusWidget(), &grid);
  const std::vector<QWidget*> bar = {Bar()->m_btnApply, Bar()->m_btnOK, Bar()->m_btnCancel};
  auto onBar = [&] { return std::find(bar.begin(), bar.end(), QApplication::focusWidget()) != bar.end(); };
  int tabs = 0;
  // The limit of 100 ends the loop if Tab never leaves the grid. The check after it then fails
  // with the count.
  while (!onBar() && tabs < 100) {
    // The key goes to the window, so Qt finds the focused widget itself as it does for a real key
    // press.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Tab);
    ++tabs;
  }
  EXPECT_TRUE(onBar()) << "after " << tabs << " tabs";
  quortest::SaveShot(frame->grab(), QStringLiteral("options_frame"));
  quortest::WindowClick(Bar()->m_btnCancel, Qt::LeftButton);
  quortest::Settle(20);
  // The frame takes itself out of the global pointer when Cancel closes it.
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
}

TEST_F(PagesInFrame, AppliedColourStaysAfterReopeningAndIsInTheFile) {
  Open();
  auto* page = Select<CViewLayer>("系统图层");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  CGridCtrl& grid = *page->m_pGrid;
  // The column number is kept in a variable because it is used again after the page has been
  // destroyed with its frame.
  const int col = page->ColColor();
  EXPECT_EQ(SwatchColour(grid, GrabGrid(grid), 1, col), 0xFFFF00u);  // 2, yellow
  AnswerColour(1);
  DoubleClickCell(grid, 1, col);
  quortest::Settle(20);
  EXPECT_EQ(SwatchColour(grid, GrabGrid(grid), 1, col), 0xFF0000u);  // 1, red
  // Apply does both steps at once: the table is checked next, and the file after the frame has
  // been closed.
  Click(Bar()->m_btnApply);
  EXPECT_EQ(FrameGlobeInfo()->m_arSysLayer[0].Color, 1);
  Close();

  JLayerArray stored;
  stored.LoadAllData("FKEY_LAYER_SYSTEM", "", cfg);
  // The size is checked with ASSERT, as the lines below index into the table.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].Color, 1);
  // The redirected layer went to the file with its own values.
  EXPECT_EQ(stored[1].Name, "A-WALL");
  EXPECT_EQ(stored[1].Color, 3);
  EXPECT_EQ(stored[1].sByName, "墙");

  Open();
  // The earlier page went away with its frame, so it is looked up again before use.
  page = Select<CViewLayer>("系统图层");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_pGrid->GetItemText(1, col), "1");
  EXPECT_EQ(SwatchColour(*page->m_pGrid, GrabGrid(*page->m_pGrid), 1, col), 0xFF0000u);
}

TEST_F(PagesInFrame, CancelledColourChangesNothing) {
  Open();
  Click(Bar()->m_btnApply);  // a file to compare with
  const std::string before = quortest::ReadFile(cfg);
  // An empty result would also equal a file that was never written, so the later comparison needs
  // real content here.
  ASSERT_FALSE(before.empty());
  auto* page = Select<CViewLayer>("用户图层");
  ASSERT_NE(page, nullptr);
  AnswerColour(3);
  DoubleClickCell(*page->m_pGrid, 1, page->ColColor());
  quortest::Settle(20);
  // The picked colour did reach the grid, so Cancel has an edit to drop.
  EXPECT_EQ(page->m_pGrid->GetItemText(1, page->ColColor()), "3");
  Click(Bar()->m_btnCancel);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  // The file is compared byte for byte, which also catches a rewrite that changed something other
  // than the colour.
  EXPECT_EQ(quortest::ReadFile(cfg), before);
  EXPECT_EQ(FrameGlobeInfo()->m_arUserLayer[0].Color, 5);

  Open();
  page = Select<CViewLayer>("用户图层");
  // The reopened page shows 5 again, so the dropped 3 did not survive in the page either.
  EXPECT_EQ(page->m_pGrid->GetItemText(1, page->ColColor()), "5");
}

TEST_F(PagesInFrame, BoundPagesAreReadOnly) {
  Open();
  auto* user = Select<CViewLayer>("用户图层");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->m_pGrid->isEnabled());
  // The click must reach the page already open at once. The pages selected further down must be
  // locked as well when they come up.
  Click(Bar()->m_btnBinding);
  EXPECT_EQ(user->m_bBinding, 1);
  EXPECT_FALSE(user->m_pGrid->isEnabled());
  auto* sys = Select<CViewLayer>("系统图层");
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->m_bBinding, 1);
  EXPECT_FALSE(sys->m_pGrid->isEnabled());
  // A disabled grid opens no colour picker.
  DoubleClickCell(*sys->m_pGrid, 1, sys->ColColor());
  quortest::Settle(20);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The layer's own colour 2 is still shown, so the double-click changed nothing.
  EXPECT_EQ(sys->m_pGrid->GetItemText(1, sys->ColColor()), "2");
  auto* fonts = Select<CViewFont>("系统文字样式");
  ASSERT_NE(fonts, nullptr);
  EXPECT_FALSE(fonts->m_pGrid->isEnabled());
}

}  // namespace

namespace {

// The dimension-style page as a person sees it in the frame: each button shows its
// whole caption, each scale has both halves of its spinner beside its field, and the
// lower half steps the scale down when clicked through the window.
TEST_F(PagesInFrame, TheDimensionStylePageShowsWholeButtonsAndSpinners) {
  // A window on the screen is needed, because the clicks below go through the window and not
  // straight to a widget.
  CFrameOptions* frame = Open(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTreeWidgetItem* item = Item("标注样式");
  ASSERT_NE(item, nullptr);
  Tree()->scrollToItem(item);
  quortest::WindowClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
  quortest::Settle(20);
  auto* page = dynamic_cast<CViewOptions*>(View("标注样式"));
  ASSERT_NE(page, nullptr);
  auto* dim = dynamic_cast<CDlgDimStyle*>(page->GetDialog());
  ASSERT_NE(dim, nullptr);
  ASSERT_TRUE(dim->isVisible());
  quortest::SaveShot(frame->grab(), QStringLiteral("options_dimstyle"));
  // The dialog's rectangle and its children's geometry share one coordinate system, so they can be
  // compared directly.
  const QRect inside = dim->rect();
  std::vector<QPushButton*> buttons = {dim->m_btnPick, dim->m_btnCreate, dim->m_btnReplace};
  for (QPushButton* b : buttons) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_TRUE(b->isVisible());
    // The size hint is the width Qt needs for the caption with its margins. Anything narrower
    // would cut the text.
    EXPECT_GE(b->width(), b->sizeHint().width()) << "the caption is cut";
    EXPECT_TRUE(inside.contains(b->geometry()));
  }
  EXPECT_FALSE(dim->m_btnCreate->geometry().intersects(dim->m_btnReplace->geometry()));
  struct Spinner {
    QLineEdit* edit;
    QToolButton* up;
    QToolButton* down;
  };
  for (const Spinner& s : {Spinner{dim->m_editDrawScale, dim->m_spinDrawUp, dim->m_spinDrawDown},
                           Spinner{dim->m_editPlotScale, dim->m_spinPlotUp, dim->m_spinPlotDown}}) {
    ASSERT_TRUE(s.up->isVisible() && s.down->isVisible());
    EXPECT_EQ(s.down->x(), s.up->x()) << "the lower half stays with the upper";
    // QRect::bottom() is the last row inside the rectangle. An upper half at 10 with height 8 ends
    // at 17, so the lower half must start at 18, with no gap and no overlap.
    EXPECT_EQ(s.down->y(), s.up->geometry().bottom() + 1);
    EXPECT_GE(s.down->x(), s.edit->geometry().right()) << "beside its field";
    // At most 4 pixels may lie between the field and its spinner, so the two read as one control.
    EXPECT_LE(s.down->x() - s.edit->geometry().right(), 4);
    EXPECT_TRUE(inside.contains(s.down->geometry()));
    // Nothing lies over it: the point in its middle belongs to it.
    EXPECT_EQ(dim->childAt(s.down->geometry().center()), s.down);
  }
  // The text is set to 150, a stop of the scale, so one step down must give 100.
  dim->m_editDrawScale->setText(QStringLiteral("150"));
  quortest::WindowClick(dim->m_spinDrawDown, Qt::LeftButton);
  EXPECT_EQ(dim->m_editDrawScale->text().toStdString(), "100");
}

}  // namespace

namespace {

// Esc through the frame's window: while a cell is being edited it ends that edit only;
// otherwise it closes the frame as Cancel does, keeping nothing of what was not applied.
TEST_F(PagesInFrame, EscEndsACellEditFirstThenClosesTheFrame) {
  // The copy is taken before the frame opens, so it holds the layers as they were before any page
  // touched them.
  const JLayerArray layers = FrameGlobeInfo()->m_arUserLayer;
  CFrameOptions* frame = Open(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  frame->activateWindow();
  // Keys sent to the window need it to be active, so the test waits for that before typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  auto* page = Select<CViewLayer>("用户图层");
  ASSERT_NE(page, nullptr);
  CGridCtrl& grid = *page->m_pGrid;
  // The text is kept to show later that the typed letters never reached the cell.
  const std::string before = grid.GetItemText(1, 1);
  quortest::WindowClick(grid.viewport(), Qt::LeftButton, {}, optpages::CellCentre(grid, 1, 1));
  quortest::WindowType(&grid, QStringLiteral("zz"));
  // Without an open editor the first Esc would close the frame and the test would check the wrong
  // case.
  ASSERT_NE(grid.GetInPlaceEditor(), nullptr) << "typing opened the cell";
  QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
  quortest::Settle(20);
  // ASSERT is needed here: the grid belongs to the frame, so the lines below may use it only while
  // the frame is still open.
  ASSERT_NE(FrameGlobeInfo()->m_pFrameOptions, nullptr) << "Esc in the cell closed the frame";
  EXPECT_EQ(grid.GetInPlaceEditor(), nullptr);
  EXPECT_EQ(grid.GetItemText(1, 1), before);
  // No editor is open any more, so the same key now goes past the grid and closes the frame.
  QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
  quortest::Settle(20);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr) << "Esc left the frame open";
  // The size is checked first, because the last line reads entry 0 of both tables.
  ASSERT_EQ(FrameGlobeInfo()->m_arUserLayer.size(), layers.size());
  EXPECT_TRUE(FrameGlobeInfo()->m_arUserLayer[0] == layers[0]);
}

}  // namespace
