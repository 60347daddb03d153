// The parameter dialog driven as a user drives it: typing into the grid, storing and
// choosing value sets, reopening the script, running and previewing in a run frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/OfficeApp.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "../../tests/TestLineFunction.h"

namespace {

using frametest::TestLine;

// A run frame as the dialog sees it: a preview tab view of drawing views.
class FakeFrame : public QWidget, public CParamFrameHost {
 public:
  // The tab view and the layout are children of this widget, so they go with the frame. The fixed
  // size gives the views an area to paint in, which the pixel counts need.
  FakeFrame() {
    resize(400, 300);
    tabs = new CJTabView(this);
    tabs->OnCreate();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
  }
  CJTabView* GetTabView() override { return tabs; }
  CViewDrawBase* GetNewViewDrawBase() override { return new CViewDraw; }
  void ShowFrame(bool show) override { setVisible(show); }
  // The comma expression counts the call and then yields 1, whatever the count has reached.
  int OnDrawimage(CRunJScriptOut&) override { return ++taken, 1; }
  int NewDlgScriptWindow(JScript&, CRunJScriptOut&) override { return 0; }
  void OnSetupDeclined(int) override {}
  int SaveScriptFile(int) override { return ++saves, 1; }
  std::string GetWndName() const override { return "frame"; }
  void OnHelpInfo() override { ++helps; }
  CJTabView* tabs;
  // How often the dialog called back. A preview has to leave taken at 0 while an F8 run raises it
  // to 1; the Preview button raises saves, an automatic preview does not.
  int taken = 0, saves = 0, helps = 0;
};

// A typical test writes a script file, binds a dialog to it with Open, drives the grid with Type
// or real mouse and key events, and then compares Cell, the views or the file on disk. Rows and
// columns are those of the dialog's grid, counted from 0.
class DlgScriptParam : public ::testing::Test {
 protected:
  // The application object has to exist before any widget. The running script and the frame
  // settings are shared by the whole process, so they are set back here for every test.
  void SetUp() override {
    quortest::WidgetApp();
    RunningScript()->Reset();
    FrameGlobeInfo()->m_bBuildScript = 0;
    // Registered with the QC_ prefix, while the scripts call it as plain 'TestLine'.
    STDGlobeInfo()->AddFunction("QC_TestLine", &TestLine, 0);
    dir = quortest::FreshDir("paramdlg");
    // Written before a dialog exists, so that it starts with one parameter per row, the name in
    // grid column 0 and the value in column 1. Without this, a test that leaves 3 in m_nCurCols
    // could shift the cells the next one addresses.
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_nCurCols", "1"}, {"m_bAutoPre", "0"}});
  }
  // Deleting null is fine here: some tests never open a dialog through the fixture.
  void TearDown() override {
    delete dlg;
    quortest::Settle(5);
  }

  // x (number), s (text); actions draw lines of length x or set x to their number.
  std::string MakeScript(int actions = 1) {
    JScript s;
    JVariable x(0, "100", "x", "length");
    s.m_variables.Add(x);
    JVariable t(1, "hello", "s", "name");
    s.m_variables.Add(t);
    JAction draw;
    draw.m_sName = "draw";
    draw.m_nKind = JAction::kDrawing;
    draw.m_asCode = {"JCallFunction('TestLine', tostring(x), '')"};
    s.m_actions.Add(draw);
    // Starts at 1 because the drawing action is already number 0. MakeScript(5) gives draw, set1,
    // set2, set3 and set4, and running set3 writes 3 into x, so the cell of x tells which action
    // ran.
    for (int i = 1; i < actions; ++i) {
      JAction a;
      a.m_sName = "set" + std::to_string(i);
      a.m_nKind = JAction::kNone;
      a.m_asCode = {"JSetVar('x', " + std::to_string(i) + ")"};
      s.m_actions.Add(a);
    }
    s.SetCurrentAction(0);
    s.m_nOption = 0;  // no automatic preview
    const std::string path = dir + "/s" + std::to_string(++files) + ".qcf";
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. The path is returned even when saving failed.
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }

  // Switches the automatic preview off in the caller's own script object before writing it. The
  // running file number keeps a second script of the same test from overwriting the first.
  std::string Save(JScript& s) {
    s.m_nOption = 0;
    const std::string path = dir + "/s" + std::to_string(++files) + ".qcf";
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }

  // A Word action writing the text variable, then a table action writing a 2 x 3 table
  // whose last cell is x.
  std::string MakeOutputScript(int wordOwnOutput = 0) {
    JScript s;
    JVariable x(0, "100", "x", "length");
    s.m_variables.Add(x);
    JVariable t(1, "hello", "s", "name");
    s.m_variables.Add(t);
    JAction word;
    word.m_sName = "report";
    word.m_nKind = JAction::kWord;
    // With 1 the action's text goes to an output of its own and the dialog's Word view stays
    // empty; with 0 the view shows it.
    word.m_bOwnOutput = wordOwnOutput;
    word.m_asCode = {"JCallFunction('wordAdd', 'Result of ' .. s, '')"};
    s.m_actions.Add(word);
    JAction table;
    table.m_sName = "sheet";
    table.m_nKind = JAction::kExcel;
    table.m_bOwnOutput = 1;  // the table functions fill the run's own table
    // tableSet takes text, row and column, both counted from 0 and split by =|=. In the 2 x 3
    // table the heading text goes to (0, 0) and x to (1, 2), the last cell.
    table.m_asCode = {"JCallFunction('tableRowCol', '2=|=3=|=', '')",
                      "JCallFunction('tableSet', '桩号=|=0=|=0=|=', '')",
                      "JCallFunction('tableSet', tostring(x) .. '=|=1=|=2=|=', '')"};
    s.m_actions.Add(table);
    s.SetCurrentAction(0);
    return Save(s);
  }

  void Open(const std::string& path, IParamRunFrame* frame = nullptr) {
    // The frame must be set before SetEditScript, because binding the script creates the views in
    // the frame's tabs. The attribute and the window flags come before show(): changing the flags
    // hides a widget, and the attribute keeps it off the screen while isVisible() still answers
    // true.
    dlg = new CDlgScriptParam(nullptr);
    dlg->m_pFrame = frame;
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    dlg->setWindowFlags(Qt::Widget);
    dlg->show();
    quortest::Settle(10);
    // A failure here only leaves Open, not the calling test, which goes on with a dialog that has
    // no script bound.
    ASSERT_EQ(dlg->SetEditScript(path, "", 0, false), 1);
    quortest::Settle(5);
  }

  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(dlg->Grid()->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  // The first character goes to the grid, which opens the in-place editor; the rest goes to that
  // editor and Return commits it. For "250" the grid gets "2" and the editor "50". The text must
  // not be empty, since the editor is looked up right after the first key.
  void Type(int r, int c, const QString& text) {
    CGridCtrl* g = dlg->Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Centre(r, c));
    quortest::Settle(5);
    QTest::keyClicks(g, text.left(1));
    QWidget* editor = g->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  std::string Cell(int r, int c) const { return dlg->Grid()->GetItemText(r, c, 1); }

  // Counts the pixels that differ from the one at (1, 1), which is taken as the background. An
  // evenly coloured view gives 0. A drawing that covers that pixel would turn the count round, so
  // the tests only tell 0 from more than 0.
  static int InkPixels(QWidget* view) {
    const QImage img = view->grab().toImage();
    const QRgb bg = img.pixel(1, 1);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != bg;
    return n;
  }

  // Owned by the fixture. A test that deletes the dialog to reopen a script must set this to null,
  // or TearDown deletes it a second time.
  CDlgScriptParam* dlg = nullptr;
  // Messages the dialog raises are collected here, so no message box stops the test. It is
  // declared before scoped, which points to it and therefore has to be destroyed first.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  int files = 0;
};

TEST_F(DlgScriptParam, TypedValuesAndAStoredSetComeBackWhenTheScriptIsReopened) {
  const std::string path = MakeScript();
  Open(path);
  ASSERT_EQ(dlg->Grid()->GetRowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "length");
  EXPECT_EQ(Cell(0, 1), "100");
  Type(0, 1, "250");
  Type(1, 1, "world");
  dlg->m_comboValueName->setEditText("mine");
  QTest::mouseClick(dlg->m_btnSaveSet, Qt::LeftButton);
  // Storing a set leaves the file alone until OK.
  JScript onDisk;
  ASSERT_TRUE(onDisk.ReadFile(path, 0));
  EXPECT_EQ(onDisk.m_variables.GetValue("x"), "100");
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  // A second dialog on the same file shows that the values and the set came through the file and
  // not from the first dialog's memory.
  delete dlg;
  dlg = nullptr;

  Open(path);
  EXPECT_EQ(Cell(0, 1), "250");
  EXPECT_EQ(Cell(1, 1), "world");
  EXPECT_GE(dlg->m_comboValueName->findText("mine"), 0);

  // Back to other values, then the set is picked from the combo.
  Type(0, 1, "5");
  const int item = dlg->m_comboValueName->findText("mine");
  dlg->m_comboValueName->setCurrentIndex(item);
  // Qt sends activated only when a person picks an item, not on setCurrentIndex, so the test sends
  // it itself. The 5 typed before makes sure that 250 can only come from the set.
  emit dlg->m_comboValueName->activated(item);
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "250");
}

TEST_F(DlgScriptParam, DeletingANameThatIsNoSetLeavesEverythingAlone) {
  const std::string path = MakeScript();
  Open(path);
  const std::string before = quortest::ReadFile(path);
  dlg->m_comboValueName->setEditText("nothing");
  QTest::mouseClick(dlg->m_btnDelSet, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "该类型不存在！");
  EXPECT_EQ(dlg->m_bSetsChanged, 0);
  EXPECT_EQ(quortest::ReadFile(path), before);
}

TEST_F(DlgScriptParam, PreviewDrawsIntoTheFrameAndARebindDropsTheOldViews) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeScript();
  Open(path, &frame);
  ASSERT_NE(frame.tabs->GetView(0), nullptr);
  // Binding alone draws nothing, as the script is saved with its automatic preview off. The ink
  // counted later is therefore the preview's.
  EXPECT_EQ(InkPixels(frame.tabs->GetView(0)), 0);

  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  ASSERT_FALSE(dlg->m_pViewDraw.isNull());
  QWidget* first = frame.tabs->GetView(0);
  EXPECT_EQ(dlg->m_pViewDraw.data(), first);
  EXPECT_GT(InkPixels(first), 0);
  EXPECT_EQ(frame.taken, 0);  // a preview is not the frame's result

  // Binding again rebuilds the views: the dialog lets go of the old one at once.
  ASSERT_EQ(dlg->SetEditScript(path, "", 1, false), 1);
  // Checked before any events run: the pointer has to be empty as soon as SetEditScript returns,
  // not only once the old view is really deleted.
  EXPECT_TRUE(dlg->m_pViewDraw.isNull());
  quortest::Settle(10);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  ASSERT_FALSE(dlg->m_pViewDraw.isNull());
  EXPECT_EQ(dlg->m_pViewDraw.data(), frame.tabs->GetView(0));
  EXPECT_GT(InkPixels(frame.tabs->GetView(0)), 0);
}

TEST_F(DlgScriptParam, ActionRowsAndTheirKeys) {
  const std::string path = MakeScript(5);
  Open(path);
  // A row takes three buttons: draw, set1 and set2 fill the first, set3 and set4 stand in the
  // second. The third row exists but stays hidden. Ctrl+Q, W, E reach the first row and Ctrl+A, S,
  // D the second.
  EXPECT_EQ(dlg->m_nBtnCount, 5);
  EXPECT_EQ(dlg->TabRow(0)->count(), 3);
  EXPECT_EQ(dlg->TabRow(1)->count(), 2);
  EXPECT_EQ(dlg->TabRow(0)->tabText(0).toStdString(), "draw(&Q)");
  EXPECT_TRUE(dlg->TabRow(1)->isVisibleTo(dlg));
  EXPECT_FALSE(dlg->TabRow(2)->isVisibleTo(dlg));

  // Ctrl+A is the fourth button ("set3"); Ctrl+D would be a sixth, which does not exist.
  QTest::keyClick(dlg->Grid(), Qt::Key_D, Qt::ControlModifier);
  quortest::Settle(5);
  // Had the key reached one of the set actions, this cell would hold 1 to 4.
  EXPECT_EQ(Cell(0, 1), "100");
  QTest::keyClick(dlg->Grid(), Qt::Key_A, Qt::ControlModifier);
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "3");
  // A click on the second row's second tab runs the fifth button.
  QTest::mouseClick(dlg->TabRow(1), Qt::LeftButton, {}, dlg->TabRow(1)->tabRect(1).center());
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "4");
  // Esc never closes the dialog.
  QTest::keyClick(dlg->Grid(), Qt::Key_Escape);
  quortest::Settle(5);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DlgScriptParam, AStandAloneDialogExistsOncePerName) {
  // Starts at -1 so that a value written by the call can be told from an untouched one.
  int made = -1;
  // With 0 as the second argument no dialog is made: the result is null, and made is 1 because no
  // dialog of that name exists yet. With 1 the dialog is created, and a later call returns the
  // same one with made at 0.
  EXPECT_EQ(CDlgScriptParam::OpenDlgDoNoModal(nullptr, 0, "t-param", &made), nullptr);
  EXPECT_EQ(made, 1);
  CDlgScriptParam* first = CDlgScriptParam::OpenDlgDoNoModal(nullptr, 1, "t-param", &made);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first->m_bPopup, 1);
  quortest::Settle(5);
  // A pop-up shows OK and Cancel and none of the run controls.
  EXPECT_TRUE(first->m_btnCancel->isVisibleTo(first));
  EXPECT_FALSE(first->m_btnPreview->isVisibleTo(first));
  EXPECT_EQ(CDlgScriptParam::OpenDlgDoNoModal(nullptr, 1, "t-param", &made), first);
  EXPECT_EQ(made, 0);
  // This dialog is not held in dlg, so TearDown does not reach it and the test has to close it.
  // Afterwards its name must no longer be found.
  first->DestroyWindow();
  quortest::Settle(5);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("t-param", std::string()), nullptr);
}

TEST_F(DlgScriptParam, EmbeddedOkSavesAndCancelGoesBackToIt) {
  const std::string path = MakeScript();
  Open(path);
  Type(0, 1, "300");
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  JScript onDisk;
  ASSERT_TRUE(onDisk.ReadFile(path, 0));
  EXPECT_EQ(onDisk.m_variables.GetValue("x"), "300");
  EXPECT_TRUE(dlg->isVisible());  // the embedded dialog stays
  Type(0, 1, "7");
  // Cancel goes back to the values of the last OK, 300, and not to the 100 the script was opened
  // with.
  dlg->OnCancel();
  EXPECT_EQ(Cell(0, 1), "300");
  // The column count and the auto-preview choice are kept for the next dialog.
  dlg->OnScriptparamCol(3);
  // Three parameters side by side, each with a name and a value column, make 6 grid columns.
  EXPECT_EQ(dlg->Grid()->GetColumnCount(), 6);
  delete dlg;
  dlg = nullptr;
  std::string cols;
  ASSERT_TRUE(plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                                      "m_nCurCols", cols));
  EXPECT_EQ(cols, "3");
}

TEST_F(DlgScriptParam, TheNestedEditorOfAGroupEditsItsMembers) {
  ASSERT_TRUE(STDGlobeInfo()->HasFunction(CParamGridCells::kGroupEditorFunction));
  JVariableArray members;
  JVariable m(0, "5", "m", "member");
  members.Add(m);
  // The request only points to the member array, so the editor's changes land in the caller's own
  // members, and ok tells whether they were accepted.
  CParamGridCells::GroupEditRequest req;
  req.vars = &members;
  req.valueName = "";
  // The person types 8 into the member's cell and presses OK.
  QTimer::singleShot(0, [] {
    auto* nested = dynamic_cast<CDlgScriptParam*>(QApplication::activeModalWidget());
    if (!nested) return;
    nested->Grid()->SetItemText(0, 1, "8");
    QTest::mouseClick(nested->m_btnOK, Qt::LeftButton);
  });
  // Does not return before the nested dialog is closed. The timer that answers it has to be
  // started first and fires inside the dialog's own event loop.
  STDGlobeInfo()->RunFunction(CParamGridCells::kGroupEditorFunction, {}, &req);
  EXPECT_EQ(req.ok, 1);
  EXPECT_EQ(members.GetValue("m"), "8");
}

TEST_F(DlgScriptParam, TheValueTableEditorsChangesWaitForOk) {
  const std::string path = MakeScript();
  Open(path);
  const std::string before = quortest::ReadFile(path);
  bool sawEditor = false;
  // Queued before the click, because the click opens a modal editor and returns only when that is
  // closed. This is also why capturing the local flag by reference works.
  QTimer::singleShot(0, [&sawEditor] {
    auto* editor = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    sawEditor = editor != nullptr;
    if (editor) editor->accept();
  });
  QTest::mouseClick(dlg->m_btnValueTable, Qt::LeftButton);
  EXPECT_TRUE(sawEditor);
  // Accepting the editor only marks the sets as changed; OK then writes the file and clears the
  // mark.
  EXPECT_EQ(dlg->m_bSetsChanged, 1);
  EXPECT_EQ(quortest::ReadFile(path), before);
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  EXPECT_NE(quortest::ReadFile(path), before);
  EXPECT_EQ(dlg->m_bSetsChanged, 0);
}

TEST_F(DlgScriptParam, AnEditPreviewsAutomaticallyWithoutSaving) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeScript();
  Open(path, &frame);
  // The stored setting is 0, so a single click switches the automatic preview on.
  QTest::mouseClick(dlg->m_checkAutoPre, Qt::LeftButton);
  ASSERT_EQ(dlg->m_bAutoPre, 1);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  QWidget* view = frame.tabs->GetView(0);
  const QImage shortLine = view->grab().toImage();
  EXPECT_EQ(frame.saves, 1);  // the Preview button is a run the person asked for

  Type(0, 1, "900");
  quortest::Settle(10);
  EXPECT_NE(view->grab().toImage(), shortLine);
  // The images only show that something changed. The line taken out of the view proves that the
  // new value was used: its ends are 900 apart in x.
  JDatabase db;
  static_cast<CViewDrawBase*>(view)->GetImages(db);
  ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
  const auto* line = dynamic_cast<JLine*>(db.m_ImageArray.GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->m_EndPoint.x - line->m_StartPoint.x, 900.0);
  // The automatic preview saved nothing.
  EXPECT_EQ(frame.saves, 1);
}

TEST_F(DlgScriptParam, WordAndTablePreviewsShowTheRunsOutputInTheirOwnViews) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeOutputScript();
  Open(path, &frame);
  auto* word = dynamic_cast<CViewWord*>(frame.tabs->GetView(0));
  auto* table = dynamic_cast<CViewTable*>(frame.tabs->GetView(1));
  ASSERT_NE(word, nullptr);
  ASSERT_NE(table, nullptr);
  // One tab for each of the two actions, Word first and the table second; there is no drawing
  // action and so no third view.
  EXPECT_EQ(frame.tabs->GetView(2), nullptr);
  EXPECT_TRUE(word->GetRichEditCtrl().toPlainText().isEmpty());

  Type(1, 1, "world");
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  EXPECT_EQ(word->GetRichEditCtrl().toPlainText().trimmed().toStdString(), "Result of world");
  EXPECT_EQ(dlg->m_pViewWord.data(), word);
  EXPECT_EQ(frame.taken, 0);

  // The frame shows the table's view: Preview follows it to the table action.
  frame.tabs->SetCurView(1);
  Type(0, 1, "12.5");
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  EXPECT_EQ(dlg->m_script.m_nCurAction, 1);
  CGridCtrl* g = table->GetGrid();
  ASSERT_NE(g, nullptr);
  // A numbered heading row and column stand before the table's cells.
  EXPECT_EQ(g->GetRowCount(), 3);
  // The 2 x 3 table grows by one heading row and one heading column to 3 x 4. Each table cell
  // moves by one both ways: x, written to (1, 2), is read at (2, 3).
  EXPECT_EQ(g->GetColumnCount(), 4);
  EXPECT_EQ(g->GetItemText(1, 1, 1), "桩号");
  EXPECT_EQ(g->GetItemText(2, 3, 1), "12.5");
  EXPECT_EQ(g->GetItemText(2, 1, 1), "");
  // The Word view is no table view: it keeps the earlier result.
  EXPECT_EQ(word->GetRichEditCtrl().toPlainText().trimmed().toStdString(), "Result of world");
  EXPECT_GT(InkPixels(table), 0);

  // Binding again replaces the views: the dialog lets go of the old ones at once, and
  // the next preview fills the new Word view (the file still holds the first values).
  ASSERT_EQ(dlg->SetEditScript(path, "", 1, false), 1);
  EXPECT_TRUE(dlg->m_pViewWord.isNull());
  EXPECT_TRUE(dlg->m_pViewTable.isNull());
  quortest::Settle(10);
  auto* fresh = dynamic_cast<CViewWord*>(frame.tabs->GetView(0));
  ASSERT_NE(fresh, nullptr);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  EXPECT_EQ(dlg->m_pViewWord.data(), fresh);
  // The earlier preview asked the frame to save, but FakeFrame only counts such calls. The file
  // therefore still holds "hello" although "world" was typed.
  EXPECT_EQ(fresh->GetRichEditCtrl().toPlainText().trimmed().toStdString(), "Result of hello");
}

TEST_F(DlgScriptParam, AWordActionWithItsOwnOutputLeavesTheWordViewEmpty) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  Open(MakeOutputScript(1), &frame);
  auto* word = dynamic_cast<CViewWord*>(frame.tabs->GetView(0));
  ASSERT_NE(word, nullptr);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  // The dialog did take up the view, so its being empty comes from the action's own output and not
  // from a preview that never ran.
  EXPECT_EQ(dlg->m_pViewWord.data(), word);
  EXPECT_TRUE(word->GetRichEditCtrl().toPlainText().isEmpty());
}

TEST_F(DlgScriptParam, WithoutWordThePreviewShowsTheTextOutputLineByLine) {
  // No Word on this machine: the run captures its text output instead of rich text.
  struct NoOffice {
    // An empty factory stands for a machine without Word. The destructor puts the backend back
    // even when an assertion leaves the test early, so later tests find it again.
    NoOffice() { RegisterOfficeFactory({}); }
    ~NoOffice() { CRunJSOffice::InstallOfficeBackend(); }
  } noOffice;
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  JScript s;
  JAction word;
  word.m_sName = "report";
  word.m_nKind = JAction::kWord;
  // The doubled backslash hands \n to the script as two characters; the script turns it into the
  // line break expected below.
  word.m_asCode = {"JCallFunction('wordAdd', '第一行\\n第二行', '')"};
  s.m_actions.Add(word);
  s.SetCurrentAction(0);
  Open(Save(s), &frame);
  auto* view = dynamic_cast<CViewWord*>(frame.tabs->GetView(0));
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  const QString text = view->GetRichEditCtrl().toPlainText();
  EXPECT_EQ(text.trimmed().toStdString(), "第一行\n第二行");
  EXPECT_FALSE(text.contains(QChar('\r')));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请检查是否正确安装了Microsoft Office Word软件!");
}

TEST_F(DlgScriptParam, AddingARowToAGroupTableChangesItsCellAndIsThereAfterReopening) {
  JScript s;
  // Kind 2 is a group, and its value is the text for the size of its table, here 2 rows and 2
  // columns. It has to follow when a row is added.
  JVariable group(2, "2行2列", "g", "rows");
  JVariableArray rows;
  // Each cell holds 10 * row + column, so its text tells where it came from: (1, 0) holds 10 and
  // (0, 1) holds 1.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) rows.m_sets.InsertItem(r, c, sCellText(std::to_string(10 * r + c)));
  rows.m_sets.ReviseItemRC();
  group.SetVarArray(rows);
  s.m_variables.Add(group);
  const std::string path = Save(s);
  Open(path);
  ASSERT_EQ(Cell(0, 1), "2行2列");

  // The editor's grid: a numbered heading row and column, then the table.
  bool sawEditor = false;
  QTimer::singleShot(0, [&sawEditor] {
    auto* editor = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    sawEditor = editor != nullptr;
    if (!editor) return;
    CGridCtrl* grid = editor->GetGrid();
    auto at = [grid](int r, int c) {
      QRect rect;
      grid->GetCellRect(r, c, &rect);
      return rect.center();
    };
    // Grid cell (2, 1) is the table's (1, 0), in its last row. Adding from there puts the new row
    // at grid row 3, and the 7 typed at (3, 2) becomes table cell (2, 1).
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(2, 1));
    QTest::mouseClick(static_cast<QPushButton*>(editor->Control(CDlgScriptDefVar::IDC_ADD)),
                      Qt::LeftButton);
    quortest::Settle(5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(3, 2));
    QTest::keyClicks(grid, "7");
    if (QWidget* ed = grid->GetInPlaceEditor()) QTest::keyClick(ed, Qt::Key_Return);
    quortest::Settle(5);
    QTest::mouseClick(static_cast<QPushButton*>(editor->Control(1)), Qt::LeftButton);
  });
  QRect cell;
  ASSERT_TRUE(dlg->Grid()->GetCellRect(0, 1, &cell));
  auto* btn = dynamic_cast<CGridBtnCellBase*>(dlg->Grid()->GetCell(0, 1));
  ASSERT_NE(btn, nullptr);
  // The button is painted inside the cell and is no widget of its own, so the cell has to work out
  // where it lies.
  QRect rects[5];
  ASSERT_TRUE(btn->CalcDrawCtlRects(rects, 5, cell));
  // The modal editor opens within this press and release and holds the test there until the queued
  // function has closed it.
  QTest::mousePress(dlg->Grid()->viewport(), Qt::LeftButton, {}, rects[0].center());
  QTest::mouseRelease(dlg->Grid()->viewport(), Qt::LeftButton, {}, rects[0].center());
  quortest::Settle(10);
  // Fatal, because without the editor the checks below would say nothing.
  ASSERT_TRUE(sawEditor);
  EXPECT_EQ(Cell(0, 1), "3行2列");
  EXPECT_EQ(dlg->m_script.m_variables.GetValue("g"), "3行2列");
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  delete dlg;
  dlg = nullptr;

  Open(path);
  EXPECT_EQ(Cell(0, 1), "3行2列");
  const JVariableArray after = dlg->m_script.m_variables[0].GetVarArray();
  ASSERT_EQ(after.m_sets.GetSize(), 3);
  // The old cells keep their places, and only the third row is new.
  EXPECT_EQ(after.m_sets.GetItem(0, 1).m_sText, "1");
  EXPECT_EQ(after.m_sets.GetItem(1, 0).m_sText, "10");
  EXPECT_EQ(after.m_sets.GetItem(2, 1).m_sText, "7");
}

// F8 runs the current action for real and hands the result to the frame; the run leaves
// no run window behind, and the dialog goes on taking keys.
TEST_F(DlgScriptParam, F8RunsForRealAndTheDialogStaysUsable) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  Open(MakeScript(2), &frame);
  QTest::keyClick(dlg->Grid(), Qt::Key_F8);
  quortest::Settle(10);
  // Unlike a preview, which leaves this count at 0, a real run hands its result to the frame.
  EXPECT_EQ(frame.taken, 1);
  EXPECT_EQ(RunningScript()->FindWnd(), nullptr);
  QTest::keyClick(dlg->Grid(), Qt::Key_W, Qt::ControlModifier);  // the second button
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "1");
}

// F1 tells the run frame first and then opens the suite's help file; without a frame
// only the help file opens. A pop-up dialog answers it too.
TEST_F(DlgScriptParam, HelpKeyTellsTheFrameAndOpensTheHelp) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // Put back however the test ends.
  struct Restore {
    CSTDGlobeInfo* g;
    std::string root;
    ~Restore() {
      unsetenv("QUORVID_OPENER");
      g->m_sRootPath = root;
    }
  } restore{g, g->m_sRootPath};
  g->m_sRootPath = dir + "/install/";
  const std::string help = g->GetHelpFile(0);
  std::ofstream(help) << "help";
  const std::string log = dir + "/opened.txt";
  const std::string opener = dir + "/opener.sh";
  // Writes one line per argument, so the log lists what was opened, in order. The temporary stream
  // closes at the end of the statement, which leaves the script complete before anything runs it.
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << log << "; done\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  // The opener runs on its own; waits for its lines without a fixed delay.
  auto opened = [&](size_t lines) {
    std::string text;
    // Counts line ends, so a line still being written is not taken for a whole one. The tries are
    // limited: if the lines never come, the text read so far is returned and the comparison fails
    // instead of hanging.
    for (int i = 0; i < 1000; ++i) {
      text.clear();
      plat::ReadWholeFile(log, text);
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
      quortest::Settle(10);
    }
    return text;
  };

  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeScript();
  Open(path, &frame);
  QTest::keyClick(dlg->Grid(), Qt::Key_F1);
  EXPECT_EQ(frame.helps, 1);
  EXPECT_EQ(opened(1), help + "\n");

  dlg->m_pFrame = nullptr;
  dlg->m_bPopup = 1;
  QTest::keyClick(dlg->Grid(), Qt::Key_F1);
  EXPECT_EQ(frame.helps, 1);
  // The log is only appended to, so the second opening is seen as a second line while the frame's
  // count stays at 1.
  EXPECT_EQ(opened(2), help + "\n" + help + "\n");
}

}  // namespace
