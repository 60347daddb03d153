#pragma once
// The grid without its window: cells and cell classes, the items interface,
// notifications, insertion and deletion, and the face of the parts it owns (cell
// storage, selection, geometry, merges, clipboard, undo, painting, editing, formulas,
// binding, printing; text files). Each part holds its topic's data and the rules that
// need no other part; the model ties them together and forwards to them. CGridCtrl
// (the window library) is a CGridModel too; the model tells its view what changed
// through the virtual view hooks, which do nothing here.
//
// Members are grouped by concern; each group below its marker is kept by the code
// that implements that concern.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/CTableTitle.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/TablePartParamArray.h"
#include "QuorGrid/sCellText.h"
#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/CGridBinding.h"
#include "QuorGrid/grid/CGridCell.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridCells.h"
#include "QuorGrid/grid/CGridClipboard.h"
#include "QuorGrid/grid/CGridDefaultCell.h"
#include "QuorGrid/grid/CGridEditing.h"
#include "QuorGrid/grid/CGridFormulas.h"
#include "QuorGrid/grid/CGridGeometry.h"
#include "QuorGrid/grid/CGridMerges.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/CGridPainting.h"
#include "QuorGrid/grid/CGridPrinting.h"
#include "QuorGrid/grid/CGridSelection.h"
#include "QuorGrid/grid/CGridUndoStack.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/grid/GridItem.h"

class QPainter;
class CGridFill;
class CGridBtnCellBase;

class QUORGRID_EXPORT CGridModel {
 public:
  CGridModel(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  CGridModel(const CGridModel&) = delete;
  CGridModel& operator=(const CGridModel&) = delete;
  virtual ~CGridModel();

  // ==== structure and cell storage ====
  // The cells and counts are the cell storage part's.
  const CGridCells& Cells() const { return m_Cells; }
  int GetRowCount() const { return m_Cells.Rows(); }
  int GetColumnCount() const { return m_Cells.Cols(); }
  int GetFixedRowCount() const { return m_Cells.FixedRows(); }
  int GetFixedColumnCount() const { return m_Cells.FixedCols(); }
  bool SetRowCount(int nRows);
  bool SetColumnCount(int nCols);
  bool SetFixedRowCount(int nFixedRows);
  bool SetFixedColumnCount(int nFixedCols);

  bool IsValid(int nRow, int nCol) const { return m_Cells.IsValid(nRow, nCol); }
  bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CCellRange& range) const;
  bool IsCellFixed(int nRow, int nCol) const { return m_Cells.IsFixed(nRow, nCol); }

  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  // Outside virtual mode the stored cell. In virtual mode a cell filled by the display
  // callback or the owner; each position has its own, so two cells fetched one after
  // the other are distinct objects (valid until the structure changes or many more
  // positions were fetched).
  CGridCellBase* GetCell(int nRow, int nCol) const;
  CGridCellBase* GetCell(const CCellID& cell) const { return GetCell(cell.row, cell.col); }
  // Stores the cell (the grid then owns it); the previous object is the caller's.
  bool SetCell(int nRow, int nCol, CGridCellBase* pCell);
  bool SetCellType(int nRow, int nCol, const plat::CRuntimeClass* pRuntimeClass);
  bool SetCellType(int nRow, int nCol, int nType);
  // The class code of the cell (0..7), -1 for another class or no cell. Records no
  // undo step.
  int GetCellType(int nRow, int nCol) const;
  bool SetDefaultCellType(const plat::CRuntimeClass* pRuntimeClass);
  const plat::CRuntimeClass* GetDefaultCellType() const { return m_pRtcDefault; }
  void SetupDefaultCells();
  CGridCellBase* GetDefaultCell(bool bFixedRow, bool bFixedCol) const;
  bool SetItemType(int nRow, int nCol, int nType);

  // Cell classes by class code; later cell classes register theirs. Null when none.
  static void RegisterCellClass(int nType, const plat::CRuntimeClass* pClass);
  static const plat::CRuntimeClass* GetCellClass(int nType);

  // Position key of the selection and other per-cell maps.
  static uint64_t CellKey(int nRow, int nCol) { return CGridSelection::Key(nRow, nCol); }
  bool IsCellInSelectionMap(int nRow, int nCol) const { return m_Selection.Contains(nRow, nCol); }
  // The selected positions, focus and anchor; the selection group below changes them
  // together with the cells' states and the repaints.
  const CGridSelection& Selection() const { return m_Selection; }

 protected:
  CGridSelection m_Selection;
  CGridGeometry m_Geometry;    // line sizes, client area and scroll bars
  CGridClipboard m_Clipboard;  // clipboard forms and the drag state

 public:

  // Row and column insertion and deletion.
  int InsertRow(const std::string& strHeading, int nRow = -1);
  int InsertColumn(const std::string& strHeading, uint32_t nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   int nColumn = -1);
  // Blocks that span the deleted row or column shrink, blocks after it move up or left.
  bool DeleteRow(int nRow);
  bool DeleteColumn(int nColumn);
  bool DeleteAllItems();
  bool DeleteNonFixedRows();
  void ClearCells(const CCellRange& range);

  // ==== items and notifications ====
  bool GetItem(GV_ITEM* pItem) const;
  bool SetItem(const GV_ITEM* pItem);
  // nMode 0: the text as shown (plain text of a rich cell); 1: the stored text.
  std::string GetItemText(int nRow, int nCol, int nMode = 1) const;
  bool SetItemText(int nRow, int nCol, const std::string& str);
  // printf-style; numbers go through the C locale.
  bool SetItemTextFmt(int nRow, int nCol, const char* szFmt, ...) __attribute__((format(printf, 4, 5)));
  bool SetItemData(int nRow, int nCol, LPARAM lParam);
  bool SetItemImage(int nRow, int nCol, int nImage);
  bool SetItemState(int nRow, int nCol, uint32_t nState);
  bool SetItemFormat(int nRow, int nCol, uint32_t nFormat);
  bool SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  bool SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  bool SetItemFont(int nRow, int nCol, const LOGFONTW* plf);
  uint32_t GetItemState(int nRow, int nCol) const;
  uint32_t GetItemFormat(int nRow, int nCol) const;
  LPARAM GetItemData(int nRow, int nCol) const;
  int GetItemImage(int nRow, int nCol) const;
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  const LOGFONTW* GetItemFont(int nRow, int nCol) const;
  void SetModified(bool bModified = true, int nRow = -1, int nCol = -1);
  bool GetModified(int nRow = -1, int nCol = -1) const;
  bool IsCellEditable(int nRow, int nCol) const;
  bool IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  bool IsItemEditing(int nRow, int nCol) const;

  bool SetCheckText(int nRow, int nCol, int nCheck, const std::string& szText, int nMode = 0);
  int GetCheckText(int nRow, int nCol) const;
  bool SetComboText(int nRow, int nCol, const std::string& szText, const std::vector<std::string>& options,
                    uint32_t dwStyle);
  bool SetComboText(int nRow, int nCol, int nSel, const std::vector<std::string>& options, uint32_t dwStyle);
  int GetComboText(int nRow, int nCol, const std::vector<std::string>& options) const;

  // The receiver: the owner when set, else what the view names (its parent window).
  void SetOwner(CGridOwner* pOwner) { m_pOwner = pOwner; }
  CGridOwner* GetOwner() const { return m_pOwner; }
  void SetDlgCtrlID(int nID) { m_nCtrlID = nID; }
  int GetDlgCtrlID() const { return m_nCtrlID; }
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;
  LRESULT SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const;
  LRESULT SendCacheHintToParent(const CCellRange& range) const;

  void SetVirtualMode(bool bVirtual);
  bool GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
    m_pfnCallback = pCallback;
    m_lParam = lParam;
  }
  GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }
  void SetListMode(bool bEnableListMode = true);
  bool GetListMode() const { return m_bListMode; }

  void SetEditable(bool b = true) { m_Editing.SetEditable(b); }
  bool IsEditable() const { return m_Editing.IsEditable(); }
  void SetRowResize(bool b = true) { m_bAllowRowResize = b; }
  bool GetRowResize() const { return m_bAllowRowResize; }
  void SetColumnResize(bool b = true) { m_bAllowColumnResize = b; }
  bool GetColumnResize() const { return m_bAllowColumnResize; }
  void EnableRowHide(bool b = true) { m_bAllowRowHide = b; }
  bool GetRowHide() const { return m_bAllowRowHide; }
  void EnableColumnHide(bool b = true) { m_bAllowColHide = b; }
  bool GetColumnHide() const { return m_bAllowColHide; }
  void EnableHiddenRowUnhide(bool b = true) { m_bHiddenRowUnhide = b; }
  bool GetHiddenRowUnhide() const { return m_bHiddenRowUnhide; }
  void EnableHiddenColUnhide(bool b = true) { m_bHiddenColUnhide = b; }
  bool GetHiddenColUnhide() const { return m_bHiddenColUnhide; }
  void SetAutoSizeStyle(int n = 3) { m_nAutoSizeColumnStyle = n; }
  int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  // Not owned.
  void SetImageList(void* pList) { m_pImageList = pList; }
  void* GetImageList() const { return m_pImageList; }

  void SetDefCellHeight(int nHeight);
  void SetDefCellWidth(int nWidth);
  void SetDefCellMargin(int nMargin);
  int GetDefCellHeight() const { return m_Cells.m_default.GetHeight(); }
  int GetDefCellWidth() const { return m_Cells.m_default.GetWidth(); }
  int GetDefCellMargin() const { return static_cast<int>(m_Cells.m_default.GetMargin()); }
  // The grid's font: given to all four default cells.
  void SetGridFont(const LOGFONTW& lf);
  const LOGFONTW* GetGridFont() const { return m_Cells.m_default.GetFont(); }

  // Other switches kept as plain values; their effects belong to other groups.
  bool m_bSortOnClick = false;
  bool m_bHandleTabKey = true;
  bool m_bAllowDragAndDrop = false;
  bool m_bAscending = true;
  int m_nSortColumn = -1;
  void* m_pfnCompare = nullptr;
  double m_dScale = 1.0;
  int m_nMouseMode = 0;
  int m_nRowsPerWheelNotch = 3;
  std::string m_strBtnFunction;   // owner's registered button function
  void* m_pBtnFunctionObject = nullptr;
  void* m_pBtnDataBase = nullptr;
  int m_nSelectTickMode = 0;
  CCellID m_LeftClickDownCell{-1, -1};
  CCellID m_MouseOverCell{-1, -1};
  // The old names of the focus cell and the selected cells, for code that still sets
  // them directly; they are the selection part's own.
  CCellID& m_idCurrentCell = m_Selection.m_focus;
  std::unordered_map<uint64_t, CCellID>& m_SelectedCellMap = m_Selection.m_cells;

  // ==== merged cells ====
  void MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
  void MergeCells(const CCellRange& r) { MergeCells(r.GetMinRow(), r.GetMinCol(), r.GetMaxRow(), r.GetMaxCol()); }
  void MergeSelectedCells();
  void UnMergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
  void UnMergeCells(const CCellRange& r) {
    UnMergeCells(r.GetMinRow(), r.GetMinCol(), r.GetMaxRow(), r.GetMaxCol());
  }
  void UnMergeSelectedCells();
  // Widens the range until it holds every block one of its covered cells belongs to.
  void GetMergeCellBySelect(CCellRange& range) const;
  CCellID GetMergeCellID(const CCellID& cell) const;
  // Unscaled pixel size of the block the cell belongs to; -1 outside the grid.
  int GetMergeCellWidth(const CCellID& cell) const;
  int GetMergeCellHeight(const CCellID& cell) const;
  bool GetCellOriginNoMerge(int nRow, int nCol, QPoint* p) const;
  bool GetCellOriginNoMerge(const CCellID& cell, QPoint* p) const {
    return GetCellOriginNoMerge(cell.row, cell.col, p);
  }
  // Every block as its range (heads only), in row-major order of the heads.
  std::vector<CCellRange> GetMergedRanges() const;
  // Head cells report their position when they take a block, so that insertion and
  // deletion visit the heads rather than every cell.
  void NoteMergeHead(const CCellID& head) const { m_Merges.NoteHead(head); }

  // ==== view hooks (the window overrides; nothing happens headless) ====
  virtual void Refresh() {}
  // Works out the scroll ranges from the sizes and the client area; the window then
  // shows them (ApplyScrollBars).
  virtual void ResetScrollBars();
  virtual void InvalidateGrid() {}
  // Scroll positions in pixels.
  virtual int GetScrollPos32(bool bVert) const;
  // The receiver of notifications when no owner is set.
  virtual CGridOwner* GetParentOwner() const { return nullptr; }
  // False while the window does not exist: notifications then send nothing.
  virtual bool IsGridWindowCreated() const { return true; }

  // ==== geometry and sizing ====
  // The stored sizes and line positions.
  const CGridGeometry& Geometry() const { return m_Geometry; }
  // -1 outside the counts; scaled by m_dScale unless bNoScale.
  int GetRowHeight(int nRow, bool bNoScale = true) const;
  int GetColumnWidth(int nCol, bool bNoScale = true) const;
  // Stores the size without undo scope or image layout; the sizing code adds those.
  bool SetRowHeightRaw(int nRow, int nHeight);
  bool SetColumnWidthRaw(int nCol, int nWidth);
  CCellID GetTopleftNonFixedCell(bool bForceRecalculation = false) const;
  CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }
  QSize GetTextExtent(int nRow, int nCol, const std::string& str) const;

  // Rectangles hold a cell's edges: right = left + width - 1, bottom likewise.
  // Stores the size inside an undo scope, lays the pictures of the row (column) and
  // the blocks it touches out again, and resets the scroll bars.
  bool SetRowHeight(int nRow, int nHeight);
  bool SetColumnWidth(int nCol, int nWidth);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualHeight() const;
  long GetVirtualWidth() const;
  QSize GetCellTextExtent(int nRow, int nCol) const;
  // A block's head cell has its origin even when scrolled out of view.
  bool GetCellOrigin(int nRow, int nCol, QPoint* p) const;
  bool GetCellOrigin(const CCellID& cell, QPoint* p) const { return GetCellOrigin(cell.row, cell.col, p); }
  // The head of a merged block gives the block's rectangle.
  bool GetCellRect(int nRow, int nCol, QRect* pRect) const;
  bool GetCellRect(const CCellID& cell, QRect* pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
  bool GetCellRangeRect(const CCellRange& range, QRect* pRect) const;
  bool GetTextRect(int nRow, int nCol, QRect* pRect);
  bool GetTextRect(const CCellID& cell, QRect* pRect) { return GetTextRect(cell.row, cell.col, pRect); }
  // The cell under a client point; a point in a merged block gives its head cell.
  CCellID GetCellFromPt(QPoint point, bool bAllowFixedCellCheck = true) const;
  // With pRect: (0, 0, right edge, bottom edge) of the visible cells.
  CCellRange GetVisibleNonFixedCellRange(QRect* pRect = nullptr, bool bForceRecalculation = false) const;
  CCellRange GetUnobstructedNonFixedCellRange(bool bForceRecalculation = false) const;
  bool IsCellVisible(int nRow, int nCol) const;
  bool IsCellVisible(const CCellID& cell) const { return IsCellVisible(cell.row, cell.col); }

  // The client area in pixels. Headless: the size given to SetClientSize less the
  // scroll bars shown; the window gives its viewport.
  virtual QRect GetClientRect() const;
  void SetClientSize(int nWidth, int nHeight);
  // Scroll bars. nBar: SB_HORZ, SB_VERT, SB_BOTH. Positions are pixels.
  static constexpr int SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3;
  static constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3,
                       SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7;
  static constexpr int SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP,
                       SB_PAGERIGHT = SB_PAGEDOWN, SB_LEFT = SB_TOP, SB_RIGHT = SB_BOTTOM;
  void EnableScrollBars(int nBar, bool bEnable = true);
  bool IsVisibleHScroll() const { return m_Geometry.IsBarShown(false); }
  bool IsVisibleVScroll() const { return m_Geometry.IsBarShown(true); }
  // Clamped to the range the last ResetScrollBars gave.
  virtual bool SetScrollPos32(int nBar, int nPos, bool bRedraw = true);
  // Page size of a bar (0 when it cannot scroll).
  int GetScrollPage32(int nBar) const { return m_Geometry.ScrollPage(nBar == SB_VERT); }
  // Largest position a bar reaches (its range less its page).
  int GetScrollLimit32(int nBar) const { return m_Geometry.ScrollLimit(nBar == SB_VERT); }
  // Scroll requests: nPos is the thumb position of SB_THUMBTRACK/SB_THUMBPOSITION.
  void OnVScroll(int nSBCode, int nPos = 0);
  void OnHScroll(int nSBCode, int nPos = 0);
  // One wheel step is 120; positive scrolls up.
  void OnMouseWheel(int zDelta);
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }

  bool AutoSizeRow(int nRow, bool bResetScroll = true);
  bool AutoSizeColumn(int nCol, uint32_t nAutoSizeStyle = 0, bool bResetScroll = true);
  void AutoSizeRows();
  void AutoSizeColumns(uint32_t nAutoSizeStyle = 0);
  void AutoSize(uint32_t nAutoSizeStyle = 0);
  // Sizes never go below 0 when the window is smaller than the content.
  void ExpandColumnsToFit(bool bExpandFixed = true);
  void ExpandRowsToFit(bool bExpandFixed = true);
  void ExpandLastColumn();
  void ExpandToFit(bool bExpandFixed = true);

  // The room a shown scroll bar takes; the window puts its style's sizes here.
  int GetScrollBarWidth() const { return m_Geometry.BarWidth(); }
  int GetScrollBarHeight() const { return m_Geometry.BarHeight(); }
  void SetScrollBarSizes(int nVertWidth, int nHorzHeight) { m_Geometry.SetBarSizes(nVertWidth, nHorzHeight); }
  // ==== end geometry and sizing ====

  // ==== painting and cell drawing ====
  // Paints the grid: background, lines, the visible cells, merged blocks once, the
  // selection frame. Only cells inside the painter's clip box are touched.
  virtual void OnDraw(QPainter* pDC);
  void EraseBkgnd(QPainter* pDC);
  void OnDrawFocusRect(QPainter* pDC, const QRect& rect, bool bDrag);
  // Without a painter the cell's area is invalidated (the window repaints it).
  bool RedrawCell(int nRow, int nCol, QPainter* pDC = nullptr);
  bool RedrawCell(const CCellID& cell, QPainter* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  bool RedrawRow(int nRow, QPainter* pDC = nullptr);
  bool RedrawColumn(int nCol, QPainter* pDC = nullptr);
  bool InvalidateCellRect(int nRow, int nCol);
  bool InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }
  bool InvalidateCellRect(const CCellRange& range);
  void SetRedraw(bool bAllowDraw, bool bResetScrollBars = false);
  bool GetRedraw() const { return m_Painting.AllowDraw(); }
  // Desktop colours changed: colours that followed them follow the new ones.
  void OnSysColorChange(COLORREF crWindowText, COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow);

  void SetGridBkColor(COLORREF clr) { m_Painting.SetGridBkColor(clr); }
  COLORREF GetGridBkColor() const { return m_Painting.GridBkColor(); }
  void SetBkColor(COLORREF clr) { m_Painting.SetGridBkColor(clr); }
  COLORREF GetBkColor() const { return m_Painting.GridBkColor(); }
  void SetGridLineColor(COLORREF clr) { m_Painting.SetGridLineColor(clr); }
  COLORREF GetGridLineColor() const { return m_Painting.GridLineColor(); }
  void SetGridColor(COLORREF clr) { m_Painting.SetGridLineColor(clr); }
  COLORREF GetGridColor() const { return m_Painting.GridLineColor(); }
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  void SetGridLines(int nWhichLines = 3);
  int GetGridLines() const { return m_Painting.GridLines(); }
  void SetTitleTipBackClr(COLORREF clr = CLR_DEFAULT) { m_Painting.SetTipBackColor(clr); }
  COLORREF GetTitleTipBackClr() const { return m_Painting.TipBackColor(); }
  void SetTitleTipTextClr(COLORREF clr = CLR_DEFAULT) { m_Painting.SetTipTextColor(clr); }
  COLORREF GetTitleTipTextClr() const { return m_Painting.TipTextColor(); }
  void SetTextColor(COLORREF clr) { m_Cells.m_default.SetTextClr(clr); }
  COLORREF GetTextColor() const { return m_Cells.m_default.GetTextClr(); }
  void SetTextBkColor(COLORREF clr) { m_Cells.m_default.SetBackClr(clr); }
  COLORREF GetTextBkColor() const { return m_Cells.m_default.GetBackClr(); }
  void SetFixedTextColor(COLORREF clr);
  COLORREF GetFixedTextColor() const { return m_Cells.m_fixedRowDef.GetTextClr(); }
  void SetFixedBkColor(COLORREF clr);
  COLORREF GetFixedBkColor() const { return m_Cells.m_fixedRowDef.GetBackClr(); }
  void SetDoubleBuffering(bool b = true) { m_Painting.SetDoubleBuffer(b); }
  void SetDoubleBuffer(bool b = true) { m_Painting.SetDoubleBuffer(b); }
  bool GetDoubleBuffering() const { return m_Painting.DoubleBuffer(); }
  void SetTrackFocusCell(bool b) { m_Painting.SetTrackFocusCell(b); }
  bool GetTrackFocusCell() const { return m_Painting.TrackFocusCell(); }
  void SetFrameFocusCell(bool b) { m_Painting.SetFrameFocus(b); }
  bool GetFrameFocusCell() const { return m_Painting.FrameFocus(); }

  // The area of the window to repaint (headless: nothing).
  virtual void InvalidateRect(const QRect&) {}
  // The window shows the scroll ranges ResetScrollBars worked out.
  virtual void ApplyScrollBars() {}
  // Cell address as the numbered headings show it ("A1").
  virtual std::string GetCellNo(int nRow, int nCol) const;

  // Colours, lines and switches are the painting part's.
  const CGridPainting& Painting() const { return m_Painting; }

 protected:
  CGridPainting m_Painting;

 public:

  // Drag state the mouse and drop code sets and the painting reads (the clipboard
  // part's; the old names for the code that sets it directly).
  bool& m_bDragOver = m_Clipboard.DragState().over;
  int& m_nDragSubMode = m_Clipboard.DragState().subMode;
  CCellID& m_idDropHover = m_Clipboard.DragState().dropHover;
  CCellID& m_idFillSource = m_Clipboard.DragState().fillSource;
  // ==== end painting and cell drawing ====

  // ==== selection, mouse and keyboard ====
  // Mouse modes: what the user is in the middle of (GetMouseMode).
  enum {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
    MOUSE_DRAGGING = 12
  };
  // Deselects every cell and clears the focus.
  virtual void ResetSelectedRange();
  // Deselects every cell; the focus stays (rows and columns inserted or deleted move it).
  void ClearSelection();
  // The bounding range of the selected cells; (row count, column count, -1, -1) for
  // none, which is no valid range.
  virtual CCellRange GetSelectedCellRange() const;
  // The one primitive that changes the selection. Negative bounds only deselect. There
  // is no cap on the number of cells: a select-all of a large table selects all of it.
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, bool bForceRepaint = false,
                        bool bSelectCells = true);
  void SetSelectedRange(const CCellRange& range, bool bForceRepaint = false, bool bSelectCells = true) {
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), bForceRepaint,
                     bSelectCells);
  }
  void SelectAllCells();
  // In map order.
  void GetSelectCells(std::vector<CCellID>& cells) const;
  // Each row once, ascending.
  void GetSelectRows(std::vector<int>& rows) const;
  // A column once per selected cell in it, ascending.
  void GetSelectCols(std::vector<int>& cols) const;
  // Selects whole rows, fixed columns included; the focus stays.
  void SetSelectRows(const std::vector<int>& rows);
  bool IsCellSelected(int nRow, int nCol) const;
  bool IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  int GetSelectedCount() const { return m_Selection.Count(); }

  // Returns the previous focus; (-1, -1) clears it, another invalid cell changes nothing.
  CCellID SetFocusCell(int nRow, int nCol);
  CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
  CCellID GetFocusCell() const { return m_Selection.Focus(); }

  // The point relative to the cell's origin; (0, 0) when the cell has none.
  QPoint GetPointClicked(int nRow, int nCol, const QPoint& point) const;
  // Hot zones of a client point: dividers of headings, the fill handle and the drag
  // border of selected cells.
  bool MouseOverRowResizeArea(const QPoint& point) const;
  bool MouseOverColumnResizeArea(const QPoint& point) const;
  bool MouseOverDragArea(const QPoint& point) const;
  bool MouseOverCopyArea(const QPoint& point) const;

  void ResetMouseState();
  // For an owner inside an end-of-edit notification: the pending press turns into a
  // drag attempt and the focus cell is deselected.
  void AbortMouseSelect();
  int GetMouseMode() const { return m_nMouseMode; }
  int SetMouseMode(int nMode) {
    const int old = m_nMouseMode;
    m_nMouseMode = nMode;
    return old;
  }

  void EnableSelection(bool bEnable = true);
  bool IsSelectable() const { return m_Selection.IsEnabled(); }
  void SetSingleRowSelection(bool b = true) { m_Selection.SetSingleRow(b); }
  bool GetSingleRowSelection() const { return m_Selection.IsSingleRow(m_bListMode); }
  void SetSingleColSelection(bool b = true) { m_Selection.SetSingleColumn(b); }
  bool GetSingleColSelection() const { return m_Selection.IsSingleColumn(); }
  // Whole rows from a click on a fixed column; whole columns from a click on a fixed row.
  void SetFixedRowSelection(bool b = true) { m_Selection.SetSelectsWhole(true, b); }
  bool GetFixedRowSelection() const { return m_Selection.SelectsWhole(true); }
  void SetFixedColumnSelection(bool b = true) { m_Selection.SetSelectsWhole(false, b); }
  bool GetFixedColumnSelection() const { return m_Selection.SelectsWhole(false); }
  void SetHeaderSort(bool b = true) { m_bSortOnClick = b; }
  bool GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(bool b = true) { m_bHandleTabKey = b; }
  bool GetHandleTabKey() const { return m_bHandleTabKey; }
  void EnableTitleTips(bool b = true) { m_Editing.SetTitleTips(b); }
  bool GetTitleTips() const { return m_Editing.TitleTips(); }
  void EnableDragAndDrop(bool b = true) { m_bAllowDragAndDrop = b; }
  bool GetDragAndDrop() const { return m_bAllowDragAndDrop; }

  // Key codes the keyboard handling works with (the platform's virtual-key values).
  static constexpr unsigned VK_LBUTTON = 0x01, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
                            VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                            VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                            VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F2 = 0x71;
  // A navigation or command key with the modifier state; the window's key handler
  // and the timer's scrolling come here. Returns false when the key is not one the
  // grid handles (the window then does its default processing).
  virtual bool OnKeyDown(unsigned nChar, bool bShift, bool bCtrl);
  // A typed character opens the focus cell's editor with it.
  void OnChar(unsigned nChar, bool bCtrl);

  // Command handlers the keys and menus reach. Select-all is here; copy, cut, paste,
  // the Delete key's emptying, drag start, header sort, undo and redo are done by the
  // clipboard, sort and undo code, which replaces these bodies.
  virtual void OnEditSelectAll();
  virtual void OnEditCopy();
  virtual void OnEditCut();
  virtual void OnEditPaste();
  virtual void OnEditUndo();
  virtual void OnEditRedo();
  virtual void CutSelectedText();
  virtual void OnBeginDrag();
  virtual void OnHeaderSort(int nCol, bool bAscending);

  // A click on an embedded cell button: the command runs only through the owner's
  // button function (m_strBtnFunction), with the command as its parameter. Without a
  // button function nothing runs (false): commands come from table data, which must
  // not reach arbitrary registered functions.
  bool RunButtonCommand(const std::string& strCommand);
  // The button-cell classes say which command a click on a cell's buttons chose (false
  // for a cell that is no button cell or whose click chose none).
  using ButtonCommandReader = bool (*)(const CGridCellBase* pCell, std::string* pCommand);
  static void SetButtonCommandReader(ButtonCommandReader pReader);
  static ButtonCommandReader GetButtonCommandReader();

  // Set by the owner: the bottom-right corner of a selected cell is a fill handle.
  bool m_bFillHandle = true;

 protected:
  virtual void OnSelecting(const CCellID& cell);
  void SelectCells(CCellID cell, bool bForceRedraw = true, bool bSelectCells = true);
  void SelectRows(CCellID cell, bool bForceRedraw = true, bool bSelectCells = true);
  void SelectColumns(CCellID cell, bool bForceRedraw = true, bool bSelectCells = true);
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnFixedColumnClick(CCellID& cell);
  // Redraws the fixed cells of a focus row or column (track focus cell).
  void RedrawFocusHeadings(const CCellID& cell, bool bRowChanged, bool bColChanged);
  // Scroll requests of the keyboard; the window also moves its bars.
  virtual void KeyScroll(bool bVert, int nSBCode);

  bool m_bLMouseButtonDown = false;
  bool m_bRMouseButtonDown = false;
  QPoint m_LeftClickDownPoint;
  QPoint m_LastMousePoint;
  int m_nResizeCaptureRange = 3;
  int m_nTimerInterval = 25;

 public:
  // ==== end selection, mouse and keyboard ====

  // ==== editing and tips ====
  // The switches and the last end key are the editing part's; the old names for the
  // code that sets them directly.
  const CGridEditing& Editing() const { return m_Editing; }

 protected:
  CGridEditing m_Editing;

 public:
  // 1: the title tip shows a cell's formula instead of its tip text.
  int& m_nFormulaTipMode = m_Editing.m_nFormulaTipMode;

  // Starts an edit of a cell: point is relative to the cell ((-1, -1) from the
  // keyboard), nChar the key or VK_LBUTTON for a mouse start.
  virtual void OnEditCell(int nRow, int nCol, QPoint point, unsigned nChar);
  // Ends the edit of the focus cell.
  virtual void EndEditing(bool bUnused = false);
  // Takes the text an editor returned: stored in one undo step, validated, offered to
  // the owner; a refusal by either puts the old text back.
  virtual void OnEndEditCell(int nRow, int nCol, const std::string& str);
  // An editor ended with the key that ended it: stores the text and, for Tab and the
  // navigation keys, moves on and opens the next cell's editor.
  void OnEndInPlaceEdit(int nRow, int nCol, const std::string& str, unsigned nLastKey, bool bShift = false);
  // Sets a cell's text through the edit checks, without an editor: only an editable
  // cell whose owner does not veto the start; a refused text is put back.
  bool ValidateAndModifyCellContents(int nRow, int nCol, const std::string& strText);
  virtual bool ValidateEdit(int nRow, int nCol, const std::string& str);

  // The window makes the editors (headless: none). Style 0 left, 1 centred, 2
  // right-aligned.
  virtual CCellEditor* CreateInPlaceEdit(const QRect& rect, int nStyle, unsigned nID, int nRow, int nCol,
                                     const std::string& strInit, unsigned nFirstChar, const LOGFONTW* pFont);
  // Ends an editor the window made (its text is reported as when it loses the focus).
  void EndInPlaceEdit(CCellEditor* pEditor);
  // The colour-index dialog for a colour cell: true with the chosen index.
  virtual bool RunColorIndexDialog(int& nIndex, int nByLayer, bool bLamp);
  // Title tip for the cell under the pointer (mouse move while idle) and message tips.
  virtual void UpdateTitleTip(const CCellID& cell);
  virtual void HideTitleTip() {}
  virtual void ShowToolTipMessage(int nRow, int nCol, const std::string& str);
  // The text the title tip shows for a cell: its tip text, or its formula in formula
  // tip mode.
  std::string GetTitleTipText(int nRow, int nCol) const;

 protected:
  // Stores an edited text: kept when the cell validates it and the owner accepts it,
  // else the old text and the old modified marks come back. True when kept.
  bool ApplyEditedText(int nRow, int nCol, const std::string& str);

 public:
  // ==== end editing and tips ====

  // ==== clipboard and drag ====
  // Clipboard and drag data by MIME name: the tab-separated text (plat::kClipText)
  // and the grid's own mark (GridMimeType()), which names the internal copy the text
  // came from. Other programs see the text only.
  using ClipFormats = std::map<std::string, std::string>;
  static const char* GridMimeType();
  static constexpr int DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2;
  // The selection as text; empty when nothing is selected. Unless m_bCellSwapDrag, the
  // selected cells are also kept whole in the process-wide internal table.
  ClipFormats CopyTextFromGrid();
  // CutSelectedText (declared with the keys) empties the selected editable cells in
  // row and column order; read-only cells are skipped.
  // Pastes with the text's top-left at cell. The internal table (formats, formulas,
  // merged blocks) is used only when the data still carries the mark and the exact
  // text of the last internal copy and its shape fits.
  bool PasteTextToGrid(CCellID cell, const ClipFormats& data, bool bSelect);
  // Paste is possible: a valid editable focus cell and text on the clipboard.
  bool CanEditPaste() const;
  // The clipboard (headless: the platform's clipboard hook; the window: QClipboard).
  virtual bool SetClipboardFormats(const ClipFormats& data);
  virtual bool GetClipboardFormats(ClipFormats& data) const;
  // The window pastes into the editor of a cell being edited; true when it did.
  virtual bool PasteIntoEditor(const CCellID&) { return false; }
  // Pastes larger than this many cells (text or growth) are refused unchanged.
  static constexpr long long kMaxPasteCells = 10'000'000;

  // Drag and drop. OnBeginDrag hands the selection to DoDragDrop (the window runs the
  // drag; headless nothing is dragged) and empties the cells after a move.
  virtual int DoDragDrop(const ClipFormats& data, int nAllowedEffects);
  int OnDragEnter(const ClipFormats& data, bool bCtrl, QPoint point);
  int OnDragOver(const ClipFormats& data, bool bCtrl, QPoint point);
  void OnDragLeave();
  bool OnDrop(const ClipFormats& data, int nDropEffect, QPoint point);
  // The cell under the pointer during a drag (GVS_DROPHILITED) and where it began.
  CCellID GetDropCell() const { return m_Clipboard.DragState().lastOver; }
  // Set by an owner: a drag exchanges whole cells instead of pasting text.
  bool& m_bCellSwapDrag = m_Clipboard.DragState().cellSwap;
  // Cell-swap drags: two cells of one grid were exchanged (origin cell), a cell from
  // another grid was dropped (drop cell).
  static constexpr int GVN_CELLSWAPPED = -299;

  // ==== end clipboard and drag ====

  // ==== fill ====
  // A drop of the fill handle: sets up the fill from the drop-hover cell, the selection
  // and the fill source cell and writes it as a copy. The window shows the fill
  // dialog over the same fill; headless the copy stays. False without a fill.
  virtual bool OnFillDrop();
  // The fill of the last fill-handle drop (null when none); the fill dialog works on it.
  CGridFill* GetFill() const { return m_pFill.get(); }
  void CloseFill();

 protected:
  struct FillDeleter {
    void operator()(CGridFill* p) const;
  };
  std::unique_ptr<CGridFill, FillDeleter> m_pFill;

 public:
  // ==== end fill ====

  // ==== search and sort ====
  static constexpr int GVNI_FOCUSED = 0x01, GVNI_SELECTED = 0x02, GVNI_DROPHILITED = 0x04,
                       GVNI_READONLY = 0x08, GVNI_FIXED = 0x10, GVNI_MODIFIED = 0x20;
  static constexpr int GVNI_ABOVE = 0x100, GVNI_BELOW = 0x200, GVNI_TOLEFT = 0x400, GVNI_TORIGHT = 0x800,
                       GVNI_AREA = 0x200 | 0x800, GVNI_ALL = 0x200 | 0x400 | 0x800;
  // The next cell from cell in the direction of nFlags (GVNI_*) whose state has one of
  // the flag's state bits; (-1, -1) when none.
  CCellID GetNextItem(const CCellID& cell, int nFlags) const;
  void SetSortColumn(int nCol);
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortAscending(bool b) { m_bAscending = b; }
  bool GetSortAscending() const { return m_bAscending; }
  // Compares two cells (CGridCellBase*): below 0 first before second.
  using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  void SetCompareFunction(PFNLVCOMPARE pfn) { m_pfnCompare = reinterpret_cast<void*>(pfn); }
  PFNLVCOMPARE GetCompareFunction() const { return reinterpret_cast<PFNLVCOMPARE>(m_pfnCompare); }
  bool SortTextItems(int nCol, bool bAscending, LPARAM data = 0);
  bool SortItems(int nCol, bool bAscending, LPARAM data = 0);
  bool SortItems(PFNLVCOMPARE pfn, int nCol, bool bAscending, LPARAM data = 0);
  // Rows low..high (-1: the last) by column nCol. Refused in virtual mode: the owner
  // holds the data, so the grid has no rows to move.
  bool SortItems(PFNLVCOMPARE pfn, int nCol, bool bAscending, LPARAM data, int low, int high);
  // Text by UTF-16 code units; the whole-number value of the text.
  static int pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  // ==== end search and sort ====

  // ==== formulas ====
  // Cell names are column letters and the grid row index ("A1"). fFirstCol is the
  // column named "A": 1 when column 0 holds the numbered row headings, else 0, so that
  // every column of the grid has a name. Static forms default to the headed layout.
  // The names and rules are the formula part's.
  static std::string GetCellNo(const CCellID& cell, int nFirstCol = 1) { return CGridFormulas::CellNo(cell, nFirstCol); }
  // (-1, -1) unless the text is one run of letters (either case) then one of digits.
  static CCellID GetCellID(const std::string& name, int nFirstCol = 1) { return CGridFormulas::CellID(name, nFirstCol); }
  // Appends the cells of a name or of a rectangle "A1:B3" (any corner order), row by
  // row; 0 for anything else. Rectangles over kMaxFormulaRange cells are refused.
  static int GetCellArrayID(CellIDArray& ids, const std::string& text, int nFirstCol = 1) {
    return CGridFormulas::CellArrayID(ids, text, nFirstCol);
  }
  static constexpr long long kMaxFormulaRange = CGridFormulas::kMaxRange;
  // The column named "A" in this grid.
  int GetFirstNamedColumn() const { return m_bNumberedHeader ? 1 : 0; }
  // This grid's name of a cell and cell of a name.
  std::string GetFormulaCellNo(int nRow, int nCol) const { return GetCellNo(CCellID(nRow, nCol), GetFirstNamedColumn()); }
  CCellID GetFormulaCellID(const std::string& name) const { return GetCellID(name, GetFirstNamedColumn()); }

  CellParam GetItemFormula(int nRow, int nCol) const;
  int GetItemFormula(int nRow, int nCol, CellParam& param) const;
  // Stores the parameters and recalculates the cell and the cells that use it.
  int SetItemFormula(int nRow, int nCol, const CellParam& param);
  BillRecord GetItemXData(int nRow, int nCol) const;
  int GetItemXData(int nRow, int nCol, BillRecord& rec) const;
  int SetItemXData(int nRow, int nCol, const BillRecord& rec);

  // Recalculates the cell (when it is a formula cell) and then every cell whose formula
  // depends on it, each once, in dependency order. Cells on a formula loop show
  // "!#死循环". bFromText: the cell's current text becomes its formula first. 0 when the
  // cell does not exist or takes part in a loop.
  int FlashFormula(int nRow, int nCol, int bFromText = 0);
  // The same for a cell object of this grid (found by its position).
  int FlashFormula(CGridCellBase* pCell, int bFromText = 0);
  // 1 when a formula loop is reachable from the cell through the cells that use it.
  int FindFormulaLoopCell(const CCellID& cell) const;
  // A cell whose text changed tells the cells that use it.
  void OnFormulaSourceChanged(int nRow, int nCol);
  // Keeps formula references on their cells when rows (bRows) or columns move: an
  // insertion at `at` (nDelta 1) moves references at or past it on; a deletion of `at`
  // (nDelta -1) moves later ones back and turns references to it into "#REF!" (a
  // rectangle shrinks, and is lost only with all of its lines). The dependency lists
  // follow. Gives the formulas changed, by position before the change, with their old text.
  std::vector<std::pair<CCellID, std::string>> AdjustFormulaReferences(bool bRows, int at, int nDelta);
  // The same when a sort moved the rows from `low` on: the row at low + i came from
  // low + order[i]. References to moved cells follow them, wherever the formula is; a
  // rectangle over part of the moved rows follows only while its cells stay together.
  std::vector<std::pair<CCellID, std::string>> FollowSortedRows(int low, const std::vector<int>& order);
  static constexpr const char* kRefErrorMark = CGridFormulas::kRefErrorMark;
  // Set once a cell of this grid becomes a formula cell: until then rows and columns
  // move without a look at the cells' references.
  void NoteFormulaCell() { m_Formulas.NoteFormulaCell(); }
  const CGridFormulas& Formulas() const { return m_Formulas; }

 protected:
  CGridFormulas m_Formulas;

 protected:
  // Evaluates one formula cell into its text and dependency lists (no propagation).
  void EvaluateFormulaCell(const CCellID& id, CGridCellBase* cell, class CVariableLib& base);
  // Prepares one expression piece: cell names become variables of scope, rectangles
  // are written out. 0 when a referenced cell's text is not a number expression.
  int ParseFormulaPiece(class CExpression& expr, std::string& piece, CellParam& scratch,
                        class CVariableLib& scope, const class CVariableLib& base);
  // The cells whose formulas use the cell, as their own used lists say now.
  void FormulaDependants(const CCellID& id, std::vector<CCellID>& out) const;
  CCellID FindCellPosition(const CGridCellBase* pCell) const;
  // Rewrites the references of every formula along rows (bRows) or columns as the move
  // says. Formulas with a rectangle that kept its place over moved cells go to `stale`.
  std::vector<std::pair<CCellID, std::string>> RewriteFormulaReferences(bool bRows, const CGridFormulas::LineMove& move,
                                                                        std::vector<CCellID>* stale);

 public:
  // ==== end formulas ====

  // ==== undo and redo ====
  // Opens one recorded step over a rectangle of cells (all -1: the whole grid; a single
  // cell that heads a merged block records the block). Scopes nest: only the outermost
  // records. GridNoDoing closes the newest open scope.
  virtual void GridDoing(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1);
  virtual void GridNoDoing();
  // Snapshots: 1 when this call took one (recording on and not suspended), else 0.
  int StartDoing();
  int StartDoing(int nRow, int nCol);
  int StartDoing(int nRow1, int nCol1, int nRow2, int nCol2);
  int StartDoing(CGridCellBase* pCell);
  // The range is used as given (corners in order).
  int StartDoing(const CCellRange& range);
  void EndDoing(int bStarted);
  void Undo();
  void Redo();
  void ResetDo();
  int EnableUndo() const;
  int EnableRedo() const;
  void SetUndoEnabled(bool bEnable) { m_undo.SetEnabled(bEnable); }
  bool IsUndoEnabled() const { return m_undo.IsEnabled(); }
  // The suspended flag: set while a step records, while Undo/Redo restore, and by the
  // GridNoDoing scope object.
  void SetDoingSuspended(bool bSuspended) { m_undo.SetSuspended(bSuspended); }
  bool IsDoingSuspended() const { return m_undo.IsSuspended(); }
  // The history drops its oldest steps once its snapshots together exceed this many
  // bytes (estimated); the newest step is always kept.
  void SetUndoMemoryLimit(size_t nBytes);
  size_t GetUndoMemoryLimit() const { return m_undo.MemoryLimit(); }
  size_t GetUndoMemoryUsed() const { return m_undo.MemoryUsed(); }
  const TablePartParamArray& GetUndoHistory() const { return m_undo.History(); }
  const TablePartParamArray& GetRedoList() const { return m_undo.RedoList(); }
  int GetUndoIndex() const { return m_undo.Index(); }

 protected:
  CGridUndoStack m_undo;

  using LineOp = CGridLineOp;
  // Records an insertion or deletion about to be done; false when nothing records.
  bool RecordLineOp(LineOp op);
  // After a line is deleted: formulas follow, and a recorded step keeps their old texts.
  void FollowDeletedLine(bool bRows, int at, bool bRecorded);
  // Does (bForward) or takes back one recorded operation; `line` is the deleted line.
  void ApplyLineOp(const LineOp& op, const CTablePartParam& line, bool bForward);
  // Puts the rows from `low` on in a new order (the row at low + i comes from
  // low + order[i]) with their heights and the blocks within them; numbered headings stay.
  // Formulas follow; gives the texts they had, by position before the move.
  std::vector<std::pair<CCellID, std::string>> PlaceRowsInOrder(int low, const std::vector<int>& order);

 public:
  // ==== end undo and redo ====

  // ==== binding ====
  // A table is shown in the grid and read back from it. The table passed in is never
  // changed: the binding works on its own copy (cut to the grid, brought to its
  // declared size, its merges paired). Texts go through the TurnText table on the way
  // in (drawing form to dialog form) and back while m_bDrawText is on; the conversion
  // replaces every occurrence, also of a literal that happens to match a pair.
  void UpdateViewFromData(const CTableParam& table);
  void UpdateViewFromData(const CCellID& origin, const CTableParam& table);
  void UpdateViewFromData(const CCellRange& range, const CTableParam& table, int bFormat);
  void UpdateViewFromSelectData(const CTableParam& table, int bFormat);
  void UpdateViewFromData(const CCellID& cell, const sCellText& text, int bFormat);
  // The grid cell of a table cell bound at the header offsets, at an origin, in a range.
  CCellID UpdateViewFromData(const CCellID& tableCell) const;
  CCellID UpdateViewFromData(const CCellID& origin, const CCellID& tableCell) const;
  CCellID UpdateViewFromData(const CCellRange& range, const CCellID& tableCell) const;

  void UpdateDataFromView(CTableParam& table);
  void UpdateDataFromView(const CCellID& origin, CTableParam& table);
  void UpdateDataFromView(const CCellRange& range, CTableParam& table);
  void UpdateDataFromSelectView(CTableParam& table);
  void UpdateDataFromView(const CCellID& cell, sCellText& text) const;

  // Fills the client area with empty cells (one fixed row and column).
  void AutoFill();
  // Header offsets: 1 with numbered headers or a column (row) label text, else 0.
  int GetHeaderRowOffset() const;
  int GetHeaderColOffset() const;
  bool IsUpdating() const { return m_Binding.IsUpdating(); }
  // Pixels of a size in drawing units: trunc(scale x 5 x value + 0.5).
  int DrawingToPixels(double dValue) const;
  const CGridBinding& Binding() const { return m_Binding; }

 protected:
  CGridBinding m_Binding;

 public:
  // The binding part's switches and title block under their old names, for the code
  // that sets them directly.
  CTableTitle& m_TableTitle = m_Binding.m_title;
  bool& m_bDrawText = m_Binding.m_bDrawText;
  bool& m_bGrowRows = m_Binding.m_bGrowRows;
  bool& m_bGrowCols = m_Binding.m_bGrowCols;
  bool& m_bTextHeightFont = m_Binding.m_bTextHeightFont;
  bool& m_bButtonCell = m_Binding.m_bButtonCell;
  bool& m_bNumberedHeader = m_Binding.m_bNumberedHeader;

 protected:
  void BindSizes(const CTableParam& table, int nRow0, int nCol0);
  // The buttons of a table cell's "<button=" option on a button cell: captions, widths,
  // alignments and the commands the owner's button function receives.
  void SetupCellButtons(CGridBtnCellBase* pCell, const std::string& strMarkup);
  double ReadRowSize(int nRow) const;
  double ReadColSize(int nCol) const;

 public:
  // ==== end binding ====

  // ==== cell types ====
  // An in-place editor of a typed cell ended with text: taken as the text editor's end
  // is (one undo step, validation, the owner's veto putting the old text back, Tab and
  // the navigation keys moving on). The cell's editing flag is cleared either way.
  // False when the text was refused.
  virtual bool EndCellEdit(int nRow, int nCol, const std::string& strText, uint32_t nLastKey, bool bShift = false);
  // Runs the command of the button cell's last clicked control. Cell data never names
  // a function: the command goes only to the owner's button function (as its one
  // parameter), and nothing runs when the owner set none. -1 when refused.
  int RunCellButton(int nRow, int nCol);
  // The rows (columns) that hold selected cells, ascending.
  std::vector<int> GetSelectRows() const;
  std::vector<int> GetSelectCols() const;
  // The last key that ended a cell editor (Tab, Enter, Esc, arrows), for the keyboard code.
  uint32_t GetLastEditKey() const { return m_Editing.LastEditKey(); }
  const uint32_t& m_nLastEditKey = m_Editing.m_nLastEditKey;
  // ==== end cell types ====

  // ==== titles, images and fonts ====
  // Numbered headings: letters along row 0, numbers down column 0; turns the
  // numbered-header mode and the text-height-font flag on.
  void DrawTableTitle();
  void DrawTableTitle(int nStart, int nFirst, bool bColumns, bool bLetters);
  // Labels from m_TableTitle (the table is not read).
  void DrawTableTitle(const CTableParam& table);
  // Widens the heading column to its longest row label from nFirstRow on (never
  // narrows it).
  void FitRowHeadings(int nFirstRow);
  void ReflashImage(const CCellRange& range);
  // nType: 0 shape and TrueType fonts, 1 big fonts, 4 shape fonts only.
  bool SetItemShxFont(int nRow, int nCol, int nType, const std::string& strSel,
                      const std::vector<std::string>& fonts);
  bool AddShxFont(int nFontRow, int nFontCol, int nBigRow, int nBigCol);
  bool SetBigShxState(int nFontRow, int nFontCol, int nBigRow, int nBigCol);
  // Re-applies every registered pair whose cells exist (after an edit ends).
  void ApplyShxFontStates();
  const std::vector<CCellRange>& GetShxFontPairs() const { return m_aShxFontPairs; }
  // The font kind and shape-font list SetItemShxFont gave a cell; null when none.
  struct ShxFontList {
    int nType = 0;
    std::vector<std::string> fonts;
  };
  const ShxFontList* GetShxFontList(int nRow, int nCol) const;
  static constexpr const char* kShxUnused = "<未使用>";
  static constexpr const char* kShxUnavailable = "<不可用>";

 protected:
  std::vector<CCellRange> m_aShxFontPairs;
  // Kept by position: the drop-down cell class holds no shape-font list of its own.
  std::unordered_map<uint64_t, ShxFontList> m_ShxFontLists;

 public:
  // ==== end titles, images and fonts ====

  // ==== printing ====
  // The margins, the page layout and the page being printed are the printing part's;
  // the steps below draw the pages.
  using CPrintInfo = CGridPrinting::CPrintInfo;
  using PrintLayout = CGridPrinting::PrintLayout;
  const CGridPrinting& Printing() const { return m_Printing; }

  void SetShadedPrintOut(bool bEnable = true) { m_Printing.SetShaded(bEnable); }
  bool GetShadedPrintOut() const { return m_Printing.IsShaded(); }
  void EnableWysiwygPrinting(bool bEnable = true) { m_Printing.SetWysiwyg(bEnable); }
  bool GetWysiwygPrinting() const { return m_Printing.IsWysiwyg(); }
  void SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                          int nBottomMargin, int nGap) {
    m_Printing.SetMargins(nHeaderHeight, nFooterHeight, nLeftMargin, nRightMargin, nTopMargin, nBottomMargin, nGap);
  }
  void GetPrintMarginInfo(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                          int& nTopMargin, int& nBottomMargin, int& nGap) const {
    m_Printing.GetMargins(nHeaderHeight, nFooterHeight, nLeftMargin, nRightMargin, nTopMargin, nBottomMargin, nGap);
  }

  // The layout for paper of the given device pixels and resolution (the screen's
  // resolution matters for WYSIWYG printing only).
  PrintLayout ComputePrintLayout(QSize paper, int nPrinterDpiX, int nPrinterDpiY) const;
  const PrintLayout& GetPrintLayout() const { return m_Printing.Layout(); }
  // The steps of a print job on a painter whose device is the paper. A null painter
  // or info makes the first two do nothing.
  virtual void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(QPainter* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo);
  // Prints every page on the painter's device, starting a new page through newPage
  // (the device's own, e.g. QPrinter::newPage). False when a new page failed.
  template <typename NewPage>
  bool PrintPages(QPainter* pDC, NewPage newPage) {
    CPrintInfo info;
    OnBeginPrinting(pDC, &info);
    bool ok = true;
    for (int page = info.nMinPage; page <= info.nMaxPage && ok; ++page) {
      if (page > info.nMinPage) ok = newPage();
      if (!ok) break;
      info.nCurPage = page;
      OnPrint(pDC, &info);
    }
    OnEndPrinting(pDC, &info);
    return ok;
  }
  // The texts of the header: the document title (the window's title chain) and the
  // application's title.
  virtual std::string GetPrintWindowTitle() const { return m_Printing.Title(); }
  virtual std::string GetPrintAppTitle() const;
  void SetPrintTitle(const std::string& strTitle) { m_Printing.SetTitle(strTitle); }
  // Logical pixels per inch of the screen the grid's sizes are measured on.
  virtual int GetScreenLogPixels(bool bVert) const;

 protected:
  CGridPrinting m_Printing;

 public:
  // The footer's date text (empty: the current local time); tests fix it.
  void SetPrintDateText(const std::string& strDate) { m_Printing.SetDateText(strDate); }

 protected:
  virtual void PrintFixedRowCells(int nStartColumn, int nStopColumn, int& row, QRect& rect, QPainter* pDC,
                                  bool& bFirst);
  virtual void PrintColumnHeadings(QPainter* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(QPainter* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(QPainter* pDC, CPrintInfo* pInfo);
  virtual void PrintRowButtons(QPainter* pDC, CPrintInfo* pInfo);
  // One cell into rect: a merged block's head prints its whole block.
  void PrintOneCell(QPainter* pDC, int nRow, int nCol, const QRect& rect, bool bMerge);
  // The first body row and column of the page being printed (the printing part's).
  const int& m_nCurrPrintRow = m_Printing.m_nRow;
  const int& m_nCurrPrintCol = m_Printing.m_nCol;

 public:
  // ==== end printing ====

  // ==== text files ====
  // One line per row (fixed rows too), the texts of all columns joined by sep, UTF-8.
  // A text holding the separator, a quote or a line break is written in double quotes
  // (quotes doubled) and reads back whole. 1 written, 0 (with a message) otherwise.
  int Save(const std::string& path, const std::string& sep);
  // Reads the whole file first (UTF-8, UTF-16 with a byte-order mark or code page 936,
  // lines of any length) and only then replaces the grid: the first line gives the
  // column headings, each further line a row. 0 in virtual mode or when the file cannot
  // be read, with the grid as it was.
  int Load(const std::string& path, const std::string& sep);
  // Column widths and row heights (pixels) under name + "_COL" / "_ROW" in section
  // "TABLESIZE" of the library's settings file.
  void SaveRowColumSize(const std::string& name, int bCol, int bRow);
  void LoadRowColumSize(const std::string& name, int bCol, int bRow);
  void ClearSaveRowColumSize(const std::string& name, int bCol, int bRow);
  // ==== end text files ====

 protected:
  // Opens an undo scope for its lifetime.
  class DoingScope {
   public:
    DoingScope(CGridModel* g, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1) : m_g(g) {
      m_g->GridDoing(r1, c1, r2, c2);
    }
    ~DoingScope() { m_g->GridNoDoing(); }
    DoingScope(const DoingScope&) = delete;
    DoingScope& operator=(const DoingScope&) = delete;

   private:
    CGridModel* m_g;
  };

  // The cell storage part, and its counts under their old names for the code that
  // works on them directly.
  CGridCells m_Cells;
  using GridRow = CGridCells::Row;
  int& m_nRows = m_Cells.m_nRows;
  int& m_nFixedRows = m_Cells.m_nFixedRows;
  int& m_nCols = m_Cells.m_nCols;
  int& m_nFixedCols = m_Cells.m_nFixedCols;
  const plat::CRuntimeClass* m_pRtcDefault = nullptr;
  bool m_bModified = false;
  bool m_bVirtualMode = false;
  bool m_bListMode = false;
  bool m_bAllowRowResize = true;
  bool m_bAllowColumnResize = true;
  bool m_bAllowRowHide = true;
  bool m_bAllowColHide = true;
  bool m_bHiddenRowUnhide = true;
  bool m_bHiddenColUnhide = true;
  int m_nAutoSizeColumnStyle = 3;
  void* m_pImageList = nullptr;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lParam = 0;
  CGridOwner* m_pOwner = nullptr;
  int m_nCtrlID = 0;
  mutable CGridMerges m_Merges;  // noted by const cell lookups

 private:
  void DestroyRowCells(int nRow);
  // The row and column forms of scrolling, sizing, inserting and deleting: bRows picks
  // the direction.
  void OnScroll(bool bRows, int nSBCode, int nPos);
  bool SetLineSize(bool bRows, int n, int nSize);
  void TakeMergesApart(bool bRows, int at, bool bInsert, std::vector<CCellRange>& blocks);
  void PutMergesBack(const std::vector<CCellRange>& blocks);
  bool DeleteLine(bool bRows, int n);
  CGridCellBase* VirtualCell(int nRow, int nCol) const;
  void ClearVirtualCells() const { m_Cells.ClearTransient(); }

  // What painting and printing do, in the graphics library (libQuorGridGui): the entry
  // points above reach them through GridGraphics.
  friend class GridGraphicsQt;
  void OnDrawQt(QPainter* pDC);
  void EraseBkgndQt(QPainter* pDC);
  void OnDrawFocusRectQt(QPainter* pDC, const QRect& rect, bool bDrag);
  bool RedrawCellQt(int nRow, int nCol, const QRect& rect, QPainter* pDC);
  void OnBeginPrintingQt(QPainter* pDC, CPrintInfo* pInfo);
  void OnPrintQt(QPainter* pDC, CPrintInfo* pInfo);
  void PrintColumnHeadingsQt(QPainter* pDC, CPrintInfo* pInfo);
  void PrintRowButtonsQt(QPainter* pDC, CPrintInfo* pInfo);
  void PrintHeaderQt(QPainter* pDC, CPrintInfo* pInfo);
  void PrintFooterQt(QPainter* pDC, CPrintInfo* pInfo);
};
