/*
 * Edits a list of watches, name and value, in a two-column grid. Row 0 holds the headings and the
 * last row is a placeholder that becomes a watch once it is filled in; the watches lie between
 * them. m_billWatch holds the list, but edits live in the grid until UpdateFromView reads them
 * back, so adding a name or handing out the list reads the grid first.
 */
#include "QuorFrame/ui/CViewWatch.h"

#include <QResizeEvent>
#include <algorithm>

#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"

namespace {

constexpr int kColumns = 2;
constexpr const char* kHeadings[kColumns] = {"变量", "值"};
constexpr const char* kResetQuestion = "真的要恢复软件的默认值吗？";
constexpr const char* kResetCaption = "恢复默认值";

}  // namespace

CViewWatch::CViewWatch(QWidget* parent) : QWidget(parent) {
  m_grid = new CGridCtrl(1, kColumns, 1, 0, this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRID));
  m_grid->SetEditable(true);
  m_grid->m_bAllowDragAndDrop = true;
  m_grid->EnableTitleTips(false);
  m_grid->SetColumnWidth(0, 100);
  m_grid->SetColumnWidth(1, 400);
  for (int c = 0; c < kColumns; ++c) m_grid->SetItemText(0, c, kHeadings[c]);
  m_grid->setGeometry(rect());
  m_grid->LoadRowColumSize(kSizeKey, 1, 0);
}

// Runs before QWidget deletes its children, so m_grid still exists here.
CViewWatch::~CViewWatch() { m_grid->SaveRowColumSize(kSizeKey, 1, 0); }

void CViewWatch::OnInitialUpdate() { UpViewFromData(m_billWatch); }

void CViewWatch::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_grid->setGeometry(rect());
}

void CViewWatch::UpViewFromData(BillRecord& rec) {
  CGridCtrl& g = *m_grid;
  // Three watches give 4 rows here and 5 after OnNew, with the placeholder in row 4.
  g.SetRowCount(rec.GetSize() + 1);
  for (int i = 0; i < rec.GetSize(); ++i) {
    g.SetItemText(i + 1, 0, rec[static_cast<std::size_t>(i)].m_sName);
    g.SetItemText(i + 1, 1, rec[static_cast<std::size_t>(i)].m_sValue);
  }
  OnNew();
  g.Refresh();
}

void CViewWatch::UpdateFromView(BillRecord& rec) {
  m_grid->EndEditing();
  rec.clear();
  const CGridCtrl& g = *m_grid;
  // Leaves out the headings and the placeholder: with 5 rows it reads rows 1 to 3.
  for (int r = 1; r <= g.GetRowCount() - 2; ++r) {
    const std::string name = g.GetItemText(r, 0, 0);
    const std::string value = g.GetItemText(r, 1, 0);
    if (name.empty() && value.empty()) continue;
    rec.Add(BillItem(name, value, ""));
  }
}

void CViewWatch::OnNew() {
  CGridCtrl& g = *m_grid;
  const int r = g.GetRowCount();
  g.SetRowCount(r + 1);
  g.SetItemText(r, 0, kNewItem);
  g.SetItemText(r, 1, "");
}

void CViewWatch::OnDel() {
  std::vector<int> rows;
  m_grid->GetSelectRows(rows);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // The new row stays: without it the next read would take the last watch for it.
  const int last = m_grid->GetRowCount() - 1;
  // Goes from the highest row down, so that a deletion does not shift the rows still to go.
  // m_billWatch keeps the deleted watches until the next UpdateFromView.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 1 && *it < last) m_grid->DeleteRow(*it);
  m_grid->Refresh();
}

void CViewWatch::OnReset() {
  if (plat::Ui().MessageBox(kResetQuestion, kResetCaption, plat::MB_YESNO | plat::MB_ICONWARNING) !=
      plat::IDYES)
    return;
  m_billWatch.clear();
  UpViewFromData(m_billWatch);
}

void CViewWatch::AddWatchName(const std::string& name) {
  // Takes over the cell edits first; the refill below would otherwise overwrite them with the old
  // list.
  UpdateFromView(m_billWatch);
  if (!name.empty()) m_billWatch.Add(BillItem(name, "", ""));
  UpViewFromData(m_billWatch);
  m_grid->EnsureVisible(m_grid->GetRowCount() - 1, 0);
}

void CViewWatch::OnGridStartEdit(int row) {
  CGridCtrl& g = *m_grid;
  if (row != g.GetRowCount() - 1) return;
  // The placeholder goes while the user types.
  for (int c = 0; c < kColumns; ++c) g.SetItemText(row, c, "");
}

void CViewWatch::OnGridEndEdit(int row) {
  CGridCtrl& g = *m_grid;
  if (row != g.GetRowCount() - 1) return;
  bool changed = false, allEmpty = true;
  for (int c = 0; c < kColumns; ++c) {
    const std::string text = g.GetItemText(row, c, 0);
    if (!text.empty()) allEmpty = false;
    if (text != (c == 0 ? kNewItem : "")) changed = true;
  }
  // Nothing was entered, so the row goes back to being the placeholder.
  if (!changed || allEmpty) {
    g.SetItemText(row, 0, kNewItem);
    return;
  }
  OnNew();
  // A value entered beside an untouched placeholder name makes a watch with an empty name.
  if (g.GetItemText(row, 0, 0) == kNewItem) g.SetItemText(row, 0, "");
  g.Refresh();
}

void CViewWatch::OnGridClick() {
  CGridCtrl& g = *m_grid;
  // With a single row the last row is the headings, which must keep their text.
  if (g.GetRowCount() > 1) g.SetItemText(g.GetRowCount() - 1, 0, kNewItem);
}

LRESULT CViewWatch::OnGridNotify(GV_NOTIFY& n) {
  switch (n.hdr.code) {
    case LVN_BEGINLABELEDITW:
      OnGridStartEdit(n.iRow);
      break;
    case LVN_ENDLABELEDITW:
      OnGridEndEdit(n.iRow);
      break;
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
      OnGridClick();
      break;
    default:
      break;
  }
  return 0;
}

void CViewWatch::ReadWatch(BillRecord& watch) {
  UpdateFromView(m_billWatch);
  watch = m_billWatch;
}

void CViewWatch::ShowWatch(BillRecord& watch) {
  m_billWatch = watch;
  UpViewFromData(m_billWatch);
}

std::vector<int> CViewWatch::SelectedWatchItems() const {
  std::vector<int> rows;
  m_grid->GetSelectRows(rows);
  std::vector<int> items;
  const int last = m_grid->GetRowCount() - 1;
  // Grid row 1 is item 0; the headings and the placeholder stand for no item.
  for (int r : rows)
    if (r >= 1 && r < last) items.push_back(r - 1);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}
