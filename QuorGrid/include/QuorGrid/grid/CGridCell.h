#pragma once
// The plain text cell and the base of the typed cells.
#include <memory>
#include <string>

#include "QuorGrid/grid/CGridCellBase.h"

class QUORGRID_EXPORT CGridCell : public CGridCellBase {
  PLAT_DECLARE_SERIAL(CGridCell)
 public:
  CGridCell();
  ~CGridCell() override;

  void SetText(const std::string& text) override { m_strText = text; }
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(uint32_t nFormat) override;
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetFont(const LOGFONTW* plf) override;
  void SetMargin(uint32_t nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridModel* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int, int) override {}

  // Type 2 composes the formula text around the cell's own text (see the source).
  std::string GetText() const override;
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  uint32_t GetFormat() const override;
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  const LOGFONTW* GetFont() const override;
  QFont* GetFontObject() const override;
  CGridModel* GetGrid() const override { return m_pGrid; }
  CCellEditor* GetEditWnd() const override { return m_pEditWnd; }
  uint32_t GetMargin() const override;
  bool IsDefaultFont() const override { return m_plfFont == nullptr; }
  bool IsEditing() const override { return m_bEditing; }

  CGridCellBase& operator=(const CGridCellBase& cell) override;
  CGridCell& operator=(const CGridCell& cell) {
    CGridCell::operator=(static_cast<const CGridCellBase&>(cell));
    return *this;
  }
  void Reset() override;

  // Opens the in-place editor the cell's type asks for (none for pictures and font
  // names, the colour dialog for colour indexes).
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  // The text an in-place edit started from, restored when the owner rejects the edit.
  std::string m_strSavedText;

 protected:
  std::string m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  uint32_t m_nFormat = DT_CENTER | DT_VCENTER;
  COLORREF m_crFgClr = 0;
  COLORREF m_crBkClr = 0xFFFFFF;
  std::unique_ptr<LOGFONTW> m_plfFont;
  uint32_t m_nMargin = 0xFFFFFFFFu;
  bool m_bEditing = false;
  CGridModel* m_pGrid = nullptr;
  CCellEditor* m_pEditWnd = nullptr;
};
