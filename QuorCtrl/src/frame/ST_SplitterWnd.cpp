// The two-sided splitter: each side is a stack of alternative views (or one nested
// splitter); hiding a side hides its stack and remembers the sizes from before.
#include "QuorCtrl/frame/ST_SplitterWnd.h"

#include <QStackedWidget>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorStd/CDataFile.h"
#include "platform/NumText.h"

ST_SplitterWnd::ST_SplitterWnd(int nLevel, QWidget* parent) : QSplitter(parent), m_nLevel(nLevel) {
  // Dragging the handle cannot shrink a side to nothing, so a side disappears only through
  // HideSide(), which records it.
  setChildrenCollapsible(false);
}

ST_SplitterWnd::~ST_SplitterWnd() {
  // A nested splitter is saved by the outer one; saving it again writes the same.
  SaveToRegistry();
}

// Builds both stacks, then fills them, as AddView() refuses a side without a stack. A vertical
// split means a vertical divider: the sides are columns, and Qt calls that Horizontal. The
// splitter is shown even when the result is false because of a missing parent or a failed view.
bool ST_SplitterWnd::Create(QWidget* pParent, CViewFactory pFirstView, CViewFactory pSecondView,
                            CCreateContext* pContext, bool bVertical, int nID) {
  m_bVertical = bVertical;
  if (pParent && parentWidget() != pParent) setParent(pParent);
  setOrientation(bVertical ? Qt::Horizontal : Qt::Vertical);
  CResizingDialog::SetDlgCtrlID(this, nID);
  for (int side = 0; side < 2; ++side) {
    if (!m_pStack[side]) {
      m_pStack[side] = new QStackedWidget;
      addWidget(m_pStack[side]);
    }
  }
  setSizes({200, 200});
  bool ok = pParent != nullptr;
  const CViewFactory* makers[2] = {&pFirstView, &pSecondView};
  for (int side = 0; side < 2; ++side) {
    // An empty factory is not an error; the side just starts without a view.
    if (!*makers[side]) continue;
    if (AddView(side, *makers[side], pContext) < 0) ok = false;
  }
  show();
  return ok;
}

// Puts a nested splitter into one side, where it counts as one more view of that side. Returns
// null if the side is invalid, has no stack yet, or the nested Create() fails.
ST_SplitterWnd* ST_SplitterWnd::AddSubDivision(int nSide, CViewFactory pFirstView,
                                               CViewFactory pSecondView, CCreateContext* pContext,
                                               bool bVertical) {
  if ((nSide != 0 && nSide != 1) || !m_pStack[nSide]) return nullptr;
  // The level is part of the settings key, so the nested splitter does not write over the outer
  // one's sizes.
  auto* sub = new ST_SplitterWnd(m_nLevel + 1);
  sub->m_sSettFile = m_sSettFile;
  sub->m_sRegistryKey = m_sRegistryKey;
  int row = 0, col = 0;
  SideToRowCol(nSide, &row, &col);
  m_pStack[nSide]->addWidget(sub);
  m_pSubSplitter[nSide] = sub;
  if (!sub->Create(m_pStack[nSide], std::move(pFirstView), std::move(pSecondView), pContext, bVertical,
                   IdFromRowColCtrl(row, col))) {
    // The pointer is cleared before the delete, so the loops over m_pSubSplitter cannot meet a
    // dead splitter.
    m_pSubSplitter[nSide] = nullptr;
    sub->m_bSaved = true;  // never restored: nothing to write
    delete sub;
    return nullptr;
  }
  m_views[nSide].push_back(sub);
  m_nCurrentView[nSide] = static_cast<int>(m_views[nSide].size()) - 1;
  m_pStack[nSide]->setCurrentWidget(sub);
  return sub;
}

QWidget* ST_SplitterWnd::MakeView(int nSide, const CViewFactory& maker, CCreateContext* pContext) {
  if (!maker) return nullptr;
  QWidget* view = maker(m_pStack[nSide]);
  if (!view) return nullptr;
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(view);
  return view;
}

// Appends a view to the side and shows it; returns its index within that side, or -1.
int ST_SplitterWnd::AddView(int nSide, CViewFactory pViewClass, CCreateContext* pContext) {
  if ((nSide != 0 && nSide != 1) || !m_pStack[nSide]) return -1;
  int row = 0, col = 0;
  SideToRowCol(nSide, &row, &col);
  // The view is made before the current one is hidden, so a factory that fails leaves the side as
  // it was.
  QWidget* view = MakeView(nSide, pViewClass, pContext);
  if (!view) return -1;
  // Hiding also takes the pane id from the old view; otherwise two views would answer to the same
  // pane.
  if (GetPane(row, col)) HideView(row, col);
  m_views[nSide].push_back(view);
  m_nCurrentView[nSide] = static_cast<int>(m_views[nSide].size()) - 1;
  ShowView(row, col, view);
  update();
  return m_nCurrentView[nSide];
}

void ST_SplitterWnd::SwitchToView(int nSide, int nView) {
  if ((nSide != 0 && nSide != 1) || m_views[nSide].empty()) return;
  const int n = static_cast<int>(m_views[nSide].size());
  // -1 steps to the next view and wraps round: with three views, 1 leads to 2 and 2 leads to 0.
  if (nView == -1) nView = m_nCurrentView[nSide] + 1 >= n ? 0 : m_nCurrentView[nSide] + 1;
  if (nView < 0 || nView >= n) return;
  int row = 0, col = 0;
  // With side 0 hidden the remaining pane sits at the first position.
  if (IsSideHidden(0)) row = col = 0;
  else SideToRowCol(nSide, &row, &col);
  HideView(row, col);
  m_nCurrentView[nSide] = nView;
  m_pStack[nSide]->setCurrentWidget(m_views[nSide][nView]);
  CResizingDialog::SetDlgCtrlID(m_views[nSide][nView], IdFromRowColCtrl(row, col));
  m_views[nSide][nView]->show();
  update();
}

// In a vertical split side 1 is row 0, column 1; in a horizontal one it is row 1, column 0.
void ST_SplitterWnd::SideToRowCol(int nSide, int* nRow, int* nCol) const {
  *nRow = m_bVertical ? 0 : nSide;
  *nCol = m_bVertical ? nSide : 0;
}

// A pane is whichever listed view carries the id of that row and column. Views put away by
// HideView() have id 0 and are not found.
QWidget* ST_SplitterWnd::GetPane(int row, int col) const {
  const int id = IdFromRowColCtrl(row, col);
  for (int side = 0; side < 2; ++side)
    for (QWidget* v : m_views[side])
      if (CResizingDialog::GetDlgCtrlID(v) == id) return v;
  return nullptr;
}

bool ST_SplitterWnd::SetView(int row, int col, QWidget* pWnd) { return ShowView(row, col, pWnd); }

// Gives the widget the pane's id and brings it to the front of its stack, adding it if needed. It
// does not enter the widget in m_views, so GetPane() and SwitchToView() know only widgets that
// AddView() or AddSubDivision() listed.
bool ST_SplitterWnd::ShowView(int row, int col, QWidget* pWnd) {
  if (!pWnd) return false;
  CResizingDialog::SetDlgCtrlID(pWnd, IdFromRowColCtrl(row, col));
  const int side = m_bVertical ? col : row;
  if ((side == 0 || side == 1) && m_pStack[side]) {
    if (m_pStack[side]->indexOf(pWnd) < 0) m_pStack[side]->addWidget(pWnd);
    m_pStack[side]->setCurrentWidget(pWnd);
  }
  pWnd->show();
  return true;
}

bool ST_SplitterWnd::HideView(int row, int col) {
  QWidget* pane = GetPane(row, col);
  if (!pane) return false;
  CResizingDialog::SetDlgCtrlID(pane, 0);
  pane->hide();
  return true;
}

// Counts visible columns: a vertical split has two, or one while a side is hidden; a horizontal
// split has one.
int ST_SplitterWnd::GetColumnCount() const { return m_bVertical ? (m_nHiddenCol >= 0 ? 1 : 2) : 1; }
int ST_SplitterWnd::GetRowCount() const { return m_bVertical ? 1 : (m_nHiddenRow >= 0 ? 1 : 2); }

// At most one side is hidden at a time. With side 0 hidden, toggling 0 brings it back and toggling
// 1 does nothing.
void ST_SplitterWnd::ToggleSide(int nSide) {
  if (nSide != 0 && nSide != 1) return;
  int& hidden = m_bVertical ? m_nHiddenCol : m_nHiddenRow;
  if (hidden == -1) {
    if (m_bVertical) HideColumn(nSide);
    else HideRow(nSide);
  } else if (hidden == nSide) {
    if (m_bVertical) ShowColumn();
    else ShowRow();
  }
}

bool ST_SplitterWnd::IsSideHidden(int nSide) const {
  return (m_bVertical ? m_nHiddenCol : m_nHiddenRow) == nSide;
}

void ST_SplitterWnd::HideSide(int nSide, int& hidden) {
  if (hidden != -1 || (nSide != 0 && nSide != 1) || !m_pStack[nSide]) return;
  // Must come before hidden is set, because RememberSize() keeps the old numbers once a side is
  // marked as hidden.
  RememberSize();
  hidden = nSide;
  // The focus moves to the side that stays.
  if (m_pStack[nSide]->isAncestorOf(focusWidget()) && m_pStack[1 - nSide]->currentWidget())
    m_pStack[1 - nSide]->currentWidget()->setFocus();
  m_pStack[nSide]->hide();
}

void ST_SplitterWnd::ShowSide(int& hidden) {
  if (hidden == -1) return;
  // The side is copied first, since hidden refers to the member that the next line resets.
  const int side = hidden;
  hidden = -1;
  m_pStack[side]->show();
  // Both sides get the sizes they had before the hiding.
  SetSideSizes(m_nSize[0], m_nSize[1]);
}

void ST_SplitterWnd::HideColumn(int colHide) { if (m_bVertical) HideSide(colHide, m_nHiddenCol); }
void ST_SplitterWnd::HideRow(int rowHide) { if (!m_bVertical) HideSide(rowHide, m_nHiddenRow); }
void ST_SplitterWnd::ShowColumn() { if (m_bVertical) ShowSide(m_nHiddenCol); }
void ST_SplitterWnd::ShowRow() { if (!m_bVertical) ShowSide(m_nHiddenRow); }

// The result has two entries even if the splitter has fewer children; missing ones are 0.
std::vector<int> ST_SplitterWnd::SideSizes() const {
  const QList<int> s = sizes();
  std::vector<int> out(2, 0);
  for (int i = 0; i < 2 && i < s.size(); ++i) out[i] = s[i];
  return out;
}

void ST_SplitterWnd::SetSideSizes(int size0, int size1) { setSizes({size0, size1}); }

void ST_SplitterWnd::RememberSize() {
  // Nested splitters go first, so they record their sizes even when this one returns early below.
  for (ST_SplitterWnd* sub : m_pSubSplitter)
    if (sub) sub->RememberSize();
  // While a side is hidden, or before the first layout, the sizes from before stay.
  if ((m_bVertical ? m_nHiddenCol : m_nHiddenRow) != -1 || !m_bLaidOut) return;
  const std::vector<int> s = SideSizes();
  m_nSize[0] = s[0];
  m_nSize[1] = s[1];
}

void ST_SplitterWnd::showEvent(QShowEvent* e) {
  QSplitter::showEvent(e);
  // Before the first show the sizes do not come from a real layout; this flag lets RememberSize()
  // start trusting them.
  m_bLaidOut = true;
}

std::string ST_SplitterWnd::PanesKey(int level) { return plat::CFormat("Panes_%d", level); }

void ST_SplitterWnd::SaveToRegistry() {
  if (m_bSaved) return;
  RememberSize();
  if (!m_sSettFile.empty()) {
    // A size never recorded is -1 and is written as 100. With nothing hidden and nothing recorded
    // the entry reads "-1 100 -1 100".
    const int s0 = m_nSize[0] == -1 ? 100 : m_nSize[0];
    const int s1 = m_nSize[1] == -1 ? 100 : m_nSize[1];
    CDataFile(m_sSettFile)
        .SetData(m_sRegistryKey, PanesKey(m_nLevel),
                 plat::CFormat("%d %d %d %d", m_nHiddenCol, s0, m_nHiddenRow, s1));
  }
  for (ST_SplitterWnd* sub : m_pSubSplitter)
    if (sub) sub->SaveToRegistry();
}

// Reads hidden column, size 0, hidden row and size 1, in the order SaveToRegistry() writes them. A
// hidden value must be -1, 0 or 1, and a size must not be negative; one bad field discards the
// whole entry.
void ST_SplitterWnd::ParsePanes(const std::string& value, int& hiddenCol, int& size0,
                                int& hiddenRow, int& size1) {
  int v[4] = {0, 0, 0, 0};
  char extra = 0;
  // The fifth field only detects leftovers: "-1 120 -1 80" fills four and is accepted, "-1 120 -1
  // 80 x" fills five and falls back to the default.
  const int n = plat::CSscanf(value.c_str(), "%d %d %d %d %c", &v[0], &v[1], &v[2], &v[3], &extra);
  auto side = [](int h) { return h >= -1 && h <= 1; };
  // The file is edited by hand: anything but four plain numbers is the default.
  if (n != 4 || !side(v[0]) || !side(v[2]) || v[1] < 0 || v[3] < 0)
    plat::CSscanf(kDefaultPanes, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
  hiddenCol = v[0];
  size0 = v[1];
  hiddenRow = v[2];
  size1 = v[3];
}

// Restores the saved state. The settings file and key must be set and the nested splitters added
// beforehand, as the last loop reaches only those that exist.
void ST_SplitterWnd::SetInitialStatus() {
  const std::string value =
      CDataFile(m_sSettFile).GetData(m_sRegistryKey, PanesKey(m_nLevel), std::string(kDefaultPanes));
  if (value.empty()) return;
  int hiddenCol = -1, hiddenRow = -1;
  ParsePanes(value, hiddenCol, m_nSize[0], hiddenRow, m_nSize[1]);
  SetSideSizes(m_nSize[0], m_nSize[1]);
  const int hidden = m_bVertical ? hiddenCol : hiddenRow;
  // The stored sizes are the ones to keep, not what the layout made of them so far.
  const bool laidOut = m_bLaidOut;
  // Toggling leads through HideSide() to RememberSize(), which leaves m_nSize alone while this
  // flag is false. A later ShowSide() then uses the sizes from the file.
  m_bLaidOut = false;
  if (hidden >= 0) ToggleSide(hidden);
  m_bLaidOut = laidOut;
  for (ST_SplitterWnd* sub : m_pSubSplitter)
    if (sub) sub->SetInitialStatus();
}

void ST_SplitterWnd::SetSettFile(const std::string& file) {
  // Nested splitters copied the file name when they were made, so a later change has to be handed
  // down to them.
  m_sSettFile = file;
  for (ST_SplitterWnd* sub : m_pSubSplitter)
    if (sub) sub->SetSettFile(file);
}
