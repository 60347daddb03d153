// The running side of the run-time script window: the event map, button records and
// their command lists, the run of the current action, hot keys, modal sub-windows and
// saving.
#include <QPointer>
#include <memory>

#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ScriptWndDesc.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Modal sub-windows a script can open inside one another before it is refused.
constexpr int kMaxModalDepth = 16;
int g_nModalDepth = 0;

}  // namespace

void CDlgScriptWindow::SetWndWinMsgMap(const std::string& sEvent, const std::string& sButton) {
  JScript& script = m_pScriptWindow ? m_pScriptWindow->m_Script : m_Script;
  script.m_mapMessages.SetAt(GetWndMsgMap(sEvent), sButton);
}

int CDlgScriptWindow::HasRunWinScript(const std::string& sEvent) {
  const std::string key = GetWndMsgMap(sEvent);
  std::string value;
  const JScript& script = m_pScriptWindow ? m_pScriptWindow->m_Script : m_Script;
  return script.m_mapMessages.Lookup(key, value) ? 1 : 0;
}

int CDlgScriptWindow::OnRunWinScript(const std::string& sKey, int bMakeKey) {
  const std::string key = bMakeKey ? GetWndMsgMap(sKey) : sKey;
  std::string value;
  CDlgScriptWindow* runner = nullptr;
  if (m_pScriptWindow && m_pScriptWindow->m_Script.m_mapMessages.Lookup(key, value))
    runner = m_pScriptWindow;
  else if (m_Script.m_mapMessages.Lookup(key, value))
    runner = this;
  if (!runner) return 0;
  CJButtonParam button;
  ScriptWndDesc::SplitHandler(value, button.m_sCommand, button.m_sCaption);
  return runner->OnRunWinScript(button);
}

int CDlgScriptWindow::OnRunWinScript(CJButtonParam& button) {
  if (!m_bCreated || m_bDestroyed) return 0;
  // A command may end this window (a script closing it, "ok", "cancel"): every step
  // after one checks that the object still stands.
  QPointer<CDlgScriptWindow> self(this);
  std::vector<std::string> commands = ScriptWndDesc::SplitList(button.m_sCommand);
  UpdateDataFromView();
  // A record's text form is caption, command list, option list: the options sit in the
  // third field, m_sCaption, and the shown caption in m_sName.
  const ScriptWndDesc::Options opt = ScriptWndDesc::ParseOptions(button.m_sCaption);
  if (opt.bSave && !OnSaveScriptFile()) return 0;
  const int zoom = opt.bNoZoom ? 0 : 1;
  bool saved = opt.bSave;
  for (auto it = commands.begin(); it != commands.end();) {
    if (plat::CompareNoCase(*it, "save") == 0) {
      it = commands.erase(it);
      if (!saved) {
        saved = true;
        if (!OnSaveScriptFile()) return 0;
      }
    } else {
      ++it;
    }
  }

  for (size_t i = 0; i < commands.size(); ++i) {
    const ScriptWndDesc::Command cmd = ScriptWndDesc::ParseCommand(commands[i]);
    if (cmd.sKind == "act") {
      const int previous = m_Script.m_nCurAction;
      m_Script.SetCurrentAction(plat::CLeadingInt(cmd.sTarget));
      const int stop = RunScript(cmd.nView, cmd.nSub, zoom);
      if (!self || m_bDestroyed) return 1;
      if (stop) return 1;
      m_Script.m_nCurAction = previous;
    } else if (cmd.sKind == "fun") {
      const int previous = m_Script.m_nCurAction;
      m_Script.m_asRunLines2.push_back(cmd.sTarget);
      m_Script.m_nCurAction = -1;
      const int stop = RunScript(cmd.nView, cmd.nSub, zoom);
      if (!self || m_bDestroyed) return 1;
      m_Script.m_nCurAction = previous;
      m_Script.m_asRunLines1.clear();
      m_Script.m_asRunLines2.clear();
      if (stop) return 1;
    } else if (cmd.sKind == "ok") {
      OnOK();
      if (!self) return 1;
      if (i + 1 < commands.size() && m_pScriptWindow) {
        CJButtonParam rest;
        std::vector<std::string> tail(commands.begin() + static_cast<long>(i) + 1, commands.end());
        for (size_t k = 0; k < tail.size(); ++k) rest.m_sCommand += (k ? ";" : "") + tail[k];
        m_pScriptWindow->OnRunWinScript(rest);
        if (!self) return 1;
      }
      EndWindow(QDialog::Accepted);
      return 1;
    } else if (cmd.sKind == "cancel") {
      OnCancel();
      if (!self) return 1;
      EndWindow(QDialog::Rejected);
      return 1;
    } else if (cmd.sKind == "qc") {
      STDGlobeInfo()->RunFunction("QC_OpenFrameScript", m_Script.m_sFilePath, "", "", "", "", "");
      return 1;
    } else if (cmd.sKind == "std") {
      CJButtonParam open;
      open.m_sName = m_Script.m_sFilePath;
      STDGlobeInfo()->RunFunction("QC_OpenFrameParam", open.GetString("|"), "", "", "", "", "");
      return 1;
    } else if (cmd.sKind == "dlg") {
      DoModalSubDlg(plat::CLeadingInt(cmd.sTarget));
      return 1;
    }
  }

  if ((opt.bOk || opt.bCancel) && !RunningScript()->m_bCancelled) {
    if (opt.bOk) {
      OnOK();
      if (self) EndWindow(QDialog::Accepted);
    } else {
      OnCancel();
      if (self) EndWindow(QDialog::Rejected);
    }
    return 1;
  }
  if (!opt.bOk && !opt.bCancel && self && !m_bDestroyed) UpdateViewFromData();
  return 1;
}

int CDlgScriptWindow::RunScript(int nViewId, int nViewPos, int bZoom) {
  QPointer<CDlgScriptWindow> self(this);
  OnRunScriptPre();
  CRunJScriptOut out(m_Script);
  const bool hasAct = m_Script.IsValidAct(-1);
  const bool preview = (hasAct && m_Script.GetAction(-1).m_bPreviewOnly) || nViewId >= 0;
  m_Script.m_bPreviewRun = preview ? 1 : 0;
  out.m_script.m_bPreviewRun = m_Script.m_bPreviewRun;
  CScWndPreview* view = nullptr;
  if (nViewId >= 0) {
    // The view is found by kind when the id names no preview pane: descriptions name
    // the preview by the id it would have in another layout.
    view = dynamic_cast<CScWndPreview*>(GetWndPtr(nViewId, "view"));
    if (!view) return 0;
  }
  // A preview keeps the Office results in the collector instead of opening them.
  if (preview) out.m_nOutMode = 1;
  const int outKind = hasAct ? out.m_script.GetAction(-1).m_nKind : -1;
  CQuor3DCtrl* ctrl3D = nullptr;
  if (preview && view && (outKind == JAction::kDrawing || outKind == JAction::kBackground)) {
    // Only a 3-D view has a control the run can draw into; a plan view gets the drawing
    // when the run is over.
    if (auto* img = dynamic_cast<CViewDrawBase*>(view->FindViewWidget(nViewPos, "img"))) {
      if (CQuor3DCtrl* ctrl = img->Get3DCtrl()) {
        JImageArray none;
        ctrl->UpdatePreview(none);
        ctrl3D = ctrl;
      }
    }
  }
  QPointer<CScWndPreview> viewGuard(view);
  out.m_sWndName = m_sWndName;
  ++m_nRunDepth;
  const int ok = CLuaScript::ExecuteScript(m_Script, out, ctrl3D, nullptr, nullptr);
  if (!self) {
    RunningScript()->SetRunWnd(std::string());
    return 1;
  }
  --m_nRunDepth;
  // Closed by its own run: the run counts as cancelled and nothing more is shown.
  if (m_bDestroyed) {
    RunningScript()->m_bCancelled = 1;
    RunningScript()->SetRunWnd(std::string());
    return 1;
  }
  if (!ok) {
    RunningScript()->SetRunWnd(std::string());
    // The window has no output pane: the error a run without a window prints is shown.
    if (!out.m_sError.empty())
      plat::Ui().MessageBox(out.m_sError, windowTitle().toStdString(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  if (!preview) {
    if (!hasAct) {
      RunningScript()->SetRunWnd(std::string());
      return 0;
    }
    const int shown = OnDrawimage(out);
    if (!self) return 1;
    if (!shown) {
      RunningScript()->SetRunWnd(std::string());
      return 1;
    }
  } else {
    const int kind = out.m_script.IsValidAct(-1) ? out.m_script.GetAction(-1).m_nKind : -1;
    const JAction own = m_Script.IsValidAct(-1) ? m_Script.GetAction(-1) : JAction();
    view = viewGuard.data();
    if (kind == JAction::kDrawing || kind == JAction::kBackground) {
      JDatabase copy = out.m_db;
      STDGlobeInfo()->RunFunction("ACADENTITY_TO_JIMAGE", std::vector<std::string>{}, &copy, 1);
      if (view && m_Script.IsValidAct(-1) &&
          (own.m_nKind == JAction::kDrawing || own.m_nKind == JAction::kBackground)) {
        if (auto* img = dynamic_cast<CViewDrawBase*>(view->FindViewWidget(nViewPos, "img"))) {
          img->SetImages(copy, bZoom && m_bZoomAll ? 1 : 0);
          view->ShowViewTab(nViewPos, "img");
        }
      }
    } else if (kind == JAction::kWord) {
      if (view && !own.m_bOwnOutput) {
        if (auto* word = dynamic_cast<CViewWord*>(view->FindViewWidget(nViewPos, "word"))) {
          word->LoadRTF(std::string(out.m_baResult.begin(), out.m_baResult.end()));
          view->ShowViewTab(nViewPos, "word");
        }
      }
    } else if (kind == JAction::kExcel) {
      if (view) {
        if (auto* table = dynamic_cast<CViewTable*>(view->FindViewWidget(nViewPos, "table"))) {
          table->UpdateViewFromData(out.m_table);
          view->ShowViewTab(nViewPos, "table");
        }
      }
    }
  }
  m_Script.m_variables = out.m_script.m_variables;
  RunningScript()->SetRunWnd(std::string());
  return 0;
}

void CDlgScriptWindow::OnButtonRunScript(BillItem item) {
  int pane = 0, button = 0;
  if (!ScriptWndDesc::SplitPaneButton(item.m_sValue, pane, button)) return;
  if (auto* strip = dynamic_cast<CScWndButton*>(GetWndPtr(pane, std::string())))
    strip->OnButtonRunScript(button);
}

int CDlgScriptWindow::OnRunScript() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto* wnd = static_cast<CDlgScriptWindow*>(g->GetObject());
  int result = 0;
  if (wnd) {
    CJButtonParam button;
    button.m_sCommand = ScriptWndDesc::BareNameToFun(g->GetParameter(0));
    result = wnd->OnRunWinScript(button);
  }
  g->SetObject(nullptr);
  return result;
}

int CDlgScriptWindow::DoModalSubDlg(int nIndex) {
  if (g_nModalDepth >= kMaxModalDepth) {
    plat::Ui().MessageBox("脚本窗口嵌套过深，未打开子窗口。", windowTitle().toStdString(),
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  QPointer<CDlgScriptWindow> self(this);
  UpdateDataFromView();
  auto sub = std::make_unique<CDlgScriptWindow>(kTemplateWindow, this);
  sub->m_Script = m_Script;
  sub->m_billStyle = m_billStyle;
  sub->SetDlg(m_arDlg, nIndex);
  sub->Create(kTemplateWindow, this, 0);
  sub->setModal(true);
  ++g_nModalDepth;
  const int code = sub->exec();
  --g_nModalDepth;
  if (!self) {
    sub.release()->deleteLater();
    return 0;
  }
  if (!sub->m_bDestroyed) sub->EndWindow(code);
  int result = 0;
  if (code == QDialog::Accepted) {
    m_Script = sub->m_Script;
    result = 1;
  }
  UpdateViewFromData();
  return result;
}

// ---------------------------------------------------------------- saving

int CDlgScriptWindow::OnSaveScriptFile() {
  if (!m_bSaveFile || m_bEditScript) return 1;
  const int stamp = m_Script.m_nSaveStamp;
  // A script reloaded from the copy changed elsewhere, or a failed save that did not
  // store the script, leaves the panes to show the script as it now is. The reload says
  // so itself: its stamp may well be one on from ours.
  const int saved = m_Script.SaveFile(m_Script.m_sFilePath, 1);
  if (saved == JScript::kSaveCancelled) return 0;
  if (saved == JScript::kSaveReloaded || (saved == 0 && m_Script.m_nSaveStamp != stamp + 1)) {
    UpdateViewFromData();
    return 0;
  }
  return 1;
}

int CDlgScriptWindow::SaveScript(int bCheck) {
  if (m_bSaveFile && !m_bEditScript) return SaveScriptFile(bCheck);
  if (!m_pEditScript) return 0;
  if (bCheck && m_Script.CheckModify(m_pEditScript) < 0) return 0;
  *m_pEditScript = m_Script;
  return 1;
}

int CDlgScriptWindow::SetEditScript(JScript& script, const std::string& sPath, int bEdit,
                                    const std::string& sName, int bForce) {
  const std::string path = sPath.empty() ? script.m_sFilePath : sPath;
  const std::string name = sName.empty() ? path : sName;
  if (m_Script.m_sFilePath == path && m_sEditName == name && !bForce &&
      (bEdit != 0) == (m_bEditScript != 0))
    return 1;
  m_sEditName = name;
  if (bEdit) m_bMarkCurAct = 1;
  m_Script = script;
  m_Script.m_sFilePath = path;
  m_bEditScript = bEdit;
  m_ScriptSrc = m_Script;
  return 1;
}
