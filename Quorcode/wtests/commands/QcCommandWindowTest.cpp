// The opening commands in the host window as a person types them into its command line:
// QC_MODIFY opens the script in an editor frame over the host window, QC_CODE turns the
// lines picked in the drawing into code in an editor frame, and an image-menu button
// that names a menu opens that menu's window. Everything goes through the top-level
// windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "Quorcode/ui/CFrmScript2ACAD.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"

namespace {

std::string CwModule(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

const AcGePoint3d kCwSite(512345.25, 4012345.5, 0);

std::string CwPt(const AcGePoint3d& p) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.3f,%.3f", p.x, p.y);
  return buf;
}

// The host window with the modules loaded and the command line focused by a click.
class QcCommandWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    win = std::make_unique<cadhost::CadHostWindow>(host);
    win->resize(720, 560);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), quortest::kStateWaitMs));
    for (const char* m : {"QuorCADStd.arx", "Quorcode.arx", "QuorcodeUi.arx"})
      ASSERT_TRUE(acrxDynamicLinker->loadModule(CwModule(m).c_str(), false)) << m;
    for (const char* s : {"QC_MODIFY", "QC_CODE"}) saved[s] = QcGlobeInfo()->ReadIni(s, "sQcfFile");
    savedBase = QcGlobeInfo()->ReadIni("QC_CODE", "sPtBase", "0,0,0");
    QLineEdit* line = win->CommandLine();
    quortest::ActivateForInput(win->window());
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      line->mapTo(win.get(), line->rect().center()));
    ASSERT_EQ(win->focusWidget(), line);
  }
  void TearDown() override {
    for (const auto& [section, value] : saved) QcGlobeInfo()->WriteIni(section, "sQcfFile", value);
    QcGlobeInfo()->WriteIni("QC_CODE", "sPtBase", savedBase);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<CDlgImgMenu*>(w)) w->close();
    acDocManager->closeDocument(acDocManager->curDocument());
    for (const char* m : {"QuorcodeUi.arx", "Quorcode.arx", "QuorCADStd.arx"})
      acrxDynamicLinker->unloadModule(CwModule(m).c_str());
    win.reset();
  }
  // Types the lines one after another into the focused command line through the
  // top-level window, each once the host has read the one before; true when all went
  // and the host is idle again (a line astray fails at the bound instead of hanging).
  bool TypeLines(const std::vector<std::string>& lines) {
    std::size_t next = 0;
    bool typing = false, stop = false, timedOut = false;
    // The timers' context: they go with this call, never firing into a later one.
    QObject call;
    std::function<void()> tick = [&] {
      if (stop) return;
      QTimer::singleShot(20, &call, tick);
      if (typing || next >= lines.size() || !host.Input().Empty()) return;
      typing = true;
      quortest::ActivateForInput(win->window());
      for (char c : lines[next]) QTest::keyClick(win->windowHandle(), c);
      typing = false;
      ++next;
      quortest::ActivateForInput(win->window());
      QTest::keyClick(win->windowHandle(), Qt::Key_Return);
    };
    QTimer::singleShot(20, &call, tick);
    QTimer::singleShot(quortest::kStateWaitMs, &call, [&] {
      stop = timedOut = true;
      host.Input().Type("\x1b\x1b\x1b");
    });
    quortest::WaitFor([&] { return next == lines.size() && host.ActiveCommands().empty() && host.Input().Empty(); });
    stop = true;
    QTest::qWait(30);
    if (timedOut) ADD_FAILURE() << "the host did not read line " << next + 1;
    return !timedOut && next == lines.size() && host.ActiveCommands().empty();
  }
  // The one visible frame of that kind over the host window.
  template <class W = CFrmScript2ACAD>
  W* Frame(CQcWnd::Kind kind) {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<W*>(w); f && f->isVisible() && f->HasWindow() && f->GetKind() == kind)
        found = f;
    return found;
  }

  cadhost::Host host;
  std::unique_ptr<cadhost::CadHostWindow> win;
  AcDbDatabase* db = nullptr;
  std::map<std::string, std::string> saved;
  std::string savedBase;
};

TEST_F(QcCommandWindow, QcModifyOpensTheTypedScriptInAnEditorFrame) {
  const std::string dir = quortest::FreshDir("qcmodwin");
  JScript s = quortest::MakeScript(dir + "/row.qcf", {{"outputimage('LINE=|=0,0,0=|=' .. n .. ',0,0=|=0=|=3')"}});
  quortest::AddVariable(s, 0, "n", "6");
  ASSERT_TRUE(s.SaveFile(dir + "/row.qcf", 0));
  ASSERT_TRUE(TypeLines({"QC_MODIFY", "\"" + dir + "/row.qcf\""})) << host.Output();
  CFrmScript2ACAD* editor = Frame(CQcWnd::kFrmScript);
  ASSERT_NE(editor, nullptr) << host.Output();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  ASSERT_NE(editor->m_pViewVariable, nullptr);
  EXPECT_EQ(editor->m_pViewVariable->m_arVariable.GetValue("n"), "6") << "the script's values are shown";
  EXPECT_EQ(editor->GetScript().m_sFilePath, dir + "/row.qcf");
  EXPECT_EQ(editor->m_bEditFlag, 0);
  EXPECT_EQ(Frame<CFrmParam2ACAD>(CQcWnd::kFrmParam), nullptr) << "an editor, not a run frame";
  editor->close();
}

// Two lines at the site, picked by a window typed as corners, then a base point: the
// editor's code draws them again from that point.
TEST_F(QcCommandWindow, QcCodeTurnsPickedLinesIntoCodeInAnEditorFrame) {
  const AcGePoint3d base = kCwSite + AcGeVector3d(10, 20, 0);
  ASSERT_TRUE(TypeLines({"LINE", CwPt(base + AcGeVector3d(1, 2, 0)), CwPt(base + AcGeVector3d(4, 6, 0)), "",
                         "LINE", CwPt(base + AcGeVector3d(2, 0, 0)), CwPt(base + AcGeVector3d(2, 9, 0)), ""}))
      << host.Output();
  ASSERT_EQ(CAcEntOpr::GetAllEntId(db).length(), 2);
  ASSERT_TRUE(TypeLines({"QC_CODE", "W", CwPt(base + AcGeVector3d(-1, -1, 0)), CwPt(base + AcGeVector3d(5, 10, 0)),
                         "", CwPt(base)}))
      << host.Output();
  CFrmScript2ACAD* editor = Frame(CQcWnd::kFrmScript);
  ASSERT_NE(editor, nullptr) << host.Output();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  JScript code = editor->GetScript();
  CRunJScriptOut out(code);
  ASSERT_TRUE(CLuaScript::ExecuteScript(out.m_script, out)) << out.m_sError;
  std::vector<std::string> got;
  for (int i = 0; i < out.m_db.m_ImageArray.GetSize(); ++i)
    if (auto* l = dynamic_cast<JLine*>(out.m_db.m_ImageArray[i])) {
      char buf[128];
      snprintf(buf, sizeof buf, "%.3f %.3f %.3f %.3f", l->m_StartPoint.x, l->m_StartPoint.y, l->m_EndPoint.x,
               l->m_EndPoint.y);
      got.push_back(buf);
    }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"1.000 2.000 4.000 6.000", "2.000 0.000 2.000 9.000"}));
  editor->close();
}

// What a menu button that names another menu does: that menu's window opens over the
// host window at the page its file keeps.
TEST_F(QcCommandWindow, AButtonNamingAMenuOpensThatMenusWindow) {
  const std::string dir = quortest::FreshDir("qcmniwin");
  std::vector<std::string> lines;
  JImgMenuArray::GetDefaultContent(lines);
  JImgMenuArray menu;
  const std::string path = dir + "/sub.mni";
  ASSERT_TRUE(menu.LoadToolbarLines(lines, path, 0, 0));
  ASSERT_TRUE(menu.SaveToolbarFile(path));
  STDGlobeInfo()->RunFunction("QC_OpenMniMenu", "sub|" + path + "|||");
  CDlgImgMenu* shown = nullptr;
  quortest::WaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CDlgImgMenu*>(w); d && d->isVisible()) shown = d;
    return shown != nullptr;
  });
  ASSERT_NE(shown, nullptr) << host.Output();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(shown, quortest::kStateWaitMs));
  EXPECT_EQ(host.Output().find("没有窗口"), std::string::npos) << host.Output();
}

}  // namespace
