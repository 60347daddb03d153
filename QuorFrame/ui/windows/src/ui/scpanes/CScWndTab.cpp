#include "QuorFrame/ui/CScWndTab.h"

#include "QuorFrame/CScPreviewDesc.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"

namespace {
ScriptPaneRegistrar s_tabPane("tab", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndTab(w);
});
}  // namespace

CScWndTab::CScWndTab(CDlgScriptWindow* pParent) : CDlgScriptWnd(pParent), m_tab(this) {
  SetDlgCtrlID(&m_tab, kTabId);
}

CScWndTab::~CScWndTab() = default;

void CScWndTab::SetOption() {
  if (m_sOption.empty()) m_sOption = CScPreviewDesc::kDefaultOption;
}

int CScWndTab::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  m_tab.setGeometry(rect());
  // Panes lie on the tab control: it stretches with its pane, or a stretched pane
  // would show the control in one corner of it.
  SetControlInfo(kTabId, kSizeX | kSizeY);
  return 1;
}
