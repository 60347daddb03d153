/*
 * Keeps an outline in two kinds of object: one CTreeColumn with the grid, the row counts and the
 * common look, and a light cell per row that points to it. TreeSetup supplies the grid, column,
 * row range and level bytes, so it comes before the operations that work on rows. The column
 * reaches a cell by row through TreeCell, and a cell reaches the shared settings through its
 * column pointer. Level and visibility travel together in one byte, with the level in the low
 * seven bits and the shown flag in the top bit.
 */
#pragma once
// An outline in one grid column: each row's tree cell holds a level and a shown flag;
// collapsed rows get height 0. CTreeColumn keeps the outline's shared settings and
// operations, the cells only their level, image and position.
#include <cstdint>
#include <memory>
#include <string>

#include "QuorGrid/grid/CGridCellBase.h"

class CGridModel;
class CGridTreeCellBase;

class QUORGRID_EXPORT CTreeColumn {
 public:
  CTreeColumn();
  // Copying is written out because m_plfFont is a unique_ptr, which cannot be copied member by
  // member.
  CTreeColumn(const CTreeColumn& o);
  CTreeColumn& operator=(const CTreeColumn& o);
  virtual ~CTreeColumn();

  // The inline setters of this class store the value and do nothing else; redrawing is left to the
  // caller.
  virtual void SetFormat(uint32_t n) { m_nFormat = n; }
  virtual uint32_t GetFormat() const { return m_nFormat; }
  virtual void SetBkClr(COLORREF c) { m_crBkClr = c; }
  virtual COLORREF GetBkClr() const { return m_crBkClr; }
  virtual void SetFgClr(COLORREF c) { m_crFgClr = c; }
  virtual COLORREF GetFgClr() const { return m_crFgClr; }
  virtual void SetParam(LPARAM l) { m_lParam = l; }
  virtual LPARAM GetParam() const { return m_lParam; }
  virtual void SetFont(const LOGFONTW* plf);
  virtual const LOGFONTW* GetFont() const;
  virtual void SetAllowDraw(bool b) { m_bAllowDraw = b; }
  virtual bool GetAllowDraw() const { return m_bAllowDraw; }
  virtual void SetEditWnd(CCellEditor* w) { m_pEditWnd = w; }
  virtual CCellEditor* GetEditWnd() const { return m_pEditWnd; }
  virtual void SetGrid(CGridModel* g) { m_pGrid = g; }
  virtual CGridModel* GetGrid() const { return m_pGrid; }
  virtual void SetColumnWithTree(int n) { m_nColumnWithTree = n; }
  virtual int GetColumnWithTree() const { return m_nColumnWithTree; }
  virtual void SetDefTreeIndent(int n) { m_nDefTreeIndent = n; }
  virtual int GetDefTreeIndent() const { return m_nDefTreeIndent; }
  virtual void SetFixedRowCount(int n) { m_nFixedRowCount = n; }
  virtual int GetFixedRowCount() const { return m_nFixedRowCount; }
  virtual void SetRowCount(int n) { m_nRowCount = n; }
  virtual int GetRowCount() const { return m_nRowCount; }
  // An empty m_plfFont is the only sign of the default font, so it must stay empty unless a font
  // was really chosen.
  virtual bool IsDefaultFont() const { return !m_plfFont; }

  // pTreeLevels: one level-and-hide byte per outline row. pRuntimeClass defaults to
  // CGridTreeCell and must derive from CGridTreeCellBase.
  bool TreeSetup(CGridModel* pGrid, int nColumn, int nRowCount, int nFixedRowCount, const uint8_t* pTreeLevels,
                 bool bShowTreeLines, bool bUseImages, const plat::CRuntimeClass* pRuntimeClass = nullptr);
  // pLevels carries no length of its own, so nRows must not exceed the number of bytes behind it.
  int InsertTreeBranch(const uint8_t* pLevels, int nRows, int nInsertRow, bool bRedraw);
  int DeleteTreeBranch(int nRow, bool bRedraw);
  void TreeDisplayOutline(uint8_t ucLevel);
  void TreeDataPrepOutline(uint8_t ucLevel, int nStartRow, int nRows);
  void TreeExpandCollapseToggle(int nRow);
  void TreeDataExpandOneLevel(int nRow);
  void TreeDataCollapseAllSubLevels(int nRow);
  void TreeRefreshRows();
  bool TreeCellHasPlusMinus(int nRow, bool* pIsPlus, bool* pIsMinus, bool* pIsLastLeaf) const;
  int GetTreeLevel(int nRow) const;
  uint8_t GetLevelAndHide(int nRow) const;
  bool IsTreeRowDisplayed(int nRow) const;
  void SetTreeLines(bool b) { m_bTreeLines = b; }
  bool GetTreeLines() const { return m_bTreeLines; }
  void SetTreeUsesImages(bool b);
  bool GetTreeUsesImages() const { return m_bTreeUsesImages; }
  void SetTreeLineColor(COLORREF c) { m_crTreeLine = c; }
  COLORREF GetTreeLineColor() const { return m_crTreeLine; }
  // Constant, whether or not m_bTreeUsesImages is set.
  int GetTreeUsesNbrImages() const { return 3; }

  // Returns the base type because TreeSetup lets the caller choose the cell class.
  CGridTreeCellBase* TreeCell(int nRow) const;
  // The indent a font gives: its height plus leading.
  void SetIndentFromFont(const LOGFONTW* plf);

 protected:
  void TakeOverCell(int nRow);
  // Each cell stores its own row, which goes stale when rows are added or removed above it: after
  // 3 rows go in at row 5, the cell that held 5 belongs at 8.
  void RenumberFrom(int nRow);
  // DT_VCENTER takes effect only together with DT_SINGLELINE, so keep the two flags together. Text
  // too long for the cell ends in an ellipsis.
  uint32_t m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  COLORREF m_crBkClr = CLR_DEFAULT, m_crFgClr = CLR_DEFAULT;
  LPARAM m_lParam = 0;
  std::unique_ptr<LOGFONTW> m_plfFont;
  bool m_bAllowDraw = false;
  CCellEditor* m_pEditWnd = nullptr;
  CGridModel* m_pGrid = nullptr;
  const plat::CRuntimeClass* m_pRuntimeClass = nullptr;
  int m_nColumnWithTree = -1;
  int m_nDefTreeIndent = 10;
  bool m_bTreeLines = true;
  bool m_bTreeUsesImages = false;
  // Mid grey; its three bytes are equal, so the byte order of COLORREF makes no difference.
  COLORREF m_crTreeLine = 0x808080;
  // Both counts start at -1 rather than 0, because 0 is a valid number of fixed rows and could not
  // mark an outline that has not been set up.
  int m_nFixedRowCount = -1;
  int m_nRowCount = -1;
};

// The part of a tree cell that needs no text: SetText drops its argument and GetText returns an
// empty string. CGridTreeCell adds the string and the editing.
class QUORGRID_EXPORT CGridTreeCellBase : public CGridCellBase {
 public:
  static const plat::CRuntimeClass classCGridTreeCellBase;
  static const plat::CRuntimeClass* GetThisClass() { return &classCGridTreeCellBase; }
  const plat::CRuntimeClass* GetRuntimeClass() const override;
  CGridTreeCellBase();
  ~CGridTreeCellBase() override;

  void SetTreeColumn(CTreeColumn* p) { m_pTreeColumn = p; }
  CTreeColumn* GetTreeColumn() const { return m_pTreeColumn; }

  void SetText(const std::string&) override {}
  // Stored as a short, so an index beyond 32767 does not survive: 40000 reads back as -25536.
  void SetImage(int n) override { m_sImage = static_cast<short>(n); }
  // The cell has no field for data, format, colours or font; CTreeColumn holds one of each for the
  // whole outline.
  void SetData(LPARAM l) override;
  void SetFormat(uint32_t n) override;
  void SetTextClr(COLORREF c) override;
  void SetBackClr(COLORREF c) override;
  void SetFont(const LOGFONTW* plf) override;
  void SetMargin(uint32_t n) override;
  // The argument is ignored, as a cell keeps no grid pointer; the grid is recorded in the column.
  void SetGrid(CGridModel*) override {}
  void SetCoords(int nRow, int nCol) override { m_nRow = nRow, m_nCol = nCol; }
  std::string GetText() const override { return std::string(); }
  int GetImage() const override { return m_sImage; }
  LPARAM GetData() const override;
  uint32_t GetFormat() const override;
  COLORREF GetTextClr() const override;
  COLORREF GetBackClr() const override;
  const LOGFONTW* GetFont() const override;
  QFont* GetFontObject() const override;
  CGridModel* GetGrid() const override;
  CCellEditor* GetEditWnd() const override { return nullptr; }
  uint32_t GetMargin() const override;
  bool IsDefaultFont() const override;
  bool IsEditing() const override { return m_bEditing; }
  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool GetTextRect(QRect* pRect) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  // Refuses to edit, since this class holds no text; CGridTreeCell overrides it.
  bool Edit(int, int, const QRect&, const QPoint&, uint32_t, uint32_t) override { return false; }
  void OnClickDown(const QPoint& pt) override;
  void OnDblClick(const QPoint& pt) override;
  virtual void GetCoords(int& nRow, int& nCol) const { nRow = m_nRow, nCol = m_nCol; }

  uint8_t GetLevel() const { return m_ucLevelAndHide & 0x7F; }
  // Keeps the shown flag and replaces the level: 0x81 with level 3 becomes 0x83. Levels run from 0
  // to 127, and a larger one loses its top bit, so 130 is stored as 2.
  void SetLevel(uint8_t n) { m_ucLevelAndHide = static_cast<uint8_t>((m_ucLevelAndHide & 0x80) | (n & 0x7F)); }
  uint8_t GetLevelAndHide() const { return m_ucLevelAndHide; }
  // Replaces both parts at once. Passing a bare level such as 2 also clears the shown flag; a
  // shown row at level 2 needs 0x82.
  void SetLevelAndHide(uint8_t n) { m_ucLevelAndHide = n; }
  bool IsViewable() const { return (m_ucLevelAndHide & 0x80) != 0; }
  // Leaves the level alone, so hiding turns 0x83 into 0x03 and showing it again restores 0x83.
  void SetViewable(bool b) { m_ucLevelAndHide = static_cast<uint8_t>(b ? m_ucLevelAndHide | 0x80 : m_ucLevelAndHide & 0x7F); }

  bool DrawTreeCell(QPainter* pDC, int nRow, int nCol, QRect* pRect, bool bEraseBkgnd);
  // CGridTreeBtnCell subtracts this from mouse points, so drawing and hit testing must agree on
  // it.
  int GetTreeIndent() const;
  // The plus/minus box relative to the cell.
  QRect TreeGetBoxRelCoords() const;
  // pt must be relative to the cell, like the box from TreeGetBoxRelCoords, not to the grid.
  bool TreeHitPlusMinus(const QPoint& pt) const;

 protected:
  void TreeDrawGraphic(QPainter* pDC, const QRect& rect);
  bool m_bEditing = false;
  // A new cell is shown and at level 0.
  uint8_t m_ucLevelAndHide = 0x80;
  short m_sImage = -1;
  int m_nRow = -1, m_nCol = -1;
  // Null until SetTreeColumn is called; one column serves many cells.
  CTreeColumn* m_pTreeColumn = nullptr;

 private:
  // In the graphics library (libQuorGridGui), reached through GridGraphics.
  friend class GridGraphicsQt;
  void TreeDrawGraphicQt(QPainter* pDC, const QRect& rect);
};

class QUORGRID_EXPORT CGridTreeCell : public CGridTreeCellBase {
  PLAT_DECLARE_SERIAL(CGridTreeCell)
 public:
  CGridTreeCell();
  ~CGridTreeCell() override;
  void SetText(const std::string& s) override { m_strText = s; }
  std::string GetText() const override { return m_strText; }
  // Replaces the base's constant null, because this class can open an editor.
  CCellEditor* GetEditWnd() const override;
  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  // Held per cell, unlike the look, which is shared through the column.
  std::string m_strText;
};
