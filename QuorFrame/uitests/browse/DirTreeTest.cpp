// The directory tree as its hosts and users drive it: lazy folders, linked loops and
// folders that vanish, double clicks and selection changes with their functions, new
// files and folders (and names that would leave the folder), the store link, the
// refresh, and the start folder kept per host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CDirTreeSettings.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "QuorMouseTest.h"

namespace fs = std::filesystem;

namespace {

// Builds a small folder on disk for each test, drives a CViewDirTree over it and compares rows,
// members and disk with the expected state. Prompts and message boxes go to a recorder that
// replies from queues, so a test queues its answers before it runs the command that asks.
// Functions the tree runs by name end in RecordCall, which adds their parameters to g_calls; SetUp
// empties that list, so counts start at zero in each test. Commands meant for an owner window
// arrive as events, and a test calls Settle before it reads them.
std::vector<std::vector<std::string>> g_calls;
// The function takes no arguments: its parameters wait in the global info object and are fetched
// during the call. One entry is added per call even when there are no parameters, so
// g_calls.size() is the number of calls.
void RecordCall() {
  std::vector<std::string> params;
  STDGlobeInfo()->GetParameter(params);
  g_calls.push_back(params);
}

// Receives the commands a tree posts to its owner.
class Owner : public QWidget {
 public:
  std::vector<int> commands;

 protected:
  // The type is compared before the static_cast, which checks nothing itself. Returning true marks
  // the command as handled; other events must still reach QWidget, or the window would lose its
  // normal behaviour.
  bool event(QEvent* e) override {
    if (e->type() == CViewDirTree::CommandEvent::Type()) {
      commands.push_back(static_cast<CViewDirTree::CommandEvent*>(e)->m_nID);
      return true;
    }
    return QWidget::event(e);
  }
};

class DirTree : public ::testing::Test {
 protected:
  // The application object has to exist before the first widget is made. Filter and start path are
  // set before FillTree, and g_calls is cleared last so that nothing recorded while filling counts
  // in a test.
  void SetUp() override {
    quortest::WidgetApp();
    dir = quortest::FreshDir("dirtree");
    fs::create_directories(dir + "/scripts/deep/deeper");
    fs::create_directories(dir + "/empty");
    quortest::WriteFile(dir + "/scripts/a.qcf", "x");
    // With the ".qcf" filter this file stays hidden until a test widens the extensions.
    quortest::WriteFile(dir + "/scripts/notes.txt", "x");
    quortest::WriteFile(dir + "/scripts/deep/deeper/z.qcf", "x");
    quortest::WriteFile(dir + "/top.qcf", "x");
    tree = new CViewDirTree;
    // With this attribute show() lays the widget out without putting a window on the screen; the
    // fixed size gives row rectangles and the link a known space.
    tree->setAttribute(Qt::WA_DontShowOnScreen);
    tree->resize(300, 400);
    tree->SetFileExt(".qcf");
    tree->m_sStartPath = dir;
    tree->FillTree();
    g_calls.clear();
  }
  void TearDown() override {
    // New files open in editor windows; left open, their failed GL contexts crash the
    // next test's paint on the offscreen platform.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != tree) w->close();
    // Lets the events left by the closed windows run while the tree still exists.
    quortest::Settle();
    delete tree;
    // The registry is global and outlives the fixture, so both names are removed here, whichever
    // test added them.
    STDGlobeInfo()->DelFunction("TEST_TREE_DBL");
    STDGlobeInfo()->DelFunction("TEST_TREE_SEL");
  }
  // Loads the folder as a view would and returns the texts of its rows in order. Reading is
  // therefore not neutral: a call turns an unread folder into a read one, and some tests call it
  // for that effect.
  std::vector<std::string> Rows(const QModelIndex& parent = {}) {
    std::vector<std::string> rows;
    QAbstractItemModel* m = tree->model();
    if (m->canFetchMore(parent)) m->fetchMore(parent);
    for (int r = 0; r < m->rowCount(parent); ++r)
      rows.push_back(m->index(r, 0, parent).data().toString().toStdString());
    return rows;
  }
  // Selects the item first, then sends the click to the viewport, because visualRect answers in
  // viewport coordinates. A failed ASSERT leaves this helper but not the calling test.
  void DoubleClick(const std::string& path) {
    ASSERT_TRUE(tree->SelectPath(path)) << path;
    const QRect r = tree->visualRect(tree->IndexOfPath(path));
    quortest::DoubleClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  }

  plat::UiRecorder ui;
  // Declared after ui because it holds its address; members are destroyed in reverse order, so the
  // host goes before the recorder.
  plat::ScopedUiHost host{&ui};
  std::string dir;
  CViewDirTree* tree = nullptr;
};

TEST_F(DirTree, ShowsFolderItemsLazilyWithTheFilter) {
  // Folders come before files, each group by name.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"empty", "scripts", "top.qcf"}));
  const QModelIndex scripts = tree->IndexOfPath(dir + "/scripts");
  // The folder "deep" is listed although no script lies directly in it: the extension filter
  // applies to files, and notes.txt is dropped by it.
  EXPECT_EQ(Rows(scripts), (std::vector<std::string>{"deep", "a.qcf"}));
  // An empty folder has no expander once read.
  const QModelIndex empty = tree->IndexOfPath(dir + "/empty");
  // The rows are ignored; the call is made to have the folder read.
  Rows(empty);
  EXPECT_FALSE(tree->model()->hasChildren(empty));
  // Several extensions, and names without them.
  tree->SetFileExt(std::vector<std::string>{".qcf", ".txt"});
  tree->SetShowExt(false);
  tree->SetRootPath(dir + "/scripts");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"deep", "a", "notes"}));
  // A missing root shows the desktop as one item.
  tree->SetRootPath(dir + "/missing");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"桌面"}));
  // While the desktop is shown the root path is empty, not the missing path that was asked for.
  EXPECT_EQ(tree->GetRootPath(), "");
}

TEST_F(DirTree, LinkLoopsAndVanishedFoldersLeaveANoteAndAUsableTree) {
  // The link leads from inside "scripts" back to the root, so following it would go round without
  // end.
  fs::create_directory_symlink(dir, dir + "/scripts/up");
  fs::create_directories(dir + "/gone");
  // Setting the same root again makes the tree take in the link and the new folder.
  tree->SetRootPath(dir);
  const QModelIndex gone = tree->IndexOfPath(dir + "/gone");
  ASSERT_TRUE(gone.isValid());
  // Removed after its index was taken but before its children were read, so the failure happens
  // inside expand().
  fs::remove(dir + "/gone");
  tree->expand(gone);
  std::vector<std::string> rows = Rows(gone);
  // ASSERT rather than EXPECT, since the next line indexes rows[0].
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("无法读取文件夹"), std::string::npos) << rows[0];
  EXPECT_NE(tree->LastReadError().find(dir + "/gone"), std::string::npos);
  // The note is a row without flags, so it can be neither selected nor enabled and is not taken
  // for a file.
  EXPECT_EQ(tree->model()->flags(tree->model()->index(0, 0, gone)), Qt::NoItemFlags);

  const QModelIndex up = tree->IndexOfPath(dir + "/scripts/up");
  ASSERT_TRUE(up.isValid());
  rows = Rows(up);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("链接指回上级文件夹"), std::string::npos) << rows[0];
  // Nothing is found through the loop, and the rest of the tree still works.
  EXPECT_FALSE(tree->SelectPath(dir + "/scripts/up/top.qcf"));
  EXPECT_TRUE(tree->SelectPath(dir + "/scripts/deep/deeper/z.qcf"));
  EXPECT_EQ(tree->m_sCurFile, dir + "/scripts/deep/deeper/z.qcf");
}

TEST_F(DirTree, DoubleClicksAndSelectionsRunTheHostsFunctions) {
  STDGlobeInfo()->AddFunction("TEST_TREE_DBL", &RecordCall, 0);
  STDGlobeInfo()->AddFunction("TEST_TREE_SEL", &RecordCall, 0);
  // The functions are named by strings and looked up in the registry, so they must be registered
  // under exactly these names.
  tree->m_arDblClkFunc = {"TEST_TREE_DBL"};
  tree->m_arDblClkParam = {"frame=|=1"};
  tree->m_arSelFunc = {"TEST_TREE_SEL"};
  tree->m_arSelParam = {"sel", "2"};
  tree->show();

  ASSERT_TRUE(tree->SelectPath(dir + "/top.qcf"));
  ASSERT_EQ(g_calls.size(), 1u);
  // The tree appends the selected path after the host's own parameters: "sel", "2", then the path.
  EXPECT_EQ(g_calls[0], (std::vector<std::string>{"sel", "2", dir + "/top.qcf"}));
  g_calls.clear();
  // The item is already current, so the SelectPath inside the helper changes nothing and records
  // no selection call. Two double clicks thus give exactly two entries, both from TEST_TREE_DBL.
  DoubleClick(dir + "/top.qcf");
  EXPECT_EQ(tree->m_bReselected, 1);  // the item was current already
  DoubleClick(dir + "/top.qcf");
  EXPECT_EQ(tree->m_bReselected, 1);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1], (std::vector<std::string>{"frame=|=1", dir + "/top.qcf"}));

  // A double click on a new item: not reselected, the new path goes out.
  tree->m_sCurFile = dir + "/scripts";
  g_calls.clear();
  const QRect r = tree->visualRect(tree->IndexOfPath(dir + "/top.qcf"));
  quortest::DoubleClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(tree->m_bReselected, 0);
  EXPECT_EQ(tree->m_sCurFile, dir + "/top.qcf");
  EXPECT_EQ(g_calls.back().back(), dir + "/top.qcf");
}

TEST_F(DirTree, AnEmptySelectionKeepsTheStartFolderAndEachHostItsSection) {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  // The host key names the section of the settings file in which this tree keeps its start folder
  // and current file.
  tree->m_sHostKey = "FrameScript";
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/a.qcf"));
  tree->clearSelection();
  tree->OnItemexpanding();  // a double click on no item
  EXPECT_EQ(tree->m_sStartPath, dir);
  // The last selected file still counts after the selection is cleared, and GetCurSelPath gives
  // its folder: scripts/a.qcf yields "scripts".
  EXPECT_EQ(tree->GetCurSelPath(), dir + "/scripts");

  {
    // Leaving this block destroys the second tree, which writes its start folder under
    // "FrameParam" while the first tree is still alive.
    CViewDirTree other;
    other.m_sHostKey = "FrameParam";
    other.m_sStartPath = dir + "/empty";
  }
  // Settings are written on destruction, so the tree must go before they are loaded. The pointer
  // is cleared because TearDown deletes it too, and a failed ASSERT below may end the test before
  // a new tree is made.
  delete tree;
  tree = nullptr;
  std::string start, cur;
  ASSERT_EQ(CDirTreeSettings::Load(sett, "FrameScript", start, cur), 1);
  EXPECT_EQ(start, dir);
  EXPECT_EQ(cur, dir + "/scripts/a.qcf");
  ASSERT_EQ(CDirTreeSettings::Load(sett, "FrameParam", start, cur), 1);
  EXPECT_EQ(start, dir + "/empty");

  // The next tree of the host starts where the last one was.
  tree = new CViewDirTree;
  tree->SetFileExt(".qcf");
  // The key has to be set before LoadSettings, which uses it to find the section, and FillTree
  // follows because it builds the rows from the loaded start folder.
  tree->m_sHostKey = "FrameScript";
  ASSERT_EQ(tree->LoadSettings(), 1);
  tree->FillTree();
  EXPECT_EQ(tree->GetRootPath(), dir);
  // The stored current file lies in "scripts", so restoring it opens that branch.
  EXPECT_TRUE(tree->isExpanded(tree->IndexOfPath(dir + "/scripts")));
}

TEST_F(DirTree, NewFilesTakeAFreeNameInTheCurrentFolder) {
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/a.qcf"));
  // One answer for each of the first three calls. The same name is typed twice: the first call
  // takes 模型1, the second finds it used and counts up to 模型2.
  ui.promptAnswers = {{true, "模型1"}, {true, "模型1"}, {true, "说明"}};
  const std::string first = tree->OnMenuNew(".qcf");
  EXPECT_EQ(first, dir + "/scripts/模型1.qcf");
  ASSERT_FALSE(ui.prompts.empty());
  EXPECT_EQ(ui.prompts[0].caption, "请输入新建的文件名");
  EXPECT_EQ(ui.prompts[0].prompt, "文件名");
  EXPECT_EQ(ui.prompts[0].initial, "模型1");
  JScript script;
  // Unlike the fixture's files, which hold just "x", a new ".qcf" must be a readable script, here
  // with one action.
  ASSERT_EQ(script.ReadFile(first), 1);
  EXPECT_EQ(script.m_actions.GetSize(), 1);
  EXPECT_EQ(tree->OnMenuNew(".qcf"), dir + "/scripts/模型2.qcf");
  const std::string text = tree->OnMenuNew(".txt");
  EXPECT_EQ(text, dir + "/scripts/说明.txt");
  EXPECT_TRUE(fs::is_regular_file(text));
  // The new scripts show in the refreshed branch.
  EXPECT_TRUE(tree->IndexOfPath(dir + "/scripts/模型2.qcf").isValid());
  // Cancel makes nothing.
  const size_t before = std::distance(fs::directory_iterator(dir + "/scripts"), {});
  // The three answers are used up, so this prompt is not confirmed and no path comes back.
  EXPECT_EQ(tree->OnMenuNew(".lua"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/scripts"), {}), static_cast<long>(before));
}

TEST_F(DirTree, TypedNamesNeverReachOutsideTheShownFolder) {
  // With x present, "x/../../escape" passes through a real folder: from scripts/deep it would end
  // at scripts/escape, outside the selected folder.
  fs::create_directories(dir + "/scripts/deep/x");
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/deep"));
  for (const char* bad : {"../escape", "..", "x/../../escape", "/tmp/escape", "a\\b"}) {
    // Emptied on each pass so that the size of two below means one message from the file command
    // and one from the folder command.
    ui.messages.clear();
    ui.promptAnswers = {{true, bad}};
    EXPECT_EQ(tree->OnMenuNew(".qcf"), "") << bad;
    // The first command has used up its answer, so the same name is queued again for the second.
    ui.promptAnswers = {{true, bad}};
    EXPECT_EQ(tree->OnDirNewdir(), "") << bad;
    ASSERT_EQ(ui.messages.size(), 2u) << bad;
    EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  }
  EXPECT_FALSE(fs::exists(dir + "/scripts/escape.qcf"));
  EXPECT_FALSE(fs::exists(dir + "/scripts/escape"));
  EXPECT_FALSE(fs::exists(dir + "/escape"));
  // A good folder name works and appears.
  ui.promptAnswers = {{true, "目录1"}};
  EXPECT_EQ(tree->OnDirNewdir(), dir + "/scripts/deep/目录1");
  EXPECT_TRUE(fs::is_directory(dir + "/scripts/deep/目录1"));
  EXPECT_TRUE(tree->IndexOfPath(dir + "/scripts/deep/目录1").isValid());
}

TEST_F(DirTree, LibraryFolderCommandsRemoveOnlyEmptyFolders) {
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/deep"));
  // No answer is queued: the folder is made in the selected one under a fixed name.
  tree->OnCommand(CViewDirTree::ID_LIB_NEW);
  EXPECT_TRUE(fs::is_directory(dir + "/scripts/deep/新建图库"));
  // A folder that holds something stays.
  tree->OnCommand(CViewDirTree::ID_LIB_DEL);
  EXPECT_TRUE(fs::is_directory(dir + "/scripts/deep"));
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/deep/新建图库"));
  tree->OnCommand(CViewDirTree::ID_LIB_DEL2);
  EXPECT_FALSE(fs::exists(dir + "/scripts/deep/新建图库"));
  // The deleted path must not stay current, or the next command would work on a folder that is
  // gone.
  EXPECT_EQ(tree->m_sCurFile, dir + "/scripts/deep");  // the parent is selected
  // A selected file is never removed, even with every file listed.
  tree->SetFileExt(std::vector<std::string>{});
  tree->SetRootPath(dir);
  ASSERT_TRUE(tree->SelectPath(dir + "/top.qcf"));
  tree->OnDel();
  EXPECT_TRUE(fs::exists(dir + "/top.qcf"));
}

TEST_F(DirTree, ShowOnlyThisFolderGoesToTheOwnerOrAsks) {
  Owner owner;
  tree->m_pOwnerWnd = &owner;
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/a.qcf"));
  tree->OnCommand(CViewDirTree::ID_DIR_SETPATH);
  // The command reaches the owner through the event queue, so the list can be read after this.
  quortest::Settle();
  // The owner gets its own id, not the menu's ID_DIR_SETPATH. The tree neither asks nor changes
  // its root; both are left to the owner.
  EXPECT_EQ(owner.commands, (std::vector<int>{CViewDirTree::ID_OWNER_SETPATH}));
  EXPECT_EQ(tree->GetRootPath(), dir);
  EXPECT_TRUE(ui.messages.empty());
  tree->OnCommand(CViewDirTree::ID_DIR_RESETPATH);
  quortest::Settle();
  EXPECT_EQ(owner.commands.size(), 2u);
  // Reset drops the selection even though the rest is handed over, so the owner finds no folder
  // selected.
  EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(tree->m_sStartPath, dir);

  // Without an owner the tree asks and changes its root itself. This also clears a pointer to a
  // local object that is destroyed before the tree.
  tree->m_pOwnerWnd = nullptr;
  ASSERT_TRUE(tree->SelectPath(dir + "/scripts/a.qcf"));
  // Taken in order: no to the first set, yes to the second, yes to the reset.
  ui.messageAnswers = {plat::IDNO, plat::IDYES, plat::IDYES};
  tree->OnDirSetpath();
  EXPECT_EQ(tree->GetRootPath(), dir);
  tree->OnDirSetpath();
  EXPECT_EQ(tree->GetRootPath(), dir + "/scripts");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "确定只显示本文件夹吗？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  tree->OnDirResetpath();
  EXPECT_EQ(ui.messages.back().text, "确定重置显示[桌面]吗？");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"桌面"}));
  // The start folder is the host's, not the shown one.
  EXPECT_EQ(tree->m_sStartPath, dir);
}

TEST_F(DirTree, TheStoreLinkStandsInForAnEmptyTree) {
  int clicks = 0;
  // The counter is captured by reference, so it must outlive any click on the link; the callback
  // is cleared before the test ends.
  tree->m_pfnVisitWeb = [&clicks] { ++clicks; };
  tree->SetRootPath(dir + "/empty");
  tree->show();
  tree->SetVisitWebText("访问 QCSTORE QuorvidQuorcode商店");
  ASSERT_TRUE(tree->IsLinkShown());
  // The link starts 10 pixels in and ends at the tree's right edge: a width of 300 gives a link
  // 290 wide and 23 high.
  EXPECT_EQ(tree->GetLink()->geometry(), QRect(10, 10, tree->width() - 10, 23));
  QTest::mouseClick(tree->GetLink(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // Items arrive: the link goes.
  quortest::WriteFile(dir + "/empty/new.qcf", "x");
  tree->OnDirReflash();
  EXPECT_FALSE(tree->IsLinkShown());
  tree->SetVisitWebText("访问 QCSTORE QuorvidQuorcode商店");
  // Setting the text again on a tree with items must not bring the link back; GetLink is then
  // null, so callers have to check it.
  EXPECT_EQ(tree->GetLink(), nullptr);
  // No callback: no link.
  tree->m_pfnVisitWeb = nullptr;
  tree->SetRootPath(dir + "/scripts/deep/deeper/..");
  EXPECT_EQ(tree->GetLink(), nullptr);
}

TEST_F(DirTree, RefreshPicksUpChangesAndKeepsTicksAndOpenBranches) {
  tree->SetCheckBoxes(true);
  // Opens the branches down to z.qcf, which the later check on open branches relies on.
  ASSERT_TRUE(tree->PopulateTree(dir + "/scripts/deep/deeper/z.qcf"));
  QAbstractItemModel* m = tree->model();
  // With nothing ticked, a refresh ticks everything.
  tree->OnDirReflash(QModelIndex());
  for (int r = 0; r < m->rowCount(); ++r)
    EXPECT_EQ(m->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << r;
  // The others stay ticked, so the next refresh has ticks to carry over and does not tick
  // everything again.
  m->setData(tree->IndexOfPath(dir + "/empty"), Qt::Unchecked, Qt::CheckStateRole);
  quortest::WriteFile(dir + "/b.qcf", "x");
  fs::remove(dir + "/top.qcf");
  tree->OnDirReflash(QModelIndex());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"empty", "scripts", "b.qcf"}));
  EXPECT_EQ(tree->IndexOfPath(dir + "/empty").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(tree->IndexOfPath(dir + "/scripts").data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // A new item starts without a tick when others were ticked before the refresh, so it does not
  // join the choice unnoticed.
  EXPECT_EQ(tree->IndexOfPath(dir + "/b.qcf").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(tree->isExpanded(tree->IndexOfPath(dir + "/scripts/deep")));

  // Refreshing from a file refreshes its folder.
  quortest::WriteFile(dir + "/scripts/deep/deeper/y.qcf", "x");
  // The index is looked up anew, as a plain QModelIndex must not be kept across a change of the
  // model.
  tree->OnDirReflash(tree->IndexOfPath(dir + "/scripts/deep/deeper/z.qcf"));
  EXPECT_EQ(Rows(tree->IndexOfPath(dir + "/scripts/deep/deeper")),
            (std::vector<std::string>{"y.qcf", "z.qcf"}));
}

TEST_F(DirTree, ContextMenuHoldsTheCommands) {
  QMenu menu;
  // The menu is filled but not executed, so the test does not block and can read the actions.
  tree->BuildContextMenu(menu);
  std::vector<std::pair<std::string, int>> items;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    // Entries of a submenu are put in its place and its own title is not compared; one level is
    // followed.
    if (a->menu()) {
      for (QAction* s : a->menu()->actions())
        if (!s->isSeparator()) items.emplace_back(s->text().toStdString(), s->data().toInt());
      continue;
    }
    items.emplace_back(a->text().toStdString(), a->data().toInt());
  }
  // Text, id and order are all compared, so moving, renaming or renumbering an entry fails here.
  // The ampersands belong to the text, as they set the shortcut keys.
  const std::vector<std::pair<std::string, int>> want = {
      {"资源管理器 (&X)", 33008},
      {"刷新本文件夹 (&R)", 33009},
      {"QuorvidQuorcode文档 (.&qcf)", 43070},
      {"图像菜单文档（.&mni）", 43076},
      {"Lua脚本文档（.&lua）", 43077},
      {"文本文档（.&txt）", 43075},
      {"新建文件夹(&M)", 43071},
      {"只显示本文件夹 (&C)", 33024},
      {"重置显示 [桌面] (&D)", 33025}};
  EXPECT_EQ(items, want);
}

}  // namespace

namespace {

TEST_F(DirTree, AFolderOfAThousandScriptsOpensAndItsLastScriptIsReached) {
  fs::create_directories(dir + "/many");
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    // Four digits with leading zeros make name order equal to number order, so s0999 is the last
    // row. The longest name, "/many/s0999.qcf", has 15 characters and fits the buffer.
    std::snprintf(name, sizeof name, "/many/s%04d.qcf", i);
    quortest::WriteFile(dir + name, "x");
  }
  STDGlobeInfo()->AddFunction("TEST_TREE_DBL", &RecordCall, 0);
  tree->m_arDblClkFunc = {"TEST_TREE_DBL"};
  tree->show();
  const QModelIndex many = tree->IndexOfPath(dir + "/many");
  tree->expand(many);
  quortest::Settle();
  EXPECT_TRUE(tree->isExpanded(many));
  // Rows calls fetchMore once at most, so the folder has to be complete after that and not arrive
  // in portions.
  EXPECT_EQ(Rows(many).size(), 1000u);
  // A tree 400 pixels high cannot show a thousand rows, so the last one must be scrolled into view
  // by the selection before the click can hit it.
  DoubleClick(dir + "/many/s0999.qcf");
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back().back(), dir + "/many/s0999.qcf");
}

}  // namespace
