#pragma once
// What the plug-in's commands need of its three script windows (the docked script
// window, the run frame and the script editor frame): the window library derives the
// real windows from this, tests derive small stand-ins.
#include <string>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CWndRegistry.h"
#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"

class QUORCODE_EXPORT CQcWnd : public CRegWnd {
 public:
  enum Kind { kDlgScript, kFrmParam, kFrmScript };
  static constexpr const char* kDlgScriptClass = "CDlgScript2CAD";
  static constexpr const char* kFrmParamClass = "CFrmParam2ACAD";
  static constexpr const char* kFrmScriptClass = "CFrmScript2ACAD";
  static const char* ClassName(Kind kind);

  explicit CQcWnd(Kind kind) : m_nKind(kind) {}
  ~CQcWnd() override;

  Kind GetKind() const { return m_nKind; }
  // 0 hides, 5 shows, 9 restores.
  virtual void ShowWindow(int command) = 0;
  // Runs the window's script again (its own run, which hands the result back here).
  virtual void RunScript() = 0;
  // Takes the placement point and key text from what the user typed into the window.
  virtual void UpdateEditFieldsFromView() {}
  // The script as the window shows it now.
  virtual JScript GetScript() = 0;
  // Shows the script's values (the placement jig keeps the window in step).
  virtual void ShowScript(const JScript& script) = 0;

  // Hands the window a script to edit, read from (or to be saved to) the file.
  virtual void SetEditScript(const JScript& script, const std::string& file) = 0;

  // The window registered under the class and index, shown again (restored); else a new
  // one from the window library, registered there. Null without a window session.
  using Factory = CQcWnd* (*)(Kind kind);
  static Factory s_factory;
  static CQcWnd* CreateOrShow(Kind kind, const std::string& index);

  // Registers the window under its class name and index; the key is kept.
  void Register(const std::string& index);
  // What the registry holds for the window: a window built on a frame-library window
  // registers that window's own entry, so the frame's bookkeeping finds itself there.
  virtual CRegWnd* RegObject() { return this; }
  // Told the key once registered (the frame-library windows keep it in their own fields).
  virtual void OnRegistered() {}
  const std::string& WindowKey() const { return m_sWndKey; }

  // The re-editing fields: the last run handed to the drawing, the drawing's placement,
  // ids and action.
  CRunJScriptOut m_EditOut;
  JPoint3d m_ptEdit;
  AcArray<AcDbObjectId> m_aEditIds;
  int m_nEditAction = -1;
  int m_bEditFlag = 0;
  // Set after a draw in a continuous placement: the next pass runs the script first.
  int m_bRunAgain = 0;
  // The window's values ("ContinueDraw" among them).
  BillRecord m_bill;
  // A docked window that stays open after an in-place redraw.
  int m_bStayOpen = 0;

 private:
  Kind m_nKind;
  std::string m_sWndKey;
};
