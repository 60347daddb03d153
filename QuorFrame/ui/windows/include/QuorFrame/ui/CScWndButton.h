#pragma once
// The button pane of a run-time script window: a strip of buttons, one per runnable
// action of the window's script or one per definition in the pane's variable text. A
// press hands the button's record to the window, which runs its commands; the pane
// also gives the window the hot keys and the button that F5 and F7 run again.
#include <QPoint>

#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/JButtonArray.h"

class CDlgScriptWindow;

class QUORFRAMEUI_EXPORT CScWndButton : public CDlgScriptWnd {
 public:
  static constexpr int kStripId = 2041;

  explicit CScWndButton(CDlgScriptWindow* pParent = nullptr);
  ~CScWndButton() override;

  unsigned GetIDD() override { return kTemplateButton; }
  // The pane has no options of its own.
  void SetOption() override;
  // Rebuilds the buttons and the window's hot keys from the variable text (or the
  // script), and shows them on the strip once it exists.
  void SetVariable() override;

  // Presses button nIndex: the window runs a copy of its record. Outside the list
  // nothing happens.
  void OnButtonRunScript(int nIndex);
  // The strip shows the buttons, one item each, in order.
  void FillStrip();

  CBtnTabCtrl m_tabButton;
  JButtonArray m_arButton;

 protected:
  int OnInitDialog() override;
  // The strip's items fill the pane's height.
  void OnSize(int nType, int cx, int cy) override;

 private:
  // The pane as wide as its buttons.
  void FitToButtons();
  void OnTabMessage(int nMessage, int nIndex);
  // The window's hot keys and last-run button again from all its button panes, in pane
  // order, so a pane built again neither doubles its keys nor loses its place.
  void RebuildWindowKeys();
};
