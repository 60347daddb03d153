#include "QuorFrame/COptionPageGrid.h"

#include "QuorFrame/COptionName.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "platform/NumText.h"
#include "optpages/OptionGridCells.h"

namespace {

using optgrid::kDropDownList;

}  // namespace

COptionPageGrid::COptionPageGrid(const char* newRow, const char* ownValues)
    : m_newRow(newRow), m_ownValues(ownValues) {}

COptionPageGrid::~COptionPageGrid() = default;

void COptionPageGrid::SetupPageGrid() {
  CGridModel* g = PageGrid();
  if (!g) return;
  g->SetEditable(true);
  g->EnableDragAndDrop(true);
  g->EnableTitleTips(false);
  g->m_bGrowRows = m_bUserPage != 0;
  g->m_bGrowCols = false;
  g->SetOwner(this);
}

std::string COptionPageGrid::CheckErrorName(int nRow, int nCol, const std::string& sName) {
  return COptionName::Check(PageGrid(), nRow, nCol, sName);
}

int COptionPageGrid::ByUserState(int nRow) const {
  if (!m_bSysPage) return -1;
  CGridModel* g = PageGrid();
  const std::string text = g ? g->GetItemText(nRow, 1) : std::string();
  if (text.empty() || text == m_ownValues) return 0;
  if (text == kCurrentLayer) return 2;
  return 1;
}

std::vector<std::string> COptionPageGrid::LogicChoices(
    const std::vector<std::string>& userTags) const {
  std::vector<std::string> choices{m_ownValues, kCurrentLayer};
  choices.insert(choices.end(), userTags.begin(), userTags.end());
  return choices;
}

void COptionPageGrid::AddRedirection(BillRecord& rec, const std::string& byName, int byUser) {
  rec.Add(BillItem(byName, byUser, ""));
}

void COptionPageGrid::ReadStoredRedirection(const BillRecord& rec, std::string& byName,
                                            int& byUser) {
  if (rec.GetSize() > 0) {
    byName = rec[0].m_sName;
    byUser = plat::CLeadingInt(rec[0].m_sValue);
  }
}

void COptionPageGrid::ReadLogicColumn(int r, std::string& byName, int& byUser) const {
  byName = PageGrid()->GetItemText(r, 1);
  byUser = ByUserState(r);
}

void COptionPageGrid::ShowLogic(int r, bool whole, int byUser, const std::string& byName,
                                const std::vector<std::string>& choices) {
  CGridModel* g = PageGrid();
  std::string text = g->GetItemText(r, 1);
  if (whole) text = byUser == 0 ? m_ownValues : byUser == 2 ? kCurrentLayer : byName;
  g->SetComboText(r, 1, text, choices, kDropDownList);
}

void COptionPageGrid::CheckEditedMeaning(int nRow, int nCol) {
  CGridModel* g = PageGrid();
  if (nCol != 0 || nRow < 1 || nRow >= g->GetRowCount()) return;
  const std::string text = g->GetItemText(nRow, 0);
  if (text != m_newRow) g->SetItemText(nRow, 0, CheckErrorName(nRow, 1, text));
}

bool COptionPageGrid::LastRowFilled(int skipA, int skipB) const {
  CGridModel* g = PageGrid();
  const int last = g->GetRowCount() - 1;
  if (last < 1) return false;
  for (int c = 0; c < g->GetColumnCount(); ++c) {
    if (c == skipA || c == skipB) continue;
    const std::string text = g->GetItemText(last, c);
    if (c == 0 ? (!text.empty() && text != m_newRow) : !text.empty()) return true;
  }
  return false;
}

void COptionPageGrid::ReleasePlaceholder(int above) {
  CGridModel* g = PageGrid();
  if (above >= g->GetFixedRowCount() && g->GetItemText(above, 0) == m_newRow)
    g->SetItemText(above, 0, "");
}
