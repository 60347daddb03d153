#pragma once
// The table pane of a run-time script window without its controls: its options and
// the row and column commands (delete, insert, add) on the table of the variable an
// input pane shows. Selections are the grid's rows or columns; the grid puts its
// header lines in front of the table's, which headerOffset says.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class CTableParam;

class QUORFRAME_EXPORT CScTableOprCore {
 public:
  static constexpr const char* kEventClick = "CScWndTableOpr_click";

  CScTableOprCore();
  virtual ~CScTableOprCore();

  struct OptionEffects {
    bool hasName = false;  // the label's text is given
    std::string name;
    bool hasClick = false;  // the click event's handler is given
    std::string click;
  };
  // Reads "name", "click" and "RowCol"/"RowOrCol" (keys without regard to case).
  OptionEffects ApplyOptions(const std::string& text);

  // The question before deleting the grid lines (ascending, runs written "a~b").
  std::string DeleteQuestion(const std::vector<int>& gridLines) const;
  // Deletes the table lines the selected grid lines show, last first. 0 when the person
  // declined (nothing changed), else 1 (also with no selection).
  int DeleteLines(CTableParam& table, const std::vector<int>& gridLines, int headerOffset) const;
  // Inserts m_nCount lines before (add: after) the first selected line, or at the
  // table's end without a selection or when that place is not inside the table.
  // Returns the table line at which the new lines start.
  int InsertLines(CTableParam& table, const std::vector<int>& gridLines, int headerOffset,
                  bool add) const;
  // The count, at least 1.
  int ValidCount();

  std::string m_sTableVar;
  int m_nRowOrCol = 0;  // 0 rows, else columns
  int m_nCount = 1;
};
