#pragma once
// The tab pane of a run-time script window: a container line of the window
// description that other lines name as their parent. The pane shows the tab control of
// its template and adds nothing to it.
#include <QTabWidget>

#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CDlgScriptWindow;

class QUORFRAMEUI_EXPORT CScWndTab : public CDlgScriptWnd {
 public:
  static constexpr int kTabId = 2041;

  explicit CScWndTab(CDlgScriptWindow* pParent = nullptr);
  ~CScWndTab() override;

  unsigned GetIDD() override { return kTemplateTab; }
  // An empty option text takes the default layout text; no item has an effect here.
  void SetOption() override;

  QTabWidget m_tab;

 protected:
  int OnInitDialog() override;
};
