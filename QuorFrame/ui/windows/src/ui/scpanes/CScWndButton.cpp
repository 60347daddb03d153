/*
 * Shows a strip of buttons that run actions of the script window. SetVariable builds m_arButton
 * from the pane's own definitions or from the script, renews the window's hot keys and refills the
 * strip once the pane exists. A click comes through the event queue to OnTabMessage and on to the
 * window's OnRunWinScript. Tab i stands for m_arButton[i], so list and strip must change together.
 */
#include "QuorFrame/ui/CScWndButton.h"

#include <algorithm>

#include "QuorFrame/CScButtonList.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"

namespace {
ScriptPaneRegistrar s_buttonPane("button", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndButton(w);
});
}  // namespace

CScWndButton::CScWndButton(CDlgScriptWindow* pParent)
    : CDlgScriptWnd(pParent), m_tabButton(this) {
  SetDlgCtrlID(&m_tabButton, kStripId);
  // The strip's clicks arrive as posted messages did: after the strip is done with the
  // mouse, so a run that closes the window never unwinds through the strip.
  connect(&m_tabButton, &CBtnTabCtrl::tabMessage, this,
          [this](int message, int index, QPoint) { OnTabMessage(message, index); },
          Qt::QueuedConnection);
}

CScWndButton::~CScWndButton() = default;

void CScWndButton::SetOption() {}

void CScWndButton::SetVariable() {
  m_arButton.clear();
  CDlgScriptWindow* wnd = m_pScriptWindow;
  const int markCur = wnd ? wnd->m_bMarkCurAct : 0;
  if (m_sVariable.empty()) {
    std::vector<std::string> letters;
    CDlgScriptWindow::GetButtonHotKey(letters, 10, 1);
    if (wnd) {
      CScButtonList::FromScript(wnd->m_Script, letters, markCur, m_arButton);
    } else {
      CScButtonList::FromScript(JScript(), letters, 0, m_arButton);
    }
  } else {
    CScButtonList::FromDefinitions(m_sVariable, markCur, wnd ? wnd->m_Script.m_nCurAction : -1,
                                   m_arButton);
  }
  RebuildWindowKeys();
  // SetVariable may run before the pane is created; OnInitDialog then fills the strip from the
  // list made here.
  if (IsCreated()) {
    FillStrip();
    FitToButtons();
  }
}

void CScWndButton::RebuildWindowKeys() {
  CDlgScriptWindow* wnd = m_pScriptWindow;
  if (!wnd) return;
  std::vector<CScWndButton*> panes;
  for (CDlgScriptWnd* p : wnd->m_arWnd)
    if (auto* b = dynamic_cast<CScWndButton*>(p)) panes.push_back(b);
  // This pane may not be in the window's list yet, and its keys would be missing without this.
  if (std::find(panes.begin(), panes.end(), this) == panes.end()) panes.push_back(this);

  int pane = 0, index = 0;
  bool lastWasButton = false;
  for (CScWndButton* b : panes) {
    // The button panes share one key table, so the items of all of them go before any are added
    // again.
    CScButtonList::RemovePaneItems(wnd->m_billHotKey, b->m_nWndId);
    if (CScButtonList::ParseItem(wnd->m_itemLastRun, pane, index) && pane == b->m_nWndId)
      lastWasButton = true;
  }
  BillItem last;
  bool hasLast = false;
  for (CScWndButton* b : panes)
    hasLast |= CScButtonList::AddHotKeys(b->m_arButton, b->m_nWndId, wnd->m_billHotKey, &last);
  // A newly marked button becomes the last run item. Otherwise an old item that pointed into a
  // button pane is cleared, while one from elsewhere stays.
  if (hasLast) {
    wnd->m_itemLastRun = last;
  } else if (lastWasButton) {
    wnd->m_itemLastRun = BillItem();
  }
}

int CScWndButton::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  m_tabButton.m_nClickMsg = CBtnTabCtrl::kClickMsg;
  m_tabButton.setGeometry(rect());
  SetControlInfo(kStripId, kSizeX | kSizeY);
  FillStrip();
  FitToButtons();
  return 1;
}

void CScWndButton::FitToButtons() {
  if (m_arButton.empty() || m_tabButton.count() == 0) return;
  const QRect last = m_tabButton.tabRect(m_tabButton.count() - 1);
  // With the strip at 0 and a last tab at x 100, 40 wide, the pane becomes 0 + 100 + 40 + 5 = 145
  // wide.
  resize(m_tabButton.x() + last.x() + last.width() + 5, height());
  // A pane not shown yet hears of its size only when it is: the strip follows now.
  OnSize(0, width(), height());
}

void CScWndButton::OnSize(int nType, int cx, int cy) {
  CDlgScriptWnd::OnSize(nType, cx, cy);
  if (nType == 1) return;
  // A pane of 145 by 30 gives items of 143 by 24.
  m_tabButton.SetItemSize(QSize(cx - 2, cy - 6));
}

void CScWndButton::FillStrip() {
  while (m_tabButton.count() > 0) m_tabButton.removeTab(0);
  for (const CJButtonParam& b : m_arButton)
    m_tabButton.addTab(QString::fromStdString(CScButtonList::Caption(b)));
  m_tabButton.update();
}

void CScWndButton::OnTabMessage(int nMessage, int nIndex) {
  if (nMessage == m_tabButton.m_nClickMsg) OnButtonRunScript(nIndex);
  // A right click asks for the current item and ignores it; a double click does nothing.
}

void CScWndButton::OnButtonRunScript(int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_arButton.size())) return;
  // A copy, because a reference into m_arButton would dangle if the run led to SetVariable, which
  // clears the list.
  CJButtonParam button = m_arButton[static_cast<std::size_t>(nIndex)];
  if (m_pScriptWindow) m_pScriptWindow->OnRunWinScript(button);
}
