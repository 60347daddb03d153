#pragma once
// The clipboard side of a grid: the text forms cells travel in (tab-separated lines,
// quoted fields), the mark that names one internal copy, the cells the last paste
// wrote and where a drag over the grid stands. The grid gathers the cells and writes
// them; this part only knows the forms and the positions.
#include <functional>
#include <string>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"

class QUORGRID_EXPORT CGridClipboard {
 public:
  // Lines of fields; a quoted field may hold tabs and line breaks.
  static std::vector<std::vector<std::string>> Split(const std::string& text);
  // One field as other programs read it back whole.
  static std::string Field(const std::string& text);
  // The text of a block of cells: a line per row shown, a field per column shown, tabs
  // between them. A cell whose text is not taken (cellText answers false) leaves its
  // field empty; an empty text is a space, and so is an empty line.
  using LineShown = std::function<bool(int)>;
  using CellText = std::function<bool(int nRow, int nCol, std::string& text)>;
  static std::string Join(const CCellRange& range, const LineShown& rowShown,
                          const LineShown& colShown, const CellText& cellText);
  // A mark no other copy of any process shares.
  static std::string NextMark();

  // Cells the last paste wrote, so a move drag empties only the cells it left.
  const CCellRange& LastPaste() const { return m_lastPaste; }
  void SetLastPaste(const CCellRange& range) { m_lastPaste = range; }

  // A drag over the grid: the mouse and drop code set it, the painting reads it.
  struct Drag {
    bool over = false;  // a drag is over the grid: the next paint shows its target
    int subMode = -1;   // -1 none, 0 moving the selection, 1 the fill handle
    CCellID dropHover{-1, -1};
    CCellID fillSource{-1, -1};
    CCellID lastOver{-1, -1};  // the cell under the pointer (GVS_DROPHILITED)
    // Set by an owner: a drag exchanges whole cells instead of pasting text; the cell
    // the exchange started from.
    bool cellSwap = false;
    CCellID origin{-1, -1};
  };
  Drag& DragState() { return m_drag; }
  const Drag& DragState() const { return m_drag; }

 private:
  CCellRange m_lastPaste;
  Drag m_drag;
};
