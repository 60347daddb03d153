// The value cells of a variable grid driven as a person drives them: typing into a
// number cell, picking from a list, pressing the cell's buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorGrid/ui/CTitleTip.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "../../tests/ReplacedFunction.h"

namespace {

// The tests combine the codes like this: type 0 is a number held in m_dValue; type 1 with stat 1
// is a point as "x,y,z" text; type 2 is a group, a table with stat 1 and nested variables with
// stat 2; type 4 is a file or folder, where cust 1 stores a path, 0 also the file's bytes, and 3 a
// folder.
JVariable Var(int type, int stat, int cust, double number = 0, const std::string& text = "") {
  JVariable var;
  var.m_nType = type;
  var.m_nStat = stat;
  var.m_nCust = cust;
  var.m_dValue = number;
  var.m_sValue = text;
  return var;
}

// A grid owner as the suite's variable grids are: one variable per row in column 1.
class VarGrid : public CGridOwner {
 public:
  VarGrid() : grid(4, 2) {
    grid.SetOwner(this);
    btnData.SetGrid(&grid);
    grid.setAttribute(Qt::WA_DontShowOnScreen);
    grid.SetColumnWidth(0, 80);
    grid.SetColumnWidth(1, 220);
    for (int r = 0; r < 4; ++r) grid.SetRowHeight(r, 22);
    grid.resize(340, 140);
    grid.show();
  }
  // Replaces all variables and then fills the cells, with variable i in row i. The grid has four
  // rows, so a list may hold at most four.
  void Bind(const std::vector<JVariable>& list) {
    vars.RemoveAll();
    for (JVariable v : list) vars.Add(v);
    for (int i = 0; i < vars.GetSize(); ++i)
      CDlgScriptParam::ScriptParamUpdateViewFromData(&grid, i, 1, vars.ElementAt(i), &btnData);
    // Grabbing forces a full paint, so the cells have been drawn once before a test sends mouse or
    // key events.
    grid.grab();
    quortest::Settle(10);
  }
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    // Ignores the name column and rows without a variable: with one variable bound, rows 1 to 3
    // end here.
    if (n.iColumn != 1 || n.iRow < 0 || n.iRow >= vars.GetSize()) return 0;
    // The answer decides the edit: 0 accepts the typed text, -1 refuses it and the cell keeps its
    // old value.
    if (n.hdr.code == LVN_ENDLABELEDITW)
      return CDlgScriptParam::ScriptParamCheckEdit(&grid, n.iRow, n.iColumn, vars.ElementAt(n.iRow))
                 ? 0
                 : -1;
    if (n.hdr.code == NM_CLICK) {
      ++clicks;
      // The row is passed twice, as grid row and as variable index, because the two are the same
      // here. A result of 0 means the variable was not changed, so the cell is rebuilt only for
      // other results.
      lastResult = CDlgScriptParam::ScriptParamOnGridClick(&grid, n.iRow, 1, n.iRow, vars, &btnData,
                                                           &setsChanged, script);
      if (lastResult)
        CDlgScriptParam::ScriptParamUpdateViewFromData(&grid, n.iRow, 1, vars.ElementAt(n.iRow),
                                                       &btnData);
    }
    return 0;
  }
  QPoint CellCentre(int row) {
    QRect r;
    grid.GetCellRect(row, 1, &r);
    return r.center();
  }
  // Presses the index-th button of a row's value cell with the mouse.
  void PressButton(int row, int index) {
    QRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, 1, &cell));
    auto* btn = dynamic_cast<CGridBtnCellBase*>(grid.GetCell(row, 1));
    ASSERT_NE(btn, nullptr);
    // Five is the capacity handed to CalcDrawCtlRects; index must name a button the cell really
    // has.
    QRect rects[5];
    ASSERT_TRUE(btn->CalcDrawCtlRects(rects, 5, cell));
    const int before = clicks;
    // Press and release are sent separately so that the button hit can be read while the cell
    // still exists.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, rects[index].center());
    EXPECT_EQ(btn->GetLastCtlClicked(), index);
    // The owner may rebuild the cell on the release: btn is not used after it.
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, rects[index].center());
    quortest::Settle(10);
    // One press must lead to exactly one click notification, neither lost nor doubled.
    EXPECT_EQ(clicks, before + 1);
  }
  // Finds the open cell editor among the viewport's children, or returns null. Tests call it again
  // after each commit instead of keeping the old pointer, since the grid may have closed or
  // replaced that widget.
  QWidget* Editor() {
    for (QObject* child : grid.viewport()->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || !w->property(kCellEditorProperty).toBool() || w->isHidden()) continue;
      // An edit that is already ending can still be a child of the viewport, and counting it would
      // make a closed editor look open.
      if (auto* e = dynamic_cast<CInPlaceEdit*>(w); e && e->IsEnding()) continue;
      return w;
    }
    return nullptr;
  }

  CGridCtrl grid;
  CBtnDataBase btnData;
  JVariableArray vars;
  int clicks = 0;
  // -1 means no click has been handled yet, which tells it apart from a click that changed nothing
  // (0).
  int lastResult = -1;
  int setsChanged = -1;
  // Not owned. It stays null unless a test sets it, and the object must outlive any button press.
  JScript* script = nullptr;
};

class ParamGridUi : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    dir = quortest::FreshDir("paramgrid");
  }
  plat::UiRecorder rec;
  // Dialogs and messages go to rec, which answers them from prepared values, so no test waits for
  // a person. The host holds a pointer to rec and so must be declared after it.
  plat::ScopedUiHost host{&rec};
  std::string dir;
};

TEST_F(ParamGridUi, RefusedNumberKeepsTheEditorOpenWithTheReason) {
  VarGrid g;
  g.Bind({Var(0, -1, 0, 5)});
  QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.CellCentre(0));
  // The key goes to the grid, not to an editor: it opens the editor with "a" as its first letter,
  // and "bc" then makes it "abc".
  QTest::keyClick(&g.grid, Qt::Key_A);
  auto* edit = qobject_cast<QPlainTextEdit*>(g.Editor());
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "bc");
  QTest::keyClick(edit, Qt::Key_Return);
  quortest::Settle(30);

  // The cell keeps the old value, the editor is back with what was typed, and the
  // reason stands under the cell.
  EXPECT_EQ(g.grid.GetItemText(0, 1, 1), "5");
  // Asked for again, because the editor that came back need not be the widget that was typed into.
  edit = qobject_cast<QPlainTextEdit*>(g.Editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText().toStdString(), "abc");
  CTitleTip* tip = nullptr;
  for (QObject* child : g.grid.viewport()->children())
    if (auto* t = dynamic_cast<CTitleTip*>(child); t && t->isVisible()) tip = t;
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_NE(tip->GetText().find("abc"), std::string::npos) << tip->GetText();
  EXPECT_NE(tip->GetText().find("数字"), std::string::npos) << tip->GetText();
  // Copying the cell back into the variable shows that the refused text reached neither of them:
  // the value is still 5.
  CDlgScriptParam::ScriptParamUpdateDataFromView(&g.grid, 0, 1, g.vars.ElementAt(0), &g.btnData);
  EXPECT_EQ(g.vars[0].m_dValue, 5);

  // The whole text is selected: a number typed now replaces it and is taken.
  QTest::keyClicks(edit, "7.25");
  QTest::keyClick(edit, Qt::Key_Return);
  quortest::Settle(30);
  EXPECT_EQ(g.grid.GetItemText(0, 1, 1), "7.25");
  // Accepting the number closes the editor and takes the earlier reason away with it.
  EXPECT_EQ(g.Editor(), nullptr);
  EXPECT_FALSE(tip->isVisible());
  CDlgScriptParam::ScriptParamUpdateDataFromView(&g.grid, 0, 1, g.vars.ElementAt(0), &g.btnData);
  EXPECT_EQ(g.vars[0].m_dValue, 7.25);
}

TEST_F(ParamGridUi, PickFromTheListOfDefaults) {
  VarGrid g;
  JVariable var = Var(0, -1, 0, 1);
  std::vector<std::string> defaults{"1", "2.5", "4"};
  var.SetDefaultValue(defaults);
  g.Bind({var});
  // Having default values is what turns this number cell into a list; without them it is a plain
  // text cell.
  ASSERT_EQ(g.grid.GetCellType(0, 1), GRIDCELL_COMBO);
  QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.CellCentre(0));
  QTest::keyClick(&g.grid, Qt::Key_F2);
  quortest::Settle(10);
  auto* combo = qobject_cast<QComboBox*>(g.Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  // The list starts on the current value "1", so one step down reaches "2.5".
  QTest::keyClick(combo, Qt::Key_Down);
  quortest::Settle(10);
  // The step may already have committed the choice and closed the editor, in which case combo must
  // not be touched.
  if (g.Editor()) QTest::keyClick(combo, Qt::Key_Return);
  quortest::Settle(30);
  EXPECT_EQ(g.grid.GetItemText(0, 1, 1), "2.5");
  CDlgScriptParam::ScriptParamUpdateDataFromView(&g.grid, 0, 1, g.vars.ElementAt(0), &g.btnData);
  EXPECT_EQ(g.vars[0].m_dValue, 2.5);
}

TEST_F(ParamGridUi, FileButtonChoosesThroughTheHookAndStoresRelative) {
  VarGrid g;
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  g.Bind({Var(4, 0, 1, 0, "data/old.txt")});
  // Set again because Bind empties this same array first, and the button press resolves paths
  // against the folder of this file.
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  ASSERT_EQ(g.grid.GetCellType(0, 1), GRIDCELL_BUTTONCOMBO);

  // An answer is a flag for accepted or cancelled and the chosen paths.
  rec.fileDialogAnswers = {{true, {dir + "/scripts/sub/new.dwg"}}};
  g.PressButton(0, 0);
  ASSERT_EQ(rec.fileDialogs.size(), 1u);
  const plat::FileDialogRequest& req = rec.fileDialogs[0];
  EXPECT_TRUE(req.open);
  EXPECT_FALSE(req.pickFolder);
  // The stored "data/old.txt" is joined to the folder of road.qcf, giving scripts/data/old.txt. On
  // the way back that folder is cut off again, so scripts/sub/new.dwg is stored as "sub/new.dwg".
  EXPECT_EQ(req.initialPath, dir + "/scripts/data/old.txt");
  EXPECT_EQ(req.filter, "所有文件(*.*)|*.*||");
  EXPECT_EQ(g.lastResult, 1);
  EXPECT_EQ(g.vars[0].m_sValue, "sub/new.dwg");
  EXPECT_EQ(g.grid.GetItemText(0, 1, 1), "sub/new.dwg");

  // Outside the script's folder tree the path stays as chosen... or climbs out of it;
  // either way it reads back to the chosen file.
  rec.fileDialogAnswers = {{true, {"/srv/other/x.dwg"}}};
  g.PressButton(0, 0);
  EXPECT_EQ(CParamGridCells::AbsolutePath(g.vars[0].m_sValue, g.vars.m_sDefaultFile),
            "/srv/other/x.dwg");

  // Cancelled: nothing changes.
  const std::string before = g.vars[0].m_sValue;
  rec.fileDialogAnswers = {{false, {}}};
  g.PressButton(0, 0);
  // A cancelled dialog gives 0, so the owner does not rebuild the cell either.
  EXPECT_EQ(g.lastResult, 0);
  EXPECT_EQ(g.vars[0].m_sValue, before);
}

TEST_F(ParamGridUi, OpenButtonGoesThroughTheSuitesOpener) {
  VarGrid g;
  quortest::WriteFile(dir + "/scripts/run.sh", "#!/bin/sh\necho hi\n");
  quortest::WriteFile(dir + "/scripts/notes.zzq", "data");
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  // Three rows for three outcomes: a script, an unknown kind of file, and a file that is never
  // written to disk. In these cells button 0 chooses a file and button 1 opens it.
  g.Bind({Var(4, 0, 1, 0, "run.sh"), Var(4, 0, 1, 0, "notes.zzq"), Var(4, 0, 1, 0, "missing.zzq")});
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";

  // A script is refused with a message; nothing runs.
  g.PressButton(0, 1);
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_NE(rec.messages[0].text.find("不能打开"), std::string::npos) << rec.messages[0].text;
  EXPECT_NE(rec.messages[0].text.find(dir + "/scripts/run.sh"), std::string::npos);
  EXPECT_EQ(g.lastResult, 0);

  // An unknown kind is opened only after the person agreed; the recorder keeps "no".
  g.PressButton(1, 1);
  // The recorder keeps all messages of the test, so the count grows from 1 to 2 here and must
  // still be 2 after the missing file.
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[1].keepAnswer, plat::IDNO);
  EXPECT_NE(rec.messages[1].text.find("notes.zzq"), std::string::npos);

  // A file that does not exist: nothing at all.
  g.PressButton(2, 1);
  EXPECT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(g.vars[2].m_sValue, "missing.zzq");
}

TEST_F(ParamGridUi, InternalFileImportAndExport) {
  VarGrid g;
  // The length is given because the bytes contain a zero, at which a plain C string would end
  // after "AB". Together with 0xff this shows that the content is handled as raw bytes and not as
  // text.
  const std::string bytes("AB\0CD\xff", 6);
  quortest::WriteFile(dir + "/scripts/in/blob.bin", bytes);
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  // With cust 0 button 0 imports: it stores the relative path and also reads the file's content
  // into m_aData. Button 1 exports those bytes.
  g.Bind({Var(4, 0, 0, 0, "")});
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";

  rec.fileDialogAnswers = {{true, {dir + "/scripts/in/blob.bin"}}};
  g.PressButton(0, 0);
  EXPECT_EQ(g.lastResult, 1);
  EXPECT_EQ(g.vars[0].m_sValue, "in/blob.bin");
  EXPECT_EQ(std::string(g.vars[0].m_aData.begin(), g.vars[0].m_aData.end()), bytes);

  // The stored bytes go out, whatever the file on disk holds now.
  quortest::WriteFile(dir + "/scripts/in/blob.bin", "changed");
  std::filesystem::create_directories(dir + "/out");
  rec.fileDialogAnswers = {{true, {dir + "/out/copy.bin"}}};
  g.PressButton(0, 1);
  ASSERT_EQ(rec.fileDialogs.size(), 2u);
  EXPECT_FALSE(rec.fileDialogs[1].open);
  // The extension and the suggested path both come from the stored name "in/blob.bin".
  EXPECT_EQ(rec.fileDialogs[1].defaultExt, "bin");
  EXPECT_EQ(rec.fileDialogs[1].initialPath, dir + "/scripts/in/blob.bin");
  EXPECT_EQ(g.lastResult, 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/out/copy.bin"), bytes);
}

TEST_F(ParamGridUi, FolderChooserStoresTheFolderRelative) {
  VarGrid g;
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  g.Bind({Var(4, 0, 3, 0, "old/place")});
  g.vars.m_sDefaultFile = dir + "/scripts/road.qcf";
  rec.fileDialogAnswers = {{true, {dir + "/scripts/maps"}}};
  g.PressButton(0, 0);
  ASSERT_EQ(rec.fileDialogs.size(), 1u);
  EXPECT_TRUE(rec.fileDialogs[0].pickFolder);
  // The chooser starts in the parent of the stored folder, and that path is left relative:
  // "old/place" gives "old/". The file button, by contrast, passes a full path.
  EXPECT_EQ(rec.fileDialogs[0].initialPath, "old/");
  EXPECT_EQ(g.vars[0].m_sValue, "maps");
}

// The CAD host's pick functions stand in for the host here.
std::string g_pickOk;
std::string g_pickValue;
int g_pickRuns = 0;
// A pick function takes no arguments and returns nothing; it answers through the global result
// slots, with "1" or "0" for success in slot 0 and the picked value in slot 1.
void FakePick() {
  ++g_pickRuns;
  STDGlobeInfo()->SetResult(g_pickOk, 0);
  STDGlobeInfo()->SetResult(g_pickValue, 1);
}

TEST_F(ParamGridUi, PickButtonsOnlyInTheCadHost) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  {
    VarGrid g;
    g.Bind({Var(0, -1, 3, 1)});
    // The same variable gives a plain text cell while no pick function is registered, so the
    // button depends on the registration and not on the variable alone.
    EXPECT_EQ(g.grid.GetCellType(0, 1), GRIDCELL_TEXT);
  }
  // The cell type is chosen when the cell is filled, so the functions have to be registered before
  // the next Bind.
  globe->AddFunction("QC_AcadDistance", &FakePick);
  globe->AddFunction("QC_AcadSelPoint", &FakePick);
  {
    VarGrid g;
    g.Bind({Var(0, -1, 3, 1), Var(1, 1, 0, 0, "0,0,0")});
    ASSERT_EQ(g.grid.GetCellType(0, 1), GRIDCELL_BUTTONCOMBO);
    g_pickRuns = 0;
    g_pickOk = "1";
    g_pickValue = "12.5";
    g.PressButton(0, 0);
    EXPECT_EQ(g_pickRuns, 1);
    EXPECT_EQ(g.lastResult, 1);
    EXPECT_EQ(g.vars[0].m_dValue, 12.5);
    EXPECT_EQ(g.grid.GetItemText(0, 1, 1), "12.5");

    // With success "0" the value slot must be ignored: 99 is offered, and the variable stays at
    // 12.5.
    g_pickOk = "0";
    g_pickValue = "99";
    g.PressButton(0, 0);
    EXPECT_EQ(g.lastResult, 0);
    EXPECT_EQ(g.vars[0].m_dValue, 12.5);

    g_pickOk = "1";
    // A point is kept as the text that was picked, so large coordinates lose no digits.
    g_pickValue = "500000.125,4000000.5,12";
    g.PressButton(1, 0);
    EXPECT_EQ(g.vars[1].m_sValue, "500000.125,4000000.5,12");
  }
  // The function table is shared by the whole process, and PointArrowOutsideTheHostOpensTheList
  // needs these two to be gone.
  globe->DelFunction("QC_AcadDistance");
  globe->DelFunction("QC_AcadSelPoint");
}

JVariableArray* g_seenMembers = nullptr;
int g_editorAnswer = 0;
// The request travels as an untyped pointer in the global object, so the cast holds only while the
// caller sets a GroupEditRequest. Changes to the sets are reported before the answer is looked at,
// which lets the test see them on a cancel too.
void FakeGroupEditor() {
  auto* req = static_cast<CParamGridCells::GroupEditRequest*>(STDGlobeInfo()->GetObject());
  g_seenMembers = req->vars;
  req->setsChanged = 1;
  req->ok = g_editorAnswer;
  if (g_editorAnswer) {
    req->vars->ElementAt(0).m_dValue = 42;
    req->valueName = "edited";
  }
}

TEST_F(ParamGridUi, CustomGroupOpensTheNestedEditorByName) {
  JVariable group = Var(2, 2, 0);
  JVariable member = Var(0, -1, 0, 1);
  // The group starts with one member of value 1 and one named set, "base".
  group.GetVarArrayPtr()->Add(member);
  group.GetVarArrayPtr()->AddDefaultValueByName("base");
  VarGrid g;
  g.Bind({group});
  ASSERT_EQ(g.grid.GetCellType(0, 1), GRIDCELL_BUTTONCOMBO);

  // Without a nested editor registered nothing opens and nothing changes. The window
  // library registers the real one at start-up, which would wait modally here.
  const CSTDGlobeInfo::Function real =
      STDGlobeInfo()->FindFunction(CParamGridCells::kGroupEditorFunction);
  STDGlobeInfo()->DelFunction(CParamGridCells::kGroupEditorFunction);
  g.PressButton(0, 0);
  EXPECT_EQ(g.lastResult, 0);

  STDGlobeInfo()->AddFunction(CParamGridCells::kGroupEditorFunction, &FakeGroupEditor);
  g_editorAnswer = 0;
  // Reset so that the 1 expected below can only come from this press.
  g.setsChanged = -1;
  g.PressButton(0, 0);
  EXPECT_EQ(g.lastResult, 0);
  EXPECT_EQ(g.setsChanged, 1);  // reported also when cancelled
  EXPECT_EQ(g.vars[0].m_pVarArray->ElementAt(0).m_dValue, 1);

  // On success the edited copy is taken over into the group: the member goes from 1 to 42, and the
  // returned set name becomes the group's own text.
  g_editorAnswer = 1;
  g.PressButton(0, 0);
  EXPECT_EQ(g.lastResult, 1);
  EXPECT_NE(g_seenMembers, g.vars[0].m_pVarArray);  // the editor worked on a copy
  EXPECT_EQ(g.vars[0].m_sValue, "edited");
  EXPECT_EQ(g.vars[0].m_pVarArray->ElementAt(0).m_dValue, 42);
  STDGlobeInfo()->DelFunction(CParamGridCells::kGroupEditorFunction);
  if (real) STDGlobeInfo()->AddFunction(CParamGridCells::kGroupEditorFunction, real);
}

TEST_F(ParamGridUi, PointArrowOutsideTheHostOpensTheList) {
  // The counter is shared with the pick test, so only a change from its present value counts.
  int pickRunsBefore = g_pickRuns;
  VarGrid g;
  JVariable point = Var(1, 1, 0, 0, "1,2,3");
  std::vector<std::string> defaults{"1,2,3", "500000,4000000,0"};
  point.SetDefaultValue(defaults);
  g.Bind({point});
  auto* cell = dynamic_cast<CGridBtnCellBase*>(g.grid.GetCell(0, 1));
  ASSERT_NE(cell, nullptr);
  // With no pick function registered the only button left is the list arrow. Pressing it opens the
  // two defaults as a combo box and does not change the value, hence the result 0.
  ASSERT_EQ(cell->GetDrawCtlNbr(), 1);
  ASSERT_EQ(cell->GetDrawCtlType(0), DFC_SCROLL);
  g.PressButton(0, 0);
  EXPECT_EQ(g.lastResult, 0);
  EXPECT_EQ(g_pickRuns, pickRunsBefore);
  auto* combo = qobject_cast<QComboBox*>(g.Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
}

JVariable* g_defVarTarget = nullptr;
// The start values here and below are ones the test does not expect, so a fake that was never
// called cannot pass for one that was.
int g_defVarIndex = -2;
bool g_defVarHadScript = false;
int g_defVarScriptCount = -1;
// Notes what the request carried, then replaces the table with ten cells and reports success. The
// script may be null, and its variables are counted during the call because the count differs
// afterwards.
void FakeDefVarEditor() {
  auto* req = static_cast<CParamGridCells::DefVarEditRequest*>(STDGlobeInfo()->GetObject());
  g_defVarTarget = req->var;
  g_defVarIndex = req->varIndex;
  g_defVarHadScript = req->script != nullptr;
  g_defVarScriptCount = req->script ? req->script->m_variables.GetSize() : -1;
  // Two rows of five cells.
  req->arrVar->m_sets.RemoveAll();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) req->arrVar->m_sets.InsertItem(r, c, sCellText("x"));
  req->ok = 1;
}

TEST_F(ParamGridUi, TableGroupOpensTheDefaultValueEditorByName) {
  JVariable table = Var(2, 1, 0);
  table.GetVarArrayPtr()->m_sets.InsertItem(0, 0, sCellText("a"));
  VarGrid g;
  g.Bind({Var(0, -1, 0, 1), table});
  // A table cell shows only its size as rows and columns; the single cell at 0,0 gives one row and
  // one column.
  EXPECT_EQ(g.grid.GetItemText(1, 1, 1), "1行1列");
  {
    frametest::ReplacedFunction editor(CParamGridCells::kDefVarEditorFunction, &FakeDefVarEditor);
    g.PressButton(1, 0);
  }
  EXPECT_EQ(g.lastResult, 1);
  // The editor is given the grid's own variable here, unlike the nested group editor, which
  // receives a copy of the members.
  EXPECT_EQ(g_defVarTarget, &g.vars.ElementAt(1));
  EXPECT_FALSE(g_defVarHadScript);  // the owner gave no script
  EXPECT_EQ(g.vars[1].m_sValue, "2行5列");
  EXPECT_EQ(g.grid.GetItemText(1, 1, 1), "2行5列");

  JScript script;
  // The script has one variable of its own, which differs from the two in the grid, so the counts
  // below tell the lists apart.
  JVariable other = Var(1, 0, 0, 0, "s");
  script.m_variables.Add(other);
  g.script = &script;
  {
    frametest::ReplacedFunction editor(CParamGridCells::kDefVarEditorFunction, &FakeDefVarEditor);
    g.PressButton(1, 0);
  }
  EXPECT_EQ(g.lastResult, 1);
  EXPECT_TRUE(g_defVarHadScript);
  // While the editor runs, the script it receives lists the grid's two variables, and index 1
  // points at the table among them. Afterwards the owner's script must again hold just its own
  // one.
  EXPECT_EQ(g_defVarScriptCount, 2);
  EXPECT_EQ(g_defVarIndex, 1);
  EXPECT_EQ(script.m_variables.GetSize(), 1);
}

}  // namespace
