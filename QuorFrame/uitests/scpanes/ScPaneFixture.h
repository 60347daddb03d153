#pragma once
// A run-time script window opened from a description, off the screen, with the UI
// recorder installed and a fresh run state. The window records which action each run
// starts with and keeps the drawings of runs that do not go to a preview.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorScriptRun.h"
#include "QuorWidgetTest.h"
#include "TinyHttpServer.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

class ProbeWindow : public CDlgScriptWindow {
 public:
  void OnRunScriptPre() override { runs.push_back(m_Script.m_nCurAction); }
  int OnDrawimage(CRunJScriptOut& out) override {
    drawn.push_back(out.m_db.m_ImageArray.GetSize());
    return 1;
  }
  std::vector<int> runs;   // the current action as each run began
  std::vector<int> drawn;  // entities of each run handed to the output step
};

class ScPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    plat::SetUiHost(&rec);
    quortest::ResetRunState();
    // A web view without an address shows the store: it must be this machine's.
    store.Serve("/qcstore/list.txt", "demo|Demo|2024-1-1 1:00\n");
    plat::WritePrivateProfileString(CQcStoreSite::kSection, CQcStoreSite::kServerKey,
                                    store.Url("").c_str(), FrameGlobeInfo()->GetSettFile().c_str());
  }
  void TearDown() override {
    wnd.reset();
    quortest::Settle();
    quortest::ResetRunState();
    plat::SetUiHost(nullptr);
  }

  // Opens a window on the script from the description lines; before it opens, `prepare`
  // may set the window's flags.
  template <class Prepare>
  ProbeWindow* Open(const JScript& script, const std::vector<std::string>& lines, Prepare prepare) {
    CRunJScriptOut out(script);
    out.m_saDialog = lines;
    wnd = std::make_unique<ProbeWindow>();
    wnd->setAttribute(Qt::WA_DontShowOnScreen);
    prepare(*wnd);
    JScript source = script;
    CDlgScriptWindow::InitDlg(wnd.get(), source, out, nullptr, 0, 1);
    wnd->m_sWndName.clear();  // not in the window registry
    quortest::Settle();
    return wnd.get();
  }
  ProbeWindow* Open(const JScript& script, const std::vector<std::string>& lines) {
    return Open(script, lines, [](ProbeWindow&) {});
  }

  template <class Pane>
  Pane* PaneOf(int line) {
    for (CDlgScriptWnd* p : wnd->m_arWnd)
      if (p->m_nWndId == line) return dynamic_cast<Pane*>(p);
    return nullptr;
  }

  static JAction Act(const std::string& name, int kind, std::vector<std::string> code = {}) {
    return quortest::MakeAction(name, std::move(code), kind);
  }

  quortest::TinyHttpServer store;
  plat::UiRecorder rec;
  std::unique_ptr<ProbeWindow> wnd;
};
