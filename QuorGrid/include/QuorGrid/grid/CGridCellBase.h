#pragma once
// The base of every grid cell: state word, type property, display settings, formula
// record, merge fields and the virtual operations every cell class answers. The text,
// colours, font and format live in the derived classes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "QuorGrid/CellParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorView/ImageSetup.h"
#include "platform/RuntimeClass.h"

class CGridModel;
class QFont;
class QImage;
class QPainter;
class CCellEditor;

class QUORGRID_EXPORT CGridCellBase : public plat::CObject {
 public:
  static const plat::CRuntimeClass classCGridCellBase;
  static const plat::CRuntimeClass* GetThisClass() { return &classCGridCellBase; }
  const plat::CRuntimeClass* GetRuntimeClass() const override;

  CGridCellBase();
  CGridCellBase(const CGridCellBase&) = delete;
  ~CGridCellBase() override;

  virtual std::string IsA() const { return "CGridCellBase"; }

  // Type property: 0 text, 1 drawing preview, 2 template text, 3 colour index, 4 font
  // name, 5 picture, 6 formula; 7 (rich text) is refused.
  virtual void SetType(int nType);
  virtual int GetType() const { return m_nType; }

  // Display settings and formula record are made on first use: most cells never
  // carry either, and a large grid would pay for both in every cell.
  virtual void SetPreImage(const ImageSetup& image);
  virtual ImageSetup GetPreImage() const;
  virtual ImageSetup* GetPreImagePtr();
  bool HasPreImage() const { return m_pPreImage != nullptr; }
  // nMode non-zero: the grid recalculates the cell and the cells that use it.
  virtual void SetFormula(const CellParam& param, int nMode);
  // Recalculates the cell and its dependants through its grid; 0 without a grid or
  // when the cell is on a formula loop.
  int FlashFormula(int bFromText = 0);
  virtual CellParam GetFormula() const;
  virtual CellParam* GetFormulaPtr();
  bool HasFormula() const { return m_pFormula != nullptr; }
  virtual void SetTextHeight(double dHeight);
  virtual double GetTextHeight() const;
  virtual void SetImageColor(int n) { m_nImageColor = n; }
  virtual int GetImageColor() const { return m_nImageColor; }
  virtual void SetImageWOrB(int n) { m_nImageWOrB = n; }
  virtual int GetImageWOrB() const { return m_nImageWOrB; }

  virtual void SetText(const std::string& text) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(uint32_t nState) { m_nState = nState; }
  virtual void SetFormat(uint32_t nFormat) = 0;
  virtual void SetTextClr(COLORREF clr) = 0;
  virtual void SetBackClr(COLORREF clr) = 0;
  virtual void SetFont(const LOGFONTW* plf) = 0;
  virtual void SetMargin(uint32_t nMargin) = 0;
  virtual void SetGrid(CGridModel* pGrid) = 0;
  virtual void SetCoords(int nRow, int nCol) = 0;

  virtual std::string GetText() const = 0;
  virtual std::string GetTipText() const { return GetText(); }
  // The text as a person reads it; a rich-text cell gives its plain text.
  virtual std::string GetPlainText() const { return GetText(); }
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual uint32_t GetState() const { return m_nState; }
  virtual uint32_t GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual const LOGFONTW* GetFont() const = 0;
  virtual QFont* GetFontObject() const = 0;
  virtual CGridModel* GetGrid() const = 0;
  virtual CCellEditor* GetEditWnd() const = 0;
  virtual uint32_t GetMargin() const = 0;
  virtual CGridCellBase* GetDefaultCell() const;
  virtual bool IsDefaultFont() const = 0;
  virtual bool IsEditing() const = 0;

  virtual uint32_t IsFocused() const { return GetState() & GVS_FOCUSED; }
  virtual uint32_t IsFixed() const { return GetState() & GVS_FIXED; }
  virtual uint32_t IsFixedCol() const { return GetState() & GVS_FIXEDCOL; }
  virtual uint32_t IsFixedRow() const { return GetState() & GVS_FIXEDROW; }
  virtual uint32_t IsSelected() const { return GetState() & GVS_SELECTED; }
  virtual uint32_t IsReadOnly() const { return GetState() & GVS_READONLY; }
  virtual uint32_t IsModified() const { return GetState() & GVS_MODIFIED; }
  virtual uint32_t IsDropHighlighted() const { return GetState() & GVS_DROPHILITED; }

  // Carries the contents of another cell (possibly of another class) into this one;
  // the type property and display settings are not carried.
  virtual CGridCellBase& operator=(const CGridCellBase& cell);
  virtual void Reset();

  // ---- painting and cell drawing (cell side) ----
  // Rectangles hold the edges of the cell: right and bottom are its last pixels.
  virtual bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true);
  // False without a grid, a painter, a default cell or an area to paint.
  virtual bool OnDraw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true);
  virtual bool GetTextRect(QRect* pRect);
  virtual bool GetTipTextRect(QRect* pRect) { return GetTextRect(pRect); }
  // The size a text needs in this cell, margins included (the cell's font, or the
  // painter's when the cell has none).
  virtual QSize GetTextExtent(const std::string& text, QPainter* pDC = nullptr) const;
  virtual QSize GetCellExtent(QPainter* pDC = nullptr) const;
  std::string GetViewText() const { return GetText(); }
  // Text by its format; lines of a vertically centred or bottom-aligned text are placed
  // as one block.
  bool DrawPartText(QPainter* pDC, const std::string& strText, uint32_t nFormat, QRect rect);
  // The picture or drawing preview rendered at the cell's size (valid while
  // m_bPictureCached is set and m_bImageChanged is not).
  std::shared_ptr<QImage> m_pCachedPicture;
  // ---- end painting and cell drawing (cell side) ----

  // ---- editing and tips (cell side) ----
  virtual bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID,
                    uint32_t nChar);
  virtual bool ValidateEdit(const std::string& text);
  virtual void EndEdit() {}
  virtual void OnEndEdit() {}
  // ---- end editing and tips (cell side) ----

  // ---- printing (cell side) ----
  // Prints the cell into rect on a printer painter; false without a grid, painter or
  // area, or (shaded print-out) a default cell.
  virtual bool PrintCell(QPainter* pDC, int nRow, int nCol, QRect rect);
  // ---- end printing (cell side) ----

  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(const QPoint&) {}
  virtual void OnClickDown(const QPoint&) {}
  virtual void OnRClick(const QPoint&) {}
  virtual void OnDblClick(const QPoint&) {}
  // The cursor kind for the cell under the mouse: 5003 fixed row, 5000 fixed column,
  // 0 (the arrow) while editing, else 5001.
  virtual int OnSetCursor() const;

  // Typed-cell settings reached through the grid's shortcuts; a class without the
  // setting ignores it (list style of drop-down cells, options, check state and the
  // check's apply mode: 0 the cell, 1 also the selected rows, 2 also the columns).
  virtual void SetStyle(uint32_t) {}
  virtual uint32_t GetStyle() const { return 0; }
  virtual void SetOptions(const std::vector<std::string>&) {}
  // Empties out, then copies the options into it (a class without options gives none).
  virtual void GetOptions(std::vector<std::string>& out) const { out.clear(); }
  virtual void SetCheck(int) {}
  virtual int GetCheck() const { return 0; }
  virtual void SetCheckMode(int) {}

  // Merges: a block's top-left cell holds the range, every other cell names it.
  virtual bool IsShow() const { return !m_bHide; }
  virtual CCellRange GetMergeRange() const { return m_MergeRange; }
  virtual bool IsMergeWithOthers() const { return m_bMergeWithOthers; }
  virtual CCellID GetMergeCellID() const { return m_MergeCellID; }
  virtual void SetMergeCellID(const CCellID& cell);

  bool IsMerged() const;
  void UnMerge();
  void SetMergeRange(const CCellRange& range);
  void Show(bool bShow) { m_bHide = !bShow; }

  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;

  // Drawing state kept for the painting code.
  bool m_bImageChanged = true;
  bool m_bPictureCached = false;
  bool m_bSecondFlag = false;
  QRect m_rcLastDrawn;
  int m_nLastRow = -1;
  int m_nLastCol = -1;
  QRect GetRect() const { return m_rcLastDrawn; }

 private:
  // What drawing and printing do, in the graphics library (libQuorGridGui): the entry
  // points above reach them through GridGraphics.
  friend class GridGraphicsQt;
  bool OnDrawQt(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd);
  bool DrawPartTextQt(QPainter* pDC, const std::string& strText, uint32_t nFormat, QRect rect);
  bool PrintCellQt(QPainter* pDC, int nRow, int nCol, QRect rect);

 protected:
  uint32_t m_nState = 0;
  int m_nType = 0;
  std::unique_ptr<ImageSetup> m_pPreImage;
  int m_nImageColor = 1;
  int m_nImageWOrB = 0;
  std::unique_ptr<CellParam> m_pFormula;
  CCellRange m_MergeRange;
  bool m_bMergeWithOthers = false;
  CCellID m_MergeCellID;
  bool m_bHide = false;
};
