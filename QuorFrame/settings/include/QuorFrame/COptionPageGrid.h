#pragma once
// What the text-style and layer option pages share in their grids, without the window:
// the grid's switches, the first column's meaning with its name check, the placeholder
// row of a user page, and the logic column of the system page, whose text says whether
// a row keeps its own values, borrows a user entry by name or follows the current layer.
// The redirection behind it is kept in the first cell's extra data.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/grid/CGridOwner.h"

class BillRecord;
class CGridModel;

class QUORFRAME_EXPORT COptionPageGrid : public CGridOwner {
 public:
  static constexpr const char* kCurrentLayer = "<<随当前层>>";

  ~COptionPageGrid() override;
  COptionPageGrid(const COptionPageGrid&) = delete;
  COptionPageGrid& operator=(const COptionPageGrid&) = delete;

  // The grid the page draws into; null before it exists.
  virtual CGridModel* PageGrid() const = 0;

  // Grid switches the page sets once the grid exists: editable, no title tips, paste
  // grows rows only on a page whose table may grow.
  void SetupPageGrid();
  // -1 without a logic column; 0 own values, 1 redirected, 2 follows the current layer.
  int ByUserState(int nRow) const;
  // The name check of the page's grid.
  std::string CheckErrorName(int nRow, int nCol, const std::string& sName);

  int m_bUserPage = 1;
  int m_bSysPage = 1;

 protected:
  // newRow: the placeholder row's text; ownValues: the logic column's "own values".
  COptionPageGrid(const char* newRow, const char* ownValues);

  // The choices of the logic column: own values, the current layer, then the user tags.
  std::vector<std::string> LogicChoices(const std::vector<std::string>& userTags) const;

  // The redirection of an entry, as the first cell's extra data keeps it.
  static void AddRedirection(BillRecord& rec, const std::string& byName, int byUser);
  // Shows the logic column of row r: the text it has, or (whole) the one of the state.
  void ShowLogic(int r, bool whole, int byUser, const std::string& byName,
                 const std::vector<std::string>& choices);
  // Reads the redirection of row r into e, from the first cell's extra data and, on the
  // system page, from the logic column. Returns the state the row had before the edit:
  // only a row that kept its own values takes the value cells.
  template <class Entry>
  int ReadRedirection(int r, const BillRecord& rec, Entry& e) const {
    ReadStoredRedirection(rec, e.sByName, e.bByUser);
    const int former = e.bByUser;
    if (m_bSysPage) ReadLogicColumn(r, e.sByName, e.bByUser);
    return former;
  }

  // After an edit of the first column: its text through the name check.
  void CheckEditedMeaning(int nRow, int nCol);
  // The last row of a user page carries something besides the placeholder (the cells of
  // columns skipA and skipB, which the grid fills itself, do not count).
  bool LastRowFilled(int skipA, int skipB) const;
  // Before a placeholder row is added: the one above, typed into, is a real row now.
  void ReleasePlaceholder(int above);

  const char* const m_newRow;
  const char* const m_ownValues;

 private:
  static void ReadStoredRedirection(const BillRecord& rec, std::string& byName, int& byUser);
  void ReadLogicColumn(int r, std::string& byName, int& byUser) const;
};
