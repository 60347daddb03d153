/*
 * Combines a tab bar with four step buttons and a close button. Tabs are addressed by indexes from
 * 0 and the buttons by ids from -1 to -5, so one number can name either. User actions are reported
 * through clicked and selChanged, while changes made through the methods set m_bQuiet to hold back
 * selChanged.
 */
#include "QuorCtrl/frame/CCustomTabCtrl.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>
#include <QVariant>

#include "QuorCtrl/window/CResizingDialog.h"

CCustomTabCtrl::CCustomTabCtrl(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  // The order has to match the button ids: entry i belongs to id -1 - i, so ">" at index 2 has id
  // -3.
  static const char* glyphs[5] = {"|<", "<", ">", ">|", "x"};
  for (int i = 0; i < 4; ++i) {
    m_pButtons[i] = new QToolButton(this);
    m_pButtons[i]->setText(QString::fromLatin1(glyphs[i]));
    m_pButtons[i]->setAutoRaise(true);
    lay->addWidget(m_pButtons[i]);
    connect(m_pButtons[i], &QToolButton::clicked, this, [this, i] {
      // The selection moves first, so a receiver of clicked already sees the new current tab.
      StepSelection(-1 - i);
      emit clicked(-1 - i);
    });
  }
  m_pBar = new QTabBar(this);
  m_pBar->setDrawBase(false);
  // The step buttons of this strip take the place of the bar's own scroll buttons.
  m_pBar->setUsesScrollButtons(false);
  m_pBar->setExpanding(false);
  lay->addWidget(m_pBar, 1);
  m_pButtons[4] = new QToolButton(this);
  m_pButtons[4]->setText(QString::fromLatin1(glyphs[4]));
  m_pButtons[4]->setAutoRaise(true);
  lay->addWidget(m_pButtons[4]);
  connect(m_pButtons[4], &QToolButton::clicked, this, [this] { emit clicked(CTCID_CLOSEBUTTON); });
  connect(m_pBar, &QTabBar::currentChanged, this, [this](int i) {
    // An index of -1 means that no tab is current, which is not reported as a selection.
    if (!m_bQuiet && i >= 0) emit selChanged(i);
  });
  connect(m_pBar, &QTabBar::tabBarClicked, this, [this](int i) { if (i >= 0) emit clicked(i); });
}

CCustomTabCtrl::~CCustomTabCtrl() = default;

bool CCustomTabCtrl::Create(uint32_t dwStyle, const QRect& rect, QWidget* pParentWnd, int nID) {
  if (!pParentWnd) return false;
  m_dwStyle = dwStyle;
  m_nID = nID;
  setParent(pParentWnd);
  CResizingDialog::SetDlgCtrlID(this, nID);
  m_pBar->setShape(IsTop() ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
  setGeometry(rect);
  // Needed because setParent hides a widget.
  show();
  return true;
}

void CCustomTabCtrl::TabsChanged() {
  // A tab bar not shown yet keeps its new size to itself: the strip's size hint, which
  // its owner places it by, would still be that of the bar without these tabs.
  m_pBar->updateGeometry();
  if (layout()) layout()->invalidate();
  updateGeometry();
}

QToolButton* CCustomTabCtrl::Button(int nItem) const {
  return (nItem <= -1 && nItem >= -5) ? m_pButtons[-1 - nItem] : nullptr;
}

// Stops at the ends instead of wrapping round. m_bQuiet is left unset because this is a user's
// choice, so a real change emits selChanged; at the first or last tab the index stays the same and
// no notice follows.
void CCustomTabCtrl::StepSelection(int nButton) {
  const int n = GetItemCount();
  if (n == 0) return;
  int cur = GetCurSel();
  switch (nButton) {
    case CTCID_FIRSTBUTTON: cur = 0; break;
    case CTCID_PREVBUTTON: cur = cur > 0 ? cur - 1 : 0; break;
    case CTCID_NEXTBUTTON: cur = cur + 1 < n ? cur + 1 : n - 1; break;
    case CTCID_LASTBUTTON: cur = n - 1; break;
    default: return;
  }
  m_pBar->setCurrentIndex(cur);
}

// An nItem equal to the count appends; anything beyond returns -1.
int CCustomTabCtrl::InsertItem(int nItem, const std::string& caption, QWidget* data) {
  if (nItem < 0 || nItem > GetItemCount()) return -1;
  // Inserting is not a choice of the user: no selection notice.
  m_bQuiet = true;
  const int i = m_pBar->insertTab(nItem, QString::fromStdString(caption));
  // Stored as QObject* so that GetItemData can take it out as the same type and cast it back. The
  // tab holds a plain pointer: removing the tab does not delete the widget.
  m_pBar->setTabData(i, QVariant::fromValue<QObject*>(data));
  m_bQuiet = false;
  TabsChanged();
  return i;
}

// Removing the current tab makes the bar select another one without a selChanged, so a caller that
// follows the selection must ask GetCurSel afterwards.
int CCustomTabCtrl::DeleteItem(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return 0;
  m_bQuiet = true;
  m_pBar->removeTab(nItem);
  m_bQuiet = false;
  TabsChanged();
  return 1;
}

void CCustomTabCtrl::DeleteAllItems() {
  m_bQuiet = true;
  while (m_pBar->count() > 0) m_pBar->removeTab(m_pBar->count() - 1);
  m_bQuiet = false;
  TabsChanged();
}

// Returns the previously selected index, or -1 if nItem is out of range and nothing was changed.
int CCustomTabCtrl::SetCurSel(int nItem) {
  if (nItem < 0 || nItem >= GetItemCount()) return -1;
  const int old = GetCurSel();
  m_bQuiet = true;
  m_pBar->setCurrentIndex(nItem);
  m_bQuiet = false;
  return old;
}

int CCustomTabCtrl::GetCurSel() const { return m_pBar->currentIndex(); }
int CCustomTabCtrl::GetItemCount() const { return m_pBar->count(); }

QWidget* CCustomTabCtrl::GetItemData(int nItem) const {
  if (nItem < 0 || nItem >= GetItemCount()) return nullptr;
  return qobject_cast<QWidget*>(m_pBar->tabData(nItem).value<QObject*>());
}

std::string CCustomTabCtrl::GetItemText(int nItem) const {
  // Needs no range check, since the bar returns an empty text for an invalid index.
  return m_pBar->tabText(nItem).toStdString();
}

int CCustomTabCtrl::SetItemText(int nItem, const std::string& text) {
  if (nItem < 0 || nItem >= GetItemCount()) return 0;
  m_pBar->setTabText(nItem, QString::fromStdString(text));
  TabsChanged();
  return 1;
}

int CCustomTabCtrl::SetItemTooltipText(int nItem, const std::string& text) {
  // Ids -1 to -5 are buttons; for other numbers Button returns null and nItem is taken as a tab
  // index.
  if (QToolButton* b = Button(nItem)) {
    b->setToolTip(QString::fromStdString(text));
    return 1;
  }
  if (nItem < 0 || nItem >= GetItemCount()) return 0;
  m_pBar->setTabToolTip(nItem, QString::fromStdString(text));
  return 1;
}

std::string CCustomTabCtrl::GetItemTooltipText(int nItem) const {
  if (QToolButton* b = Button(nItem)) return b->toolTip().toStdString();
  if (nItem < 0 || nItem >= GetItemCount()) return std::string();
  return m_pBar->tabToolTip(nItem).toStdString();
}
