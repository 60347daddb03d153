// Where the import window stands and what it reads: beside the window that shows the
// running spreadsheet (which comes forward a moment later) or at the screen's right,
// and from the running spreadsheet's selection or a workbook file named.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "QuorPython.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CDlgExcelImport.h"
#include "UiRecorder.h"
#include "cadhost/CadHost.h"
#include "platform/OfficeExcel.h"

namespace {

using plat::office::Application;

xcb_window_t FocusedXWindow() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return 0;
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> r(
      xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr),
      &free);
  return r ? r->focus : 0;
}

class CDlgExcelImportPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    CWndOpr::ClearSaveWindowPlace(nullptr, CQSGlobeInfo::kImportWindow,
                                  CQSGlobeInfo::GetSettFile());
    dir = quortest::FreshDir("sheetimportplace");
    book = dir + "/running.xlsx";
    std::string out;
    ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                                  "for r in range(1, 5):\n  for c in range(1, 4):\n"
                                  "    ws.cell(r, c, 'r%dc%d' % (r, c))\nwb.save(sys.argv[1])\n",
                                  {book}, out),
              0)
        << out;
  }
  void TearDown() override {
    if (dlg) dlg->DestroyWindow();
    quortest::SettleRounds();
    // With a document open, the import sends its command; nobody here runs it.
    cadhost::Host::Current().Input().Clear();
    if (app.IsAttached()) app.Quit();
    if (shower.state() != QProcess::NotRunning) {
      shower.kill();
      shower.waitForFinished(5000);
    }
    CWndOpr::ClearSaveWindowPlace(nullptr, CQSGlobeInfo::kImportWindow,
                                  CQSGlobeInfo::GetSettFile());
  }
  void OpenWindow() {
    dlg = new CDlgExcelImport;
    dlg->InitDialog();
    dlg->ShowNormal();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  }
  void ClickButton(QPushButton* b) {
    quortest::ActivateForInput(dlg->window());
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, b->mapTo(dlg, b->rect().center()));
    quortest::SettleRounds(2);
  }
  // The spreadsheet the user runs, its workbook open with B2:C3 selected, and a window
  // of another program whose title names the workbook, as the desktop's program shows it.
  void RunSpreadsheet() {
    app = Application::Create();
    ASSERT_TRUE(app.IsAttached());
    ASSERT_TRUE(app.GetWorkbooks().Open(book, 0, false).IsAttached()) << app.LastError();
    app.ActiveSheet().GetRange("B2:C3").Select();
    app.SetUserControl(true);
    ASSERT_EQ(Application::GetActive(), app);
    shower.start("xmessage", {"-title", "running.xlsx - Calc", "-geometry", "700x500+40+30", "-bw",
                              "0", "workbook"});
    ASSERT_TRUE(shower.waitForStarted(5000));
  }

  std::string dir, book;
  Application app;
  QProcess shower;
  CDlgExcelImport* dlg = nullptr;
};

TEST_F(CDlgExcelImportPlace, WithoutASpreadsheetAtTheScreensRightAndAStoredPlaceWins) {
  ASSERT_FALSE(Application::GetActive().IsAttached());
  OpenWindow();
  const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
  const QRect at = dlg->frameGeometry();
  EXPECT_EQ(at.x() + at.width() + 30, area.x() + area.width());
  EXPECT_EQ(at.y(), (area.y() + area.height() - at.height()) / 2);
  EXPECT_EQ(dlg->findChild<QTimer*>("forward"), nullptr) << "nothing to bring forward";
  // Moved by the person and closed: the next window stands where this one stood.
  dlg->move(77, 66);
  quortest::SettleRounds();
  dlg->DestroyWindow();
  quortest::SettleRounds();
  // Another part of the suite asked for a workbook: the window names it, once.
  TableGlobeInfo()->m_LinkExcel.m_sFilePath = book;
  TableGlobeInfo()->m_LinkExcel.m_nSheet = 1;
  OpenWindow();
  EXPECT_EQ(dlg->frameGeometry().topLeft(), QPoint(77, 66));
  EXPECT_EQ(dlg->m_pFile->text().toStdString(), book);
  EXPECT_EQ(dlg->m_pSheet->count(), 1);
  EXPECT_TRUE(TableGlobeInfo()->m_LinkExcel.m_sFilePath.empty());
}

TEST_F(CDlgExcelImportPlace, BesideTheRunningSpreadsheetWhichComesForwardAndIsRead) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  RunSpreadsheet();
  // The other program's window is there once its title can be read.
  ASSERT_TRUE(QTest::qWaitFor(
      [] {
        QProcess info;
        info.setStandardErrorFile(QProcess::nullDevice());
        info.setStandardOutputFile(QProcess::nullDevice());
        info.start("xwininfo", {"-name", "running.xlsx - Calc"});
        return info.waitForFinished(5000) && info.exitCode() == 0;
      },
      quortest::kStateWaitMs));
  OpenWindow();
  // The window opens with the keyboard, until its timer brings the spreadsheet forward
  // (which may have run already on a loaded machine).
  auto* forward = dlg->findChild<QTimer*>("forward");
  ASSERT_NE(forward, nullptr);
  if (forward->isActive()) {
    const xcb_window_t focused = FocusedXWindow();
    if (forward->isActive()) EXPECT_EQ(focused, static_cast<xcb_window_t>(dlg->winId()));
  }
  const QRect at = dlg->frameGeometry();
  EXPECT_EQ(at.x() + at.width() + 30, 40 + 700) << "30 pixels in from the spreadsheet's right edge";
  EXPECT_EQ(at.y(), (30 + 500 - at.height()) / 2);
  ASSERT_NE(dlg->m_nSpreadsheetWnd, 0u);
  quortest::SaveShot(QGuiApplication::primaryScreen()->grabWindow(0), "sheet_import_beside");
  // A moment later the spreadsheet has the keyboard, so the person selects there.
  const xcb_window_t sheetWnd = dlg->m_nSpreadsheetWnd;
  EXPECT_TRUE(QTest::qWaitFor([sheetWnd] { return FocusedXWindow() == sheetWnd; }, quortest::kStateWaitMs));

  // No workbook named: the running spreadsheet's selection, then its whole sheet.
  dlg->activateWindow();
  ClickButton(dlg->m_pImportRange);
  ASSERT_EQ(dlg->m_TableParam.m_nRow, 2);
  ASSERT_EQ(dlg->m_TableParam.m_nCol, 2);
  EXPECT_EQ(dlg->m_TableParam.GetAt(0).GetAt(0).m_sText, "r2c2");
  EXPECT_EQ(dlg->m_TableParam.GetAt(1).GetAt(1).m_sText, "r3c3");
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nRow1, 2);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nRow2, 3);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nCol1, 2);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nCol2, 3);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nSheet, 1);
  EXPECT_TRUE(plat::office::SamePath(dlg->m_LinkExcelInfo.m_sPath, book))
      << dlg->m_LinkExcelInfo.m_sPath;
  ClickButton(dlg->m_pImportSheet);
  EXPECT_EQ(dlg->m_TableParam.m_nRow, 4);
  EXPECT_EQ(dlg->m_TableParam.m_nCol, 3);
  EXPECT_EQ(dlg->m_LinkExcelInfo.m_nRow1, -1) << "the whole sheet";
  // The user's spreadsheet and workbook stay open.
  EXPECT_EQ(Application::GetActive(), app);
  EXPECT_EQ(app.GetWorkbooks().Count(), 1);
  EXPECT_TRUE(ui.messages.empty());

  // A workbook typed in is read instead.
  const std::string other = dir + "/other.xlsx";
  std::string out;
  ASSERT_EQ(quortest::RunPython(
                "import sys, openpyxl\nwb = openpyxl.Workbook()\nwb.active['A1'] = 'file'\n"
                "wb.save(sys.argv[1])\n",
                {other}, out),
            0);
  dlg->m_pFile->setFocus();
  quortest::ActivateForInput(dlg->window());
  for (char c : other) QTest::keyClick(dlg->windowHandle(), c);
  quortest::ActivateForInput(dlg->window());
  QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
  quortest::SettleRounds(2);
  ClickButton(dlg->m_pImportSheet);
  ASSERT_EQ(dlg->m_TableParam.m_nRow, 1);
  EXPECT_EQ(dlg->m_TableParam.GetAt(0).GetAt(0).m_sText, "file");
  EXPECT_TRUE(plat::office::SamePath(dlg->m_LinkExcelInfo.m_sPath, other));
}

}  // namespace
