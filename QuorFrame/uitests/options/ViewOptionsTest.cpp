// The page protocol: a view forwards every page operation to its dialog page, answers
// for it when there is none, owns the page, and a hosted page is never ended by Enter
// or Esc.
#include <gtest/gtest.h>

#include <QScrollArea>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgOptions.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorWidgetTest.h"

namespace {

// Records each operation and answers 0 from every int one, so a view that passed the
// page's answer on would show it.
class RecordingPage : public CDlgOptions {
 public:
  // At 200 by 120 the page is smaller than the 333 by 211 view and larger than the 90 by 60 one,
  // so the layout test meets both the stretched and the scrolled case.
  RecordingPage() : CDlgOptions(0) { resize(200, 120); }
  // The comma runs Note first and then yields 0, so recording and answering fit in one return.
  int OnApply() override { return Note("apply"), 0; }
  void OnReset() override { Note("reset"); }
  int OnSetActive() override { return Note("active"), 0; }
  int OnKillActive() override { return Note("kill"), 0; }
  int OnQueryCancel() override { return Note("query"), 0; }
  // The bar between the two arguments keeps an empty prefix visible: SaveFile("",
  // "/x/QuorCADCfg.ini") is logged as "save |/x/QuorCADCfg.ini".
  void SaveFile(const std::string& p, const std::string& f) override {
    Note("save " + p + "|" + f);
  }
  void LoadFile(const std::string& p, const std::string& f) override {
    Note("load " + p + "|" + f);
  }
  // OnOK, OnCancel and OnInitDialog record and then run the base class, because the tests below
  // depend on what the base does with them. The other overrides stop at the record.
  void OnOK() override {
    Note("ok");
    CDlgOptions::OnOK();
  }
  void OnCancel() override {
    Note("cancel");
    CDlgOptions::OnCancel();
  }
  int OnInitDialog() override {
    Note("init");
    return CDlgOptions::OnInitDialog();
  }
  // Calls are kept in order with duplicates, so comparing the whole vector also catches an extra
  // or a misplaced call.
  void Note(const std::string& s) { calls.push_back(s); }
  std::vector<std::string> calls;
};

TEST(ViewOptions, ForwardsEveryOperationAndAnswersOneItself) {
  quortest::WidgetApp();
  CViewOptions view;
  // Without a page: nothing to call, the int operations answer 1.
  EXPECT_EQ(view.OnApply(), 1);
  EXPECT_EQ(view.OnSetActive(), 1);
  EXPECT_EQ(view.OnKillActive(), 1);
  EXPECT_EQ(view.OnQueryCancel(), 1);
  // The void operations have no answer to compare. They pass here by returning normally while no
  // page is set.
  view.OnOK();
  view.OnCancel();
  view.OnReset();
  view.SaveFile("P", "f.ini");
  view.LoadFile("P", "f.ini");
  view.OnInitialUpdate();

  auto* page = new RecordingPage;
  page->Create(&view);
  view.SetDialog(page);
  EXPECT_EQ(page->m_pViewOptions, &view);
  EXPECT_EQ(view.GetDialog(), page);
  // Create has already logged "init". Clearing the log leaves only the forwarded operations for
  // the comparison below.
  page->calls.clear();
  // The page answers 0 here, so a 1 can only be the view's own answer.
  EXPECT_EQ(view.OnApply(), 1);
  view.OnReset();
  view.OnOK();
  view.OnCancel();
  EXPECT_EQ(view.OnSetActive(), 1);
  EXPECT_EQ(view.OnKillActive(), 1);
  EXPECT_EQ(view.OnQueryCancel(), 1);
  view.SaveFile("", "/x/QuorCADCfg.ini");
  view.LoadFile("PRE", "/y/b.ini");
  // The view's first update reaches the page as OnSetActive, which is why the expected list ends
  // with a second "active".
  view.OnInitialUpdate();
  const std::vector<std::string> expected = {"apply",
                                             "reset",
                                             "ok",
                                             "cancel",
                                             "active",
                                             "kill",
                                             "query",
                                             "save |/x/QuorCADCfg.ini",
                                             "load PRE|/y/b.ini",
                                             "active"};
  EXPECT_EQ(page->calls, expected);
}

TEST(ViewOptions, PageIsInitialisedWhenCreatedAndOnceOnly) {
  quortest::WidgetApp();
  CViewOptions view;
  // With this attribute show() still runs layout and visibility handling, but no window appears on
  // the screen.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  auto* page = new RecordingPage;
  page->Create(&view);
  // The one "init" is already there after Create, before the page is handed to the view or shown.
  EXPECT_EQ(page->calls, std::vector<std::string>{"init"});
  view.SetDialog(page);
  view.resize(300, 200);
  view.show();
  page->show();
  quortest::Settle();
  // Handing over, resizing and showing must add no second "init" and no other recorded call.
  EXPECT_EQ(page->calls, std::vector<std::string>{"init"});
  EXPECT_FALSE(page->isWindow());
}

TEST(ViewOptions, SetDialogDeletesTheOldPageAndTheViewOwnsItsPage) {
  quortest::WidgetApp();
  // A QPointer turns null when its object is destroyed, so a deletion can be checked without
  // touching freed memory.
  QPointer<RecordingPage> first = new RecordingPage;
  QPointer<RecordingPage> second = new RecordingPage;
  {
    CViewOptions view;
    first->Create(&view);
    view.SetDialog(first);
    // The second page was never given to Create, so SetDialog alone has to link it to the view as
    // well as delete the first page.
    view.SetDialog(second);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(view.GetDialog(), second.data());
    EXPECT_EQ(second->m_pViewOptions, &view);
  }
  // The view died at the end of the block above, and its current page must have gone with it.
  EXPECT_TRUE(second.isNull());
  CViewOptions view;
  QPointer<RecordingPage> third = new RecordingPage;
  view.SetDialog(third);
  // Setting null deletes the current page too and leaves the view without one.
  view.SetDialog(nullptr);
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(view.GetDialog(), nullptr);
}

TEST(ViewOptions, PageAndChildViewCoverTheWholeView) {
  quortest::WidgetApp();
  CViewOptions view;
  view.setAttribute(Qt::WA_DontShowOnScreen);
  auto* page = new RecordingPage;
  page->Create(&view);
  // The size is read before SetDialog, because a hosted page is stretched to its view and would no
  // longer show its own size.
  const QSize designed = page->size();
  view.SetDialog(page);
  auto* child = new QWidget(&view);
  view.SetView(child);
  view.resize(333, 211);
  view.show();
  quortest::Settle();
  EXPECT_EQ(page->geometry(), QRect(0, 0, 333, 211));
  EXPECT_EQ(child->geometry(), QRect(0, 0, 333, 211));
  // Smaller than the page was designed: the page keeps its size and the view scrolls to
  // its far corner instead of cutting it off.
  view.resize(90, 60);
  quortest::Settle();
  // The designed size is the lower limit: the page grows with the view but does not shrink below
  // it.
  EXPECT_EQ(page->size(), designed);
  auto* area = view.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // Pixels count from 0, so the last one lies at width minus 1 and height minus 1. The zero
  // margins ask for that pixel and nothing around it.
  area->ensureVisible(designed.width() - 1, designed.height() - 1, 0, 0);
  quortest::Settle();
  // The corner is mapped into view coordinates after the scrolling. If it lies inside the view's
  // rectangle, the far end of the page can be reached.
  const QPoint corner = page->mapTo(&view, QPoint(designed.width() - 1, designed.height() - 1));
  EXPECT_TRUE(view.rect().contains(corner));
}

TEST(ViewOptions, EnterAndEscNeverEndAHostedPage) {
  quortest::WidgetApp();
  CViewOptions view;
  view.setAttribute(Qt::WA_DontShowOnScreen);
  auto* page = new RecordingPage;
  // The keys go to a child of the page, as when a person types in a field. QLineEdit leaves Return
  // and Esc unaccepted, so Qt passes them on to the page.
  auto* edit = new QLineEdit(page);
  page->Create(&view);
  view.SetDialog(page);
  view.resize(200, 100);
  view.show();
  page->show();
  quortest::Settle();
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  quortest::Settle();
  EXPECT_TRUE(page->isVisible());
  // QDialog::Rejected is 0 as well, so this line rules out an accepted page, while the visibility
  // check above covers both ways of ending.
  EXPECT_EQ(page->result(), 0);
  // Esc reached the page's cancel, which leaves a hosted page open.
  EXPECT_NE(std::find(page->calls.begin(), page->calls.end(), "cancel"), page->calls.end());
}

TEST(ViewOptions, APageOnItsOwnEndsAsADialog) {
  quortest::WidgetApp();
  RecordingPage page;
  page.setAttribute(Qt::WA_DontShowOnScreen);
  // With no parent view the page is a window of its own, and the same Esc that leaves a hosted
  // page open now closes it.
  page.Create(nullptr);
  page.show();
  quortest::Settle();
  QTest::keyClick(&page, Qt::Key_Escape);
  quortest::Settle();
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(page.result(), QDialog::Rejected);
}

// The menu functions are registered as plain functions without arguments, so what they see while
// running is passed to the test through these globals.
CViewOptions* g_seenView = nullptr;
std::string g_seenName;
void RecordMenuRun() {
  // Both values are read while the function runs, which shows that they were set before the call
  // and not after it.
  g_seenView = FrameGlobeInfo()->m_pCurOptionView;
  g_seenName = STDGlobeInfo()->GetRunFunction();
}

TEST(ViewOptions, RightButtonMenuShowsTenEntriesWithSeparatorsAndRunsThem) {
  quortest::WidgetApp();
  CViewOptions view;
  QMenu empty;
  EXPECT_FALSE(view.BuildRMenu(empty));
  EXPECT_TRUE(empty.actions().isEmpty());
  // No entries: the click shows nothing (and so does not wait for a choice).
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
  QCoreApplication::sendEvent(&view, &click);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // Twelve entries are added and ten are expected, so entries 10 and 11 must be left out. Entry 1
  // carries "SEPARATOR" and entry 4 just "x", yet a separator is expected after each, so the
  // wording does not matter.
  for (int i = 0; i < 12; ++i) {
    const std::string fn = "TEST_RMENU_" + std::to_string(i);
    STDGlobeInfo()->AddFunction(fn, &RecordMenuRun, 0);
    view.m_arRMenu.Add(
        BillItem("项" + std::to_string(i), fn, i == 1 ? "SEPARATOR" : (i == 4 ? "x" : "")));
  }
  QMenu menu;
  ASSERT_TRUE(view.BuildRMenu(menu));
  std::vector<std::string> shown;
  for (QAction* a : menu.actions())
    shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  const std::vector<std::string> expected = {"项0", "项1", "-",   "项2", "项3", "项4",
                                             "-",   "项5", "项6", "项7", "项8", "项9"};
  EXPECT_EQ(shown, expected);
  // Clearing the pointer first proves that the value found below was set by this run.
  FrameGlobeInfo()->m_pCurOptionView = nullptr;
  // Separators take an index too: 0 and 1 are the first two entries, 2 is the separator, so action
  // 3 is entry 2 and runs TEST_RMENU_2.
  menu.actions()[3]->trigger();
  EXPECT_EQ(g_seenView, &view);
  EXPECT_EQ(g_seenName, "TEST_RMENU_2");
  EXPECT_EQ(FrameGlobeInfo()->m_pCurOptionView, &view);
  view.OnClickRMenu(12);  // beyond the entries: nothing runs
  EXPECT_EQ(g_seenName, "TEST_RMENU_2");
  // The view is a local object, so its address must not stay in the global after the test.
  FrameGlobeInfo()->m_pCurOptionView = nullptr;
}

}  // namespace
