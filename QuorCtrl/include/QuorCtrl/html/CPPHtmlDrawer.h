#pragma once
// Lays out and draws a small subset of HTML, styled by a CSS-like style sheet, onto a
// QPainter: text with fonts, colours, alignment and word wrap, rules, tables, images and
// hyperlinks. It owns no window: the owner prepares a text (measuring pass), draws it
// (drawing pass) and forwards mouse and timer events. Markup is untrusted: it never
// loads a library, reads image files only under the image folder, takes image handles
// only from the caller's registry and opens links only through the desktop opener.
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/html/CPPDrawManager.h"
#include "QuorCtrl/html/CPPHtmlResources.h"

class QWidget;

// The text attributes in force; copies form the style stack.
struct QUORCTRL_EXPORT STRUCT_CHANGESTYLE {
  QString strTag;            // style name of the tag that pushed it
  int nSizeFont = 16;        // pixels
  int nWeightFont = 400;     // 100..900
  bool bItalicFont = false;
  bool bUnderlineFont = false;
  bool bStrikeOutFont = false;
  bool bOverlineFont = false;
  QString sFaceFont = QStringLiteral("Verdana");
  std::uint32_t crText = 0x000000;
  std::uint32_t crBkgnd = 0xFFFFFF;
  std::uint32_t crBorderLight = 0x000000;
  std::uint32_t crBorderDark = 0x000000;
  std::uint32_t crMidBkgnd = 0xFFFFFF;
  std::uint32_t crEndBkgnd = 0xFFFFFF;
  int nBkMode = 1;           // 1 transparent, 2 opaque
  int nBkEffect = -1;        // fill effect, -1 none
  QString sBkImage;
  int nHorzAlign = 0;        // 0 left, 1 centre, 2 right, 3 justify
  int nVertAlign = 3;        // 0 top, 1 middle, 2 bottom, 3 baseline
  int nBorderStyle = 0;      // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
  int nBorderWidth = 0;
  int nCellWidth = 0;
  int nCellHeight = 0;
  int nTextTransform = 0;    // 0 none, 1 upper, 2 lower, 3 capitalise
  int nCellPadding = 2;
  int nCellSpacing = 0;
  int nTypeLink = 0;         // 0 none, 1 address, 2 message to the owner
  QString sHyperlink;
};

struct QUORCTRL_EXPORT STRUCT_CELL {
  int nColSpan = 0;  // -1 covered by another cell's span, 0 no cell met
  int nRowSpan = 0;
  int nWidth = 0;    // content
  int nHeight = 0;
  int nFullWidth = 0;
  int nFullHeight = 0;
  bool bFixedWidth = false;
};

struct QUORCTRL_EXPORT STRUCT_TABLE {
  std::vector<std::vector<STRUCT_CELL>> cells;
  std::vector<int> width;
  std::vector<int> height;
  std::vector<bool> fixed_width;
};

struct QUORCTRL_EXPORT STRUCT_IMAGE {
  int nIndexImageList = 0;
  int nIdRes = 0;
  int nIdDll = 0;
  int nHandle = 0;
  int cx = 0;
  int cy = 0;
  int nWidth = 100;
  int nHeight = 100;
  int nSpeed = 0;
  unsigned nStyles = 0;
  unsigned nHotStyles = 0;
  bool bUseMask = false;
  bool bPercentWidth = true;
  bool bPercentHeight = true;
  std::uint32_t crMask = 0xFFFFFF;
  QString strSrcFile;
  QString strPathDll;
};

class QUORCTRL_EXPORT CPPHtmlDrawer {
 public:
  using COLORREF = std::uint32_t;

  struct LineInfo {
    int nWidthLine = 0;
    int nHeightLine = 0;
    int nDescentLine = 0;
    int nAddPercentWidth = 0;
    int nHorzAlign = 0;
    int nSpaceChars = 0;
    bool bWrappedLine = false;
  };
  struct HyperlinkArea {
    int left = 0, top = 0, right = 0, bottom = 0;  // edges included
    int nTypeLink = 0;
    int nIndexLink = 0;
    QString sHyperlink;
  };
  struct AnimationRecord {
    int nIndex = 0;
    int nMaxImages = 0;
    int nTimerCount = 0;
    int nSpeed = 0;
  };

  using HyperlinkCallback = std::function<void(const std::string& target, std::intptr_t value)>;
  using RepaintCallback = std::function<void(int link, std::intptr_t value)>;

  CPPHtmlDrawer();
  virtual ~CPPHtmlDrawer();
  CPPHtmlDrawer(const CPPHtmlDrawer&) = delete;
  CPPHtmlDrawer& operator=(const CPPHtmlDrawer&) = delete;

  // ---- passes ----
  void PrepareOutput(QPainter* dc, const std::string& text, QSize* size);
  void DrawPreparedOutput(QPainter* dc, const QRect& rect);
  void Draw(QPainter* dc, const std::string& text, const QPoint& at);

  void SetMaxWidth(int width) { m_nMaxWidth = width; }
  int GetMaxWidth() const { return m_nMaxWidth; }
  void EnableOutput(bool enable = true) { m_bIsEnable = enable; }
  void SetDisabledColor(COLORREF color) { m_crDisabled = color; }

  // ---- owner's callbacks and events ----
  // A null callback clears it and its value.
  void SetCallbackHyperlink(HyperlinkCallback callback, std::intptr_t value = 0);
  void SetCallbackRepaint(RepaintCallback callback, std::intptr_t value = 0);
  // A null cursor restores the pointing hand.
  void SetHyperlinkCursor(const QCursor* cursor);
  QCursor GetHyperlinkCursor() const { return m_hLinkCursor; }
  // True when the point is on a link with a target; the owner (when given) gets the
  // link cursor.
  bool OnSetCursor(const QPoint& point, QWidget* owner = nullptr);
  void OnLButtonDown(const QPoint& point);
  bool OnTimer();

  // ---- resources ----
  // The caller's bundle serves "iddll" and library string loads; it stays the caller's.
  void SetResourceDll(const CPPHtmlResources* bundle);
  // Loading code to read resources is refused: always false, the drawer keeps what it had.
  bool LoadResourceDll(const std::string& path, unsigned flags = 0);
  std::string GetResCommandPrompt(unsigned id, unsigned line = 0);
  CPPDrawManager* GetDrawManager() { return &m_drawmanager; }

  // ---- style sheet and markup ----
  void SetCssStyles(const char* styles = nullptr);
  void SetCssStyles(unsigned id, const char* dll = nullptr);
  std::string GetCssStyles() const { return m_strCssStyles.toStdString(); }
  void SetTextStyle(const QString& selector, const QString& declarations);
  void EnableEscapeSequences(bool enable = true) { m_bEnableEscapeSequences = enable; }
  // Widths below 1 count as 1: a tab must always move on.
  void SetTabSize(int size) { m_nTabSize = size < 1 ? 1 : size; }
  int GetTabSize() const { return m_nTabSize; }

  // ---- images ----
  void SetImageList(const QImage& bitmap, int cx, int cy, int count, COLORREF mask);
  void SetImageList(unsigned id, int cx, int cy, int count, COLORREF mask);
  void SetImageShadow(int offsetX, int offsetY, std::uint8_t darken = 50, bool gradient = true, int depthX = 7,
                      int depthY = 7);
  // Relative "file" names resolve against this file's folder.
  void SetBaseFilePath(const std::string& file) { m_strPathBase = QString::fromStdString(file); }
  // "file" images load only from inside this folder; empty means the help folder.
  void SetImageFolder(const std::string& folder) { m_strImageFolder = QString::fromStdString(folder); }
  std::string GetImageFolder() const;
  // Numbers "handle" attributes may name; any other number is ignored.
  void RegisterImageHandle(int handle, const QImage& image) { m_handles[handle] = image; }
  void ClearImageHandles() { m_handles.clear(); }

 protected:
  // ---- markup model ----
  void SetListOfTags();
  void SetListSpecChars();
  void SetTableOfColors();
  void AddTagToList(const QString& name, int kind, const QString& styleName);
  void AddSpecChar(const QString& entity, const QString& text);
  void SetColorName(const QString& name, COLORREF color);
  int GetTagFromList(QString tag, QString& styleName, bool& closing) const;
  COLORREF GetColorByName(const QString& name, COLORREF def) const;
  const QString* GetTextStyle(const QString& selector) const;
  void RemoveTextStyle(const QString& selector);
  void AddToTextStyle(const QString& selector, const QString& declarations);
  void SelectNewHtmlStyle(const QString& selector, STRUCT_CHANGESTYLE& cs);
  void UnpackTextStyle(QString text, STRUCT_CHANGESTYLE& cs);
  void SetDefaultStyles(STRUCT_CHANGESTYLE& cs);
  COLORREF GetStyleColor(const QString& value, COLORREF def) const;
  bool GetStyleFontStyle(const QString& value, bool def) const;
  int GetStyleFontWeight(const QString& value, int def) const;
  int GetStyleHorzAlign(const QString& value, int def) const;
  int GetStyleVertAlign(const QString& value, int def) const;
  int GetStyleTextTransform(const QString& value, int def) const;
  int GetStyleBkgndEffect(const QString& value, int def);
  int StyleBorder(const QString& value, int def) const;
  int StyleBorderWidth(const QString& value, int def);
  void StyleTextDecoration(const QString& value, STRUCT_CHANGESTYLE& cs) const;
  void GetStyleFontShortForm(const QString& value);
  int GetLengthUnit(const QString& value, int def, bool fontSize = false);
  bool IsPercentableValue(const QString& value) const;
  QString GetStyleString(const QString& value, const QString& def) const;
  int GetCountOfChars(const QString& text, QChar ch) const;
  void ReplaceSpecChars();

  QString SearchNextTag(const QString& text, QString& tag, int& pos) const;
  QString GetTagBody(const QString& text, int& pos) const;
  bool SearchTag(const QString& text, int& pos, const QString& name) const;
  QString SplitTag(QString& tag) const;
  QString GetNextProperty(const QString& text, int& pos, QString& name) const;
  QString GetParameterString(const QString& text, int& pos, QChar open, const QString& stops) const;
  QString GetBeginParameter(const QString& text, int& pos, const QString& stops) const;
  QString SearchPropertyOfTag(const QString& text, int& pos) const;
  QString GetNameOfTag(const QString& text, int& pos) const;
  bool GetIndexNextAlphaNum(const QString& text, int& pos, bool withSigns = false) const;
  QChar GetIndexNextChars(const QString& text, int& pos, const QString& set) const;
  QChar GetIndexNextNoChars(const QString& text, int& pos, const QString& set) const;

  // ---- layout and drawing ----
  void DrawHtml(QSize& size, const QRect& rect);
  QSize DrawHtmlString(const QString& text, const QRect& rect);
  int InitNewLine(int x);
  void Tag_NewLine(QPoint& pt, int count, QSize& size);
  void Tag_Tabulation(QPoint& pt, int count);
  QString GetWordWrap(QString& text, int maxWidth, int& room);
  int VerticalAlignText(int y, int height);
  int VerticalAlignImage(int y, int height);
  void UpdateContext();
  bool StoreRestoreStyle(bool restore);
  void StoreHyperlinkArea(int left, int top, int right, int bottom);
  int PtInHyperlink(const QPoint& point) const;
  void JumpToHyperlink(int link);
  bool GotoURL(const QString& address);
  void CallbackOnClickHyperlink(const QString& target);
  void CallbackOnRepaint(int link);
  void SetDefaultCursor();
  QString GetStringFromResource(unsigned id) const;
  QString GetStringFromDll(unsigned id, const QString& library) const;
  int TextWidth(const QString& text) const;
  void DrawTextPiece(int x, int y, const QString& text, int width);
  bool Drawing() const { return !m_bIsPrepareOutput && m_hDC && !m_bPastStore; }
  void ActOnTag(QString tag, const QString& attrs, QPoint& pt, QSize& size);
  void LayoutPlainText(QString text, QPoint& pt, QSize& size);

  // ---- tables ----
  QSize DrawHtmlTable(const QString& text, const QRect& rect);
  void DrawHtmlTableRow(const QString& text, const QRect& rect, STRUCT_TABLE& table, int row);
  QSize DrawHtmlTableCell(const QString& text, const QRect& rect, STRUCT_CELL& cell);
  QSize GetTableDimensions(const QString& text);
  QSize AnalyseCellParam(const QString& attributes, STRUCT_CHANGESTYLE& cs, bool isTable);
  int SearchEndOfTable(const QString& text, int pos) const;
  int SearchEndOfRow(const QString& text, int pos) const;
  int SearchEndOfCell(const QString& text, int pos) const;
  int GetTableWidth(const QString& attributes, int width, int def, int mode);

  // ---- images ----
  void DrawImageTag(int kind, const QString& attributes, QPoint& pt, QSize& size);
  void AnalyseImageParam(const QString& attributes, STRUCT_IMAGE& si);
  unsigned GetStyleImageShortForm(const QString& value) const;
  bool IsImageWithShadow(const STRUCT_IMAGE& si) const;
  QImage GetBitmapFromResources(unsigned id) const;
  QImage GetBitmapFromDll(unsigned id, const QString& library) const;
  QImage GetBitmapFromFile(const QString& file) const;
  QImage GetIconFromResources(unsigned id, int cx, int cy) const;
  QImage GetIconFromDll(unsigned id, int cx, int cy, const QString& library) const;
  QImage GetIconFromFile(const QString& file, int cx, int cy) const;
  QImage GetImageFromHandle(int handle) const;
  QString ResolveImageFile(const QString& file, bool applyBase) const;
  void DrawBackgroundImage(QPainter* dc, int x, int y, int width, int height, const QString& text);

  // ---- state ----
  QString m_strPathBase;
  QString m_strImageFolder;
  std::vector<STRUCT_TABLE> m_arrTables;
  int m_nCurTable = -1;
  RepaintCallback m_cbRepaint;
  std::intptr_t m_cbRepaintValue = 0;
  HyperlinkCallback m_cbHyperlink;
  std::intptr_t m_cbHyperlinkValue = 0;
  STRUCT_CHANGESTYLE m_defStyle;
  CPPDrawManager m_drawmanager;
  std::vector<QImage> m_imageList;  // images of the image list, one per index
  QSize m_szImageList;
  const CPPHtmlResources* m_resources = nullptr;
  QCursor m_hLinkCursor;
  QFont m_oldFont;
  QPen m_oldPen;
  QBrush m_oldBrush;
  QBrush m_oldBackground;
  Qt::BGMode m_oldBkMode = Qt::TransparentMode;
  bool m_bIsEnable = true;
  COLORREF m_crDisabled = 0x808080;
  QRect m_rect;
  QPainter* m_hDC = nullptr;
  QString m_csHtmlText;
  bool m_bIsPrepareOutput = false;
  int m_nTabSize = 32;
  int m_nMaxWidth = 0;
  int m_nNumCurrLine = 0;
  int m_nHoverIndexLink = -2;
  int m_nCurIndexLink = -1;
  int m_nCurIndexAni = -1;
  bool m_bEnableEscapeSequences = true;
  bool m_bGradientShadow = true;
  int m_nOffsetShadowX = 4, m_nOffsetShadowY = 4;
  int m_nDepthShadowX = 7, m_nDepthShadowY = 7;
  std::uint8_t m_nDarkenShadow = 50;
  COLORREF m_crShadow = 0x808080;
  QFont m_font;
  int m_tmHeight = 0, m_tmAscent = 0;
  std::shared_ptr<QFontMetrics> m_fm;
  int m_lineStartX = 0;
  bool m_bPastStore = false;  // the drawing pass ran past the measured lines
  QString m_strCssStyles;
  LineInfo m_hline;  // the current line
  std::vector<LineInfo> m_arrHtmlLine;
  std::vector<STRUCT_CHANGESTYLE> m_arrStack;
  std::vector<HyperlinkArea> m_arrLinks;
  std::vector<AnimationRecord> m_arrAni;
  std::map<QString, COLORREF> m_mapColors;
  std::map<QString, QString> m_mapStyles;
  std::map<QString, QString> m_mapSpecChars;
  struct TagEntry {
    int kind = 0;
    QString style;
  };
  std::map<QString, TagEntry> m_mapTags;
  std::map<int, QImage> m_handles;
  // Justification in force: extra pixels spread over blanks (one per blank met).
  int m_justExtra = 0;
  int m_justBreaks = 0;
  // Content width of the current line still to draw, and its blanks still to spread.
  int m_nLineWidthLeft = 0;
  int m_nBlanksLeft = 0;
};
