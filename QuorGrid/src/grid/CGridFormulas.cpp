/*
 * Turns cell names into positions and back, finds and rewrites references in formula texts, and
 * groups dependent cells for recalculation. For moved lines, ForLines or ForSort builds a
 * LineMove, which MoveList applies to lists of cells and MoveReferences to formulas. Names are
 * read and written relative to nFirstCol, so both directions must use the same value. In a
 * formula, single "=" signs separate the pieces and "==" is a comparison, a rule that Pieces and
 * MoveReferences share.
 */
#include "QuorGrid/grid/CGridFormulas.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridSelection.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CExpression.h"
#include "QuorView/FormulaUtil.h"
#include "platform/NumText.h"

namespace {

// Stands for "==" while a formula is split at "=".
const char kEqualsMark[] = "tttuuuxyxy";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == ':'; }

// Where a line index goes: -1 when its line is deleted.
int MovedIndex(int index, int at, int delta) {
  // Two lines inserted at 5 send 5 to 7 and leave 4 alone. A deletion removes just the line at 5,
  // whatever the size of delta, and sends 6 to 5.
  if (delta > 0) return index >= at ? index + delta : index;
  if (index == at) return -1;
  return index > at ? index - 1 : index;
}

}  // namespace

// ---- names ----

std::string CGridFormulas::CellNo(const CCellID& cell, int nFirstCol) {
  if (cell.row < 0 || cell.col < 0) return std::string();
  // Column nFirstCol is "A"; columns before it (the row headings) have no letters.
  const long long n = static_cast<long long>(cell.col) - nFirstCol + 1;
  if (n < 1) return std::string();
  std::string letters;
  // The letters have no zero digit, hence the v - 1. With nFirstCol 1, column 28 gives n = 28:
  // first "B", then "A" in front, so row 5 is named "AB5".
  for (long long v = n; v > 0; v = (v - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (v - 1) % 26));
  return letters + plat::CFormat("%d", cell.row);
}

CCellID CGridFormulas::CellID(const std::string& name, int nFirstCol) {
  const CCellID none(-1, -1);
  std::size_t i = 0;
  long long col = 0;
  while (i < name.size() && IsAsciiLetter(name[i])) {
    // Setting bit 0x20 makes the letter lower case, so "ab5" and "AB5" name the same cell. The
    // limit is tested after each step, which keeps the 64-bit value from overflowing on long
    // names.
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
  // Letters, then digits, then the end: "A", "12" and "A1x" all fail.
  if (letters == 0 || i == letters || i != name.size()) return none;
  const long long column = col - 1 + nFirstCol;
  if (column < 0 || column > INT_MAX) return none;
  return CCellID(static_cast<int>(row), static_cast<int>(column));
}

// Cells are appended to ids, which is not cleared; a result of 0 leaves it as it was. Corners may
// come in any order: "B3:A1" adds the six cells from A1 to B3, row by row.
int CGridFormulas::CellArrayID(CellIDArray& ids, const std::string& text, int nFirstCol) {
  const std::size_t colon = text.find(':');
  // The shortest cell name has two characters, so an earlier colon cannot end one; such text fails
  // in CellID.
  if (colon == std::string::npos || colon < 2) {
    const CCellID id = CellID(text, nFirstCol);
    if (!id.IsValid()) return 0;
    ids.Add(id);
    return 1;
  }
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ":", parts);
  if (parts.size() != 2) return 0;
  const CCellID a = CellID(parts[0], nFirstCol), b = CellID(parts[1], nFirstCol);
  if (!a.IsValid() || !b.IsValid()) return 0;
  const int r1 = std::min(a.row, b.row), r2 = std::max(a.row, b.row);
  const int c1 = std::min(a.col, b.col), c2 = std::max(a.col, b.col);
  // Table data names the rectangle: a huge one must not exhaust memory.
  if ((static_cast<long long>(r2) - r1 + 1) * (static_cast<long long>(c2) - c1 + 1) > kMaxRange) return 0;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) ids.Add(CCellID(r, c));
  return 1;
}

// ---- texts ----

bool CGridFormulas::IsFormulaCell(const CGridCellBase* cell) {
  return cell && cell->GetType() == 6 && cell->HasFormula() &&
         !CStringOpr::TrimSpace(cell->GetFormula().m_sFormula, 1).empty();
}

std::string CGridFormulas::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty search text matches everywhere and the loop would not end. The search resumes behind
  // the inserted text, so replacing "a" by "aa" turns "aba" into "aabaa" and stops.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Collects possible references without checking that they are cell names. "SUM(A1:B2)+c3*2.5"
// gives "A1:B2" and "c3": a name before "(" is a function, and a word starting with a digit is a
// number.
void CGridFormulas::Words(const std::string& text, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && IsWordChar(text[i])) ++i;
    if (!IsAsciiLetter(text[start])) continue;
    std::size_t k = i;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (k < text.size() && text[k] == '(') continue;
    out.push_back(text.substr(start, i - start));
  }
}

bool CGridFormulas::Pieces(const std::string& formula, std::vector<std::string>& pieces) {
  std::string text = CStringOpr::TrimSpace(formula, 1);
  if (text.empty()) return false;
  // This must come before the split, which would otherwise cut a comparison in two. The pieces
  // still hold the mark.
  text = ReplaceAll(text, "==", kEqualsMark);
  CStringOpr::SpliteStrToAry(text, "=", pieces);
  return true;
}

std::string CGridFormulas::Join(const std::string& result) { return ReplaceAll(result, kEqualsMark, "="); }

std::string CGridFormulas::ExpressionError(const CExpression& expr) {
  int length = 0;
  unsigned code = 0;
  // This call also fills in code, so it has to come before the test.
  const std::string rest = expr.GetErrorPos(length, code);
  if (code == 0) return std::string();
  const std::string description = FormulaUtil::formula_getErrorDescription(code);
  if (!description.empty()) return description;
  return "错在：" + rest;
}

// ---- the graph (iterative Tarjan) ----

void CGridFormulas::Graph::Build(const CCellID& root, const Dependants& deps, const SelfUse& selfUse) {
  std::unordered_map<uint64_t, int> at;
  auto node = [&](const CCellID& id) {
    const uint64_t key = CGridSelection::Key(id.row, id.col);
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
    // The same vector is passed for each cell, so deps must replace its contents, or edges of
    // earlier cells would be taken over.
    deps(nodes[v].id, out);
    nodes[v].selfLoop = selfUse(nodes[v].id);
    std::vector<int> next;
    for (const CCellID& d : out) {
      if (d == nodes[v].id) {
        nodes[v].selfLoop = true;
        continue;
      }
      // Collected in a local list because node() may grow nodes and move its elements, which would
      // break a reference into nodes[v].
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
      // The edge counter is advanced before enter, which may grow work and leave e dangling; e is
      // not used after that.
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
      // A finished cell hands its low value to the cell it was reached from, as a return from
      // recursion would.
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

// ---- references that follow their cells ----

CGridFormulas::LineMove CGridFormulas::ForLines(int at, int nDelta) {
  LineMove m;
  m.index = [at, nDelta](int v) { return MovedIndex(v, at, nDelta); };
  m.span = [at, nDelta](int& l, int& h) {
    // Two rows inserted at 4 stretch 3..6 to 3..8, while inserted at 3 they push it to 5..8.
    if (nDelta > 0) {
      if (l >= at) l += nDelta;
      if (h >= at) h += nDelta;
      return kSpanFollows;
    }
    // Deleting row 3 turns 3..6 into 3..5. Deleting row 5 from 5..5 leaves the end before the
    // start, which means the span is gone.
    if (l > at) --l;
    if (h >= at) --h;
    return h >= l ? kSpanFollows : kSpanGone;
  };
  m.before = [at, nDelta](int v) {
    if (nDelta > 0 && v >= at + nDelta) return v - nDelta;
    if (nDelta < 0 && v >= at) return v + 1;
    return v;
  };
  return m;
}

CGridFormulas::LineMove CGridFormulas::ForSort(int low, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  const int high = low + n - 1;
  auto placeOf = std::make_shared<std::vector<int>>(order.size());
  for (int i = 0; i < n; ++i) (*placeOf)[order[i]] = low + i;
  auto orderCopy = std::make_shared<const std::vector<int>>(order);
  LineMove m;
  auto index = [placeOf, low, high](int v) { return v < low || v > high ? v : (*placeOf)[v - low]; };
  m.index = index;
  m.span = [index, low, high](int& l, int& h) {
    // Outside the sorted rows, or over all of them: the same cells wherever they went.
    if (h < low || l > high || (l <= low && h >= high)) return kSpanFollows;
    // Over part of them: the rectangle follows while its rows stay next to each other
    // (distinct rows span exactly their count); scattered, it keeps its place.
    int lo = INT_MAX, hi = INT_MIN;
    for (int v = l; v <= h; ++v) {
      lo = std::min(lo, index(v));
      hi = std::max(hi, index(v));
    }
    // In the example above, 2..3 lands on 3 and 4 and follows as 3..4, while 3..4 lands on 4 and
    // 2, a gap of 2 instead of 1, and stays.
    if (hi - lo != h - l) return kSpanStays;
    l = lo;
    h = hi;
    return kSpanFollows;
  };
  m.before = [orderCopy, low, high](int v) { return v < low || v > high ? v : low + (*orderCopy)[v - low]; };
  return m;
}

CCellID CGridFormulas::Moved(CCellID id, const LineMove& move, bool bRows) {
  int& v = bRows ? id.row : id.col;
  v = move.index(v);
  return id;
}

void CGridFormulas::MoveList(CellIDArray& list, const LineMove& move, bool bRows) {
  CellIDArray kept;
  for (const CCellID& id : list) {
    const CCellID to = Moved(id, move, bRows);
    // Cells on a deleted line got index -1 and drop out of the list here.
    if (to.IsValid()) kept.Add(to);
  }
  list = kept;
}

// Only text between an odd single "=" and the next is rewritten: with one row inserted at 3,
// "A5=A5*2=" becomes "A5=A6*2=". bStale is only ever set to true, so the caller must clear it
// first.
std::string CGridFormulas::MoveReferences(const std::string& formula, const LineMove& move, bool bRows,
                                          int nFirstCol, bool& bStale) {
  // One name or rectangle as written; empty when it is no cell reference or stays.
  auto rewriteName = [&](const std::string& name) -> std::string {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) {
      const CCellID id = CellID(name, nFirstCol);
      if (!id.IsValid()) return std::string();
      const CCellID to = Moved(id, move, bRows);
      // An empty result makes the caller keep the word, so a reference that does not move retains
      // its spelling. A moved one is written in capitals, rectangles from top left to bottom
      // right.
      if (to == id) return std::string();
      return to.IsValid() ? CellNo(to, nFirstCol) : std::string(kRefErrorMark);
    }
    const CCellID a = CellID(name.substr(0, colon), nFirstCol), b = CellID(name.substr(colon + 1), nFirstCol);
    if (!a.IsValid() || !b.IsValid()) return std::string();
    CCellID lo(std::min(a.row, b.row), std::min(a.col, b.col)), hi(std::max(a.row, b.row), std::max(a.col, b.col));
    int& l = bRows ? lo.row : lo.col;
    int& h = bRows ? hi.row : hi.col;
    const int l0 = l, h0 = h;
    const int how = move.span(l, h);
    if (how == kSpanGone) return std::string(kRefErrorMark);
    // The rectangle keeps its text but its rows now hold other cells, so the caller is told
    // through bStale.
    if (how == kSpanStays) bStale = true;
    if (l == l0 && h == h0) return std::string();
    return CellNo(lo, nFirstCol) + ":" + CellNo(hi, nFirstCol);
  };
  // The expression pieces are those between "=" signs ("==" is a comparison).
  std::string out;
  bool inExpr = false;
  std::size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    if (c == '=') {
      // Checked before the single "=", since a comparison must not switch between text and
      // expression.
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
    if (!inExpr || !IsWordChar(c)) {
      out += c;
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < formula.size() && IsWordChar(formula[i])) ++i;
    const std::string word = formula.substr(start, i - start);
    std::size_t k = i;
    while (k < formula.size() && (formula[k] == ' ' || formula[k] == '\t')) ++k;
    const bool function = k < formula.size() && formula[k] == '(';
    // The test for "(" matters because a function name can look like a cell: "LOG10" reads as
    // column LOG, row 10.
    const std::string to = IsAsciiLetter(word[0]) && !function ? rewriteName(word) : std::string();
    out += to.empty() ? word : to;
  }
  return out;
}
