#pragma once
// The base of a dialog page of the options frame. A page answers the page operations
// (apply, reset, OK, cancel, activate, deactivate, query-cancel, save to and load from a
// settings file); the base answers each with nothing done. Hosted in a page view, Enter
// and Esc never end the page: the options frame's bar ends it.
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewOptions;

class QUORFRAMEUI_EXPORT CDlgOptions : public CResizingDialog {
 public:
  // The CAD host's keep-focus query (WM_USER + 0x6D01): 1 keeps the focus here.
  int onAcadKeepFocus() const { return 1; }

  CDlgOptions(unsigned nIDTemplate, QWidget* pParent = nullptr);
  ~CDlgOptions() override;

  // Makes the page's window a child of pParent (a page view, or null for a window of its
  // own) and runs its initialisation at once, as creating a dialog window does: a page
  // reads its values when it is built, not when it is first shown.
  void Create(QWidget* pParent);

  virtual int OnApply() { return 1; }
  virtual void OnReset() {}
  virtual int OnSetActive() { return 1; }
  virtual int OnKillActive() { return 1; }
  virtual int OnQueryCancel() { return 1; }
  virtual void SaveFile(const std::string& sPrefix, const std::string& sFile);
  virtual void LoadFile(const std::string& sPrefix, const std::string& sFile);
  // Enter and Esc. Hosted pages ignore them; a page shown on its own ends as a dialog does.
  virtual void OnOK();
  virtual void OnCancel();

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

  CViewOptions* m_pViewOptions = nullptr;
};
