#pragma once
// The clipboard side of a grid: the text forms cells travel in (tab-separated lines,
// quoted fields), the mark that names one internal copy, and the cells the last paste
// wrote. The grid gathers the cells and writes them; this part only knows the forms.
#include <string>
#include <vector>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"

class QUORGRID_EXPORT CGridClipboard {
 public:
  // Lines of fields; a quoted field may hold tabs and line breaks.
  static std::vector<std::vector<std::string>> Split(const std::string& text);
  // One field as other programs read it back whole.
  static std::string Field(const std::string& text);
  // A mark no other copy of any process shares.
  static std::string NextMark();

  // Cells the last paste wrote, so a move drag empties only the cells it left.
  const CCellRange& LastPaste() const { return m_lastPaste; }
  void SetLastPaste(const CCellRange& range) { m_lastPaste = range; }

 private:
  CCellRange m_lastPaste;
};
