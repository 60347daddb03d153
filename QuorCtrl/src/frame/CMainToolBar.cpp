/*
 * Builds a toolbar whose actions carry a numeric command id as a dynamic property, and finds,
 * checks and describes them by that id. A click is offered to the JCommand handler first and goes
 * out as a signal when there is none or it declines. CreateToolTip records the areas that have
 * tips; later tool-tip events look up the area under the pointer and fetch its text from a string
 * table shared by the whole process.
 */
#include "QuorCtrl/frame/CMainToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QWidgetAction>

#include <map>

#include "QuorCtrl/frame/CStringResource.h"
#include "QuorCtrl/frame/JCommand.h"
#include "QuorCtrl/window/CResizingDialog.h"

namespace {
constexpr const char* kCmdProperty = "CmdID";

std::map<unsigned, std::string>& Table() {
  static std::map<unsigned, std::string> table;
  return table;
}
}  // namespace

void CStringResource::Set(unsigned id, const std::string& text) { Table()[id] = text; }

// Uses find so that a lookup adds no entry; an unknown id gives the same empty result as an empty
// text.
std::string CStringResource::Load(unsigned id) {
  const auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}

JCommand::~JCommand() = default;

// The combo and edit boxes wait without a parent until the frame places them.
CMainToolBar::CMainToolBar(QWidget* parent)
    : QToolBar(parent), m_wndCombo(new QComboBox), m_wndEdit(new QLineEdit) {}

CMainToolBar::~CMainToolBar() {
  // Placed ones are children and go with the bar.
  if (!m_wndCombo->parent()) delete m_wndCombo;
  if (!m_wndEdit->parent()) delete m_wndEdit;
}

QAction* CMainToolBar::AddButton(int nID, const QIcon& icon, const std::string& text) {
  QAction* a = addAction(icon, QString::fromStdString(text));
  a->setProperty(kCmdProperty, nID);
  connect(a, &QAction::triggered, this, [this, nID] {
    if (m_pCommand && m_pCommand->OnCommand(static_cast<uint32_t>(nID))) return;
    emit commandTriggered(nID);
  });
  return a;
}

QAction* CMainToolBar::AddSeparator() { return addSeparator(); }

QAction* CMainToolBar::GetButton(int nID) const {
  for (QAction* a : actions()) {
    bool ok = false;
    // The first match wins. toInt gives 0 for an action without an id, so the ok flag keeps such
    // actions from matching nID 0.
    if (!a->isSeparator() && a->property(kCmdProperty).toInt(&ok) == nID && ok) return a;
  }
  return nullptr;
}

int CMainToolBar::GetButtonState(int nID) const {
  QAction* a = GetButton(nID);
  // -1 marks an unknown id, since 0 is a real state: disabled and unchecked.
  if (!a) return -1;
  int state = 0;
  if (a->isChecked()) state |= TBSTATE_CHECKED;
  if (a->isEnabled()) state |= TBSTATE_ENABLED;
  return state;
}

int CMainToolBar::SetButtonState(int nID, int nState) {
  QAction* a = GetButton(nID);
  if (!a) return 0;
  // The enabled bit follows the bar itself.
  const bool enabled = isEnabled();
  nState = (nState & 0xFFFF);
  nState = enabled ? (nState | TBSTATE_ENABLED) : (nState & ~TBSTATE_ENABLED);
  const bool checked = nState & TBSTATE_CHECKED;
  // setChecked has no effect on an action that is not checkable, so this comes first; the action
  // stays checkable afterwards.
  if (checked) a->setCheckable(true);
  a->setChecked(checked);
  a->setEnabled(enabled);
  return 1;
}

int CMainToolBar::CheckButton(int nID, bool bCheck) {
  int state = GetButtonState(nID);
  if (state < 0) return 0;
  state = bCheck ? (state | TBSTATE_CHECKED) : (state & ~TBSTATE_CHECKED);
  return SetButtonState(nID, state);
}

bool CMainToolBar::IsButtonChecked(int nID) const {
  const int state = GetButtonState(nID);
  // -1 has every bit set, so without the sign test an unknown id would read as checked.
  return state >= 0 && (state & TBSTATE_CHECKED);
}

void CMainToolBar::CreateToolTip() {
  if (!m_ToolTip.created) {
    m_ToolTip.created = true;
    ++m_ToolTip.createCount;
  }
  m_ToolTip.active = true;
  const QList<QAction*> acts = actions();
  for (int i = 0; i < acts.size(); ++i) {
    QAction* a = acts[i];
    if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
    bool ok = false;
    const int id = a->property(kCmdProperty).toInt(&ok);
    if (!ok) continue;
    CToolTipCtrl::Tool t;
    t.action = a;
    t.rect = actionGeometry(a);
    t.nIDText = id;
    // Counts positions among all actions: button, separator, button gives 1 and 3.
    t.nIDTool = i + 1;
    m_ToolTip.tools.push_back(t);
  }
  // Placed controls with an id of their own get a tool over their whole window.
  for (QAction* a : acts) {
    QWidget* w = widgetForAction(a);
    if (!w || !qobject_cast<QWidgetAction*>(a)) continue;
    const int id = CResizingDialog::GetDlgCtrlID(w);
    if (id == 0 || id == -1) continue;
    CToolTipCtrl::Tool t;
    t.window = w;
    t.rect = w->geometry();
    t.nIDText = id;
    t.nIDTool = id;
    m_ToolTip.tools.push_back(t);
  }
}

std::string CMainToolBar::TipTextAt(QPoint pt) const {
  if (!m_ToolTip.created || !m_ToolTip.active) return std::string();
  for (const CToolTipCtrl::Tool& t : m_ToolTip.tools) {
    // Geometry is read afresh because the layout may have moved things since CreateToolTip; the
    // stored rectangle serves only a tool with neither action nor window.
    const QRect r = t.action ? actionGeometry(t.action) : t.window ? t.window->geometry() : t.rect;
    if (r.contains(pt)) return CStringResource::Load(static_cast<unsigned>(t.nIDText));
  }
  return std::string();
}

bool CMainToolBar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && m_ToolTip.created) {
    auto* he = static_cast<QHelpEvent*>(e);
    const std::string tip = TipTextAt(he->pos());
    if (tip.empty()) QToolTip::hideText();
    else QToolTip::showText(he->globalPos(), QString::fromStdString(tip), this);
    // Taken even when no text was found, so QToolBar shows no tip of its own.
    return true;
  }
  return QToolBar::event(e);
}
