// Run-time window descriptions, pane styles, the event map and modal windows. The
// windows themselves belong to the window libraries; here the descriptions are kept
// in the run's collector and the open window is reached through IScriptWindow.
#include <optional>
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Num;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

constexpr const char* kItemSep = "=||=";

IScriptWindow* RunScriptWindow() {
  int type = -1;
  CRegWnd* wnd = RunningScript()->FindWnd(&type);
  if (type != IScriptVarWnd::kScriptWindow) return nullptr;
  return dynamic_cast<IScriptWindow*>(wnd);
}

BillItem ItemOf(const std::string& text) {
  BillItem item;
  item.SetValue(text, kItemSep);
  return item;
}

// Shows the window a collector describes, modally; 1 when closed with OK.
int ShowModal(CRunJScriptOut& out, JScript& source) {
  ScriptWindowRequest req;
  req.pOut = &out;
  req.pSource = &source;
  CSTDGlobeInfo* globe = STDGlobeInfo();
  if (globe->HasFunction(IScriptWindow::kShowModalName)) {
    // The registry's results belong to the caller of QC_DoModalDlg; the window's own
    // buttons may run registry functions meanwhile.
    globe->RunFunction(IScriptWindow::kShowModalName, std::vector<std::string>{}, &req, 1);
    return req.bOk ? 1 : 0;
  }
  const std::string text = out.m_saDialog.empty() ? source.m_sFilePath : out.m_saDialog[0];
  return plat::Ui().MessageBox(text, source.m_sFilePath, plat::MB_OKCANCEL) == plat::IDOK ? 1 : 0;
}

}  // namespace

void CRunJImage::Dialog() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) {
    Answer("-1");
    return;
  }
  const std::string text = Param(0);
  if (text.empty())
    out->m_saDialog.clear();
  else
    out->m_saDialog.push_back(text);
  Answer(Num(static_cast<double>(out->m_saDialog.size()) - 1));
}

void CRunJImage::DialogStyle() {
  const std::string text = Param(0);
  BillItem item = ItemOf(text);
  if (IScriptWindow* wnd = RunScriptWindow()) {
    if (wnd->SetPaneStyle(ReadInt(item.m_sName), item)) {
      Answer("1");
      wnd->Repaint();
      return;
    }
  }
  if (CRunJScriptOut* out = RunningScript()->m_pOut) {
    if (text.empty())
      out->m_billDlgStyle.Reset();
    else
      out->m_billDlgStyle.Add(item);
  }
  Answer("0");
}

void CRunJImage::DialogGetStyle() {
  BillItem item = ItemOf(Param(0));
  if (IScriptWindow* wnd = RunScriptWindow()) wnd->GetPaneStyle(ReadInt(item.m_sName), item);
  Answer(item.m_sInfo);
}

void CRunJImage::MsgMap() {
  JScript* script = RunningScript()->m_pCurScript;
  if (!script) {
    Answer("0");
    return;
  }
  const std::string key = Param(0);
  const std::string handler = Param(1);
  if (handler.empty())
    script->m_mapMessages.RemoveKey(key);
  else
    script->m_mapMessages.SetAt(key, handler);
  Answer("1");
}

void CRunJImage::DoModalSubDlg() {
  IScriptWindow* wnd = RunScriptWindow();
  Answer(wnd && wnd->DoModalSubDlg(ReadInt(Param(0))) ? "1" : "0");
}

void CRunJImage::DoModalDlg() {
  CRunningScript* rs = RunningScript();
  const std::string path = Param(0);
  const std::string mapping = Param(1);
  JScript* caller = rs->m_pCurScript;

  const std::string abs = qcfunc::AbsoluteToScript(path);
  JScript source;
  if (abs.empty() || !CStringOpr::FindFile(abs) || !source.ReadFile(abs, 0)) {
    Answer("0");
    return;
  }
  std::string rest;
  const std::string copyBack =
      mapping.find("|||") == std::string::npos ? std::string()
                                               : CStringOpr::SpliteString(mapping, "|||", &rest);

  CRunJScriptOut out(source);
  out.m_sScriptFile = abs;
  if (!IsScriptWindow(out)) {
    Answer("0");
    return;
  }
  const int ok = ShowModal(out, source);
  if (ok && caller && !copyBack.empty()) {
    std::vector<std::string> pairs;
    CStringOpr::SpliteStrToAry(copyBack, "||", pairs);
    for (const std::string& pair : pairs) {
      if (pair.empty()) continue;
      std::string right;
      const std::string target = CStringOpr::SpliteString(pair, "=", &right);
      const std::string sourceName = right.empty() ? target : right;
      caller->SetValue(target, out.m_script.GetValue(sourceName));
    }
  }
  Answer(ok ? "1" : "0");
}
