#pragma once
// What the grid asks of Qt Gui: painting and printing, measuring text in fonts, font
// objects and rich-text documents. The graphics library (libQuorGridGui) does it and
// registers as it loads; the window programs link it, a run without a window loads it
// the first time something is drawn or measured with a font.
#include <cstdint>
#include <memory>
#include <string>

#include <QRect>
#include <QSize>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CGridPrinting.h"
#include "QuorGrid/grid/GridDefs.h"

class CGridBtnCellBase;
class CGridCellBase;
class CGridCellRich;
class CGridModel;
class CGridTreeCellBase;
class QFont;
class QPainter;
class QTextDocument;

namespace gridpaint {

// The desktop colours the grid draws with (the application palette when there is an
// application, else the classic desktop values).
enum class SysColour { Highlight, HighlightText, Hilight3D, DkShadow3D, Shadow3D, AppWorkspace, BtnHighlight, WindowText, Window };
QUORGRID_EXPORT COLORREF SysColor(SysColour which);
QUORGRID_EXPORT COLORREF ClassicSysColor(SysColour which);

// The CAD alignment pair (horizontal 0..2, vertical 0..2) of a DT_* format: only the
// exact one-line formats map; everything else is centred both ways.
QUORGRID_EXPORT void TurnDlgAlignToCad(uint32_t nFormat, int& nHorz, int& nVert);

}  // namespace gridpaint

class QUORGRID_EXPORT GridGraphics {
 public:
  using CPrintInfo = CGridPrinting::CPrintInfo;

  virtual ~GridGraphics();

  // The registered graphics, loading libQuorGridGui from this library's folder the
  // first time; std::runtime_error (with the loader's reason) when it cannot be loaded.
  static GridGraphics& Get();
  // The graphics library's, as it loads.
  static void Register(GridGraphics* graphics);

  // The grid's paint cycle and print job.
  virtual void Draw(CGridModel& grid, QPainter* pDC) = 0;
  virtual void EraseBkgnd(CGridModel& grid, QPainter* pDC) = 0;
  virtual void DrawFocusRect(CGridModel& grid, QPainter* pDC, const QRect& rect, bool bDrag) = 0;
  virtual bool RedrawCell(CGridModel& grid, int nRow, int nCol, const QRect& rect, QPainter* pDC) = 0;
  virtual bool ClipBox(QPainter* p, QRect* box) = 0;
  // Average character width and line height of the print font.
  virtual QSize PrintCharSize() = 0;
  virtual void BeginPrinting(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;
  virtual void Print(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;
  virtual void PrintColumnHeadings(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;
  virtual void PrintRowButtons(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;
  virtual void PrintHeader(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;
  virtual void PrintFooter(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) = 0;

  // Cells.
  virtual bool DrawCell(CGridCellBase& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect,
                        bool bEraseBkgnd) = 0;
  virtual bool DrawPartText(CGridCellBase& cell, QPainter* pDC, const std::string& text, uint32_t nFormat,
                            const QRect& rect) = 0;
  virtual bool PrintCell(CGridCellBase& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect) = 0;
  // A text's size in the cell's font (or the painter's, or the application's), without
  // the margins.
  virtual QSize TextExtent(const CGridCellBase& cell, const std::string& text, QPainter* pDC) = 0;
  // The advance of a text in a font (the painter's, or a default font, when null).
  virtual int TextWidth(const QFont* font, QPainter* pDC, const std::string& text) = 0;
  virtual bool DrawBtnCell(CGridBtnCellBase& cell, QPainter* pDC, QRect* pRect) = 0;
  virtual void TreeDrawGraphic(CGridTreeCellBase& cell, QPainter* pDC, const QRect& rect) = 0;
  virtual bool DrawRichCell(CGridCellRich& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect,
                            bool bEraseBkgnd) = 0;
  virtual void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState) = 0;
  virtual COLORREF PaletteColor(gridpaint::SysColour which) = 0;

  // Fonts.
  virtual QFont ToQFont(const LOGFONTW& lf) = 0;
  virtual LOGFONTW FromQFont(const QFont& font) = 0;
  virtual std::shared_ptr<QFont> NewFont(const LOGFONTW& lf) = 0;
  // One font object per kind of cell serves every cell of that kind with a font of its
  // own: valid until the next call for the same kind.
  enum class FontUser { Cell, Button, Tree };
  virtual QFont* SharedFont(FontUser user, const LOGFONTW& lf) = 0;
  // The margin (" "), width and height (" XXXXXXXXXXXX ", height x 3 / 2) a default
  // cell takes from its font.
  virtual void MeasureDefaultCell(const QFont& font, uint32_t* pMargin, int* pWidth, int* pHeight) = 0;
  // The application's font: its family and pixel size (0 when it has none).
  virtual void ApplicationFont(std::string* pFamily, int* pPixelSize) = 0;
  // The tree cells' indent: line height and leading of a font (the default font when null).
  virtual int TreeIndent(const LOGFONTW* plf) = 0;

  // Rich text.
  virtual std::shared_ptr<QTextDocument> NewRichDocument() = 0;
  virtual void SetRTF(QTextDocument* doc, const std::string& text) = 0;
  virtual std::string GetRTF(const QTextDocument* doc) = 0;

  // Qt's text, locale and URL work, for what the core cannot do the same without Qt
  // (GridText.h): conversions of malformed text, the system locale's decimal mark, the
  // application's name and a moment outside the years 1 to 9999 in a QDateTime format.
  virtual std::u16string Utf16(const std::string& text) = 0;
  virtual std::string Utf8(const std::u16string& text) = 0;
  virtual std::string DecimalPoint() = 0;
  virtual std::string ApplicationName() = 0;
  virtual std::string FormatTime(int64_t seconds, const char* format) = 0;
  // A web (with a host, no user) or mail (with an "@") address parsed strictly, fully
  // encoded with its scheme in lower case; "" for anything else.
  virtual std::string WebOrMailUrl(const std::string& text) = 0;
};
