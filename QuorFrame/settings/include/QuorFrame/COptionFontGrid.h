#pragma once
// What the text-style option page does with its grid, without the window: text styles
// to grid rows and back, the logic column of the system page ("样式逻辑"), the
// placeholder row of a user page and the end-of-edit handling. The page window
// (CViewFont) derives from it and supplies the grid.
#include <string>
#include <vector>

#include "QuorFrame/COptionPageGrid.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/JFontArray.h"

class QUORFRAME_EXPORT COptionFontGrid : public COptionPageGrid {
 public:
  static constexpr const char* kNewRow = "<新建样式>";
  static constexpr const char* kOwnStyle = "<<自定样式>>";

  COptionFontGrid() : COptionPageGrid(kNewRow, kOwnStyle) {}
  ~COptionFontGrid() override;

  // The linked user page whose grid supplies the borrowable styles.
  virtual COptionFontGrid* LinkedUserPage() const { return nullptr; }
  // Row heights and column widths are kept under this name + "ViewFont".
  virtual std::string FontSizeKey() const { return std::string(); }

  // row -1: the whole grid; otherwise grid row `row` alone.
  void UpdateViewFromData(JFontArray& list, int row);
  // Whole grid (row -1) or one row into list. A row starts from the page's working
  // copy (whole reads) or from the entry of list (one row), so a borrowed or
  // layer-following system style keeps its own values.
  void UpdateDataFromView(JFontArray& list, int row);
  void OnNew();
  // Deletes the selected style rows (never the title or placeholder row).
  void OnDel();

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  void OnGridEndEdit(int nRow, int nCol);

  int ColStyle() const { return 1 + (m_bSysPage ? 1 : 0); }
  int ColFont() const { return 2 + (m_bSysPage ? 1 : 0); }
  int ColBigFont() const { return 3 + (m_bSysPage ? 1 : 0); }
  int ColHeight() const { return 4 + (m_bSysPage ? 1 : 0); }
  int ColWidth() const { return 5 + (m_bSysPage ? 1 : 0); }

  JFontArray* m_pUserTable = nullptr;
  JFontArray m_arFont;
  std::vector<std::string> m_arShxFont;
  std::vector<std::string> m_arBigFont;

 private:
  JFontArray UserStyles() const;
};
