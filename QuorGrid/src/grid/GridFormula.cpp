// Cell formulas: names of cells, evaluation of formula texts with the expression
// engine, and recalculation of the cells that depend on a changed cell.
//
// Each evaluation reads the process-wide variable library through a private copy
// and adds the cell values there, so script variables in the shared library are never
// touched. Recalculation walks the dependants graph without recursion: cycles are
// the strongly connected parts of the graph, and the rest is evaluated once per cell
// in dependency order.
#include <algorithm>
#include <climits>
#include <unordered_set>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"
#include "platform/NumText.h"

using F = CGridFormulas;

namespace {

bool IsFormulaCell(const CGridCellBase* cell) { return F::IsFormulaCell(cell); }

}  // namespace

// ---- item access ----

CellParam CGridModel::GetItemFormula(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetFormula() : CellParam();
}

int CGridModel::GetItemFormula(int nRow, int nCol, CellParam& param) const {
  param = GetItemFormula(nRow, nCol);
  return 1;
}

int CGridModel::SetItemFormula(int nRow, int nCol, const CellParam& param) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || m_bVirtualMode) return 1;
  // Keeps the cells that use this one (see CGridCellBase::SetFormula).
  CellParam record = param;
  if (cell->HasFormula())
    for (const CCellID& id : cell->GetFormula().m_aID) record.AddID(id);
  cell->SetFormula(record, 0);
  FlashFormula(nRow, nCol, 0);
  InvalidateGrid();
  return 1;
}

BillRecord CGridModel::GetItemXData(int nRow, int nCol) const { return GetItemFormula(nRow, nCol).m_Bill; }

int CGridModel::GetItemXData(int nRow, int nCol, BillRecord& rec) const {
  rec = GetItemXData(nRow, nCol);
  return 1;
}

int CGridModel::SetItemXData(int nRow, int nCol, const BillRecord& rec) {
  CellParam param = GetItemFormula(nRow, nCol);
  param.m_Bill = rec;
  return SetItemFormula(nRow, nCol, param);
}

// ---- evaluation ----

int CGridModel::ParseFormulaPiece(CExpression& expr, std::string& piece, CellParam& scratch, CVariableLib& scope,
                                  const CVariableLib& base) {
  // The names as written, in order, repeats included. The engine cannot list names it
  // does not know yet, so the words are read here; the engine keeps everything else.
  expr.Empty();
  std::vector<std::string> names;
  F::Words(piece, names);
  int result = 1;
  std::unordered_set<uint64_t> used;
  for (const CCellID& id : scratch.m_aID) used.insert(CellKey(id.row, id.col));
  const int firstCol = GetFirstNamedColumn();
  for (const std::string& name : names) {
    CellIDArray ids;
    if (!GetCellArrayID(ids, name, firstCol)) continue;  // left to the engine
    std::string list;
    const bool isRange = name.find(':') != std::string::npos;
    for (const CCellID& id : ids) {
      CGridCellBase* cell = IsValid(id) ? GetCell(id) : nullptr;
      if (!cell) continue;
      if (used.insert(CellKey(id.row, id.col)).second) scratch.m_aID.Add(id);
      // A cell's text is a number expression of its own: it never reads other cells.
      CExpression value;
      double v = 0.0;
      if (value.ParseFormula(cell->GetPlainText(), 1, &base) && value.Execute(&v, 0.0)) {
        if (isRange) {
          // A rectangle's cells go in as their values: thousands of names in the scope
          // would make every look-up walk them all.
          list += plat::CFormat("(%.17g),", v);
        } else {
          const std::string cellName = GetCellNo(id, firstCol);
          list += cellName + ",";
          scope.Add(cellName, v);
        }
      } else {
        scratch.m_sFormula = "!" + name + "#非法值";
        result = 0;
      }
    }
    if (!list.empty()) list.pop_back();
    if (isRange) piece = F::ReplaceAll(piece, name, list);
  }
  return result;
}

void CGridModel::EvaluateFormulaCell(const CCellID& id, CGridCellBase* cell, CVariableLib& base) {
  NoteFormulaCell();
  CellParam param = cell->GetFormula();
  std::vector<std::string> pieces;
  if (!F::Pieces(param.m_sFormula, pieces)) return;

  // Leave the dependants lists of the cells used last time.
  for (const CCellID& u : param.m_aUsedID) {
    if (u == id) continue;
    CGridCellBase* used = GetCell(u);
    if (used && used->HasFormula()) used->GetFormulaPtr()->DelID(id);
  }
  param.m_aUsedID.RemoveAll();

  std::string result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    if (i % 2 == 0) {
      result += piece;
      continue;
    }
    if (piece.empty()) {
      result += "#!空值";
      continue;
    }
    if (piece.find(kRefErrorMark) != std::string::npos) {
      result += kRefErrorMark;
      continue;
    }
    CExpression expr;
    CellParam scratch;
    CVariableLib scope(base);
    const int ok = ParseFormulaPiece(expr, piece, scratch, scope, base);
    for (const CCellID& u : scratch.m_aID) param.m_aUsedID.AddID(u);
    if (!ok) {
      result += scratch.m_sFormula;
      continue;
    }
    if (!expr.ParseFormula(piece, 1, &scope)) {
      const std::string err = F::ExpressionError(expr);
      result += err.empty() ? std::string("#!解析错误") : err;
      continue;
    }
    expr.ClearErrorFlag();
    expr.Minimize();
    std::string err = F::ExpressionError(expr);
    if (!err.empty() || !expr.IsConstant()) {
      result += err;
      continue;
    }
    expr.ClearErrorFlag();
    double value = 0.0;
    if (!expr.Execute(&value, 0.0))
      result += "!#执行错误";
    else
      result += CStringOpr::TrimZero(value, -1, 1);
  }

  for (const CCellID& u : param.m_aUsedID) {
    if (u == id) continue;
    CGridCellBase* used = GetCell(u);
    if (used) used->GetFormulaPtr()->AddID(id);
  }
  result = F::Join(result);
  cell->SetFormula(param, 0);
  cell->SetText(result);
}

void CGridModel::FormulaDependants(const CCellID& id, std::vector<CCellID>& out) const {
  out.clear();
  const CGridCellBase* cell = GetCell(id);
  if (!cell || !cell->HasFormula()) return;
  // A list entry counts only while that cell's formula still used this one: cells that
  // stopped being formulas leave stale entries behind.
  for (const CCellID& d : cell->GetFormula().m_aID) {
    const CGridCellBase* dep = IsValid(d) ? GetCell(d) : nullptr;
    if (IsFormulaCell(dep) && dep->GetFormula().m_aUsedID.HasID(id)) out.push_back(d);
  }
}

int CGridModel::FindFormulaLoopCell(const CCellID& cell) const {
  if (!IsValid(cell) || !GetCell(cell)) return 0;
  F::Graph graph;
  graph.Build(
      cell, [this](const CCellID& id, std::vector<CCellID>& out) { FormulaDependants(id, out); },
      [this](const CCellID& id) {
        const CGridCellBase* c = GetCell(id);
        return IsFormulaCell(c) && c->GetFormula().m_aUsedID.HasID(id) != 0;
      });
  for (const auto& part : graph.parts)
    if (graph.IsLoop(part)) return 1;
  return 0;
}

int CGridModel::FlashFormula(int nRow, int nCol, int bFromText) {
  if (m_bVirtualMode || m_Formulas.IsFlashing()) return 0;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return 0;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(m_Formulas.m_bFlashing);

  // The shared library as it stands now; evaluations read this copy and never write it.
  CVariableLib base(*variableLib_getPtr());
  const CCellID root(nRow, nCol);
  if (bFromText) {
    CellParam param = cell->GetFormula();
    param.m_sFormula = cell->GetText();
    cell->SetFormula(param, 0);
  }
  if (IsFormulaCell(cell)) EvaluateFormulaCell(root, cell, base);

  F::Graph graph;
  graph.Build(
      root, [this](const CCellID& id, std::vector<CCellID>& out) { FormulaDependants(id, out); },
      [this](const CCellID& id) {
        const CGridCellBase* c = GetCell(id);
        return IsFormulaCell(c) && c->GetFormula().m_aUsedID.HasID(id) != 0;
      });
  int result = 1;
  // Parts came out dependants first: walk them backwards so every cell follows the
  // cells it reads.
  for (auto it = graph.parts.rbegin(); it != graph.parts.rend(); ++it) {
    if (graph.IsLoop(*it)) {
      for (int v : *it) {
        const CCellID& id = graph.nodes[v].id;
        if (id == root) result = 0;
        if (CGridCellBase* c = GetCell(id)) c->SetText(F::kLoopText);
      }
      continue;
    }
    const CCellID& id = graph.nodes[(*it)[0]].id;
    if (id == root) continue;
    CGridCellBase* c = GetCell(id);
    if (IsFormulaCell(c)) EvaluateFormulaCell(id, c, base);
  }
  InvalidateGrid();
  return result;
}

CCellID CGridModel::FindCellPosition(const CGridCellBase* pCell) const {
  if (!pCell) return CCellID(-1, -1);
  const CCellID last = m_Formulas.LastFetched();
  auto& positions = m_Formulas.Positions();
  if (IsValid(last) && GetCell(last) == pCell) return last;
  auto it = positions.find(pCell);
  if (it != positions.end() && IsValid(it->second) && GetCell(it->second) == pCell) return it->second;
  if (IsValid(pCell->m_nLastRow, pCell->m_nLastCol) && GetCell(pCell->m_nLastRow, pCell->m_nLastCol) == pCell)
    return CCellID(pCell->m_nLastRow, pCell->m_nLastCol);
  // Cells do not know their position: look once and remember every formula holder.
  positions.clear();
  CCellID found(-1, -1);
  for (int r = 0; r < m_nRows; ++r) {
    const GridRow* row = m_Cells.m_rows[static_cast<std::size_t>(r)].get();
    if (!row) continue;
    for (int c = 0; c < m_nCols && c < static_cast<int>(row->size()); ++c) {
      const CGridCellBase* cell = (*row)[static_cast<std::size_t>(c)];
      if (!cell) continue;
      if (cell == pCell) found = CCellID(r, c);
      if (cell->HasFormula()) positions[cell] = CCellID(r, c);
    }
  }
  return found;
}

int CGridModel::FlashFormula(CGridCellBase* pCell, int bFromText) {
  if (m_bVirtualMode || !pCell) return 0;
  const CCellID id = FindCellPosition(pCell);
  if (!id.IsValid()) return 0;
  return FlashFormula(id.row, id.col, bFromText);
}

void CGridModel::OnFormulaSourceChanged(int nRow, int nCol) {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !cell->HasFormula()) return;
  if (cell->GetType() == 6 || cell->GetFormula().m_aID.GetSize() > 0) FlashFormula(nRow, nCol, 0);
}

// ---- references that follow their cells ----

std::vector<std::pair<CCellID, std::string>> CGridModel::AdjustFormulaReferences(bool bRows, int at, int nDelta) {
  return RewriteFormulaReferences(bRows, F::ForLines(at, nDelta), nullptr);
}

std::vector<std::pair<CCellID, std::string>> CGridModel::FollowSortedRows(int low, const std::vector<int>& order) {
  std::vector<CCellID> stale;
  auto changed = RewriteFormulaReferences(true, F::ForSort(low, order), &stale);
  for (const CCellID& id : stale) FlashFormula(id.row, id.col);
  return changed;
}

std::vector<std::pair<CCellID, std::string>> CGridModel::RewriteFormulaReferences(bool bRows,
                                                                                 const CGridFormulas::LineMove& move,
                                                                                 std::vector<CCellID>* stale) {
  std::vector<std::pair<CCellID, std::string>> changed;
  if (m_bVirtualMode || !m_Formulas.HasFormulaCells()) return changed;
  const int firstCol = GetFirstNamedColumn();
  for (int r = 0; r < m_nRows; ++r) {
    if (!m_Cells.m_rows[r]) continue;
    for (int c = 0; c < m_nCols && c < static_cast<int>(m_Cells.m_rows[r]->size()); ++c) {
      CGridCellBase* cell = (*m_Cells.m_rows[r])[c];
      if (!cell || !cell->HasFormula()) continue;
      CellParam* param = cell->GetFormulaPtr();
      F::MoveList(param->m_aID, move, bRows);
      F::MoveList(param->m_aUsedID, move, bRows);
      if (!IsFormulaCell(cell)) continue;
      // A formula whose rectangle stayed while its cells moved reads other cells now:
      // its text is kept too, so that undo finds it as it was.
      bool staleHere = false;
      const std::string text = F::MoveReferences(param->m_sFormula, move, bRows, firstCol, staleHere);
      if (text == param->m_sFormula && !staleHere) continue;
      if (staleHere && stale) stale->push_back(CCellID(r, c));
      // The position this cell had before the change.
      CCellID was(r, c);
      int& v = bRows ? was.row : was.col;
      v = move.before(v);
      changed.emplace_back(was, param->m_sFormula);
      param->m_sFormula = text;
    }
  }
  return changed;
}
