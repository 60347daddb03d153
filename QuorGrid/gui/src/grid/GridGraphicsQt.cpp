// The grid's graphics on Qt Gui, registered with the core as this library loads.
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <cstdlib>

#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridFont.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CGridTreeCell.h"
#include "GridPaintUtil.h"

namespace {

QFont FontOf(const LOGFONTW& lf) {
  QFont font;
  font.setFamily(QString::fromStdString(GridFont::FaceName(lf)));
  const int px = std::abs(lf.lfHeight);
  if (px > 0) font.setPixelSize(px);
  font.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

}  // namespace

class GridGraphicsQt final : public GridGraphics {
 public:
  void Draw(CGridModel& grid, QPainter* pDC) override { grid.OnDrawQt(pDC); }
  void EraseBkgnd(CGridModel& grid, QPainter* pDC) override { grid.EraseBkgndQt(pDC); }
  void DrawFocusRect(CGridModel& grid, QPainter* pDC, const QRect& rect, bool bDrag) override {
    grid.OnDrawFocusRectQt(pDC, rect, bDrag);
  }
  bool RedrawCell(CGridModel& grid, int nRow, int nCol, const QRect& rect, QPainter* pDC) override {
    return grid.RedrawCellQt(nRow, nCol, rect, pDC);
  }
  bool ClipBox(QPainter* p, QRect* box) override { return gridpaint::ClipBox(p, box); }
  QSize PrintCharSize() override { return gridpaint::PrintCharSize(); }
  void BeginPrinting(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override {
    grid.OnBeginPrintingQt(pDC, pInfo);
  }
  void Print(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override { grid.OnPrintQt(pDC, pInfo); }
  void PrintColumnHeadings(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override {
    grid.PrintColumnHeadingsQt(pDC, pInfo);
  }
  void PrintRowButtons(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override {
    grid.PrintRowButtonsQt(pDC, pInfo);
  }
  void PrintHeader(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override { grid.PrintHeaderQt(pDC, pInfo); }
  void PrintFooter(CGridModel& grid, QPainter* pDC, CPrintInfo* pInfo) override { grid.PrintFooterQt(pDC, pInfo); }

  bool DrawCell(CGridCellBase& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect,
                bool bEraseBkgnd) override {
    return cell.OnDrawQt(pDC, nRow, nCol, rect, bEraseBkgnd);
  }
  bool DrawPartText(CGridCellBase& cell, QPainter* pDC, const std::string& text, uint32_t nFormat,
                    const QRect& rect) override {
    return cell.DrawPartTextQt(pDC, text, nFormat, rect);
  }
  bool PrintCell(CGridCellBase& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect) override {
    return cell.PrintCellQt(pDC, nRow, nCol, rect);
  }
  QSize TextExtent(const CGridCellBase& cell, const std::string& text, QPainter* pDC) override {
    return gridpaint::CellTextSize(cell, text, pDC);
  }
  int TextWidth(const QFont* font, QPainter* pDC, const std::string& text) override {
    const QFont f = font ? *font : (pDC ? pDC->font() : QFont());
    return QFontMetrics(f).horizontalAdvance(QString::fromStdString(text));
  }
  bool DrawBtnCell(CGridBtnCellBase& cell, QPainter* pDC, QRect* pRect) override {
    return cell.DrawBtnCellQt(pDC, pRect);
  }
  void TreeDrawGraphic(CGridTreeCellBase& cell, QPainter* pDC, const QRect& rect) override {
    cell.TreeDrawGraphicQt(pDC, rect);
  }
  bool DrawRichCell(CGridCellRich& cell, QPainter* pDC, int nRow, int nCol, const QRect& rect,
                    bool bEraseBkgnd) override {
    return cell.DrawQt(pDC, nRow, nCol, rect, bEraseBkgnd);
  }
  void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState) override {
    gridpaint::DrawFrameControl(p, r, nType, nState);
  }
  COLORREF PaletteColor(gridpaint::SysColour which) override { return gridpaint::PaletteColor(which); }

  QFont ToQFont(const LOGFONTW& lf) override { return FontOf(lf); }
  LOGFONTW FromQFont(const QFont& font) override {
    LOGFONTW lf;
    GridFont::SetFaceName(lf, font.family().toStdString());
    lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
    lf.lfWeight = font.bold() ? 700 : 400;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
  }
  std::shared_ptr<QFont> NewFont(const LOGFONTW& lf) override { return std::make_shared<QFont>(FontOf(lf)); }
  QFont* SharedFont(FontUser user, const LOGFONTW& lf) override {
    static QFont cell, button, tree;
    QFont& shared = user == FontUser::Button ? button : user == FontUser::Tree ? tree : cell;
    shared = FontOf(lf);
    return &shared;
  }
  void MeasureDefaultCell(const QFont& font, uint32_t* pMargin, int* pWidth, int* pHeight) override {
    const QFontMetrics fm(font);
    *pMargin = static_cast<uint32_t>(fm.horizontalAdvance(QStringLiteral(" ")));
    const QSize size = fm.size(0, QStringLiteral(" XXXXXXXXXXXX "));
    *pWidth = size.width();
    *pHeight = size.height() * 3 / 2;
  }
  void ApplicationFont(std::string* pFamily, int* pPixelSize) override {
    const QFont f = QGuiApplication::font();
    *pFamily = f.family().toStdString();
    *pPixelSize = f.pixelSize() > 0 ? f.pixelSize() : 0;
  }
  int TreeIndent(const LOGFONTW* plf) override {
    const QFont font = plf ? FontOf(*plf) : QFont();
    const QFontMetrics fm(font);
    return fm.height() + fm.leading();
  }

  std::shared_ptr<QTextDocument> NewRichDocument() override { return CGridCellRich::NewRichDocumentQt(); }
  void SetRTF(QTextDocument* doc, const std::string& text) override { CGridCellRich::SetRTFQt(doc, text); }
  std::string GetRTF(const QTextDocument* doc) override { return CGridCellRich::GetRTFQt(doc); }

  std::u16string Utf16(const std::string& text) override {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
  }
  std::string Utf8(const std::u16string& text) override { return QString::fromStdU16String(text).toStdString(); }
  std::string DecimalPoint() override { return QLocale::system().decimalPoint().toStdString(); }
  std::string ApplicationName() override {
    return QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : std::string();
  }
  std::string FormatTime(int64_t seconds, const char* format) override {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QString::fromLatin1(format)).toStdString();
  }
  std::string WebOrMailUrl(const std::string& text) override {
    QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid()) return std::string();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
      if (url.host().isEmpty() || !url.userInfo().isEmpty()) return std::string();
    } else if (scheme == QLatin1String("mailto")) {
      if (!url.path().contains(QLatin1Char('@'))) return std::string();
    } else {
      return std::string();
    }
    url.setScheme(scheme);
    return url.toString(QUrl::FullyEncoded).toStdString();
  }
};

namespace {

// Registered for the life of the process: the core keeps the pointer, and painting may
// still happen while other libraries' objects are destroyed at exit.
struct Registrar {
  Registrar() { GridGraphics::Register(new GridGraphicsQt); }
};
const Registrar registrar;

}  // namespace
