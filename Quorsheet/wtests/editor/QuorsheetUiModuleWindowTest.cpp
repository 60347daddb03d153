// Both modules loaded into the host: "QS_OPEN" opens the editor on a 6 x 6 table and, a
// second time, only brings it back; unloading the window module takes the editor down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "QuorGLTestApp.h"
#include "QuorWait.h"
#include "QuorProgramRun.h"
#include "platform/Folders.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace {

std::string Module(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

int VisibleEditors() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "CTableDlg" && w->isVisible()) ++n;
  return n;
}

TEST(QuorsheetUiModuleWindow, OpenTwiceThenUnload) {
  quortest::GLApp();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  // Left open, the document would take the commands later tests' editors send.
  struct CloseDocument {
    AcApDocument* doc;
    ~CloseDocument() { acDocManager->closeDocument(doc); }
  } closeDocument{acDocManager->curDocument()};
  cadhost::Host& host = cadhost::Host::Current();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("Quorsheet.arx").c_str(), false));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("QuorsheetUi.arx").c_str(), false));
  ASSERT_TRUE(host.RunCommand("QS_OPEN"));
  CSheetEditor* e = QSGlobeInfo()->m_pEditor;
  ASSERT_NE(e, nullptr);
  auto* dlg = dynamic_cast<CTableDlg*>(e);
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  CTableParam t = dlg->TableFromView();
  EXPECT_EQ(t.m_nRow, 6);
  EXPECT_EQ(t.m_nCol, 6);
  EXPECT_DOUBLE_EQ(t.m_aRowHeight[0], 5.0);
  EXPECT_DOUBLE_EQ(t.m_aColWidth[0], 15.0);
  dlg->InsertRow();
  ASSERT_TRUE(host.RunCommand("QS_OPEN"));
  EXPECT_EQ(QSGlobeInfo()->m_pEditor, e) << "the same editor";
  EXPECT_EQ(dlg->TableFromView().m_nRow, 7) << "its table kept";
  EXPECT_EQ(VisibleEditors(), 1);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(Module("QuorsheetUi.arx").c_str()));
  EXPECT_EQ(VisibleEditors(), 0);
  EXPECT_EQ(QSGlobeInfo()->m_pEditor, nullptr);
  ASSERT_TRUE(host.RunCommand("QS_OPEN"));  // no window module: a message, no window
  EXPECT_EQ(VisibleEditors(), 0);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(Module("Quorsheet.arx").c_str()));
}

}  // namespace

// A process that ends with both modules still loaded (a test that stopped half-way, a
// program that never unloads): the host it made before them ends after the process's
// statics, and its unload of the window module still reaches the plug-in's settings.
// The child, run as a program of its own, loads them and returns; its end must be clean.
TEST(QuorsheetUiModuleWindow, DISABLED_LeftLoadedAtTheEnd) {
  quortest::GLApp();
  (void)cadhost::Host::Current();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("Quorsheet.arx").c_str(), false));
  ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("QuorsheetUi.arx").c_str(), false));
  ASSERT_NE(QSGlobeInfo(), nullptr);
}

TEST(QuorsheetUiModuleWindow, ModulesLeftLoadedEndTheProcessCleanly) {
  const quortest::ProgramResult r =
      quortest::RunArgv({plat::ProgramFile(), "--gtest_also_run_disabled_tests",
                         "--gtest_filter=QuorsheetUiModuleWindow.DISABLED_LeftLoadedAtTheEnd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
}
