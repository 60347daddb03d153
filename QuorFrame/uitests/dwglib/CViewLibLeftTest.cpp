// The library tree: folders and drawings below the stored root, read as they are
// opened; the folder commands; and the root kept across an empty selection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CViewLibLeft.h"
#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::FreshDir;
using quortest::WriteFile;

namespace {

class LibLeftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    root = FreshDir("liblib");
    fs::create_directories(root + "/B/deep");
    fs::create_directories(root + "/a");
    WriteFile(root + "/B/deep/x.dwg", "x");
    WriteFile(root + "/top.DWG", "t");
    WriteFile(root + "/skip.txt", "s");
    Store(root, "");
  }
  static void Store(const std::string& start, const std::string& current) {
    const CDataFile sett(FrameGlobeInfo()->GetSettFile());
    sett.SetData(CViewLibLeft::kSection, "m_sStartPath", start);
    sett.SetData(CViewLibLeft::kSection, "m_sCurrentDwg", current);
  }
  static std::string Stored(const char* key) {
    return CDataFile(FrameGlobeInfo()->GetSettFile()).GetData(CViewLibLeft::kSection, key, "");
  }
  static std::vector<std::string> Texts(QTreeWidget* tree, QTreeWidgetItem* parent) {
    std::vector<std::string> out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
      out.push_back((parent ? parent->child(i) : tree->topLevelItem(i))->text(0).toStdString());
    return out;
  }
  std::string root;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(LibLeftTest, ListsFoldersThenDrawingsAndOpensDownToAPath) {
  CViewLibLeft view;
  EXPECT_EQ(view.m_sStartPath, root);
  QTreeWidget* tree = view.GetTreeCtrl();
  EXPECT_EQ(Texts(tree, nullptr), (std::vector<std::string>{"a", "B", "top.DWG"}));
  // Folders are read when opened.
  QTreeWidgetItem* b = tree->topLevelItem(1);
  EXPECT_EQ(b->childCount(), 0);
  b->setExpanded(true);
  EXPECT_EQ(Texts(tree, b), std::vector<std::string>{"deep"});

  ASSERT_TRUE(view.PopulateTree(root + "/B/deep/X.dwg"));
  EXPECT_EQ(view.m_sCurrentDwg, root + "/B/deep/x.dwg");
  EXPECT_EQ(view.GetCurSelPath(), root + "/B/deep");
  EXPECT_FALSE(view.PopulateTree(root + "/elsewhere"));
  EXPECT_FALSE(view.PopulateTree("/"));
}

TEST_F(LibLeftTest, AnEmptySelectionKeepsTheRootForTheNextStart) {
  {
    CViewLibLeft view;
    ASSERT_TRUE(view.PopulateTree(root + "/a"));
    view.GetTreeCtrl()->setCurrentItem(nullptr);
    EXPECT_EQ(view.m_sStartPath, root);
  }
  EXPECT_EQ(Stored("m_sStartPath"), root);
  EXPECT_EQ(Stored("m_sCurrentDwg"), root + "/a");
  CViewLibLeft again;
  EXPECT_EQ(again.m_sStartPath, root);
  EXPECT_EQ(again.m_sCurrentDwg, root + "/a");

  // A stored root that has gone falls back to the desktop.
  Store(root + "/gone", "");
  CViewLibLeft fallback;
  EXPECT_TRUE(fallback.m_sStartPath.empty());
  ASSERT_EQ(fallback.GetTreeCtrl()->topLevelItemCount(), 1);
  EXPECT_EQ(fallback.GetTreeCtrl()->topLevelItem(0)->text(0).toStdString(), "桌面");
  EXPECT_EQ(CViewLibLeft::PathOf(fallback.GetTreeCtrl()->topLevelItem(0)), CViewLibLeft::DesktopPath());
}

// The library frame's three labels each keep their own root: the one closed last does
// not hand its folder to the others at the next start.
TEST_F(LibLeftTest, LabelsSideBySideKeepTheirOwnRoots) {
  {
    CViewLibLeft first(nullptr, "桌面");
    CViewLibLeft second(nullptr, "桌面1");
    // Neither has stored anything yet: both start from the shared section.
    EXPECT_EQ(first.m_sStartPath, root);
    EXPECT_EQ(second.m_sStartPath, root);
    first.m_sStartPath = root + "/a";
    second.m_sStartPath = root + "/B";
  }
  const CDataFile sett(FrameGlobeInfo()->GetSettFile());
  EXPECT_EQ(sett.GetData(CViewLibLeft::SectionOf("桌面"), "m_sStartPath", ""), root + "/a");
  EXPECT_EQ(sett.GetData(CViewLibLeft::SectionOf("桌面1"), "m_sStartPath", ""), root + "/B");
  EXPECT_EQ(Stored("m_sStartPath"), root) << "the shared section is left as it was";

  CViewLibLeft first(nullptr, "桌面");
  CViewLibLeft second(nullptr, "桌面1");
  EXPECT_EQ(first.m_sStartPath, root + "/a");
  EXPECT_EQ(second.m_sStartPath, root + "/B");
  EXPECT_EQ(Texts(second.GetTreeCtrl(), nullptr), std::vector<std::string>{"deep"});
}

TEST_F(LibLeftTest, NewAndDeleteFolder) {
  CViewLibLeft view;
  ASSERT_TRUE(view.PopulateTree(root + "/a"));
  view.OnNew();
  EXPECT_TRUE(fs::is_directory(root + "/a/新建图库"));
  QTreeWidgetItem* a = view.ItemOfPath(root + "/a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isExpanded());
  EXPECT_EQ(Texts(view.GetTreeCtrl(), a), std::vector<std::string>{"新建图库"});
  view.OnNew();  // taken: a message, nothing else
  ASSERT_EQ(ui.messages.size(), 1u);

  // A folder that still holds a drawing stays.
  ASSERT_TRUE(view.PopulateTree(root + "/B/deep"));
  view.OnDel();
  EXPECT_TRUE(fs::exists(root + "/B/deep/x.dwg"));
  EXPECT_EQ(ui.messages.size(), 2u);
  // With a drawing selected the command works on its folder, which is not empty.
  ASSERT_TRUE(view.PopulateTree(root + "/B/deep/x.dwg"));
  view.OnDel();
  EXPECT_TRUE(fs::exists(root + "/B/deep/x.dwg"));

  ASSERT_TRUE(view.PopulateTree(root + "/a/新建图库"));
  view.OnDel();
  EXPECT_FALSE(fs::exists(root + "/a/新建图库"));
  EXPECT_EQ(view.m_sCurrentDwg, root + "/a");
  EXPECT_TRUE(Texts(view.GetTreeCtrl(), view.ItemOfPath(root + "/a")).empty());
}

TEST_F(LibLeftTest, LoopsAndUnreadableFoldersDoNotStopTheTree) {
  fs::create_directory_symlink(root + "/B", root + "/B/deep/loop");
  CViewLibLeft view;
  // Each level is read only when reached.
  ASSERT_TRUE(view.PopulateTree(root + "/B/deep/loop/deep/loop/deep"));
  if (::geteuid() != 0) {
    fs::create_directories(root + "/locked/inner");
    fs::permissions(root + "/locked", fs::perms::none);
    view.FillRoot();
    QTreeWidgetItem* locked = view.ItemOfPath(root + "/locked");
    ASSERT_NE(locked, nullptr);
    locked->setExpanded(true);
    EXPECT_EQ(locked->childCount(), 0);
    fs::permissions(root + "/locked", fs::perms::owner_all);
  }
}

}  // namespace
