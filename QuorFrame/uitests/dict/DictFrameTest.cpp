// The dictionary frame driven as a user drives it: choosing files in the trees, typing
// into the grid, deleting rows, switching and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CTurnTextArray.h"
#include "QuorFrame/ui/CFrameDict.h"
#include "QuorFrame/ui/CViewDict.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

CTurnText Entry(const std::string& a, const std::string& b = "") {
  CTurnText t;
  t.m_sText = a;
  t.m_sCadText = b;
  return t;
}

std::string Write(const std::string& path, const std::vector<CTurnText>& entries, int kind) {
  CTurnTextArray list;
  for (const CTurnText& e : entries) list.push_back(e);
  EXPECT_EQ(list.SaveFile(path, kind), 1);
  return path;
}

CTurnTextArray Read(const std::string& path) {
  CTurnTextArray list;
  int kind = -1;
  EXPECT_EQ(list.ReadFile(path, kind), 1) << path;
  return list;
}

class DictFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    dir = quortest::FreshDir("dictframe");
    for (const char* sub : {"common", "pairs", "repl", "pairs/sub"})
      std::filesystem::create_directories(dir + "/" + sub);
    CFrameDict::CreateFrame(frame, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->setAttribute(Qt::WA_DontShowOnScreen);
    frame->resize(900, 500);
    view = frame->m_pViewDict;
    quortest::Settle(20);
  }
  void TearDown() override {
    if (frame) frame->close();
    quortest::Settle(10);
  }
  // Points a tab's tree at a folder of this test and shows that tab.
  CViewDirTree* Tree(int tab, const std::string& sub) {
    CViewDirTree* tree = frame->GetTree(tab);
    tree->SetRootPath(dir + "/" + sub);
    frame->m_pSlider->SetActiveView(tab);
    return tree;
  }
  CGridCtrl* Grid() const { return view->GetGrid(); }
  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(Grid()->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  // Types into a cell as a person does: click it, type (the first key opens the editor
  // over the old text), Enter.
  void Type(int r, int c, const QString& text) {
    Grid()->EnsureVisible(r, c);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(r, c));
    quortest::Settle(5);
    QTest::keyClicks(Grid(), text.left(1));
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr) << r << "," << c;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  std::string Text(int r, int c) const { return Grid()->GetItemText(r, c, 0); }
  // The open in-place editor of the grid (plain or rich text), or null.
  QWidget* Editor() const {
    if (QWidget* plain = Grid()->GetInPlaceEditor()) return plain;
    for (QObject* child : Grid()->viewport()->children())
      if (auto* w = qobject_cast<QWidget*>(child);
          w && w->isVisible() && w->objectName() == "CInPlaceRichEdit")
        return w;
    return nullptr;
  }

  std::string dir;
  CFrameDict* frame = nullptr;
  CViewDict* view = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(DictFrame, EmptyDictionaryGetsOnePlaceholderAndTypingAddsTheNext) {
  const std::string path = Write(dir + "/common/empty.dat", {}, 0);
  ASSERT_TRUE(Tree(0, "common")->SelectPath(path));
  EXPECT_EQ(view->m_sFileName, path);
  ASSERT_EQ(Grid()->GetRowCount(), 2);
  EXPECT_EQ(Text(0, 1), "常用词组");
  EXPECT_EQ(Text(1, 1), "(新建词)");
  EXPECT_EQ(Text(1, 0), "1");

  Type(1, 1, "beam");
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Text(1, 1), "beam");
  EXPECT_EQ(Text(2, 1), "(新建词)");
  EXPECT_EQ(Text(2, 0), "2");
  Type(2, 1, "slab");
  EXPECT_EQ(Grid()->GetRowCount(), 4);

  // Closing offers the edits once; Yes writes them, and the tab is remembered.
  ui.messageAnswers = {plat::IDYES};
  frame->close();
  quortest::Settle(10);
  EXPECT_EQ(frame, nullptr);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "保存修改的词库吗？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  const CTurnTextArray saved = Read(path);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].m_sText, "beam");
  EXPECT_EQ(saved[1].m_sText, "slab");
  std::string cur;
  EXPECT_TRUE(
      plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), "FrameDict", "CurDict", cur));
  EXPECT_EQ(cur, "0");
}

// The placeholder is known by its marker: deleting it neither drops the last entry
// from the read-back nor leaves the grid without a row to type into.
TEST_F(DictFrame, DeletingThePlaceholderKeepsTheLastEntry) {
  const std::string path = Write(dir + "/pairs/p.dat", {Entry("a", "A"), Entry("b", "B")}, 1);
  ASSERT_TRUE(Tree(1, "pairs")->SelectPath(path));
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(3, 1), "(新建词)");
  // Select the placeholder row by its heading and delete it.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(3, 0));
  view->OnDel();
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(2, 1), "b");
  EXPECT_EQ(Text(3, 1), "(新建词)");
  CTurnTextArray list;
  view->UpdateDataFromView(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].m_sText, "b");
  EXPECT_EQ(list[1].m_sCadText, "B");
  // Deleting the first entry renumbers, and the read-back has the other one only.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 0));
  view->OnDel();
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Text(1, 0), "1");
  EXPECT_EQ(Text(1, 1), "b");
  view->UpdateDataFromView(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].m_sText, "b");
  // Nothing changed in the file: switching away asks, and No keeps the file.
  ui.messageAnswers = {plat::IDNO};
  ASSERT_TRUE(frame->GetTree(1)->SelectPath(dir + "/pairs/sub"));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Read(path).size(), 2u);
}

// A selection that is no readable dictionary leaves the view with no file at all, so
// a later save can never write the old entries over the new path.
TEST_F(DictFrame, FailedOpenKeepsNeitherTheNewPathNorTheOldGrid) {
  const std::string good = Write(dir + "/common/good.dat", {Entry("x"), Entry("y")}, 0);
  std::filesystem::create_directories(dir + "/common/folder.dat");
  const std::string broken = dir + "/common/broken.dat";
  {
    CTurnTextArray l;
    l.push_back(Entry("one"));
    std::string bytes = l.SaveBytes(0);
    bytes.resize(bytes.size() - 3);
    quortest::WriteFile(broken, bytes);
  }
  CViewDirTree* tree = Tree(0, "common");
  ASSERT_TRUE(tree->SelectPath(good));
  Type(1, 1, "z");
  EXPECT_EQ(Text(1, 1), "z");

  // A folder: the edit is offered for the old file (No), then there is no file.
  ui.messageAnswers = {plat::IDNO};
  ASSERT_TRUE(tree->SelectPath(dir + "/common/folder.dat"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(view->m_sFileName, "");
  EXPECT_EQ(Grid()->GetRowCount(), 0);
  EXPECT_TRUE(view->m_arDict.empty());
  // Nothing is asked or written afterwards, whatever the answer would be.
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(view->DoSaveDict(), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/common/folder.dat"));
  EXPECT_EQ(Read(good).size(), 2u);
  EXPECT_EQ(Read(good)[0].m_sText, "x");

  // A damaged file says so and leaves no file open either.
  ui.messages.clear();
  ASSERT_TRUE(tree->SelectPath(good));
  ASSERT_TRUE(tree->SelectPath(broken));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("broken.dat"), std::string::npos);
  EXPECT_EQ(view->m_sFileName, "");
  EXPECT_EQ(Grid()->GetRowCount(), 0);
}

TEST_F(DictFrame, ReplacementRowsGrowOnlyFromTheirTextColumns) {
  CTurnText t;
  t.m_sText = "(d)";
  t.m_sCadText = "%%d";
  t.m_sHint = "度";
  const std::string path = Write(dir + "/repl/r.dat", {t}, 2);
  ASSERT_TRUE(Tree(2, "repl")->SelectPath(path));
  ASSERT_EQ(Grid()->GetColumnCount(), 8);
  EXPECT_EQ(Text(0, 7), "提示信息");
  ASSERT_EQ(Grid()->GetRowCount(), 3);
  EXPECT_EQ(Grid()->GetColumnWidth(7), 200);
  // Typing into the font columns of the placeholder adds no row.
  Grid()->SetItemText(2, 4, "宋体");
  GV_NOTIFY n;
  n.hdr.code = LVN_ENDLABELEDITW;
  n.iRow = 2;
  n.iColumn = 4;
  view->OnGridNotify(n);
  EXPECT_EQ(Grid()->GetRowCount(), 3);
  Type(2, 7, "hint");
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(3, 1), "(新建词)");
  // The unchanged entry and the new one read back in order; the new one keeps its
  // marker text as typed into no text column.
  CTurnTextArray list;
  view->UpdateDataFromView(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], t);
  EXPECT_EQ(list[1].m_sHint, "hint");
  EXPECT_EQ(list[1].m_sFontName, "宋体");
}

TEST_F(DictFrame, TheActiveTabIsRememberedForTheNextFrame) {
  frame->m_pSlider->SetActiveView(2);
  EXPECT_EQ(frame->GetDictType(), 2);
  frame->close();
  quortest::Settle(10);
  ASSERT_EQ(frame, nullptr);
  CFrameDict::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  frame->setAttribute(Qt::WA_DontShowOnScreen);
  EXPECT_EQ(frame->GetDictType(), 2);
  EXPECT_EQ(frame->windowTitle().toStdString(), "词库");
  // A second request brings the same frame back.
  CFrameDict* same = frame;
  frame->showMinimized();
  CFrameDict::CreateFrame(frame, nullptr);
  EXPECT_EQ(frame, same);
  EXPECT_FALSE(frame->isMinimized());
  view = frame->m_pViewDict;
}

TEST_F(DictFrame, SwitchingFilesAsksOnlyAboutRealChanges) {
  const std::string a = Write(dir + "/common/a.dat", {Entry("a1")}, 0);
  const std::string b = Write(dir + "/common/b.dat", {Entry("b1")}, 0);
  CViewDirTree* tree = Tree(0, "common");
  ASSERT_TRUE(tree->SelectPath(a));
  ASSERT_TRUE(tree->SelectPath(b));
  EXPECT_TRUE(ui.messages.empty());
  Type(1, 1, "b2");
  ui.messageAnswers = {plat::IDNO};
  ASSERT_TRUE(tree->SelectPath(a));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Read(b)[0].m_sText, "b1");
  Type(1, 1, "a2");
  ui.messageAnswers = {plat::IDYES};
  ASSERT_TRUE(tree->SelectPath(b));
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(Read(a)[0].m_sText, "a2");
  EXPECT_EQ(Text(1, 1), "b1");
  // "取消全部修改": No keeps the edit, Yes brings the file's entries back.
  Type(1, 1, "b3");
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  view->OnReset();
  EXPECT_EQ(Text(1, 1), "b3");
  view->OnReset();
  EXPECT_EQ(ui.messages.back().text, "确定要取消全部修改吗？");
  EXPECT_EQ(ui.messages.back().caption, "取消全部修改");
  EXPECT_EQ(Text(1, 1), "b1");
  EXPECT_EQ(Text(2, 1), "(新建词)");
}

QAction* MenuEntry(QMenu& menu, const char* text) {
  for (QAction* a : menu.actions())
    if (a->text() == QString::fromUtf8(text)) return a;
  ADD_FAILURE() << "no menu entry " << text;
  return nullptr;
}

// A right click on the grid opens the view's menu, whose entries edit the grid as their
// names say; without a file they are all disabled.
TEST_F(DictFrame, RightButtonMenuEditsTheEntries) {
  const std::string path = Write(dir + "/pairs/m.dat", {Entry("a", "A"), Entry("b", "B")}, 1);
  ASSERT_TRUE(Tree(1, "pairs")->SelectPath(path));
  ASSERT_EQ(Grid()->GetRowCount(), 4);

  // The click inside the grid reaches the view, and the menu shows at the cursor.
  QStringList shown;
  QTimer::singleShot(50, [&] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : popup->actions()) shown << (a->isSeparator() ? "-" : a->text());
      popup->close();
    }
  });
  const QPoint at = Centre(1, 1);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, Grid()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(Grid()->viewport(), &click);
  quortest::Settle(5);
  const QStringList expected = {"&V 新建词汇", "-",       "&D 删除...", "&T 剪切", "&C 复制",
                                "&P 粘贴",     "-",       "&S 发送"};
  EXPECT_EQ(shown, expected);

  QMenu menu;
  view->BuildContextMenu(menu);
  EXPECT_FALSE(MenuEntry(menu, "&S 发送")->isEnabled());
  // Copy "a" into the placeholder: it becomes an entry and a new placeholder follows.
  Grid()->SetSelectedRange(1, 1, 1, 1);
  Grid()->SetFocusCell(1, 1);
  MenuEntry(menu, "&C 复制")->trigger();
  Grid()->SetSelectedRange(3, 1, 3, 1);
  Grid()->SetFocusCell(3, 1);
  MenuEntry(menu, "&P 粘贴")->trigger();
  ASSERT_EQ(Grid()->GetRowCount(), 5);
  EXPECT_EQ(Text(3, 1), "a");
  EXPECT_EQ(Text(3, 0), "3");
  EXPECT_EQ(Text(4, 1), "(新建词)");
  // Cutting the second language of row 2 empties it.
  Grid()->SetSelectedRange(2, 2, 2, 2);
  Grid()->SetFocusCell(2, 2);
  MenuEntry(menu, "&T 剪切")->trigger();
  EXPECT_EQ(Text(2, 2), "");
  // Deleting row 1 takes its entry away and renumbers.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Centre(1, 0));
  MenuEntry(menu, "&D 删除...")->trigger();
  ASSERT_EQ(Grid()->GetRowCount(), 4);
  EXPECT_EQ(Text(1, 1), "b");
  EXPECT_EQ(Text(1, 0), "1");
  // A new word puts the cursor on the placeholder row.
  Grid()->SetFocusCell(1, 1);
  MenuEntry(menu, "&V 新建词汇")->trigger();
  EXPECT_EQ(Grid()->GetFocusCell().row, 3);
  EXPECT_EQ(Grid()->GetFocusCell().col, 1);
  CTurnTextArray list;
  view->UpdateDataFromView(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].m_sText, "b");
  EXPECT_EQ(list[0].m_sCadText, "");
  EXPECT_EQ(list[1].m_sText, "a");

  // No file open: nothing on the menu acts.
  ui.messageAnswers = {plat::IDNO};
  ASSERT_TRUE(frame->GetTree(1)->SelectPath(dir + "/pairs/sub"));
  QMenu closed;
  view->BuildContextMenu(closed);
  for (QAction* a : closed.actions())
    if (!a->isSeparator()) { EXPECT_FALSE(a->isEnabled()) << a->text().toStdString(); }
}

}  // namespace
