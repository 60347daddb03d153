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

namespace {

const char kLoopText[] = "!#死循环";
// Stands for "==" while a formula is split at "=".
const char kEqualsMark[] = "tttuuuxyxy";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFormulaCell(const CGridCellBase* cell) {
  return cell && cell->GetType() == 6 && cell->HasFormula() &&
         !CStringOpr::TrimSpace(cell->GetFormula().m_sFormula, 1).empty();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The engine's message for a failed expression; empty when it reports no error.
std::string ExpressionErrorText(const CExpression& expr) {
  int length = 0;
  unsigned code = 0;
  const std::string rest = expr.GetErrorPos(length, code);
  if (code == 0) return std::string();
  const std::string description = FormulaUtil::formula_getErrorDescription(code);
  if (!description.empty()) return description;
  return "错在：" + rest;
}

// Words of an expression that may name variables: runs of letters, digits, "_", "."
// and ":" that start with a letter and are not followed by "(" (a function).
void FormulaWords(const std::string& text, std::vector<std::string>& out) {
  auto wordChar = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == ':'; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (!wordChar(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && wordChar(text[i])) ++i;
    if (!IsAsciiLetter(text[start])) continue;
    std::size_t k = i;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (k < text.size() && text[k] == '(') continue;
    out.push_back(text.substr(start, i - start));
  }
}

}  // namespace

// ---- names ----

std::string CGridModel::GetCellNo(const CCellID& cell, int nFirstCol) {
  if (cell.row < 0 || cell.col < 0) return std::string();
  // Column nFirstCol is "A"; columns before it (the row headings) have no letters.
  const long long n = static_cast<long long>(cell.col) - nFirstCol + 1;
  if (n < 1) return std::string();
  std::string letters;
  for (long long v = n; v > 0; v = (v - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (v - 1) % 26));
  return letters + plat::CFormat("%d", cell.row);
}

CCellID CGridModel::GetCellID(const std::string& name, int nFirstCol) {
  const CCellID none(-1, -1);
  std::size_t i = 0;
  long long col = 0;
  while (i < name.size() && IsAsciiLetter(name[i])) {
    col = col * 26 + (((name[i] | 0x20) - 'a') + 1);
    if (col > INT_MAX) return none;
    ++i;
  }
  const std::size_t letters = i;
  long long row = 0;
  while (i < name.size() && IsAsciiDigit(name[i])) {
    row = row * 10 + (name[i] - '0');
    if (row > INT_MAX) return none;
    ++i;
  }
  if (letters == 0 || i == letters || i != name.size()) return none;
  const long long column = col - 1 + nFirstCol;
  if (column < 0 || column > INT_MAX) return none;
  return CCellID(static_cast<int>(row), static_cast<int>(column));
}

int CGridModel::GetCellArrayID(CellIDArray& ids, const std::string& text, int nFirstCol) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) {
    const CCellID id = GetCellID(text, nFirstCol);
    if (!id.IsValid()) return 0;
    ids.Add(id);
    return 1;
  }
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ":", parts);
  if (parts.size() != 2) return 0;
  const CCellID a = GetCellID(parts[0], nFirstCol), b = GetCellID(parts[1], nFirstCol);
  if (!a.IsValid() || !b.IsValid()) return 0;
  const int r1 = std::min(a.row, b.row), r2 = std::max(a.row, b.row);
  const int c1 = std::min(a.col, b.col), c2 = std::max(a.col, b.col);
  // Table data names the rectangle: a huge one must not exhaust memory.
  if ((static_cast<long long>(r2) - r1 + 1) * (static_cast<long long>(c2) - c1 + 1) > kMaxFormulaRange) return 0;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) ids.Add(CCellID(r, c));
  return 1;
}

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
  FormulaWords(piece, names);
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
    if (isRange) piece = ReplaceAll(piece, name, list);
  }
  return result;
}

void CGridModel::EvaluateFormulaCell(const CCellID& id, CGridCellBase* cell, CVariableLib& base) {
  NoteFormulaCell();
  CellParam param = cell->GetFormula();
  std::string text = CStringOpr::TrimSpace(param.m_sFormula, 1);
  if (text.empty()) return;
  text = ReplaceAll(text, "==", kEqualsMark);
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(text, "=", pieces);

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
      const std::string err = ExpressionErrorText(expr);
      result += err.empty() ? std::string("#!解析错误") : err;
      continue;
    }
    expr.ClearErrorFlag();
    expr.Minimize();
    std::string err = ExpressionErrorText(expr);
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
  result = ReplaceAll(result, kEqualsMark, "=");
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

namespace {

// The part of the dependants graph reachable from a cell, cut into strongly connected
// parts (iterative Tarjan). Parts come out in reverse dependency order; a part is a
// loop when it holds more than one cell or a cell that uses itself.
struct FormulaGraph {
  struct Node {
    CCellID id;
    std::vector<int> next;
    int index = -1;
    int low = 0;
    bool onStack = false;
    bool selfLoop = false;
  };
  std::vector<Node> nodes;
  std::vector<std::vector<int>> parts;

  template <typename Deps, typename SelfUse>
  void Build(const CCellID& root, Deps deps, SelfUse selfUse) {
    std::unordered_map<uint64_t, int> at;
    auto node = [&](const CCellID& id) {
      const uint64_t key = CGridModel::CellKey(id.row, id.col);
      auto it = at.find(key);
      if (it != at.end()) return it->second;
      nodes.push_back(Node{});
      nodes.back().id = id;
      at.emplace(key, static_cast<int>(nodes.size()) - 1);
      return static_cast<int>(nodes.size()) - 1;
    };
    int counter = 0;
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> work;  // node, next edge to follow
    std::vector<CCellID> out;
    auto enter = [&](int v) {
      nodes[v].index = nodes[v].low = counter++;
      nodes[v].onStack = true;
      stack.push_back(v);
      deps(nodes[v].id, out);
      nodes[v].selfLoop = selfUse(nodes[v].id);
      std::vector<int> next;
      for (const CCellID& d : out) {
        if (d == nodes[v].id) {
          nodes[v].selfLoop = true;
          continue;
        }
        next.push_back(node(d));
      }
      nodes[v].next = std::move(next);
      work.emplace_back(v, 0);
    };
    enter(node(root));
    while (!work.empty()) {
      const int v = work.back().first;
      std::size_t& e = work.back().second;
      if (e < nodes[v].next.size()) {
        const int w = nodes[v].next[e++];
        if (nodes[w].index < 0)
          enter(w);
        else if (nodes[w].onStack)
          nodes[v].low = std::min(nodes[v].low, nodes[w].index);
        continue;
      }
      work.pop_back();
      if (!work.empty()) {
        const int parent = work.back().first;
        nodes[parent].low = std::min(nodes[parent].low, nodes[v].low);
      }
      if (nodes[v].low == nodes[v].index) {
        std::vector<int> part;
        int w = -1;
        do {
          w = stack.back();
          stack.pop_back();
          nodes[w].onStack = false;
          part.push_back(w);
        } while (w != v);
        parts.push_back(std::move(part));
      }
    }
  }

  bool IsLoop(const std::vector<int>& part) const { return part.size() > 1 || nodes[part[0]].selfLoop; }
};

}  // namespace

int CGridModel::FindFormulaLoopCell(const CCellID& cell) const {
  if (!IsValid(cell) || !GetCell(cell)) return 0;
  FormulaGraph graph;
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
  if (m_bVirtualMode || m_bFlashingFormula) return 0;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return 0;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(m_bFlashingFormula);

  // The shared library as it stands now; evaluations read this copy and never write it.
  CVariableLib base(*variableLib_getPtr());
  const CCellID root(nRow, nCol);
  if (bFromText) {
    CellParam param = cell->GetFormula();
    param.m_sFormula = cell->GetText();
    cell->SetFormula(param, 0);
  }
  if (IsFormulaCell(cell)) EvaluateFormulaCell(root, cell, base);

  FormulaGraph graph;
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
        if (CGridCellBase* c = GetCell(id)) c->SetText(kLoopText);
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
  const CCellID last = m_LastFetchedCell;
  if (IsValid(last) && GetCell(last) == pCell) return last;
  auto it = m_FormulaCellPos.find(pCell);
  if (it != m_FormulaCellPos.end() && IsValid(it->second) && GetCell(it->second) == pCell) return it->second;
  if (IsValid(pCell->m_nLastRow, pCell->m_nLastCol) && GetCell(pCell->m_nLastRow, pCell->m_nLastCol) == pCell)
    return CCellID(pCell->m_nLastRow, pCell->m_nLastCol);
  // Cells do not know their position: look once and remember every formula holder.
  m_FormulaCellPos.clear();
  CCellID found(-1, -1);
  for (int r = 0; r < m_nRows; ++r) {
    const GridRow* row = m_RowData[static_cast<std::size_t>(r)].get();
    if (!row) continue;
    for (int c = 0; c < m_nCols && c < static_cast<int>(row->size()); ++c) {
      const CGridCellBase* cell = (*row)[static_cast<std::size_t>(c)];
      if (!cell) continue;
      if (cell == pCell) found = CCellID(r, c);
      if (cell->HasFormula()) m_FormulaCellPos[cell] = CCellID(r, c);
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

namespace {

// What a move of lines does to a rectangle's edges.
constexpr int kSpanGone = 0;     // its lines were deleted
constexpr int kSpanFollows = 1;  // it covers the same cells (edges moved with them)
constexpr int kSpanStays = 2;    // its cells were scattered: it keeps its place

// Where a line index goes: -1 when its line is deleted.
int MovedIndex(int index, int at, int delta) {
  if (delta > 0) return index >= at ? index + delta : index;
  if (index == at) return -1;
  return index > at ? index - 1 : index;
}

}  // namespace

std::vector<std::pair<CCellID, std::string>> CGridModel::AdjustFormulaReferences(bool bRows, int at, int nDelta) {
  auto index = [at, nDelta](int v) { return MovedIndex(v, at, nDelta); };
  auto span = [at, nDelta](int& l, int& h) {
    if (nDelta > 0) {
      if (l >= at) l += nDelta;
      if (h >= at) h += nDelta;
      return kSpanFollows;
    }
    if (l > at) --l;
    if (h >= at) --h;
    return h >= l ? kSpanFollows : kSpanGone;
  };
  auto before = [at, nDelta](int v) {
    if (nDelta > 0 && v >= at + nDelta) return v - nDelta;
    if (nDelta < 0 && v >= at) return v + 1;
    return v;
  };
  return RewriteFormulaReferences(bRows, index, span, before, nullptr);
}

std::vector<std::pair<CCellID, std::string>> CGridModel::FollowSortedRows(int low, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  const int high = low + n - 1;
  std::vector<int> placeOf(order.size());
  for (int i = 0; i < n; ++i) placeOf[order[i]] = low + i;
  auto index = [&](int v) { return v < low || v > high ? v : placeOf[v - low]; };
  auto span = [&](int& l, int& h) {
    // Outside the sorted rows, or over all of them: the same cells wherever they went.
    if (h < low || l > high || (l <= low && h >= high)) return kSpanFollows;
    // Over part of them: the rectangle follows while its rows stay next to each other
    // (distinct rows span exactly their count); scattered, it keeps its place.
    int lo = INT_MAX, hi = INT_MIN;
    for (int v = l; v <= h; ++v) {
      lo = std::min(lo, index(v));
      hi = std::max(hi, index(v));
    }
    if (hi - lo != h - l) return kSpanStays;
    l = lo;
    h = hi;
    return kSpanFollows;
  };
  auto before = [&](int v) { return v < low || v > high ? v : low + order[v - low]; };
  std::vector<CCellID> stale;
  auto changed = RewriteFormulaReferences(true, index, span, before, &stale);
  for (const CCellID& id : stale) FlashFormula(id.row, id.col);
  return changed;
}

std::vector<std::pair<CCellID, std::string>> CGridModel::RewriteFormulaReferences(
    bool bRows, const std::function<int(int)>& index, const std::function<int(int&, int&)>& span,
    const std::function<int(int)>& before, std::vector<CCellID>* stale) {
  std::vector<std::pair<CCellID, std::string>> changed;
  bool staleHere = false;  // the formula being rewritten reads a rectangle that stayed
  if (m_bVirtualMode || !m_bFormulaCells) return changed;
  const int firstCol = GetFirstNamedColumn();
  auto move = [&](CCellID id) {
    int& v = bRows ? id.row : id.col;
    v = index(v);
    return id;
  };
  // One name or rectangle as written; empty when it is no cell reference or stays.
  auto rewriteName = [&](const std::string& name) -> std::string {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) {
      const CCellID id = GetCellID(name, firstCol);
      if (!id.IsValid()) return std::string();
      const CCellID to = move(id);
      if (to == id) return std::string();
      return to.IsValid() ? GetCellNo(to, firstCol) : std::string(kRefErrorMark);
    }
    const CCellID a = GetCellID(name.substr(0, colon), firstCol), b = GetCellID(name.substr(colon + 1), firstCol);
    if (!a.IsValid() || !b.IsValid()) return std::string();
    CCellID lo(std::min(a.row, b.row), std::min(a.col, b.col)), hi(std::max(a.row, b.row), std::max(a.col, b.col));
    int& l = bRows ? lo.row : lo.col;
    int& h = bRows ? hi.row : hi.col;
    const int l0 = l, h0 = h;
    const int how = span(l, h);
    if (how == kSpanGone) return std::string(kRefErrorMark);
    if (how == kSpanStays) staleHere = true;
    if (l == l0 && h == h0) return std::string();
    return GetCellNo(lo, firstCol) + ":" + GetCellNo(hi, firstCol);
  };
  // The expression pieces are those between "=" signs ("==" is a comparison).
  auto rewrite = [&](const std::string& formula) {
    std::string out;
    bool inExpr = false;
    std::size_t i = 0;
    auto wordChar = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == ':'; };
    while (i < formula.size()) {
      const char c = formula[i];
      if (c == '=') {
        if (i + 1 < formula.size() && formula[i + 1] == '=') {
          out += "==";
          i += 2;
          continue;
        }
        inExpr = !inExpr;
        out += c;
        ++i;
        continue;
      }
      if (!inExpr || !wordChar(c)) {
        out += c;
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < formula.size() && wordChar(formula[i])) ++i;
      const std::string word = formula.substr(start, i - start);
      std::size_t k = i;
      while (k < formula.size() && (formula[k] == ' ' || formula[k] == '\t')) ++k;
      const bool function = k < formula.size() && formula[k] == '(';
      const std::string to = IsAsciiLetter(word[0]) && !function ? rewriteName(word) : std::string();
      out += to.empty() ? word : to;
    }
    return out;
  };
  auto moveList = [&](CellIDArray& list) {
    CellIDArray kept;
    for (const CCellID& id : list) {
      const CCellID to = move(id);
      if (to.IsValid()) kept.Add(to);
    }
    list = kept;
  };
  for (int r = 0; r < m_nRows; ++r) {
    if (!m_RowData[r]) continue;
    for (int c = 0; c < m_nCols && c < static_cast<int>(m_RowData[r]->size()); ++c) {
      CGridCellBase* cell = (*m_RowData[r])[c];
      if (!cell || !cell->HasFormula()) continue;
      CellParam* param = cell->GetFormulaPtr();
      moveList(param->m_aID);
      moveList(param->m_aUsedID);
      if (!IsFormulaCell(cell)) continue;
      staleHere = false;
      const std::string text = rewrite(param->m_sFormula);
      // A formula whose rectangle stayed while its cells moved reads other cells now:
      // its text is kept too, so that undo finds it as it was.
      if (text == param->m_sFormula && !staleHere) continue;
      if (staleHere && stale) stale->push_back(CCellID(r, c));
      // The position this cell had before the change.
      CCellID was(r, c);
      int& v = bRows ? was.row : was.col;
      v = before(v);
      changed.emplace_back(was, param->m_sFormula);
      param->m_sFormula = text;
    }
  }
  return changed;
}
