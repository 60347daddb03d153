#pragma once
// The run frame in the host: the frame library's run frame whose draws go into the
// drawing (through QC_DRAW_DRAW), whose script windows open docked in the host under
// numbered keys, and whose save writes a re-edited script back into the drawing.
#include <QPointer>
#include <string>

#include "QuorFrame/ui/CFrameParamWnd.h"
#include "Quorcode/CQcWnd.h"

class CDlgScript2CAD;

class QUORCODE_EXPORT CFrmParam2ACAD : public CFrameParamWnd, public CQcWnd {
 public:
  static constexpr const char* kReplacePreviewText = "示意图已存在，是否替换？";
  static constexpr const char* kCaption = "QuorvidQuorcode";

  explicit CFrmParam2ACAD(QWidget* parent = nullptr);
  ~CFrmParam2ACAD() override;

  // The frame under the index shown again, or a new one built and registered; frm is
  // null when no window could be built.
  static void CreateFrame(CFrmParam2ACAD*& frm, QWidget* parent, const std::string& index);
  // Builds the window of a new frame; null (and nothing left) when it could not be built.
  static CFrmParam2ACAD* Build(QWidget* parent);

  // ---- the frame library's slots ----
  void OnRunScriptPre() override;
  int OnDrawimage(CRunJScriptOut& out) override;
  void EditScriptByFrameScript() override;
  bool EditInFrame() override {
    EditScriptByFrameScript();
    return true;
  }
  void OnCloseFrame() override;
  CViewDrawBase* GetNewViewDrawBase() override;
  void AdditionalScript() override;
  int NewDlgScriptWindow(JScript& script, CRunJScriptOut& out) override;
  int SaveScriptFile(int bCheck) override;
  void OnImportPreview() override;
  // The selection half of the preview import, run by the host's command.
  void FinishImportPreview();
  int EnableImportPreview() override { return 1; }
  void OnWizardPreview() override;

  // ---- the plug-in's view of the window ----
  bool HasWindow() const override { return CFrameParamWnd::HasWindow(); }
  void DestroyWindow() override { CFrameParamWnd::DestroyWindow(); }
  CRegWnd* RegObject() override { return static_cast<CFrameParamWnd*>(this); }
  void OnRegistered() override;
  void ShowWindow(int command) override;
  void RunScript() override;
  JScript GetScript() override;
  void ShowScript(const JScript& script) override;
  void SetEditScript(const JScript& script, const std::string& file) override;
  using CFrameParamWnd::SetEditScript;

  // The docked window the last setup run opened (for the caller that asked).
  QPointer<CDlgScript2CAD> m_pLastDocked;

 private:
  std::string m_sRunPath;
  std::string m_sEditFile;
  bool m_bReadingForHost = false;
};
