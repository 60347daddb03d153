#pragma once
// The grid's four default cells (normal, fixed column, fixed row, corner): the size,
// margin, format, colours and font of every cell that sets no value of its own.
#include <memory>

#include "QuorGrid/grid/CGridCell.h"

class QUORGRID_EXPORT CGridDefaultCell : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridDefaultCell)
 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  // Also measures margin, width and height from the font: " " and " XXXXXXXXXXXX "
  // (height x 3 / 2); without a display 3, 40 and 16.
  void SetFont(const LOGFONTW* plf) override;
  const LOGFONTW* GetFont() const override { return m_plfFont.get(); }
  // Made from the font when first asked for outside an application.
  QFont* GetFontObject() const override;

  // Default cells are never edited.
  uint32_t GetState() const override { return CGridCell::GetState() | GVS_READONLY; }
  void SetState(uint32_t) override {}
  void SetData(LPARAM) override {}
  void SetCoords(int, int) override {}

  uint32_t GetStyle() const override { return m_dwStyle; }
  void SetStyle(uint32_t dwStyle) override { m_dwStyle = dwStyle; }
  virtual int GetWidth() const { return m_nWidth; }
  virtual int GetHeight() const { return m_nHeight; }
  virtual void SetWidth(int nWidth) { m_nWidth = nWidth; }
  virtual void SetHeight(int nHeight) { m_nHeight = nHeight; }

  // The system message font as the default cells start with it.
  static LOGFONTW SystemMessageFont();

 protected:
  int m_nWidth = 30;
  int m_nHeight = 10;
  // Made by the graphics library, which also destroys it.
  mutable std::shared_ptr<QFont> m_pFont;
  uint32_t m_dwStyle = 0;
};
