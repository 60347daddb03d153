// An editor another module opens through the registered function: confirmed with OK it
// closes and its follow-up runs once on the confirmed table; cancelled, nothing runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorProgramRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace {

// Loads the two sheet modules into the host, opens the table editor under a window name as a
// caller would, and drives it by mouse and keys. The table goes in as a function item or an
// argument, and the editor is then found again by its window name. After OK the confirmed table is
// seen through QSGlobeInfo, either by the drawing command or by a registered function;
// m_bFunctionTable is back at 0 once it has been used. The fixture's modules, document and
// registered function are set up and removed around each test.
std::string CallerModule(const char* name) {
  return (quortest::StageDir() / "bin" / name).string();
}

// The follow-up is registered as a plain function without arguments, so what it saw is kept in
// globals, which SetUp resets for the next test.
int g_runs = 0;
std::string g_seen;
// Reads the first cell while the follow-up runs, so g_seen shows which table was in place at that
// moment.
void FollowUp() {
  ++g_runs;
  g_seen = QSGlobeInfo()->m_FunctionTable.GetAt(0).GetAt(0).m_sText;
}

class CallerEditorInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    ASSERT_TRUE(acrxDynamicLinker->loadModule(CallerModule("Quorsheet.arx").c_str(), false));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(CallerModule("QuorsheetUi.arx").c_str(), false));
    g_runs = 0;
    g_seen.clear();
    STDGlobeInfo()->AddFunction("SheetTestFollowUp", &FollowUp);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("SheetTestFollowUp");
    // Input still queued would otherwise be left for the next test, since the host is shared.
    cadhost::Host::Current().Input().Clear();
    // Modules are unloaded in the reverse of their loading order, and the document is closed last.
    acrxDynamicLinker->unloadModule(CallerModule("QuorsheetUi.arx").c_str());
    acrxDynamicLinker->unloadModule(CallerModule("Quorsheet.arx").c_str());
    acDocManager->closeDocument(acDocManager->curDocument());
  }
  // Opened as another module does: the table in function item 0, the follow-up and the
  // window name as parameters.
  CTableDlg* OpenForCaller(const std::string& followUp) {
    CTableParam t;
    t.m_nRow = 2;
    t.m_nCol = 2;
    t.m_aRowHeight = {8.0};
    t.m_aColWidth = {20.0};
    // Counts and sizes are set before ReviseParam and cell texts after it; one height and one
    // width are given for the 2 x 2 table.
    t.ReviseParam();
    t.GetItemPtr(1, 1)->m_sText = "asked";
    // The item must be set before RunFunction, and t is a local, so its address holds just until
    // this method returns.
    STDGlobeInfo()->SetFunctionItem(&t);
    STDGlobeInfo()->RunFunction(CQSGlobeInfo::kOpenFunction, followUp, "caller");
    auto* dlg =
        dynamic_cast<CTableDlg*>(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kEditorWindow, "caller"));
    // A failed lookup or cast gives null, which is returned without waiting; the tests assert on
    // it.
    if (dlg) {
      dlg->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
    }
    return dlg;
  }
  // Types into the first table cell, just past the fixed rows and columns, which is cell (0, 0) of
  // the table. The window must already be active; Return ends the edit so that the text is in the
  // grid before a button is pressed.
  void Type(CTableDlg* dlg, const std::string& text) {
    CGridCtrl* grid = dlg->Grid();
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), grid->GetFixedColumnCount(), &cell));
    QWindow* w = dlg->windowHandle();
    QTest::mouseClick(w, Qt::LeftButton, {}, grid->mapTo(dlg, cell.center()));
    for (char c : text) QTest::keyClick(w, c);
    QTest::keyClick(w, Qt::Key_Return);
    quortest::SettleRounds();
  }
  // The click may close and delete the editor, so dlg is not touched after it. For the same reason
  // the tests hold the editor in a QPointer.
  void Press(CTableDlg* dlg, QDialogButtonBox::StandardButton which) {
    QPushButton* b = dlg->findChild<QDialogButtonBox*>()->button(which);
    quortest::ActivateForInput(dlg->window());
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, b->mapTo(dlg, b->rect().center()));
    quortest::SettleRounds(2);
  }
};

TEST_F(CallerEditorInHost, OkClosesAndTheDrawingFollowUpDrawsTheConfirmedTableOnce) {
  QPointer<CTableDlg> dlg = OpenForCaller("QS_TABLE_DRAW");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text().toStdString(),
            "确 定");
  Type(dlg, "done");
  Press(dlg, QDialogButtonBox::Ok);
  // Closed can mean two things here: the object is already deleted, or it still exists without a
  // window.
  EXPECT_TRUE(dlg.isNull() || !dlg->HasWindow()) << "a caller's editor with a follow-up closes";
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kEditorWindow, "caller"), nullptr);
  cadhost::Host& host = cadhost::Host::Current();
  // The point is queued before the host runs, so the drawing command finds it waiting.
  host.Input().Pick(512345.5, 4012345.25, 0);
  host.RunUntilIdle();
  AcDbDatabase* db = acDocManager->curDocument()->database();
  std::vector<std::string> texts;
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbText* text = nullptr;
    // Entities that do not open as text are passed over; those that do are closed again after
    // reading.
    if (acdbOpenObject(text, ids[i], AcDb::kForRead) != Acad::eOk || !text) continue;
    texts.push_back(text->textStringConst());
    text->close();
  }
  std::sort(texts.begin(), texts.end());
  // "asked" was set in cell (1, 1) by the caller and "done" typed into (0, 0); the two empty cells
  // add no text. Sorting makes the order of the entities irrelevant.
  EXPECT_EQ(texts, (std::vector<std::string>{"asked", "done"}));
  EXPECT_EQ(QSGlobeInfo()->m_bFunctionTable, 0) << "drawn once";
  // Counted before the command is run by hand, so an equal count afterwards shows that the second
  // run added nothing.
  const int entities = CAcEntOpr::GetAllEntId(db).length();
  EXPECT_TRUE(host.RunCommand("QS_TABLE_DRAW"));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), entities) << "nothing waits to be drawn again";
}

TEST_F(CallerEditorInHost, AFunctionFollowUpRunsOnceAndCancelRunsNothing) {
  // The function kind of follow-up: opened by the settings object itself.
  CTableParam t;
  t.m_nRow = 1;
  t.m_nCol = 1;
  t.m_aRowHeight = {8.0};
  t.m_aColWidth = {20.0};
  t.ReviseParam();
  QSGlobeInfo()->OpenOKTABLEDlg(t, "SheetTestFollowUp", "fn", 1);
  QPointer<CTableDlg> dlg =
      dynamic_cast<CTableDlg*>(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kEditorWindow, "fn"));
  ASSERT_TRUE(dlg);
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  Type(dlg, "fn1");
  Press(dlg, QDialogButtonBox::Ok);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_seen, "fn1");
  EXPECT_EQ(QSGlobeInfo()->m_bFunctionTable, 0);

  // The window name "fn" is used again, which the lookup below needs to lead to the new editor.
  QSGlobeInfo()->OpenOKTABLEDlg(t, "SheetTestFollowUp", "fn", 1);
  dlg = dynamic_cast<CTableDlg*>(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kEditorWindow, "fn"));
  ASSERT_TRUE(dlg);
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  Type(dlg, "fn2");
  Press(dlg, QDialogButtonBox::Cancel);
  EXPECT_TRUE(dlg.isNull() || !dlg->HasWindow());
  // The count still stands at 1 from the first editor; a follow-up after Cancel would have made it
  // 2.
  EXPECT_EQ(g_runs, 1) << "cancel runs nothing";
  EXPECT_EQ(QSGlobeInfo()->m_bFunctionTable, 0);
}

// The command a caller names for after OK is kept for a script with the full state, and
// left out for a drawing's script, whose rules end with its run.
TEST_F(CallerEditorInHost, ADrawingScriptsEditorKeepsNoCommandForAfterOk) {
  for (const bool restricted : {false, true}) {
    QPointer<CTableDlg> dlg;
    {
      // The optional lets one loop body serve both cases: the scope exists just for the restricted
      // one, covers the opening, and has ended before the editor is checked and cancelled.
      std::optional<CLuaRestricted::Scope> scope;
      if (restricted) scope.emplace();
      dlg = OpenForCaller("QS_TABLE_DRAW");
    }
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->m_sFollowUp, restricted ? "" : "QS_TABLE_DRAW") << (restricted ? "restricted" : "full");
    Press(dlg, QDialogButtonBox::Cancel);
    cadhost::Host::Current().Input().Clear();
  }
}

}  // namespace
