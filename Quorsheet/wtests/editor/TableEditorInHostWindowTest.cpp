// The editor opened by the host's command, a text typed into its grid and OK clicked:
// the table is drawn where the person picks, with the text written in the drawing's form
// when the output text replacement is on and as typed when it is off (ezdxf reads it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <sstream>

#include "../SheetWindowUtil.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "platform/Profile.h"

namespace {

std::string HostModule(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

TEST(TableEditorInHost, TypedTextIsDrawnThroughTheReplacementOnlyWhenItIsOn) {
  quortest::GLApp();
  cadhost::Host& host = cadhost::Host::Current();
  const std::string sett = CQSGlobeInfo::GetSettFile();
  std::string oldTurn;
  const bool hadTurn =
      plat::ReadProfileString(sett, CTableDlg::kTurnSection, CTableDlg::kTurnKey, oldTurn);
  const BillRecord oldPairs = TableGlobeInfo()->m_TurnText;
  TableGlobeInfo()->m_TurnText.RemoveAll();
  TableGlobeInfo()->m_TurnText.Add(BillItem("Φ", "%%c", ""));
  const std::string dir = quortest::FreshDir("sheeteditorhost");
  struct Case {
    bool on;
    const char* drawn;
  };
  const AcGePoint3d site(512345.5, 4012345.25, 0);
  for (const Case& k : {Case{true, "%%c20"}, Case{false, "Φ20"}}) {
    SCOPED_TRACE(k.drawn);
    plat::WriteProfileStrings(sett, CTableDlg::kTurnSection, {{CTableDlg::kTurnKey, "0"}});
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    AcDbDatabase* db = acDocManager->curDocument()->database();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(HostModule("Quorsheet.arx").c_str(), false));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(HostModule("QuorsheetUi.arx").c_str(), false));
    ASSERT_TRUE(host.RunCommand("QS_OPEN"));
    auto* dlg = dynamic_cast<CTableDlg*>(QSGlobeInfo()->m_pEditor);
    ASSERT_NE(dlg, nullptr);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
    QWindow* w = dlg->windowHandle();
    if (k.on) {
      QAction* turn = dlg->BarAction(CTableDlg::ID_TURN_TEXT);
      sheettest::ClickTool(dlg, qobject_cast<QToolBar*>(turn->parent()), turn);
      ASSERT_TRUE(turn->isChecked());
    }
    // The first cell clicked, the text typed, Enter to end the edit.
    CGridCtrl* grid = dlg->Grid();
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), grid->GetFixedColumnCount(), &cell));
    QTest::mouseClick(w, Qt::LeftButton, {}, grid->mapTo(dlg, cell.center()));
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("Φ"), Qt::NoModifier);
    QTest::keyClick(w, '2');
    QTest::keyClick(w, '0');
    QTest::keyClick(w, Qt::Key_Return);
    quortest::SettleRounds(2);
    ASSERT_EQ(grid->GetCell(grid->GetFixedRowCount(), grid->GetFixedColumnCount())->GetText(),
              "Φ20");
    quortest::SaveShot(dlg->grab(), k.on ? "sheet_host_editor_on" : "sheet_host_editor_off");
    // OK types the drawing command, cancelling what was half typed at the command line;
    // it places the table at the point picked.
    host.Input().Type("LI");
    QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(w, Qt::LeftButton, {}, ok->mapTo(dlg, ok->rect().center()));
    quortest::SettleRounds();
    host.Input().Pick(site.x, site.y, site.z);
    host.RunUntilIdle();
    const std::string dxf = dir + (k.on ? "/on.dxf" : "/off.dxf");
    ASSERT_EQ(db->saveAs(dxf.c_str()), Acad::eOk);
    std::string out;
    // Characters outside the file's code page are written as \U+ escapes.
    ASSERT_EQ(quortest::RunPython(
                  "import sys, re, ezdxf\n"
                  "texts = [e for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype() == "
                  "'TEXT']\n"
                  "print(len(texts))\n"
                  "t = [e for e in texts if e.dxf.text.endswith('20')]\n"
                  "print(re.sub(r'\\\\U\\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)),"
                  " t[0].dxf.text) if t else '-')\n"
                  "p = t[0].get_placement()[1] if t else (0, 0)\n"
                  "print('%.3f %.3f' % (p[0] - 512345.5, p[1] - 4012345.25))\n",
                  {dxf}, out),
              0)
        << out;
    std::istringstream lines(out);
    int count = 0;
    std::string text;
    double dx = 0, dy = 0;
    lines >> count >> text >> dx >> dy;
    EXPECT_EQ(text, k.drawn);
    EXPECT_EQ(count, 1) << "the only text of a blank table";
    // In the first cell: right of the picked corner and below it.
    EXPECT_GT(dx, 0);
    EXPECT_LT(dy, 0);
    std::string stored;
    ASSERT_TRUE(
        plat::ReadProfileString(sett, CTableDlg::kTurnSection, CTableDlg::kTurnKey, stored));
    EXPECT_EQ(stored, k.on ? "1" : "0");
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(HostModule("QuorsheetUi.arx").c_str()));
    ASSERT_TRUE(acrxDynamicLinker->unloadModule(HostModule("Quorsheet.arx").c_str()));
    acDocManager->closeDocument(acDocManager->curDocument());
  }
  TableGlobeInfo()->m_TurnText = oldPairs;
  plat::WritePrivateProfileString(CTableDlg::kTurnSection, CTableDlg::kTurnKey,
                                  hadTurn ? oldTurn.c_str() : nullptr, sett.c_str());
}

}  // namespace
