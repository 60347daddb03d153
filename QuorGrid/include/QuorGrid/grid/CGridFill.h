#pragma once
// One fill of a grid from its fill handle: the source line, where the fill ends, and per
// source cell (group) the parts of its text that count up or down with their steps.
// The fill dialog shows and changes it; without a window the plain copy stays. The
// cells as they were at the drop are kept, so Cancel puts them back.
#include <memory>
#include <string>
#include <vector>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"

class CGridModel;
class CGridCellSnapshot;

class QUORGRID_EXPORT CGridFill {
 public:
  explicit CGridFill(CGridModel* pGrid);
  ~CGridFill();
  CGridFill(const CGridFill&) = delete;
  CGridFill& operator=(const CGridFill&) = delete;

  CGridModel* GetGrid() const { return m_pGrid; }

  // A new fill: keeps the target cells of its range as they are now and builds the
  // groups from the source cells.
  void Setup(const CCellID& first, const CCellID& last, const CCellID& end);
  // Horizontal when the fill end lies in the first source cell's row.
  bool IsHorizontal() const { return m_idEnd.row == m_idFirst.row; }
  // The bounding range of the source line and the fill end.
  CCellRange GetSelectRange() const;
  CCellID GetFirstSource() const { return m_idFirst; }
  CCellID GetLastSource() const { return m_idLast; }
  CCellID GetFillEnd() const { return m_idEnd; }

  struct Group {
    CCellID source;              // the source cell in the target grid
    std::string text;            // its text as shown
    std::string stored;          // its stored text (a formula cell's formula)
    std::string label;           // "A2 - A5"
    std::vector<std::string> kept;  // the parts shown, one preview column each
    std::vector<int> keptIndex;     // index of each in the cut text, -1: no countable part
    std::vector<bool> counting;     // per kept part: counts up or down
    std::vector<double> steps;      // per kept part
  };
  int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
  const Group& GetGroup(int k) const { return m_Groups[k]; }
  void SetCounting(int k, int j, bool bCount);
  void SetStep(int k, int j, double dStep);
  // A new source text for group k: written into its source cell, the group rebuilt.
  void SetSourceText(int k, const std::string& text);

  // The text the fill gives a target cell; "" outside the range or without a group.
  // With bStored and no counting part, the source cell's stored text.
  std::string GetString(const CCellID& cell, bool bStored) const;
  // Previews of group k: one step, two steps, "...", the fill end.
  std::vector<std::string> GetPreviews(int k) const;
  // Writes the fill as one undo step; read-only cells are never written. The fill
  // range becomes the selection.
  void WriteToGrid();
  // Puts the fill range back as it was at the drop.
  void Restore();

  // Parts of a text: runs of digits, letters, blanks and punctuation, other characters;
  // kept are the digit and letter runs (or the whole text with index -1).
  static void SpliteStringTo4Array(const std::string& text, std::vector<std::string>& kept,
                                   std::vector<std::string>& parts, std::vector<int>& keptIndex,
                                   std::vector<int>& types);

 private:
  void BuildGroups();
  Group MakeGroup(const CCellID& source, const CCellID& lastFilled) const;
  int GroupOf(const CCellID& cell, int* pDistance) const;

  CGridModel* m_pGrid;
  CCellID m_idFirst{-1, -1};
  CCellID m_idLast{-1, -1};
  CCellID m_idEnd{-1, -1};
  std::vector<Group> m_Groups;
  std::unique_ptr<CGridCellSnapshot> m_pSaved;
  CCellRange m_SavedRange;
};
