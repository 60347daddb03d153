// The options frame driven as a person would: pages in the tree, the binding switch and
// its check marks, and the bar's buttons writing (or not writing) the files.
#include <gtest/gtest.h>

#include <QScreen>
#include <QScrollArea>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CDlgOptionOther.h"
#include "QuorFrame/ui/CDlgOptionsOpr.h"
#include "QuorFrame/ui/CFrameOptions.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/NumText.h"

namespace {

// A table page: its value goes to key "VALUE" of its section.
class TestPage : public CViewOptions {
 public:
  // Adds this page's cancel count to *cancelSink as it goes, while it still is a page.
  ~TestPage() override {
    if (cancelSink) *cancelSink += cancelled;
  }
  void SaveFile(const std::string& p, const std::string& f) override {
    // The prefix goes in front of the key, not the section: with an empty p the page writes VALUE
    // under m_sKey.
    CDataFile(f).SetData(m_sKey, p + "VALUE", value);
  }
  void LoadFile(const std::string& p, const std::string& f) override {
    // The present value is passed as the fallback, so a file without the key leaves the page as it
    // was.
    value = CDataFile(f).GetData(m_sKey, p + "VALUE", value);
  }
  int OnSetActive() override {
    // The counters let tests tell one call from several. They are compared with an earlier reading
    // where opening the frame may already have called the method.
    ++active;
    return 1;
  }
  void OnCancel() override { ++cancelled; }
  void OnInitialUpdate() override { ++initial; }
  std::string value = "v";
  int active = 0, cancelled = 0, initial = 0;
  int* cancelSink = nullptr;
};

// Read when the builder runs, so a test that wants another number must set it before Open().
// SetUp() puts it back to 3.
int g_pageCount = 3;

// The number is padded to two digits: page 2 is "页02" and its child "子页02". Names are looked up by
// their whole text, so the two never match each other.
std::string PageName(int i) { return plat::CFormat("页%02d", i); }
std::string ChildName(int i) { return plat::CFormat("子页%02d", i); }

// g_pageCount top-level pages "页NN" (section "SECNN"), each with a child "子页NN"
// (section "CSECNN").
void AddTestPages() {
  // The builder gets no argument and finds the frame through the global slot. With the slot empty
  // it adds nothing.
  CFrameOptions* frame = FrameGlobeInfo()->m_pFrameOptions;
  if (!frame) return;
  for (int i = 1; i <= g_pageCount; ++i) {
    auto* top = new TestPage;
    top->m_sKey = plat::CFormat("SEC%02d", i);
    QTreeWidgetItem* item = frame->AddView(nullptr, PageName(i), PageName(i), -1, top);
    auto* child = new TestPage;
    child->m_sKey = plat::CFormat("CSEC%02d", i);
    frame->AddView(item, ChildName(i), ChildName(i), -1, child);
    // Children of a collapsed item have no place in the tree's view, so they could be neither
    // clicked nor measured.
    item->setExpanded(true);
  }
}

void OpenOptions() { FrameGlobeInfo()->InitParamsSetting(); }

// The frame, its binding and the function table are global, so this fixture lays a known state
// before each test and puts the binding back afterwards. SetUp() registers the page builder and
// names it in the binding's page list. Open() then makes the frame, which runs the builders, and
// the static helpers reach tree, bar and pages through the global slot. They need an open frame,
// and item and page pointers are good only until that frame closes.
class FrameOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    ui.messageAnswers.clear();
    STDGlobeInfo()->AddFunction("TEST_ADD_PAGES", &AddTestPages, 0);
    STDGlobeInfo()->AddFunction("TEST_OPEN_OPTIONS", &OpenOptions, 0);
    g_pageCount = 3;
    cfg = STDGlobeInfo()->GetCfgsFile();
    defaults = STDGlobeInfo()->GetDefaultCfgsFile();
    sett = FrameGlobeInfo()->GetSettFile();
    // The settings file goes too: it holds the remembered page and place, which would otherwise
    // decide what the next frame shows first.
    for (const std::string& f : {cfg, sett}) std::filesystem::remove(f);
    // A default file without keys: a missing one would be copied from the shipped one.
    quortest::WriteFile(defaults, "");
    saved = FrameGlobeInfo()->m_optionBinding;
    COptionBinding& b = FrameGlobeInfo()->m_optionBinding;
    b = COptionBinding();
    // A row holds the page name, its check mark and the function that builds it. This one row adds
    // all the test pages, the next one the other-settings page, and the tree shows them in the
    // order of the rows.
    b.m_arPage.Add(BillItem(PageName(1), "TRUE", "TEST_ADD_PAGES"));
    b.m_arPage.Add(BillItem("其它设置", "TRUE", "OPTION_FRAME_ADD_OTHER"));
    b.m_sDefaultFile = defaults;
  }
  void TearDown() override {
    // Closes a frame that the test left open, so that the next test finds the slot empty.
    if (CFrameOptions* f = FrameGlobeInfo()->m_pFrameOptions) f->close();
    quortest::Settle();
    // Must come after the close, because a closing frame stores its own binding in the global one
    // and would overwrite the restored copy.
    FrameGlobeInfo()->m_optionBinding = saved;
  }
  // Opens the frame off the screen.
  CFrameOptions* Open() {
    // Every test page is listed, bound.
    BillRecord& pages = FrameGlobeInfo()->m_optionBinding.m_arPage;
    // Only missing names are added. A test that wants an unchecked page adds its "FALSE" row
    // before Open(), and that row is kept. The added rows name no builder, since the first row's
    // function already makes these pages.
    for (int i = 1; i <= g_pageCount; ++i)
      for (const std::string& name : {PageName(i), ChildName(i)})
        if (pages.FindByName(name, 1) < 0) pages.Add(BillItem(name, "TRUE", ""));
    CFrameOptions*& slot = FrameGlobeInfo()->m_pFrameOptions;
    EXPECT_EQ(slot, nullptr);
    // The slot is filled before LoadInitFrame() runs the builders. They look for the frame there
    // and would add no page if it were still null.
    slot = new CFrameOptions;
    slot->setAttribute(Qt::WA_DontShowOnScreen);
    CFrameOptions::LoadInitFrame(slot, nullptr);
    quortest::Settle();
    return slot;
  }
  void CloseFrame() {
    FrameGlobeInfo()->m_pFrameOptions->close();
    quortest::Settle();
  }
  static CCmdTreeCtrl* Tree() { return FrameGlobeInfo()->m_pFrameOptions->GetTree(); }
  static CDlgOptionsOpr* Bar() { return FrameGlobeInfo()->m_pFrameOptions->m_pDlgOpr; }
  // The test's own walk of the whole tree.
  static QTreeWidgetItem* Item(const std::string& text) {
    std::vector<QTreeWidgetItem*> todo;
    // Items are pushed last to first, so they are popped in the order the tree shows them: a page,
    // its children, then the next page. The first item with the text wins.
    for (int i = Tree()->topLevelItemCount() - 1; i >= 0; --i)
      todo.push_back(Tree()->topLevelItem(i));
    while (!todo.empty()) {
      QTreeWidgetItem* item = todo.back();
      todo.pop_back();
      if (item->text(0).toStdString() == text) return item;
      for (int i = item->childCount() - 1; i >= 0; --i) todo.push_back(item->child(i));
    }
    return nullptr;
  }
  static TestPage* Page(const std::string& text) {
    QTreeWidgetItem* item = Item(text);
    // Null for a text that is not in the tree, and also for the other-settings page, whose view is
    // not a TestPage.
    TCmdItemData* d = item ? Tree()->GetCmdItemData(item, 0) : nullptr;
    return d ? dynamic_cast<TestPage*>(d->m_pView) : nullptr;
  }
  static CDlgOptionOther* Other() {
    QTreeWidgetItem* item = Item("其它设置");
    TCmdItemData* d = item ? Tree()->GetCmdItemData(item, 0) : nullptr;
    auto* v = d ? dynamic_cast<CViewOptions*>(d->m_pView) : nullptr;
    // Here the tree item leads to a plain view, and the dialog page is one step further, inside
    // that view.
    return v ? dynamic_cast<CDlgOptionOther*>(v->GetDialog()) : nullptr;
  }
  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    quortest::Settle();
  }
  static void ClickItem(QTreeWidgetItem* item) {
    CCmdTreeCtrl* tree = Tree();
    // visualItemRect() counts from the top of the viewport, so an item scrolled out of sight would
    // get a click outside it. Scrolling must come before the rectangle is read.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    quortest::Settle();
  }

  // The recorder is declared before the host that points to it, so the host is destroyed first and
  // never holds a dead recorder.
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string cfg, defaults, sett;
  COptionBinding saved;
};

TEST_F(FrameOptions, OpensOnceWithItsPagesAndTheFirstPageShown) {
  CFrameOptions* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle().toStdString(), CFrameOptions::kTitle);
  std::vector<std::string> texts;
  for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = Tree()->topLevelItem(i);
    texts.push_back(top->text(0).toStdString());
    for (int j = 0; j < top->childCount(); ++j)
      texts.push_back(top->child(j)->text(0).toStdString());
  }
  const std::vector<std::string> expected = {PageName(1), ChildName(1), PageName(2), ChildName(2),
                                             PageName(3), ChildName(3), "其它设置"};
  EXPECT_EQ(texts, expected);
  // Every page loaded once before it was shown; no remembered page: the first one shows.
  EXPECT_EQ(Page(PageName(2))->initial, 1);
  EXPECT_EQ(Tree()->currentItem(), Item(PageName(1)));
  EXPECT_EQ(frame->GetCurPage(), Page(PageName(1)));
  EXPECT_TRUE(Page(PageName(1))->isVisible());
  EXPECT_FALSE(Page(PageName(2))->isVisible());
  // The dialog page lies in its view.
  ASSERT_NE(Other(), nullptr);
  EXPECT_TRUE(Other()->m_pViewOptions->isAncestorOf(Other()));

  // A second request restores the one frame.
  frame->showMinimized();
  quortest::Settle();
  // The slot is already filled, so no second frame is made: the minimized one is restored and the
  // pointer stays the same.
  CFrameOptions::CreateFrame(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  quortest::Settle();
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, frame);
  EXPECT_FALSE(frame->isMinimized());
}

// Opened for the first time the frame is big enough for its largest dialog page; made
// smaller, that page scrolls to its last control instead of cutting it off.
TEST_F(FrameOptions, ThePagesFitOrScrollNeverCutOff) {
  CFrameOptions* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(Other(), nullptr);
  Tree()->setCurrentItem(Item("其它设置"));
  quortest::Settle();
  CViewOptions* page = Other()->m_pViewOptions;
  ASSERT_EQ(frame->GetCurPage(), page);
  const QSize design = Other()->minimumSize();
  ASSERT_GT(design.height(), 0);
  // A small screen may not hold the whole page, so the demand is capped. With 1000 x 800
  // available, room is 900 x 720 and the page must be at least its design size or 650 x 570,
  // whichever is smaller in each direction.
  const QSize room = frame->screen()->availableGeometry().size() * 9 / 10;
  EXPECT_GE(page->width(), std::min(design.width(), room.width() - 250));
  EXPECT_GE(page->height(), std::min(design.height(), room.height() - 150));

  // Makes the frame too low for the page. The ASSERT below confirms this, because with room to
  // spare the scrolling would not be tested.
  frame->resize(CFrameOptions::kMinWidth, 250);
  quortest::Settle();
  ASSERT_LT(page->height(), design.height()) << "the frame is smaller than the page now";
  QWidget* lowest = nullptr;
  for (QWidget* w : Other()->findChildren<QWidget*>())
    if (w->isVisibleTo(Other()) && (!lowest || w->geometry().bottom() > lowest->geometry().bottom()))
      lowest = w;
  ASSERT_NE(lowest, nullptr);
  // A widget in a scroll area is a child of the area's viewport, so the area itself is two parents
  // up.
  auto* area = qobject_cast<QScrollArea*>(Other()->parentWidget() ? Other()->parentWidget()->parentWidget() : nullptr);
  ASSERT_NE(area, nullptr) << "a page larger than its view scrolls";
  area->ensureWidgetVisible(lowest);
  quortest::Settle();
  // Brought into the page's coordinates, where the rectangle includes its last row. A bottom equal
  // to the page's bottom is therefore still fully visible.
  const QRect seen(lowest->mapTo(page, QPoint(0, 0)), lowest->size());
  EXPECT_GE(seen.top(), 0);
  EXPECT_LE(seen.bottom(), page->rect().bottom()) << "the lowest control can be brought into view";
}

// Inside the CAD host every page of the frame, and the dialog it hosts, keeps the focus.
TEST_F(FrameOptions, EveryPageAnswersTheKeepFocusQuery) {
  CFrameOptions* frame = Open();
  ASSERT_NE(frame, nullptr);
  // The page class has no meta-object of its own, so findChildren<CViewOptions*> would
  // answer every widget; the pages are picked out by their real type.
  std::vector<CViewOptions*> views;
  for (QWidget* w : frame->findChildren<QWidget*>())
    if (auto* v = dynamic_cast<CViewOptions*>(w)) views.push_back(v);
  ASSERT_FALSE(views.empty());
  for (CViewOptions* v : views) EXPECT_EQ(v->onAcadKeepFocus(), 1);
  ASSERT_NE(Other(), nullptr);
  EXPECT_EQ(Other()->onAcadKeepFocus(), 1);
  // A second bar on the stack with the frame as parent. It is destroyed at the end of the test,
  // before TearDown() closes the frame, and so leaves the frame's children in time.
  CDlgOptionsOpr opr(frame);
  EXPECT_EQ(opr.onAcadKeepFocus(), 1);
}

int g_dwgInit = 0;
void CountDwgInit() { ++g_dwgInit; }

TEST_F(FrameOptions, TheOptionCommandOpensTheFrameAtTheNamedPage) {
  // A host's drawing settings are loaded before the frame is made, once.
  STDGlobeInfo()->AddFunction("ACAD_DWG_INIT", &CountDwgInit, 0);
  g_dwgInit = 0;
  // The argument is the name of the page to open at. This one is a child page, so the search has
  // to go below the top level.
  ASSERT_EQ(STDGlobeInfo()->RunFunction("TEST_OPEN_OPTIONS", ChildName(2)), 1);
  EXPECT_EQ(g_dwgInit, 1);
  quortest::Settle();
  CFrameOptions* frame = FrameGlobeInfo()->m_pFrameOptions;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Tree()->currentItem(), Item(ChildName(2)));
  EXPECT_EQ(frame->GetCurPage(), Page(ChildName(2)));
  // Again with another page: the same frame; an empty name leaves the selection alone.
  STDGlobeInfo()->RunFunction("TEST_OPEN_OPTIONS", "其它设置");
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, frame);
  EXPECT_EQ(Tree()->currentItem(), Item("其它设置"));
  // Through the command an empty name means no wish. TreeSelect("") called directly is different:
  // it goes to the first page.
  STDGlobeInfo()->RunFunction("TEST_OPEN_OPTIONS", "");
  EXPECT_EQ(Tree()->currentItem(), Item("其它设置"));
  EXPECT_EQ(g_dwgInit, 1);
  // The function table outlives the test, so the counter must be taken out or later openings would
  // still run it.
  STDGlobeInfo()->DelFunction("ACAD_DWG_INIT");
}

TEST_F(FrameOptions, TreeSelectFindsPagesAtAnyDepthAndKeepsTheSelectionOtherwise) {
  CFrameOptions* frame = Open();
  struct Case {
    std::string text;
    int result;
    std::string selected;
  };
  // The order of the cases matters. The unknown name must leave what the case before it selected,
  // child 3, while the empty name goes back to the first page.
  const Case cases[] = {{ChildName(3), 1, ChildName(3)},
                        {"没有的页", 0, ChildName(3)},
                        {PageName(2), 1, PageName(2)},
                        {"", 1, PageName(1)}};
  for (const Case& c : cases) {
    EXPECT_EQ(frame->TreeSelect(c.text), c.result) << c.text;
    EXPECT_EQ(Tree()->currentItem(), Item(c.selected)) << c.text;
    EXPECT_EQ(frame->GetCurPage(), Page(c.selected)) << c.text;
  }
}

TEST_F(FrameOptions, AClickInTheTreeShowsThePageAndMarksItsBinding) {
  CFrameOptions* frame = Open();
  TestPage* page = Page(PageName(2));
  // Opening the frame may already have activated pages, so only the increase caused by the click
  // is checked.
  const int before = page->active;
  ClickItem(Item(PageName(2)));
  EXPECT_EQ(frame->GetCurPage(), page);
  EXPECT_EQ(page->active, before + 1);
  // Switch off: never bound, whatever the records say.
  EXPECT_EQ(page->m_bBinding, 0);
}

// The walks start at the root item, not at the first item the scrolled tree shows.
TEST_F(FrameOptions, WalksOfAScrolledTreeReachTheItemsAboveTheView) {
  // Thirty pages with a child each and the other-settings page make 61 items, far more than a
  // frame 300 high can show. It must be set before Open(), when the builder reads it.
  g_pageCount = 30;
  FrameGlobeInfo()->m_optionBinding.m_arPage.Add(BillItem(ChildName(1), "FALSE", ""));
  FrameGlobeInfo()->m_optionBinding.m_arPage.Add(BillItem(ChildName(30), "FALSE", ""));
  CFrameOptions* frame = Open();
  frame->resize(640, 300);
  quortest::Settle();
  CCmdTreeCtrl* tree = Tree();
  tree->scrollToBottom();
  quortest::Settle();
  // This and the next ASSERT make sure that the first page really is above the visible part.
  // Otherwise a walk starting at the first visible item would pass as well.
  ASSERT_GT(tree->verticalScrollBar()->value(), 0);
  const QRect first = tree->visualItemRect(Item(PageName(1)));
  ASSERT_LT(first.bottom(), 0) << "the first page must be scrolled out of view";

  EXPECT_EQ(frame->TreeSelect(PageName(1)), 1);
  EXPECT_EQ(frame->GetCurPage(), Page(PageName(1)));
  EXPECT_EQ(frame->TreeSelect(ChildName(1)), 1);
  EXPECT_EQ(frame->GetCurPage(), Page(ChildName(1)));

  // The switch marks every top-level page bound and puts every check mark into the tree.
  tree->scrollToBottom();
  // Selecting an item can scroll it back into view, so the tree was sent to the bottom again
  // before the switch is tried.
  quortest::Settle();
  ASSERT_LT(tree->visualItemRect(Item(ChildName(1))).bottom(), 0);
  Click(Bar()->m_btnBinding);
  EXPECT_EQ(Page(PageName(1))->m_bBinding, 1);
  EXPECT_EQ(Page(PageName(30))->m_bBinding, 1);
  EXPECT_TRUE(tree->GetCheck(Item(PageName(1))));
  EXPECT_FALSE(tree->GetCheck(Item(ChildName(1))));
  EXPECT_TRUE(tree->GetCheck(Item(ChildName(2))));

  // Back from the tree: the marks of items above the view are read too.
  tree->SetCheck(Item(PageName(1)), false);
  tree->SetCheck(Item(ChildName(1)), true);
  tree->scrollToBottom();
  quortest::Settle();
  ASSERT_LT(tree->visualItemRect(Item(ChildName(1))).bottom(), 0);
  COptionBinding b;
  // The binding starts empty, so each value must come from the tree. Page 1 and its child were
  // just swapped and give FALSE and TRUE. Page 30 and its child were left alone and keep TRUE and
  // FALSE. A row that was missed would give the empty fallback and fail.
  frame->UpdateDataFromView(b, 0);
  EXPECT_EQ(b.m_bBindingFile, 1);
  EXPECT_EQ(b.m_arPage.GetValueByName(PageName(1), 1, ""), "FALSE");
  EXPECT_EQ(b.m_arPage.GetValueByName(ChildName(1), 1, ""), "TRUE");
  EXPECT_EQ(b.m_arPage.GetValueByName(PageName(30), 1, ""), "TRUE");
  EXPECT_EQ(b.m_arPage.GetValueByName(ChildName(30), 1, ""), "FALSE");
}

TEST_F(FrameOptions, TheSwitchShowsAndKeepsTheCheckMarks) {
  FrameGlobeInfo()->m_optionBinding.m_arPage.Add(BillItem(PageName(2), "FALSE", ""));
  CFrameOptions* frame = Open();
  CCmdTreeCtrl* tree = Tree();
  // Taken before the first click as the reference: with the switch on the picture must differ,
  // with it off again it must match pixel for pixel.
  const QImage plain = tree->grab().toImage();
  EXPECT_FALSE(tree->HasCheckBoxes());
  EXPECT_FALSE(Bar()->m_browse->isEnabled());

  Click(Bar()->m_btnBinding);
  EXPECT_TRUE(Bar()->m_browse->isEnabled());
  EXPECT_NE(tree->grab().toImage(), plain) << "check boxes drawn";
  Click(Bar()->m_btnBinding);
  EXPECT_EQ(tree->grab().toImage(), plain) << "no check boxes left";
  Click(Bar()->m_btnBinding);
  EXPECT_TRUE(tree->GetCheck(Item(PageName(1))));
  EXPECT_FALSE(tree->GetCheck(Item(PageName(2))));
  // Every top-level page is bound at once, the unchecked one too ...
  EXPECT_EQ(Page(PageName(2))->m_bBinding, 1);
  EXPECT_EQ(Page(ChildName(2))->m_bBinding, 0);
  // ... until it is selected: then its check box decides.
  ClickItem(Item(PageName(2)));
  EXPECT_EQ(Page(PageName(2))->m_bBinding, 0);
  ClickItem(Item(PageName(3)));
  EXPECT_EQ(Page(PageName(3))->m_bBinding, 1);

  // Off: the marks are kept in the working binding and come back with the switch.
  tree->SetCheck(Item(PageName(3)), false);
  // The mark of page 3 was taken off without selecting the page, so only the tree knows of it.
  // Switching off has to read the tree before the boxes go, or the mark would be lost.
  Click(Bar()->m_btnBinding);
  EXPECT_FALSE(tree->HasCheckBoxes());
  // m_binding is the open frame's working copy. The global binding takes it over when the frame
  // closes.
  EXPECT_EQ(frame->m_binding.m_arPage.GetValueByName(PageName(3), 1, ""), "FALSE");
  EXPECT_EQ(Page(PageName(1))->m_bBinding, 0);
  Click(Bar()->m_btnBinding);
  EXPECT_FALSE(tree->GetCheck(Item(PageName(2))));
  EXPECT_FALSE(tree->GetCheck(Item(PageName(3))));
  EXPECT_TRUE(tree->GetCheck(Item(PageName(1))));
}

TEST_F(FrameOptions, ApplyWritesUnboundPagesOnlyAndReopeningShowsTheValues) {
  Open();
  Page(PageName(1))->value = "one";
  Page(ChildName(1))->value = "child";
  Page(PageName(2))->m_sKey.clear();  // stores nothing
  // Bound directly, with the switch still off, which shows that Apply goes by the page's own flag.
  Page(PageName(3))->m_bBinding = 1;
  Page(PageName(3))->value = "bound";
  QLineEdit* scale = Other()->m_editScale;
  Other()->m_radioFixed->click();
  scale->setText("7.5");
  // Comments and other sections of the user's file stay.
  quortest::WriteFile(cfg, "; mine\r\n[KEEP]\r\nA=1\r\n");
  // The user's file was laid after the pages had loaded, so its foreign section and comment are
  // known only from the disk. Apply must merge into the file as it is now, not write a new one.
  Click(Bar()->m_btnApply);

  const std::string text = quortest::ReadFile(cfg);
  EXPECT_NE(text.find("; mine"), std::string::npos);
  EXPECT_NE(text.find("[KEEP]"), std::string::npos);
  EXPECT_NE(text.find("[SEC01]\r\nVALUE=one"), std::string::npos) << text;
  EXPECT_NE(text.find("[CSEC01]\r\nVALUE=child"), std::string::npos) << text;
  // The bound page had a changed value, so its section would be here if Apply had taken the page.
  EXPECT_EQ(text.find("[SEC03]"), std::string::npos) << "a bound page is never written";
  EXPECT_NE(text.find("DWG_D_EXCEL_SCALE=7.5"), std::string::npos) << text;
  EXPECT_NE(text.find("DWG_N_EXCEL_TYPE=1"), std::string::npos) << text;
  // Nothing but the file itself is left in its folder.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(cfg).parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".QuorCADCfg.ini."), std::string::npos) << e.path();
  // Apply reloads every page.
  EXPECT_EQ(Page(PageName(2))->initial, 2);

  // OK applies and closes; reopening shows the applied values.
  Other()->m_editScale->setText("8");
  // OK closes the frame and its pages are gone with it. After the next Open() the helpers find new
  // objects, and the values they show can only come from the file.
  Click(Bar()->m_btnOK);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  EXPECT_NE(quortest::ReadFile(cfg).find("DWG_D_EXCEL_SCALE=8"), std::string::npos);
  Open();
  EXPECT_EQ(Other()->m_editScale->text().toStdString(), "8");
  EXPECT_TRUE(Other()->m_radioFixed->isChecked());
}

TEST_F(FrameOptions, BoundPagesAreSkippedByApplyExactlyWhenChecked) {
  FrameGlobeInfo()->m_optionBinding.m_arPage.Add(BillItem(PageName(2), "FALSE", ""));
  CFrameOptions* frame = Open();
  Click(Bar()->m_btnBinding);
  // Right after the switch: every top-level page counts as bound, children do not.
  Click(Bar()->m_btnApply);
  // The file did not exist before this Apply, so a section found in it was written just now. The
  // other-settings page is a top-level page too, and its section is missing for the same reason as
  // SEC01 and SEC02.
  std::string text = quortest::ReadFile(cfg);
  EXPECT_EQ(text.find("[SEC01]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[SEC02]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[FKEY_BASE_CFG]"), std::string::npos) << text;
  EXPECT_NE(text.find("[CSEC01]"), std::string::npos) << text;
  // Once selected, a page is skipped exactly when its box is checked.
  frame->TreeSelect(PageName(2));
  // Selecting a page copies its check box into its binding flag. Page 2 has a "FALSE" row, becomes
  // unbound and is written by the next Apply. Page 1 is checked, stays bound and is skipped again.
  frame->TreeSelect(PageName(1));
  Click(Bar()->m_btnApply);
  text = quortest::ReadFile(cfg);
  EXPECT_EQ(text.find("[SEC01]"), std::string::npos) << text;
  EXPECT_NE(text.find("[SEC02]"), std::string::npos) << text;
}

TEST_F(FrameOptions, CancelAndTheCloseBoxWriteNoPageData) {
  quortest::WriteFile(cfg, "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=6\r\n");
  // The whole text is kept, so even a rewrite with the same values in another form would be
  // noticed.
  const std::string before = quortest::ReadFile(cfg);
  Open();
  EXPECT_EQ(Other()->m_editScale->text().toStdString(), "6");
  Other()->m_editScale->setText("9");
  Page(PageName(1))->value = "changed";
  Click(Bar()->m_btnCancel);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  EXPECT_EQ(quortest::ReadFile(cfg), before);

  Open();
  Other()->m_editScale->setText("9");
  // The same as Cancel but through the window's own close, which must not save page data either.
  CloseFrame();
  EXPECT_EQ(quortest::ReadFile(cfg), before);
}

TEST_F(FrameOptions, CancelTellsEveryPage) {
  Open();
  std::vector<TestPage*> pages = {Page(PageName(1)), Page(ChildName(1)), Page(PageName(3))};
  QPointer<CFrameOptions> frame = FrameGlobeInfo()->m_pFrameOptions;
  // The pages go with the frame: count before they do.
  int cancelled = 0;
  // The counts live in the pages, which are destroyed with the frame. Each destructor adds its own
  // count here instead, so nothing has to be read from a dead page.
  for (TestPage* p : pages) p->cancelSink = &cancelled;
  Click(Bar()->m_btnCancel);
  // Two top-level pages and one child, told once each. A page told twice would make it 4.
  EXPECT_EQ(cancelled, 3);
  EXPECT_TRUE(frame.isNull());
  if (!frame.isNull()) {
    for (TestPage* p : pages) p->cancelSink = nullptr;  // still alive: no dangling sink
    CloseFrame();
  }
}

TEST_F(FrameOptions, ClosingRemembersTheBindingThePageAndThePlace) {
  CFrameOptions* frame = Open();
  frame->TreeSelect(ChildName(2));
  Click(Bar()->m_btnBinding);
  Tree()->SetCheck(Item(PageName(3)), false);
  Bar()->SetBindingFile("/std/院标.ini");
  frame->setGeometry(40, 50, 700, 420);
  quortest::Settle();
  frame->m_pSplitter->setSizes({230, 400});
  quortest::Settle();
  // The splitter may adjust the sizes it is given, so the width it really took is read back and
  // compared after reopening.
  const int treeWidth = frame->m_pSplitter->sizes().at(0);
  ASSERT_NE(treeWidth, 200);
  CloseFrame();
  // Opened only after the close, because that is when the frame writes its state.
  const CDataFile f(sett);
  EXPECT_EQ(f.GetData("FRAMEOPTIONS", "TREEPOS", std::string()), ChildName(2));
  EXPECT_EQ(f.GetData("FRAMEOPTIONS", "SYSm_bBindingFile", 0), 1);
  EXPECT_EQ(f.GetData("FRAMEOPTIONS", "SYSm_sBindingFile", std::string()), "/std/院标.ini");
  const COptionBinding& b = FrameGlobeInfo()->m_optionBinding;
  EXPECT_EQ(b.m_arPage.GetValueByName(PageName(3), 1, ""), "FALSE");
  EXPECT_EQ(b.m_bBindingFile, 1);

  // SetUp() does not run again, so the settings file and the global binding are as the first frame
  // left them. Page, switch, marks and place must all come back from these.
  frame = Open();
  EXPECT_EQ(Tree()->currentItem(), Item(ChildName(2)));
  EXPECT_TRUE(Bar()->GetBinding());
  EXPECT_EQ(Bar()->GetBindingFile(), "/std/院标.ini");
  EXPECT_FALSE(Tree()->GetCheck(Item(PageName(3))));
  EXPECT_EQ(frame->size(), QSize(700, 420));
  EXPECT_EQ(frame->m_pSplitter->sizes().at(0), treeWidth);
}

TEST_F(FrameOptions, TheBarIsNeverEndedByEscOrEnterAndWidensWithTheFrame) {
  CFrameOptions* frame = Open();
  frame->resize(600, 400);
  quortest::Settle();
  const QRect file = Bar()->m_browse->geometry();
  const QRect apply = Bar()->m_btnApply->geometry();
  const QRect save = Bar()->m_btnSave->geometry();
  const QRect help = Bar()->m_btnHelp->geometry();
  frame->resize(800, 400);
  quortest::Settle();
  // The shift of the help button serves as the measure of the growth. Going from 600 to 800 should
  // give about 200. The file box must take all of it, Apply moves by the same amount, and Save
  // stays where it is.
  const int grow = Bar()->m_btnHelp->geometry().x() - help.x();
  EXPECT_GT(grow, 150);
  EXPECT_EQ(Bar()->m_browse->geometry().width(), file.width() + grow);
  EXPECT_EQ(Bar()->m_btnApply->geometry().x(), apply.x() + grow);
  EXPECT_EQ(Bar()->m_btnSave->geometry(), save);
  // Never narrower than 600.
  frame->resize(300, 400);
  quortest::Settle();
  EXPECT_EQ(frame->width(), 600);

  // The keys go to the edit box and Escape also to the bar itself, since a key can reach the bar
  // directly or by way of a child that does not use it.
  QTest::keyClick(Bar()->m_editFile, Qt::Key_Escape);
  QTest::keyClick(Bar()->m_editFile, Qt::Key_Return);
  QTest::keyClick(Bar(), Qt::Key_Escape);
  quortest::Settle();
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(Bar()->isVisible());
}

TEST_F(FrameOptions, SaveAndLoadUseTheChosenFile) {
  Open();
  const std::string dir = quortest::FreshDir("saveload");
  const std::string file = dir + "/mine.ini";
  Page(PageName(1))->value = "saved";
  Other()->m_editScale->setText("3.25");
  // An answer is the accepted flag and the chosen files. It must be laid before the click that
  // opens the dialog.
  ui.fileDialogAnswers = {{true, {file}}};
  Click(Bar()->m_btnSave);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_FALSE(ui.fileDialogs[0].open);
  EXPECT_EQ(ui.fileDialogs[0].filter, "配置文件 (*.ini)|*.ini||");
  EXPECT_EQ(CDataFile(file).GetData("SEC01", "VALUE", std::string()), "saved");
  EXPECT_EQ(CDataFile(file).GetData("FKEY_EXCEL_CFG", "DWG_D_EXCEL_SCALE", 0.0), 3.25);
  // Saving to a chosen file must not touch the user's own. That file may be missing altogether, so
  // its text is read only if it exists.
  EXPECT_FALSE(std::filesystem::exists(cfg) &&
               quortest::ReadFile(cfg).find("SEC01") != std::string::npos);

  Page(PageName(1))->value = "other";
  // Both values are changed after the save, so that what is seen after the load must come from the
  // file.
  Other()->m_editScale->setText("1");
  ui.fileDialogAnswers = {{true, {file}}};
  Click(Bar()->m_btnLoad);
  EXPECT_EQ(Page(PageName(1))->value, "saved");
  EXPECT_EQ(Other()->m_editScale->text().toStdString(), "3.25");
  // Cancelled dialogs do nothing.
  Page(PageName(1))->value = "kept";
  // Two refusals, one for each of the two clicks that follow.
  ui.fileDialogAnswers = {{false, {}}, {false, {}}};
  Click(Bar()->m_btnLoad);
  Click(Bar()->m_btnSave);
  EXPECT_EQ(Page(PageName(1))->value, "kept");
}

TEST_F(FrameOptions, ADamagedFileLeavesTheSettingsAndSaysWhichFileAndLine) {
  Open();
  const std::string dir = quortest::FreshDir("damaged");
  const std::string file = dir + "/院标.ini";
  // The good value stands before the damaged line. A load that took what it could read up to there
  // would show "fromfile" on the page.
  quortest::WriteFile(file, "[SEC01]\r\nVALUE=fromfile\r\n\x01\x02garbage\r\n");
  Page(PageName(1))->value = "mine";
  ui.fileDialogAnswers = {{true, {file}}};
  Click(Bar()->m_btnLoad);
  EXPECT_EQ(Page(PageName(1))->value, "mine");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(file), std::string::npos) << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("第 3 行"), std::string::npos) << ui.messages[0].text;

  // As the standard configuration file: the binding keeps its file.
  Click(Bar()->m_btnBinding);
  Bar()->SetBindingFile("/std/old.ini");
  // The bar's text and the working binding are separate, so both are set to the old name and both
  // are checked after the refusal.
  FrameGlobeInfo()->m_pFrameOptions->m_binding.m_sBindingFile = "/std/old.ini";
  const int initial = Page(PageName(2))->initial;
  // Hands the damaged file straight to the bar as the browse box would, without a file dialog.
  // That is why only two dialogs have been seen in the end, one for loading and one for browsing.
  Bar()->OnBrowseNotify(1, file);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions->m_binding.m_sBindingFile, "/std/old.ini");
  EXPECT_EQ(Bar()->GetBindingFile(), "/std/old.ini");
  // A refused file must not make the pages reload either. The same count goes up by exactly one
  // when the sound file is taken.
  EXPECT_EQ(Page(PageName(2))->initial, initial);

  // A sound file is taken, and every page reloads.
  const std::string good = dir + "/good.ini";
  quortest::WriteFile(good, "[SEC01]\r\nVALUE=x\r\n");
  ui.fileDialogAnswers = {{true, {good}}};
  Click(Bar()->m_btnBrowse);
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  EXPECT_EQ(ui.fileDialogs[1].title, "请您选择院内的标准配置文件");
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions->m_binding.m_sBindingFile, good);
  EXPECT_EQ(Bar()->GetBindingFile(), good);
  EXPECT_EQ(Page(PageName(2))->initial, initial + 1);
}

TEST_F(FrameOptions, RestoringThePageDefaultsGivesTheDefaultFilesValues) {
  quortest::WriteFile(defaults, "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=6.5\r\n");
  quortest::WriteFile(cfg,
                      "[FKEY_EXCEL_CFG]\r\nDWG_D_EXCEL_SCALE=9\r\nDWG_D_EXCEL_ROW_HEIGHT=20\r\n");
  CFrameOptions* frame = Open();
  frame->TreeSelect("其它设置");
  CDlgOptionOther* page = Other();
  EXPECT_EQ(page->m_editScale->text().toStdString(), "9");
  EXPECT_EQ(page->m_editRowHeight->text().toStdString(), "20");

  // "No" changes nothing.
  ui.messageAnswers = {plat::IDNO};
  Click(Bar()->m_btnDefault);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "确定要恢复系统默认值吗？");
  EXPECT_EQ(ui.messages[0].caption, "恢复系统默认值");
  EXPECT_EQ(page->m_editScale->text().toStdString(), "9");

  // "Yes": the default file's scale, the built-in row height it does not hold.
  ui.messageAnswers = {plat::IDYES};
  Click(Bar()->m_btnDefault);
  EXPECT_EQ(page->m_editScale->text().toStdString(), "6.5");
  // The user's file still says 20, but restoring does not look there. The default file has no row
  // height, so the built-in 10 is what remains.
  EXPECT_EQ(page->m_editRowHeight->text().toStdString(), "10");
  EXPECT_EQ(page->m_editFontHeight->text().toStdString(), "3");
  // Nothing was written.
  EXPECT_NE(quortest::ReadFile(cfg).find("DWG_D_EXCEL_SCALE=9"), std::string::npos);

  // Without a default file name: the message, nothing else.
  frame->m_binding.m_sDefaultFile.clear();
  page->m_editScale->setText("2");
  ui.messageAnswers = {plat::IDYES};
  Click(Bar()->m_btnDefault);
  // The list is not cleared in between: the question was asked three times, and the missing file
  // adds the fourth message at index 3.
  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.messages[3].text, "找不到默认值文件, 请重新安装!");
  EXPECT_EQ(page->m_editScale->text().toStdString(), "2");
}

TEST_F(FrameOptions, WithoutAFrameTheBuildersDoNothingAndTheFrameGoesByName) {
  ASSERT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  // The result 1 only says that the function was found and run. Without a frame it adds nothing
  // and does not make one.
  EXPECT_EQ(STDGlobeInfo()->RunFunction("OPTION_FRAME_ADD_OTHER"), 1);
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  // A builder run again adds its page again.
  Open();
  STDGlobeInfo()->RunFunction("OPTION_FRAME_ADD_OTHER");
  int others = 0;
  // Each comparison counts as 0 or 1, so the sum is the number of top-level items with this name.
  for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
    others += Tree()->topLevelItem(i)->text(0) == QString::fromUtf8("其它设置");
  EXPECT_EQ(others, 2);
  // Turns null by itself when the frame is deleted, so it can be asked afterwards where a plain
  // pointer would dangle.
  QPointer<CFrameOptions> frame = FrameGlobeInfo()->m_pFrameOptions;
  // Shut-down destroys it by name; its state is saved as for any close.
  ASSERT_EQ(STDGlobeInfo()->RunFunction("QR_OPTION_FRAME_DESTROY", {}, frame.data()), 1);
  quortest::Settle();
  EXPECT_EQ(FrameGlobeInfo()->m_pFrameOptions, nullptr);
  EXPECT_TRUE(frame.isNull());
  // No page was chosen in this test, so the remembered one is the first page, shown on opening.
  EXPECT_EQ(CDataFile(sett).GetData("FRAMEOPTIONS", "TREEPOS", std::string()), PageName(1));
  // The selection function outlives the frame and then does nothing.
  EXPECT_EQ(STDGlobeInfo()->RunFunction(CFrameOptions::kSelectFunction), 1);
}

TEST_F(FrameOptions, DeleteTreeByKeyRemovesThePageAndItsView) {
  CFrameOptions* frame = Open();
  QPointer<TestPage> child = Page(ChildName(2));
  EXPECT_EQ(frame->DeleteTreeByKey(ChildName(2), nullptr), 1);
  EXPECT_EQ(Item(ChildName(2)), nullptr);
  EXPECT_TRUE(child.isNull());
  // The page is already gone, so the same call now finds nothing and returns 0.
  EXPECT_EQ(frame->DeleteTreeByKey(ChildName(2), nullptr), 0);
  // The second argument limits the search to the items below it. Page 3 is not under page 1, so
  // nothing is removed, while null searches the whole tree.
  EXPECT_EQ(frame->DeleteTreeByKey(PageName(3), Item(PageName(1))), 0);
  EXPECT_EQ(frame->DeleteTreeByKey(PageName(3), nullptr), 1);
  // A removed page takes its children out of the tree with it.
  EXPECT_EQ(Item(ChildName(3)), nullptr);
}

}  // namespace
