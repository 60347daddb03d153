#pragma once
// The formula side of a grid: the names of cells ("A1", rectangles "A1:B3"), the words
// and pieces of a formula text, the graph of the cells that use one another (cut into
// its loops), how references follow their cells when lines move, and what the grid
// remembers between recalculations. The grid evaluates the cells and walks them; this
// part knows the texts, the rules and the graph.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"

class CExpression;
class CGridCellBase;
class CGridModel;

class QUORGRID_EXPORT CGridFormulas {
 public:
  // ---- names ----
  // Column letters and the row index; nFirstCol is the column named "A". Empty for a
  // column before it.
  static std::string CellNo(const CCellID& cell, int nFirstCol);
  // (-1, -1) unless the text is one run of letters (either case) then one of digits.
  static CCellID CellID(const std::string& name, int nFirstCol);
  // Appends the cells of a name or of a rectangle (any corner order), row by row; 0 for
  // anything else. Rectangles over kMaxRange cells are refused.
  static int CellArrayID(CellIDArray& ids, const std::string& text, int nFirstCol);
  static constexpr long long kMaxRange = 1000000;
  static constexpr const char* kRefErrorMark = "#REF!";
  static constexpr const char* kLoopText = "!#死循环";

  // ---- texts ----
  // A formula cell: of the formula class with a formula that is not blank.
  static bool IsFormulaCell(const CGridCellBase* cell);
  // Words of an expression that may name variables: runs of letters, digits, "_", "."
  // and ":" that start with a letter and are not followed by "(" (a function).
  static void Words(const std::string& text, std::vector<std::string>& out);
  static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
  // The pieces of a formula between "=" signs ("==" stays a comparison): the odd ones are
  // expressions; false for a blank formula. Join puts the evaluated pieces back into
  // one text.
  static bool Pieces(const std::string& formula, std::vector<std::string>& pieces);
  static std::string Join(const std::string& result);
  // The engine's message for a failed expression; empty when it reports no error.
  static std::string ExpressionError(const CExpression& expr);

  // ---- the cells that use one another ----
  // The part of the dependants graph reachable from a cell, cut into strongly connected
  // parts. Parts come out in reverse dependency order; a part is a loop when it holds
  // more than one cell or a cell that uses itself.
  struct Graph {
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
    using Dependants = std::function<void(const CCellID&, std::vector<CCellID>&)>;
    using SelfUse = std::function<bool(const CCellID&)>;
    void Build(const CCellID& root, const Dependants& deps, const SelfUse& selfUse);
    bool IsLoop(const std::vector<int>& part) const { return part.size() > 1 || nodes[part[0]].selfLoop; }
  };

  // ---- references that follow their cells ----
  // What a move of lines does: the new place of an old line (-1: deleted); a
  // rectangle's edges (kSpan*: what became of it); the old place of a line's cells.
  static constexpr int kSpanGone = 0;     // its lines were deleted
  static constexpr int kSpanFollows = 1;  // it covers the same cells (edges moved with them)
  static constexpr int kSpanStays = 2;    // its cells were scattered: it keeps its place
  struct LineMove {
    std::function<int(int)> index;
    std::function<int(int&, int&)> span;
    std::function<int(int)> before;
  };
  // An insertion at `at` (nDelta 1) or the deletion of line `at` (nDelta -1).
  static LineMove ForLines(int at, int nDelta);
  // A sort moved the rows from `low` on: the row at low + i came from low + order[i].
  static LineMove ForSort(int low, const std::vector<int>& order);
  // The formula with its cell names moved along rows (bRows) or columns; bStale is set
  // when it reads a rectangle that kept its place over moved cells.
  static std::string MoveReferences(const std::string& formula, const LineMove& move, bool bRows, int nFirstCol,
                                    bool& bStale);
  // A cell list moved the same way; deleted cells leave it.
  static void MoveList(CellIDArray& list, const LineMove& move, bool bRows);
  static CCellID Moved(CCellID id, const LineMove& move, bool bRows);

  // ---- what the grid remembers ----
  // Set once a cell becomes a formula cell: until then lines move without a look at
  // the cells' references.
  void NoteFormulaCell() { m_bCells = true; }
  bool HasFormulaCells() const { return m_bCells; }
  // A recalculation runs; a nested one is refused.
  bool IsFlashing() const { return m_bFlashing; }
  // The last cell fetched and the places of the formula holders, so that a cell object
  // is found without a search (both are checked before use).
  void NoteFetched(const CCellID& cell) const { m_lastFetched = cell; }
  const CCellID& LastFetched() const { return m_lastFetched; }
  std::unordered_map<const CGridCellBase*, CCellID>& Positions() const { return m_positions; }

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  bool m_bCells = false;
  bool m_bFlashing = false;
  mutable CCellID m_lastFetched{-1, -1};
  mutable std::unordered_map<const CGridCellBase*, CCellID> m_positions;
};
