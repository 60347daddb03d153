#pragma once
// The docked script window in the host: the frame library's run-time script window
// whose runs go into the drawing (through QC_DRAW_DRAW) instead of its own preview, and
// whose save writes a re-edited script back into the drawing it was drawn as.
#include <string>

#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "Quorcode/CQcWnd.h"

class QUORCODE_EXPORT CDlgScript2CAD : public CDlgScriptWindow, public CQcWnd {
 public:
  explicit CDlgScript2CAD(QWidget* parent = nullptr);
  ~CDlgScript2CAD() override;

  // 0 when the script describes no script window (the caller opens a run frame).
  static int OpenDlg(CDlgScript2CAD*& dlg, JScript& script, QWidget* parent, int mode,
                     const std::string& index);
  // The window under the index shown again with the collector's script (its edit
  // fields kept), or a new one built, registered and shown. 1.
  static int CreateDlg(CDlgScript2CAD*& dlg, JScript& script, CRunJScriptOut& out,
                       QWidget* parent, int mode, const std::string& index);
  // A new window registered under the key; null when it did not open.
  static CDlgScript2CAD* Build(JScript& script, CRunJScriptOut& out, QWidget* parent, int mode,
                               const std::string& key);

  // ---- the frame library's slots ----
  void OnRunScriptPre() override;
  void OnCloseFrame() override;
  int OnDrawimage(CRunJScriptOut& out) override;
  void AdditionalScript() override;
  int SaveScriptFile(int bCheck) override;
  int OnSaveScriptFile() override;

  // ---- the plug-in's view of the window ----
  bool HasWindow() const override { return CDlgScriptWindow::HasWindow(); }
  void DestroyWindow() override { CDlgScriptWindow::DestroyWindow(); }
  CRegWnd* RegObject() override { return static_cast<CDlgScriptWindow*>(this); }
  void OnRegistered() override { m_sWndName = WindowKey(); }
  void ShowWindow(int command) override;
  void RunScript() override;
  JScript GetScript() override;
  void ShowScript(const JScript& script) override;
  void SetEditScript(const JScript& script, const std::string& file) override;
  using CDlgScriptWindow::RunScript;
  using CDlgScriptWindow::SetEditScript;

 private:
  // The path the script was drawn from, for a re-edited script held in a temporary copy.
  std::string m_sRunPath;
};
