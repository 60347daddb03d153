#pragma once
// The script editor frame in the host: the frame library's editor whose draws go into
// the drawing (through QC_SCRIPT_DRAW), whose edit and code commands go to the host,
// and whose save writes a re-edited script back into the drawing and refreshes the
// window that shows that drawing.
#include <string>

#include "QuorFrame/ui/CFrameScript.h"
#include "Quorcode/CQcWnd.h"

class QUORCODE_EXPORT CFrmScript2ACAD : public CFrameScript, public CQcWnd {
 public:
  explicit CFrmScript2ACAD(QWidget* parent = nullptr);
  ~CFrmScript2ACAD() override;

  static void CreateFrame(CFrmScript2ACAD*& frm, QWidget* parent, const std::string& index);
  static CFrmScript2ACAD* Build(QWidget* parent);

  // ---- the frame library's slots ----
  int OnDrawimage(CRunJScriptOut& out) override;
  void OnEditimage() override;
  void OnCloseFrame() override;
  void OnCodeImage() override;
  void AdditionalScript() override;
  CViewDrawBase* GetNewViewDrawBase() override;
  int SaveScriptFile(int check) override;
  void OnImportPreview() override;
  void FinishImportPreview();
  int EnableImportPreview() override { return 1; }
  void OnRunScriptPre() override;

  // ---- the plug-in's view of the window ----
  bool HasWindow() const override { return CFrameScript::HasWindow(); }
  void DestroyWindow() override { CFrameScript::DestroyWindow(); }
  CRegWnd* RegObject() override { return static_cast<CFrameScript*>(this); }
  void OnRegistered() override { CFrameScript::m_sWndKey = WindowKey(); }
  void ShowWindow(int command) override;
  void RunScript() override;
  JScript GetScript() override;
  void ShowScript(const JScript& script) override;
  void SetEditScript(const JScript& script, const std::string& file) override;
  using CFrameScript::ShowScript;

  void SetRunPath(const std::string& path) { m_sRunPath = path; }

 private:
  // Shows the saved script in the window that shows its drawing.
  void RefreshDrawingWindow(const JScript& script);
  std::string m_sRunPath;
};
