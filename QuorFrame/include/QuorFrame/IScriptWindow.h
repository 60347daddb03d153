#pragma once
// A run-time script window as the script functions reach it: panes found by number
// take and give their style, and a description of the window's list opens as a modal
// sub-window. The window libraries implement it; a run without a window has none.
//
// A window session also registers kShowModalName: it shows the window a collector
// describes modally for ScriptWindowRequest (handed as the registry call's object) and
// sets m_bOk when it was closed with OK. Without it the request goes to the message
// hook as an OK/Cancel question, whose headless answer is OK (the window's values as
// its layout action left them), so a run without a window never blocks.
#include <string>

#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/QuorFrameExport.h"

class BillItem;
class CRunJScriptOut;
class JScript;

class QUORFRAME_EXPORT IScriptWindow : public IScriptVarWnd {
 public:
  static constexpr const char* kShowModalName = "FRAME_SCRIPTWND_DOMODAL";

  ~IScriptWindow() override;
  int ScriptWndType() const override { return kScriptWindow; }
  // The window itself answers to its own number. False when no pane has the number.
  virtual bool SetPaneStyle(int pane, BillItem& item) = 0;
  virtual bool GetPaneStyle(int pane, BillItem& item) = 0;
  // 1 when the sub-window of description index was closed with OK.
  virtual int DoModalSubDlg(int index) = 0;
  // Repaints the whole window.
  virtual void Repaint() = 0;
};

// What a modal script window is shown from, and how it was closed.
struct ScriptWindowRequest {
  CRunJScriptOut* pOut = nullptr;  // descriptions, style record, the script it works on
  JScript* pSource = nullptr;      // the script read from the file
  int bOk = 0;
};
