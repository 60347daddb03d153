#pragma once
// A cell whose text is chosen from a list: plain options, colour indexes shown as
// swatches (type property 3) or font names (type property 4).
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridCell.h"

// The item a colour list offers for the colour dialog; never stored in the options.
inline constexpr const char* kMoreColoursItem = "更多...";

class QUORGRID_EXPORT CGridCellCombo : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellCombo)
 public:
  CGridCellCombo();
  ~CGridCellCombo() override;

  CCellEditor* GetEditWnd() const override;
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;
  // A click on the drop-down button opens the list at once.
  void OnClick(const QPoint& pt) override;

  void SetStyle(uint32_t dwStyle) override { m_dwStyle = dwStyle; }
  uint32_t GetStyle() const override { return m_dwStyle; }
  void SetOptions(const std::vector<std::string>& ar) override { m_Strings = ar; }
  void GetOptions(std::vector<std::string>& ar) const { ar = m_Strings; }
  bool IsSelShxFont() const;

  void SetFontType(int n) { m_nFontType = n; }
  int GetFontType() const { return m_nFontType; }
  void SetShxFonts(const std::vector<std::string>& fonts) { m_aryShxFont = fonts; }
  const std::vector<std::string>& GetShxFonts() const { return m_aryShxFont; }

  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;

  // The items a colour editor shows: the options with the "more" item at the end.
  static std::vector<std::string> ColourEditorItems(const std::vector<std::string>& options);
  // The name a colour list shows for an index (lamp: the grid's lamp-colour flag).
  static std::string ColourIndexName(int nIndex, bool bLamp);

 protected:
  int m_nFontType = 0;
  std::vector<std::string> m_aryShxFont;
  std::vector<std::string> m_Strings;
  uint32_t m_dwStyle = 2;
};

// Draws the drop-down button of a list cell and narrows rect to the text part; with
// bEditing the text is hidden under the editor. Shared by list-like cells.
QUORGRID_EXPORT bool DrawListCell(CGridCell* cell, QPainter* pDC, int nRow, int nCol, QRect rect,
                                  bool bEraseBkgnd);
