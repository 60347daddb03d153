// The variable view driven as a person drives it: names typed into cells, rows chosen
// with the mouse, the context menu's commands and the buttons of the last column.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CVarGridRules.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptArVar.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CTitleTip.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "../../tests/VariableTestUtil.h"

namespace {

namespace fs = std::filesystem;
using Names_ = std::vector<std::string>;

// Drives a CViewVariable with mouse, keys and menu commands and compares the variable list that
// comes back. Show() puts variables in the view's list and builds the grid from it, the tests then
// edit cells as a user would, and Read() takes the grid back into the list. Row 0 holds the
// headings, the listed variables follow, and the last row is the "<新增>" row for a new one. Hidden
// variables take up list indexes but no rows, so row and index differ wherever a test has one.
// File choosers and questions are answered by a recorder, and modal dialogs by a timer set up
// beforehand.
JVariable Var(const std::string& name, int type = 0, const std::string& value = "1") {
  return JVariable(type, value, name, "");
}

// A variable that the view keeps in its list but gives no row.
JVariable Hidden(const std::string& name) {
  JVariable v = Var(name);
  v.m_nMemory = CVarGridRules::kUnlisted;
  return v;
}

using frametest::Names;

// Acts on the window find() returns as soon as it is up (modal loops and menus block
// the caller until then).
template <class Find, class Act>
void WhenShown(QObject* context, Find find, Act act) {
  // The caller is about to block, so the window can only be reached from the event loop that runs
  // meanwhile. Call this before the blocking step. act often holds references to the test's
  // locals, so these must still exist when the window appears.
  auto* timer = new QTimer(context);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
    if (auto* w = find()) {
      // Stopped before act runs, so that a further timeout during act cannot run it twice.
      // deleteLater is used because the timer is still busy sending this very signal.
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

// Places one view of 1000 x 400 in a host that is not shown on screen.
class ViewVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    host = std::make_unique<QWidget>();
    host->setAttribute(Qt::WA_DontShowOnScreen);
    host->resize(1000, 400);
    view = new CViewVariable(host.get());
    view->setGeometry(0, 0, 1000, 400);
    view->OnInitialUpdate();
    host->show();
    quortest::Settle(10);
  }
  void TearDown() override {
    // The host owns the view, so view dangles from here on. The recorder is a member and still
    // answers whatever comes up while the view is being destroyed.
    host.reset();
    quortest::Settle(5);
  }

  void Show(std::initializer_list<JVariable> vars) {
    view->m_arVariable.RemoveAll();
    // The elements of an initializer_list are const, so the loop works on copies.
    for (JVariable v : vars) view->m_arVariable.Add(v);
    view->OnReset();
    quortest::Settle(5);
  }
  CGridCtrl* Grid() const { return view->GetGrid(); }
  std::string Text(int r, int c) const { return Grid()->GetItemText(r, c, 1); }
  int Rows() const { return Grid()->GetRowCount(); }

  // Clicks the middle of the cell or, with dx of 0 or more, a point dx pixels from its left edge.
  // The rectangle is in viewport coordinates, which is why the click goes to the viewport and not
  // to the grid.
  void ClickCell(int r, int c, int dx = -1) {
    QRect rect;
    ASSERT_TRUE(Grid()->GetCellRect(r, c, &rect));
    const QPoint at = dx < 0 ? rect.center() : QPoint(rect.left() + dx, rect.center().y());
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    quortest::Settle(5);
  }
  void TypeInto(int r, int c, const QString& text) {
    ClickCell(r, c);
    // The first key only opens the editor in the cell. Its "x" is gone again when the whole text
    // is selected and replaced below.
    QTest::keyClicks(Grid(), QStringLiteral("x"));
    QWidget* editor = Grid()->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    // Typed as the input method hands it over, so that Chinese text arrives too.
    auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    ASSERT_NE(plain, nullptr);
    plain->selectAll();
    plain->insertPlainText(text);
    // Return ends the edit and hands the text to the grid, where the view checks it.
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(10);
  }
  // Clicks button i of the last column of row r.
  void PressButton(int r, int i) {
    auto* cell = dynamic_cast<CGridBtnCellBase*>(Grid()->GetCell(r, CViewVariable::kButtons));
    ASSERT_NE(cell, nullptr);
    QRect rect;
    ASSERT_TRUE(Grid()->GetCellRect(r, CViewVariable::kButtons, &rect));
    QRect rects[5];
    // The buttons are drawn by the cell and are no widgets, so the cell has to work out where they
    // are. i counts from 0 and must be less than the number of buttons in this cell.
    ASSERT_TRUE(cell->CalcDrawCtlRects(rects, 5, rect));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, rects[i].center());
    quortest::Settle(10);
  }
  void SelectRow(int r) {
    // The click goes to a plain text column, because one in the last column could press a button
    // and open a dialog. The range set afterwards covers all columns of the row.
    ClickCell(r, CViewVariable::kInfo);
    Grid()->SetSelectedRange(r, 0, r, CViewVariable::kColumns - 1, true, true);
  }
  void Menu(const char* text) {
    // The menu is built but never popped up, so nothing blocks. The text must match the item's
    // exactly, with its "&" and shortcut letter.
    std::unique_ptr<QMenu> menu(view->CreateContextMenu(view));
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8(text)) {
        a->trigger();
        quortest::Settle(5);
        return;
      }
    // A renamed or missing item fails here. Otherwise the tests that expect no change would pass
    // without having run any command.
    ADD_FAILURE() << "no menu item " << text;
  }
  // Not a plain getter: OnOK() writes the grid into the view's list and may drop empty rows and
  // refill the grid. The list is returned as a copy, so later edits do not alter it.
  JVariableArray Read() {
    view->OnOK();
    return view->m_arVariable;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::unique_ptr<QWidget> host;
  CViewVariable* view = nullptr;
};

TEST_F(ViewVariable, EmptyListShowsHeadingsAndTheNewRow) {
  Show({});
  ASSERT_EQ(Rows(), 2);
  const Names_ headings = {"变量名", "显示名", "单位", "类型", "属性", "显示", "默认值", "..."};
  for (int c = 0; c < CViewVariable::kColumns; ++c) EXPECT_EQ(Text(0, c), headings[c]);
  EXPECT_EQ(Text(1, 0), "<新增>");
  // The new row is on show but is not read back as a variable.
  EXPECT_EQ(Read().GetSize(), 0);
}

TEST_F(ViewVariable, TypingIntoTheNewRowAddsAVariable) {
  Show({Var("a", 0, "3")});
  ASSERT_EQ(Rows(), 3);
  TypeInto(2, CViewVariable::kName, "width");
  // The headings, "a", "width" and a fresh new row make four.
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Text(2, 0), "width");
  EXPECT_EQ(Text(3, 0), "<新增>");
  EXPECT_EQ(Text(2, CViewVariable::kType), "数字");
  EXPECT_EQ(Text(2, CViewVariable::kStat), "小数");
  EXPECT_EQ(Text(2, CViewVariable::kCust), "用户输入");
  TypeInto(2, CViewVariable::kInfo, "宽度");
  EXPECT_EQ(Rows(), 4) << "a used row gets no second new row";
  const JVariableArray list = Read();
  EXPECT_EQ(Names(list), (Names_{"a", "width"}));
  EXPECT_EQ(list[0].GetValue(), "3");
  EXPECT_EQ(list[1].m_sInfo, "宽度");
}

TEST_F(ViewVariable, TypedNamesAreCheckedBeforeTheyBecomeVariables) {
  Show({Var("a")});
  // "<", ">" and "," are taken out, which leaves "width". The name is corrected and accepted, and
  // the tip tells the user why it changed.
  TypeInto(2, CViewVariable::kName, "w<i>d,th");
  EXPECT_EQ(Text(2, 0), "width");
  CTitleTip* tip = Grid()->GetMessageTip(2);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetText(), "包含非法字符 <>/\":?*|,=`");
  ASSERT_EQ(Rows(), 4);

  // Names that cannot be Lua names are refused: the row stays the new row.
  for (const char* bad : {"1abc", "end", "my var", "f()"}) {
    // A leading digit, a Lua keyword, a space and brackets. None of these is among the characters
    // taken out above, so the whole name is refused.
    TypeInto(3, CViewVariable::kName, QString::fromUtf8(bad));
    EXPECT_EQ(Text(3, 0), "<新增>") << bad;
    EXPECT_EQ(Rows(), 4) << bad;
    ASSERT_NE(Grid()->GetMessageTip(3), nullptr);
    EXPECT_EQ(Grid()->GetMessageTip(3)->GetText(), CVarGridRules::kNotLuaNameTip);
  }
  // Renaming an existing variable to a refused name keeps the old name.
  TypeInto(1, CViewVariable::kName, "2x");
  // A refused rename falls back to the variable's former name, not to the text of the new row.
  EXPECT_EQ(Text(1, 0), "a");
  EXPECT_EQ(Names(Read()), (Names_{"a", "width"}));
}

TEST_F(ViewVariable, UnlistedVariablesStayHiddenAndKeepTheirPlaces) {
  Show({Hidden("h0"), Var("a"), Hidden("h1"), Var("b"), Hidden("h2")});
  // Five variables, three of them hidden, give the headings, two variables and the new row.
  ASSERT_EQ(Rows(), 4) << "no blank rows for hidden variables";
  EXPECT_EQ(Text(1, 0), "a");
  EXPECT_EQ(Text(2, 0), "b");
  EXPECT_EQ(Text(3, 0), "<新增>");
  TypeInto(2, CViewVariable::kInfo, "second");
  const JVariableArray list = Read();
  EXPECT_EQ(Names(list), (Names_{"h0", "a", "h1", "b", "h2"}));
  // Row 2 is "b", the fourth in the list. Counting rows alone would have put this text on "a" or
  // on a hidden variable.
  EXPECT_EQ(list[3].m_sInfo, "second");
  EXPECT_EQ(list[4].m_nMemory, CVarGridRules::kUnlisted);
}

TEST_F(ViewVariable, FullReadDropsOnlyWhollyEmptyRows) {
  JVariable blank;
  JVariable valued = Var("", 0, "5");
  Show({Var("a"), blank, valued, Var("b")});
  // Headings, four variables and the new row. The blank ones have rows too until the list is read.
  ASSERT_EQ(Rows(), 6);
  const JVariableArray list = Read();
  ASSERT_EQ(list.GetSize(), 3);
  // The variable without a name stays because it has a value. Only the one with nothing in it
  // goes.
  EXPECT_EQ(list[1].GetValue(), "5");
  EXPECT_EQ(Rows(), 5) << "the grid is refilled without the dropped row";
  EXPECT_EQ(Text(4, 0), "<新增>");
}

TEST_F(ViewVariable, ChangingAGroupsTypeDropsItsMembers) {
  JVariable group = Var("g", 2, "");
  JVariableArray members;
  JVariable m = Var("m");
  members.Add(m);
  group.SetVarArray(members);
  Show({group});
  // A first read without any change must keep the member, so its loss further down can only come
  // from the new type.
  EXPECT_EQ(Read()[0].GetVarArray().GetSize(), 1);
  Grid()->SetItemText(1, CViewVariable::kType, "数字");
  const JVariableArray list = Read();
  EXPECT_EQ(list[0].m_nType, 0);
  // The members belong to the group type alone, so the array itself must be gone and not merely
  // emptied.
  EXPECT_EQ(list[0].m_pVarArray, nullptr);
}

TEST_F(ViewVariable, DeleteAsksAndRemovesTheSelectedRows) {
  Show({Var("a"), Var("b"), Var("c")});
  // Row 4 comes after the headings and three variables. It is no variable, so deleting it must not
  // even ask.
  SelectRow(4);  // the new row alone
  view->OnDel();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Rows(), 5);

  SelectRow(2);
  ui.messageAnswers = {plat::IDNO};
  Menu("删除(&D)");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "确定删除所选变量？");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  EXPECT_EQ(Names(Read()), (Names_{"a", "b", "c"}));

  // Selected again, because the Read() above has gone through the grid since.
  SelectRow(2);
  ui.messageAnswers = {plat::IDYES};
  Menu("删除(&D)");
  EXPECT_EQ(Names(Read()), (Names_{"a", "c"}));
  EXPECT_EQ(Text(2, 0), "c");
  EXPECT_EQ(Rows(), 4);
}

TEST_F(ViewVariable, MenuCommandsAddInsertAndMoveRows) {
  Show({Var("a", 0, "1"), Hidden("h"), Var("b", 0, "2")});
  SelectRow(1);
  Menu("上移(&P)");
  // "a" is in row 1, directly below the headings.
  EXPECT_EQ(Names(Read()), (Names_{"a", "h", "b"})) << "the first row cannot go up";
  SelectRow(2);
  Menu("下移(&N)");
  // The new row lies below "b", but a variable may not move past it.
  EXPECT_EQ(Names(Read()), (Names_{"a", "h", "b"})) << "the last variable cannot go down";
  Menu("上移(&P)");
  // "b" passes its visible neighbour "a", while the hidden "h" stays directly in front of "b". The
  // selection follows "b" to row 1.
  EXPECT_EQ(Names(Read()), (Names_{"h", "b", "a"}));
  EXPECT_EQ(Grid()->GetSelectedCellRange().GetMinRow(), 1);

  SelectRow(2);
  Menu("新增(&C)");
  JVariableArray list = Read();
  // The rows are now "b" and "a", so row 2 is "a". Its copy goes to the end of the list and is
  // selected there as row 3.
  EXPECT_EQ(Names(list), (Names_{"h", "b", "a", ""}));
  EXPECT_EQ(list[3].GetValue(), "1") << "a copy of the selected row, name emptied";
  EXPECT_EQ(Grid()->GetSelectedCellRange().GetMinRow(), 3);

  SelectRow(1);
  Menu("插入(&I)");
  list = Read();
  // The copy of "b" goes in front of it, with its value 2. The selection stays on "b", which has
  // moved down to row 2.
  EXPECT_EQ(Names(list), (Names_{"h", "", "b", "a", ""}));
  EXPECT_EQ(list[1].GetValue(), "2");
  EXPECT_EQ(Grid()->GetSelectedCellRange().GetMinRow(), 2);
  EXPECT_EQ(Text(2, 0), "b");
}

TEST_F(ViewVariable, RightClickOnTheGridShowsTheRowMenu) {
  Show({Var("a")});
  QRect rect;
  ASSERT_TRUE(Grid()->GetCellRect(1, CViewVariable::kInfo, &rect));
  QStringList shown;
  // Set up before the event is sent, because the menu holds up sendEvent until someone closes it.
  WhenShown(
      view, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
      [&](QMenu* menu) {
        for (QAction* a : menu->actions()) shown << a->text();
        menu->close();
      });
  QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                          Grid()->viewport()->mapToGlobal(rect.center()));
  QApplication::sendEvent(Grid()->viewport(), &event);
  quortest::Settle(5);
  // The two empty texts are the separators, which are actions too.
  EXPECT_EQ(shown,
            (QStringList{"新增(&C)", "插入(&I)", "", "上移(&P)", "下移(&N)", "", "删除(&D)"}));
}

TEST_F(ViewVariable, SelectDataCopiesTheSelectedRowsVariables) {
  Show({Hidden("h"), Var("a"), Var("b")});
  // A range of -1 selects nothing, so SelectData must ask for a row and return 0.
  Grid()->SetSelectedRange(-1, -1, -1, -1);
  JVariableArray out;
  EXPECT_EQ(view->SelectData(out), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请选择一行数据");
  SelectRow(2);
  ASSERT_EQ(view->SelectData(out), 1);
  EXPECT_EQ(Names(out), Names_{"b"});
}

TEST_F(ViewVariable, LastColumnShowsTheEditorsOfEachKind) {
  // Type 4 is a file variable, and m_nCust decides which buttons it gets.
  auto file = [](int cust) {
    JVariable v = Var("f", 4, "/data/x");
    v.m_nCust = cust;
    return v;
  };
  JVariable group = Var("g", 2, "");
  JVariable custom = Var("c", 2, "");
  custom.m_nStat = 2;
  // Variable i is shown in row i + 1, as none is hidden. The file variables are therefore in rows
  // 5 to 7, and the group name, without buttons, in row 9.
  Show({Var("n"), Var("t", 1, "x"), group, custom, file(1), file(2), file(0), Var("p", 6, ""),
        Var("gn", 5, "0"), Var("tb", 3, "")});
  struct Row {
    int row;
    Names_ buttons;
  } rows[] = {{1, {"默认值"}},       {2, {"默认值"}}, {3, {"设置组"}},       {4, {"定义组"}},
              {5, {"文件", "打开"}}, {6, {"..."}},    {7, {"导入", "导出"}}, {8, {"选默认图"}}};
  for (const Row& r : rows) {
    auto* cell = dynamic_cast<CGridBtnCellBase*>(Grid()->GetCell(r.row, CViewVariable::kButtons));
    ASSERT_NE(cell, nullptr) << r.row;
    ASSERT_EQ(cell->GetDrawCtlNbr(), static_cast<int>(r.buttons.size())) << r.row;
    for (size_t i = 0; i < r.buttons.size(); ++i)
      EXPECT_EQ(cell->GetDrawCtlBtnText(static_cast<int>(i)), r.buttons[i]) << r.row;
  }
  EXPECT_EQ(Text(6, CViewVariable::kButtons), "/data/x");
  EXPECT_EQ(Grid()->GetCellType(9, CViewVariable::kButtons), GRIDCELL_TEXT);
  EXPECT_TRUE(Grid()->GetItemState(9, CViewVariable::kButtons) & GVS_READONLY);
  // The unit column offers the units.
  std::vector<std::string> options;
  Grid()->GetCell(1, CViewVariable::kUnit)->GetOptions(options);
  EXPECT_EQ(options, (Names_{"mm", "m", "cm", "°", "%"}));
  // Reading everything back changes no kind.
  const JVariableArray list = Read();
  // In the order given to Show(), so list index 0 belongs to row 1.
  const int types[] = {0, 1, 2, 2, 4, 4, 4, 6, 5, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list[i].m_nType, types[i]) << i;
  EXPECT_EQ(list[3].m_nStat, 2);
  EXPECT_EQ(list[5].m_nCust, 2);
}

TEST_F(ViewVariable, FileButtonsStoreRelativePathsAndCopyKeptFiles) {
  const std::string dir = quortest::FreshDir("vargrid_files");
  fs::create_directories(dir + "/sub");
  quortest::WriteFile(dir + "/a.txt", "A");
  quortest::WriteFile(dir + "/sub/b.bin", "kept bytes");
  JVariable user = Var("u", 4, "");
  user.m_nCust = 1;
  JVariable kept = Var("k", 4, "");
  kept.m_nCust = 0;
  // The hidden variable in front must not take the edits meant for row 1.
  Show({Hidden("h"), user, kept});
  // Chosen files are stored relative to the folder of this path, so dir/a.txt becomes "a.txt" and
  // dir/sub/b.bin becomes "sub/b.bin".
  view->m_arVariable.m_sDefaultFile = dir + "/script.qcf";

  ui.fileDialogAnswers = {{true, {dir + "/a.txt"}}};
  PressButton(1, 0);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  // Row 1 is list index 1 here, behind the hidden variable, whose value must still be its initial
  // "1".
  EXPECT_EQ(view->m_arVariable[1].m_sValue, "a.txt");
  EXPECT_EQ(view->m_arVariable[0].GetValue(), "1");

  ui.fileDialogAnswers = {{true, {dir + "/sub/b.bin"}}};
  PressButton(2, 0);
  EXPECT_EQ(view->m_arVariable[2].m_sValue, "sub/b.bin");
  // With m_nCust at 0 the variable holds the contents of the file as well as its path.
  EXPECT_EQ(std::string(view->m_arVariable[2].m_aData.begin(), view->m_arVariable[2].m_aData.end()),
            "kept bytes");

  ui.fileDialogAnswers = {{true, {dir + "/out.bin"}}};
  PressButton(2, 1);
  // The second button exports, so this chooser must ask where to save. The bytes come from the
  // variable and not from b.bin.
  EXPECT_FALSE(ui.fileDialogs.back().open);
  EXPECT_EQ(quortest::ReadFile(dir + "/out.bin"), "kept bytes");

  // Cancelled choosers change nothing.
  ui.fileDialogAnswers = {{false, {}}};
  PressButton(1, 0);
  EXPECT_EQ(view->m_arVariable[1].m_sValue, "a.txt");
}

TEST_F(ViewVariable, FolderButtonStoresTheFolderALinkPointsTo) {
  const std::string dir = quortest::FreshDir("vargrid_folder");
  fs::create_directories(dir + "/real");
  fs::create_directory_symlink(dir + "/real", dir + "/link");
  JVariable folder = Var("d", 4, "");
  folder.m_nCust = 2;
  Show({folder});
  ui.fileDialogAnswers = {{true, {dir + "/link"}}};
  PressButton(1, 0);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].pickFolder);
  // canonical() resolves every link in the path, so the check also holds if the test folder itself
  // is reached through one.
  EXPECT_EQ(fs::path(view->m_arVariable[0].m_sValue), fs::canonical(dir + "/real"));
  EXPECT_EQ(Text(1, CViewVariable::kButtons), view->m_arVariable[0].m_sValue);
}

TEST_F(ViewVariable, TablesAndGroupNamesOpenNothing) {
  Show({Var("tb", 3, ""), Var("gn", 5, "0")});
  ClickCell(1, CViewVariable::kButtons);
  ClickCell(2, CViewVariable::kButtons);
  EXPECT_TRUE(ui.fileDialogs.empty());
  EXPECT_TRUE(ui.messages.empty());
  // These two kinds have no editor here, so a click in the last column must not leave a dialog
  // open either.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ViewVariable, CancelledArrayDialogKeepsTheMembers) {
  JVariable custom = Var("c", 2, "");
  custom.m_nStat = 2;
  JVariableArray members;
  JVariable m = Var("m");
  members.Add(m);
  custom.SetVarArray(members);
  Show({custom});
  bool opened = false;
  WhenShown(
      view, [] { return dynamic_cast<CDlgScriptArVar*>(QApplication::activeModalWidget()); },
      [&](CDlgScriptArVar* dlg) {
        opened = true;
        // Control 2 is the Cancel button. The press has to come from the timer, because
        // PressButton() does not return while the dialog is open.
        QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(2)), Qt::LeftButton);
      });
  PressButton(1, 0);
  // Without this check the test would also pass if no dialog had opened, as the members would be
  // unchanged in that case too.
  EXPECT_TRUE(opened);
  EXPECT_EQ(Names(view->m_arVariable[0].GetVarArray()), Names_{"m"});
}

TEST_F(ViewVariable, GroupEditShowsTheTableSizeAsTheValue) {
  JVariable group = Var("g", 2, "");
  group.m_nStat = 0;
  JVariableArray members;
  JVariable m1 = Var("m1");
  JVariable m2 = Var("m2");
  members.Add(m1);
  members.Add(m2);
  // Two rows of three cells, which the view is expected to sum up as "2行3列" once the dialog is
  // accepted.
  const char* cells[2][3] = {{"small", "1", "2"}, {"large", "3", "4"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) members.m_sets.GetItemPtr(r, c)->m_sText = cells[r][c];
  group.SetVarArray(members);
  Show({Hidden("h"), group});
  bool opened = false;
  WhenShown(
      view, [] { return dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget()); },
      [&](CDlgScriptDefVar* dlg) {
        opened = true;
        QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(1)), Qt::LeftButton);
      });
  PressButton(1, 0);
  ASSERT_TRUE(opened);
  const JVariable& edited = view->m_arVariable[1];
  EXPECT_EQ(edited.m_sName, "g");
  EXPECT_EQ(edited.m_sValue, "2行3列");
  EXPECT_EQ(edited.GetVarArray().GetSize(), 2);
  // The "1" given to Hidden() is read through GetValue(). For this number m_sValue is empty from
  // the start, and a file or group edit on the wrong index would fill it.
  EXPECT_EQ(view->m_arVariable[0].m_sValue, "") << "the hidden variable is not touched";
}

// The script editor frame as the view sees it.
class FakeEditor : public CViewVariableFrame {
 public:
  std::string path;
  std::string GetFilePath() const override { return path; }
  // Does nothing, since these tests only need the editor's file path.
  void UpdateDataFromView(JScript&, int) override {}
};

TEST_F(ViewVariable, ValueCellPickersWorkOnTheRowsVariable) {
  const std::string dir = quortest::FreshDir("vargrid_value");
  quortest::WriteFile(dir + "/a.txt", "A");
  FakeEditor editor;
  editor.path = dir + "/script.qcf";
  view->m_pFrameScript = &editor;
  JVariable user = Var("u", 4, "");
  user.m_nCust = 1;
  Show({Hidden("h"), user});
  // PressButton() serves the last column only, so the button in the value column is located here
  // in the same way.
  auto* cell = dynamic_cast<CGridBtnCellBase*>(Grid()->GetCell(1, CViewVariable::kValue));
  ASSERT_NE(cell, nullptr);
  QRect rect;
  ASSERT_TRUE(Grid()->GetCellRect(1, CViewVariable::kValue, &rect));
  QRect rects[5];
  ASSERT_TRUE(cell->CalcDrawCtlRects(rects, 5, rect));
  ui.fileDialogAnswers = {{true, {dir + "/a.txt"}}};
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, rects[0].center());
  quortest::Settle(10);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  // The view takes the script's path from the editor frame, and that makes the stored file name
  // relative to the script's folder.
  EXPECT_EQ(view->m_arVariable.m_sDefaultFile, editor.path);
  EXPECT_EQ(view->m_arVariable[1].m_sValue, "a.txt");
  EXPECT_EQ(view->m_arVariable[0].GetValue(), "1");
  EXPECT_EQ(Text(1, CViewVariable::kValue), "a.txt");
  // The editor is a local, while the view lives on until TearDown(), so the pointer is cleared
  // before the editor goes.
  view->m_pFrameScript = nullptr;
}

TEST_F(ViewVariable, ColumnWidthsAreKeptUnderTheViewsKey) {
  view->m_sKeyPrefix = "Test";
  Show({Var("a")});
  Grid()->SetColumnWidth(CViewVariable::kInfo, 211);
  // Destroying the host ends the first view. The width can reach the second one only through what
  // was stored under the key.
  host.reset();
  quortest::Settle(5);
  // Called by hand to build a second view within the same test, which TearDown() then destroys as
  // usual. The new view knows nothing of the prefix, so it is set again before the list is shown.
  SetUp();
  view->m_sKeyPrefix = "Test";
  Show({Var("a")});
  EXPECT_EQ(Grid()->GetColumnWidth(CViewVariable::kInfo), 211);
}

}  // namespace
