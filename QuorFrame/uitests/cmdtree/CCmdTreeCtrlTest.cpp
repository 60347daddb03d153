// The command tree as a person uses it: selections and double clicks run the items'
// commands by the run mode, check-box clicks run the selected item's command with the
// new state, tips show the records' texts, and records die without leaving items
// pointing at them. The command tree view's colour swatches.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CViewCmdTree.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorWidgetTest.h"
#include "QuorMouseTest.h"

namespace {

// Each run: the function's first parameter and the check state of g_watched then.
std::vector<std::string> g_runs;
std::vector<bool> g_checkAtRun;
QTreeWidgetItem* g_watched = nullptr;
CCmdTreeCtrl* g_tree = nullptr;

void Recorder() {
  g_runs.push_back(STDGlobeInfo()->GetParameter(0));
  g_checkAtRun.push_back(g_tree && g_watched && g_tree->GetCheck(g_watched));
}

class CmdTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    STDGlobeInfo()->AddFunction("TEST_CMDTREE_RUN", &Recorder);
    g_runs.clear();
    g_checkAtRun.clear();
    tree = new CCmdTreeCtrl;
    g_tree = tree;
    tree->resize(300, 300);
    a = tree->InsertItem("a", -1, nullptr);
    b = tree->InsertItem("b", -1, nullptr);
    b1 = tree->InsertItem("b1", -1, b);
    c = tree->InsertItem("c", -1, nullptr);
    for (auto [item, arg] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{b1, "B1"}})
      tree->GetCmdItemData(item, 1)->m_sFunction = std::string("TEST_CMDTREE_RUN>") + arg;
    tree->show();
    quortest::Settle();
    // Showing made the first item current.
    tree->setCurrentItem(a);
    g_runs.clear();
    g_checkAtRun.clear();
  }
  void TearDown() override {
    g_tree = nullptr;
    g_watched = nullptr;
    delete tree;
    STDGlobeInfo()->DelFunction("TEST_CMDTREE_RUN");
  }
  QPoint Center(QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); }
  void Click(QTreeWidgetItem* item) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Center(item));
  }
  // A person's double click: a click, then the double click.
  void DoubleClick(QTreeWidgetItem* item) {
    Click(item);
    quortest::DoubleClick(tree->viewport(), Qt::LeftButton, {}, Center(item));
  }
  CCmdTreeCtrl* tree = nullptr;
  QTreeWidgetItem *a = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr;
};

TEST_F(CmdTreeTest, RunModeZeroRunsEachSelectionOnceAndDoubleClicksExpand) {
  b->setExpanded(true);
  Click(b);
  Click(b1);
  Click(c);  // no record: nothing runs
  Click(a);
  Click(a);  // no change, no run
  EXPECT_EQ(g_runs, (std::vector<std::string>{"B", "B1", "A"}));
  b->setExpanded(false);
  g_runs.clear();
  ASSERT_FALSE(b->isExpanded());
  tree->setCurrentItem(b);
  g_runs.clear();
  DoubleClick(b);
  EXPECT_TRUE(b->isExpanded());
  EXPECT_TRUE(g_runs.empty());
}

TEST_F(CmdTreeTest, RunModeOneRunsOnDoubleClickWithoutExpanding) {
  tree->m_nRunMode = 1;
  Click(a);
  Click(b);
  EXPECT_TRUE(g_runs.empty());
  DoubleClick(b);
  EXPECT_EQ(g_runs, std::vector<std::string>{"B"});
  EXPECT_FALSE(b->isExpanded());
  // Without a command the double click expands as usual.
  tree->GetCmdItemData(b, 0)->m_sFunction.clear();
  DoubleClick(b);
  EXPECT_TRUE(b->isExpanded());
  EXPECT_EQ(g_runs.size(), 1u);
}

TEST_F(CmdTreeTest, CheckBoxClickRunsTheSelectedItemsCommandWithTheNewState) {
  tree->SetCheckBoxes(true);
  g_watched = c;
  const QRect box = tree->CheckBoxRect(c);
  ASSERT_TRUE(box.isValid());
  ASSERT_TRUE(tree->visualItemRect(c).contains(box));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_TRUE(tree->GetCheck(c));  // toggled once
  EXPECT_EQ(tree->currentItem(), a);  // the selection stays
  EXPECT_EQ(g_runs, std::vector<std::string>{"A"});
  EXPECT_EQ(g_checkAtRun, std::vector<bool>{true});
}

TEST_F(CmdTreeTest, TipsShowTheRecordsText) {
  TCmdItemData* rec = tree->GetCmdItemData(a, 0);
  EXPECT_EQ(tree->ToolTipText(c), "c");  // no record: its own text
  EXPECT_EQ(tree->ToolTipText(a), " ");  // an empty tip is a single space
  rec->m_sToolTip = "画线";
  EXPECT_EQ(tree->ToolTipText(a), " 画线");
  rec->m_sToolTip = std::string(100, 'x');
  EXPECT_EQ(tree->ToolTipText(a).size(), CCmdTreeCtrl::kMaxTipChars);

  // A derived record computes its tip.
  struct Computed : TCmdItemData {
    std::string GetToolTipString() const override { return "computed"; }
  };
  ASSERT_TRUE(tree->SetItemData(c, std::make_unique<Computed>()));
  EXPECT_EQ(tree->ToolTipText(c), " computed");
  EXPECT_FALSE(tree->SetItemData(c, std::make_unique<Computed>()));
}

TEST_F(CmdTreeTest, DeletedRecordsLeaveNoItemPointingAtThem) {
  auto* view = new QWidget;
  QPointer<QWidget> guard(view);
  tree->GetCmdItemData(b1, 0)->m_pView = view;
  std::vector<QWidget*> views;
  tree->GetAllItemDataView(views);
  EXPECT_EQ(views, std::vector<QWidget*>{view});
  views.clear();
  tree->GetItemDataView(b, views);
  EXPECT_EQ(views, std::vector<QWidget*>{view});
  views.clear();
  tree->GetItemDataView(b1, views);
  EXPECT_TRUE(views.empty());

  EXPECT_EQ(tree->DeleteAllItemDatas(), 1);
  EXPECT_EQ(tree->GetRecordCount(), 0);
  for (QTreeWidgetItem* item : {a, b, b1, c}) {
    EXPECT_EQ(tree->GetItemData(item), nullptr);
    EXPECT_EQ(tree->GetCmdItemData(item, 0), nullptr);
  }
  EXPECT_FALSE(guard.isNull());  // detached, not deleted
  // A selection now runs nothing; a fresh record can be made.
  Click(a);
  EXPECT_TRUE(g_runs.empty());
  EXPECT_NE(tree->GetCmdItemData(a, 1), nullptr);
  delete view;
}

TEST_F(CmdTreeTest, ViewsOutliveTheTree) {
  auto* view = new QWidget;
  QPointer<QWidget> guard(view);
  tree->GetCmdItemData(a, 0)->m_pView = view;
  delete tree;
  tree = nullptr;
  g_tree = nullptr;
  EXPECT_FALSE(guard.isNull());
  delete view;
}

TEST(CViewCmdTree, SwatchesShowTheColourOfTheirIndexBetweenWhiteBands) {
  quortest::WidgetApp();
  CViewCmdTree view;
  CCmdTreeCtrl& tree = view.GetTreeCtrl();
  ASSERT_EQ(tree.GetImageCount(), 256);
  for (int index : {1, 5, 30, 254}) {
    const QImage img = tree.GetImage(index).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(16, 16));
    const int rgb = GetRGBByIndex(index, 0);
    const QRgb want = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    for (int y : {0, 1, 2, 14, 15}) EXPECT_EQ(img.pixel(8, y), qRgb(255, 255, 255)) << index << " " << y;
    for (int y : {4, 8, 12}) EXPECT_EQ(img.pixel(8, y), want) << index << " " << y;
  }
  EXPECT_EQ(qAlpha(tree.GetImage(0).pixmap(16, 16).toImage().pixel(8, 8)), 0);

  // An item with image i shows swatch i.
  QTreeWidgetItem* item = tree.InsertItem("红", 1, nullptr);
  EXPECT_FALSE(item->icon(0).isNull());

  // The first item becomes the selected one; an empty tree keeps none.
  CViewCmdTree empty;
  empty.resize(200, 200);
  empty.show();
  empty.OnInitialUpdate();
  EXPECT_EQ(empty.GetTreeCtrl().currentItem(), nullptr);
  view.resize(200, 200);
  view.show();
  quortest::Settle();
  view.OnInitialUpdate();
  EXPECT_EQ(tree.currentItem(), item);
  if (const char* out = std::getenv("QUOR_SHOT_DIR")) {
    for (int i = 2; i < 8; ++i) tree.InsertItem("颜色 " + std::to_string(i), i, item);
    item->setExpanded(true);
    quortest::Settle();
    view.grab().save(QString::fromStdString(std::string(out) + "/cmdtree.png"));
  }
}

}  // namespace
