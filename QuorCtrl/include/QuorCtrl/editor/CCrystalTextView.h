#pragma once
// The read-only view of the script editor: shows the lines of a CCrystalTextBuffer in a
// fixed-pitch font with colour runs from ParseLine, a margin with line numbers and
// line-flag icons, a caret and a selection. Editing views derive from it.
//
// Positions are QPoint(x = byte offset in the UTF-8 line, y = line). A column is a
// display cell: a tab advances to the next multiple of the tab size, a wide (CJK)
// character takes two cells and any other character one. No position the view keeps
// ever rests inside a UTF-8 sequence.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"

class QLabel;
class QPainter;
class QTimer;
class QPixmap;
class QMimeData;
class QPrinter;
class CPPToolTip;
class CScriptKeyWord;
class CFindTextDlg;

class QUORCTRL_EXPORT CCrystalTextView : public QAbstractScrollArea {
 public:
  // One colour run reported by ParseLine: it lasts until the next run's start.
  struct TEXTBLOCK {
    int m_nStart = 0;  // byte offset in the line
    int m_nColor = 0;  // colour index
  };

  enum ColorIndex {
    COLORINDEX_WHITESPACE = 0,
    COLORINDEX_BKGND = 1,
    COLORINDEX_NORMALTEXT = 2,
    COLORINDEX_SELMARGIN = 3,
    COLORINDEX_SELBKGND = 4,
    COLORINDEX_SELTEXT = 5,
    COLORINDEX_KEYWORD = 6,
    COLORINDEX_COMMENT = 7,
    COLORINDEX_NUMBER = 8,
    COLORINDEX_OPERATOR = 9,
    COLORINDEX_STRING = 10,
    COLORINDEX_PREPROCESSOR = 11,
  };

  // Command ids of the key table; the edit view and the clipboard, bookmark and find
  // commands share the numbering.
  enum CommandId {
    ID_EDIT_DELETE = 37000,
    ID_EDIT_DELETE_BACK = 37001,
    ID_EDIT_DELETE_WORD_BACK = 37002,
    ID_EDIT_TAB = 37003,
    ID_EDIT_UNTAB = 37004,
    ID_EDIT_SWITCH_OVRMODE = 37005,
    ID_EDIT_CHAR_LEFT = 37100,
    ID_EDIT_EXT_CHAR_LEFT = 37101,
    ID_EDIT_CHAR_RIGHT = 37102,
    ID_EDIT_EXT_CHAR_RIGHT = 37103,
    ID_EDIT_WORD_LEFT = 37104,
    ID_EDIT_EXT_WORD_LEFT = 37105,
    ID_EDIT_WORD_RIGHT = 37106,
    ID_EDIT_EXT_WORD_RIGHT = 37107,
    ID_EDIT_LINE_UP = 37108,
    ID_EDIT_EXT_LINE_UP = 37109,
    ID_EDIT_LINE_DOWN = 37110,
    ID_EDIT_EXT_LINE_DOWN = 37111,
    ID_EDIT_SCROLL_UP = 37112,
    ID_EDIT_SCROLL_DOWN = 37113,
    ID_EDIT_PAGE_UP = 37114,
    ID_EDIT_EXT_PAGE_UP = 37115,
    ID_EDIT_PAGE_DOWN = 37116,
    ID_EDIT_EXT_PAGE_DOWN = 37117,
    ID_EDIT_LINE_END = 37118,
    ID_EDIT_EXT_LINE_END = 37119,
    ID_EDIT_HOME = 37120,
    ID_EDIT_EXT_HOME = 37121,
    ID_EDIT_TEXT_BEGIN = 37122,
    ID_EDIT_EXT_TEXT_BEGIN = 37123,
    ID_EDIT_TEXT_END = 37124,
    ID_EDIT_EXT_TEXT_END = 37125,
    ID_EDIT_FIND_PREVIOUS = 37126,
    ID_EDIT_TOGGLE_BOOKMARK0 = 37200,  // .. 37209
    ID_EDIT_GO_BOOKMARK0 = 37210,      // .. 37219
    ID_EDIT_CLEAR_BOOKMARKS = 37220,
    ID_EDIT_TOGGLE_BOOKMARK = 37223,
    ID_EDIT_GOTO_NEXT_BOOKMARK = 37224,
    ID_EDIT_GOTO_PREV_BOOKMARK = 37225,
    ID_EDIT_CLEAR_ALL_BOOKMARKS = 37226,
    ID_INDICATOR_CRLF = 37902,
    ID_INDICATOR_POSITION = 37903,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_FIND = 57636,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_REPEAT = 57640,
    ID_EDIT_REPLACE = 57641,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
  };

  explicit CCrystalTextView(QWidget* parent = nullptr);
  ~CCrystalTextView() override;

  // ---- Buffer access -------------------------------------------------------------
  virtual int GetLineCount();
  virtual int GetLineLength(int nLine);
  virtual int GetLineActualLength(int nLine);
  virtual const char* GetLineChars(int nLine);
  virtual uint32_t GetLineFlags(int nLine);
  // The range's text with the buffer's own line ends.
  virtual void GetText(const QPoint& ptStart, const QPoint& ptEnd, std::string& sText);
  // The buffer a view attaches to when given none; derived views return theirs.
  virtual CCrystalTextBuffer* LocateTextBuffer();
  CCrystalTextBuffer* GetTextBuffer() const { return m_pTextBuffer; }

  void AttachToBuffer(CCrystalTextBuffer* pBuf = nullptr);
  void DetachFromBuffer();
  // Called by the buffer after every change (CCrystalTextBuffer::UpdateViews).
  virtual void UpdateView(CCrystalTextView* pSource, CCrystalTextBuffer::CUpdateContext* pContext,
                          uint32_t dwFlags, int nLineIndex = -1);
  // Called by the buffer on the view that made an edit, after its undo group closed.
  virtual void OnEditOperation(int nAction, const char* pszText);
  virtual void ResetView();

  // ---- Layout --------------------------------------------------------------------
  int GetLineHeight();
  int GetCharWidthW();
  int GetMarginWidth() const;
  int GetScreenLines();
  int GetScreenChars();
  int GetMaxLineLength();
  int CalculateActualOffset(int nLine, int nCharIndex);
  int ApproxActualOffset(int nLine, int nColumn);
  // The display text of nCount bytes from nOffset: tabs expanded to spaces counted from
  // the start of the line; with view-tabs a tab's first cell is U+00BB and each space
  // U+00B7. Every character keeps its cell count.
  std::string ExpandChars(const char* pszChars, int nOffset, int nCount);
  void CalcLineCharDim();
  uint32_t GetParseCookie(int nLine);
  void InvalidateLines(int nLine1, int nLine2, bool bInvalidateMargin = false);
  QFont GetFont(bool bItalic = false, bool bBold = false);
  QFont GetFont() const { return m_lfBaseFont; }
  void SetFont(const QFont& font);
  int GetTabSize() const { return m_nTabSize; }
  // At least 1: a tab always advances.
  void SetTabSize(int nTabSize);
  bool GetViewTabs() const { return m_bViewTabs; }
  void SetViewTabs(bool bViewTabs);
  bool GetSelectionMargin() const { return m_bSelMargin; }
  void SetSelectionMargin(bool bSelMargin);
  bool GetSmoothScroll() const { return m_bSmoothScroll; }
  void SetSmoothScroll(bool bSmoothScroll) { m_bSmoothScroll = bSmoothScroll; }
  bool GetDisableDragAndDrop() const { return m_bNoDragDrop; }
  void SetDisableDragAndDrop(bool bDisable) { m_bNoDragDrop = bDisable; }
  bool IsDraggingText() const { return m_bDraggingText; }
  int GetTopLine() const { return m_nTopLine; }
  int GetLeftColumn() const { return m_nLeftColumn; }

  // ---- Colouring hooks -----------------------------------------------------------
  // Receives the cookie at the end of the previous line (0 for line 0) and returns the
  // one at the end of this line. With pBuf it appends the line's runs in ascending
  // order of start; without it (cookie calculation) it reports nothing.
  virtual uint32_t ParseLine(uint32_t dwCookie, int nLineIndex, std::vector<TEXTBLOCK>* pBuf);
  virtual QColor GetColor(int nColorIndex);
  // Invalid colours mean: take them from the colour indexes.
  virtual void GetLineColors(int nLineIndex, QColor& crBkgnd, QColor& crText, bool& bDrawWhitespace);
  virtual bool GetItalic(int nColorIndex);
  virtual bool GetBold(int nColorIndex);
  virtual void DrawSingleLine(QPainter* pdc, const QRect& rc, int nLineIndex);
  virtual void DrawMargin(QPainter* pdc, const QRect& rect, int nLineIndex);

  // ---- Caret, selection, navigation ----------------------------------------------
  QPoint GetCursorPos() const { return m_ptCursor; }
  void SetCursorPos(const QPoint& pt);
  void SetAnchor(const QPoint& pt) { m_ptAnchor = pt; }
  QPoint GetAnchor() const { return m_ptAnchor; }
  void EnsureVisible(QPoint pt);
  void UpdateCaret();
  void ShowCursor();
  void HideCursor();
  // Moves a position off the inside of a UTF-8 sequence: to its start (bLeft) or past it.
  void NoSelectChsMid(QPoint& pt, bool bLeft);
  void SetSelection(QPoint& ptStart, QPoint& ptEnd);
  void SetSelection(const QPoint& ptStart, const QPoint& ptEnd);
  void GetSelection(QPoint& ptStart, QPoint& ptEnd);
  std::string GetSelection();
  void PrepareSelBounds();
  bool IsSelection();
  bool IsInsideSelection(const QPoint& ptTextPos);
  bool IsInsideSelBlock(QPoint ptTextPos);
  void SelectAll();
  std::string GetSelectionWord(bool bCursor, bool bSelect);
  QPoint WordToLeft(QPoint pt);
  QPoint WordToRight(QPoint pt);
  QPoint TextToClient(const QPoint& point);
  QPoint ClientToText(const QPoint& point);
  void AdjustTextPoint(QPoint& point);
  // The caret rectangle in viewport coordinates (empty when the caret is not shown).
  QRect CaretRect() const { return m_rcCaret; }

  void MoveLeft(bool bSelect);
  void MoveRight(bool bSelect);
  void MoveWordLeft(bool bSelect);
  void MoveWordRight(bool bSelect);
  void MoveUp(bool bSelect);
  void MoveDown(bool bSelect);
  void MovePgUp(bool bSelect);
  void MovePgDn(bool bSelect);
  void MoveHome(bool bSelect);
  void MoveEnd(bool bSelect);
  void MoveCtrlHome(bool bSelect);
  void MoveCtrlEnd(bool bSelect);

  void ScrollToLine(int nNewTopLine, bool bNoSmoothScroll = false, bool bTrackScrollBar = true);
  void ScrollToChar(int nNewOffsetChar, bool bNoSmoothScroll = false, bool bTrackScrollBar = true);
  void ScrollUp();
  void ScrollDown();
  void ScrollLeft();
  void ScrollRight();
  void RecalcVertScrollBar(bool bPositionOnly = false);
  void RecalcHorzScrollBar(bool bPositionOnly = false);

  // Split panes: views laid out by (nested) splitters are rows and columns.
  CCrystalTextView* GetSiblingView(int nRow, int nCol);
  virtual void UpdateSiblingScrollPos(bool bVertical);
  virtual void OnUpdateSibling(CCrystalTextView* pUpdateSource, bool bVertical);

  // Status bar indicators: "Ln %d, Col %d" and the line-end style ("DOS", "UNIX",
  // "MAC"; empty and disabled without a buffer).
  std::string OnUpdateIndicatorPosition() const;
  std::string OnUpdateIndicatorCRLF(bool& bEnabled) const;
  // The text the last selection change wrote for the status bar ("行:%d,列:%d").
  const std::string& GetStatusText() const { return m_sStatusText; }

  // Runs a command of the key table; false when this view does not handle it, so that
  // derived views (editing, clipboard, bookmarks, find) take their own ids.
  virtual bool OnCommand(int nID);
  // The command a key press stands for in the key table, 0 for none.
  static int CommandForKey(int key, Qt::KeyboardModifiers mods);

  // Help tips for the word at the caret, drawn by the HTML drawer.
  virtual void ShowToolTip();
  virtual void HideToolTip();

  // ---- Clipboard, drag source, bookmarks, find and printing ----------------------
  enum FindFlags : uint32_t { FIND_MATCH_CASE = 0x0001, FIND_WHOLE_WORD = 0x0002, FIND_DIRECTION_UP = 0x0010 };

  void Copy();
  void OnEditCopy() { Copy(); }
  bool OnUpdateEditCopy();
  // The clipboard holds UTF-8 text; false when it cannot be written or read.
  virtual bool PutToClipboard(const std::string& sText);
  virtual bool GetFromClipboard(std::string& sText);
  virtual bool TextInClipboard();
  // The selection's bytes for a drag (owned by the caller); null without a selection.
  virtual QMimeData* PrepareDragData();
  virtual Qt::DropActions GetDropEffect();
  virtual void OnDropSource(Qt::DropAction effect);

  void OnToggleBookmark(int nCmdID);  // 37200..37209
  void OnGoBookmark(int nCmdID);      // 37210..37219
  void OnClearBookmarks();
  void OnToggleBookmark();
  void OnNextBookmark();
  void OnPrevBookmark();
  void OnClearAllBookmarks();
  bool OnUpdateNextBookmark() const { return m_bHasBookmark; }
  bool OnUpdatePrevBookmark() const { return m_bHasBookmark; }
  bool OnUpdateClearAllBookmarks() const { return m_bHasBookmark; }

  void OnEditFind();
  void OnEditRepeat();
  void OnEditFindPrevious();
  bool OnUpdateEditRepeat() const { return m_bHaveLastFind; }
  bool OnUpdateEditFindPrevious() const { return m_bHaveLastFind; }
  bool HaveLastFind() const { return m_bHaveLastFind; }
  bool RepeatFound() const { return m_bRepeatFound; }
  uint32_t GetLastFindFlags() const { return m_dwLastFindFlags; }
  const std::string& GetLastFindText() const { return m_sLastFindText; }
  // Searches the whole text. Downward the first occurrence at or after the start;
  // upward the last one that begins before it. Wrapping continues once from the other
  // end of the text.
  bool FindTextW(const char* pszText, const QPoint& ptStartPos, uint32_t dwFlags, bool bWrapSearch,
                 QPoint* pptFoundPos);
  // The same inside a block; downward hits lie wholly inside the block.
  bool FindTextInBlock(const char* pszText, const QPoint& ptStartPos, const QPoint& ptBlockBegin,
                       const QPoint& ptBlockEnd, uint32_t dwFlags, bool bWrapSearch, QPoint* pptFoundPos);
  bool HighlightText(const QPoint& ptStartPos, int nLength);

  // Printing: page margins come from the profile ("CrystalEdit\PageSetup").
  void OnFilePageSetup();
  void OnFilePrint();
  // Runs a whole print job on the printer (a PDF printer in tests); false when the
  // printer cannot be painted on.
  bool PrintDocument(QPrinter* printer);
  void OnBeginPrinting(QPainter* pdc, QPrinter* printer);
  void OnPrint(QPainter* pdc, QPrinter* printer, int nPage);
  void OnEndPrinting();
  void RecalcPageLayouts(QPainter* pdc, QPrinter* printer);
  int PrintLineHeight(QPainter* pdc, int nLine);
  virtual void PrintHeader(QPainter* pdc, int nPageNum);
  virtual void PrintFooter(QPainter* pdc, int nPageNum);
  virtual void GetPrintHeaderText(int nPageNum, std::string& sText);
  virtual void GetPrintFooterText(int nPageNum, std::string& sText);
  int GetPrintPages() const { return m_nPrintPages; }
  const std::vector<int>& GetPageFirstLines() const { return m_pnPageFirstLine; }
  QRect GetPrintArea() const { return m_rcPrintArea; }
  QRect GetPrintPage() const { return m_rcPage; }
  void SetPrintHeader(bool b) { m_bPrintHeader = b; }
  void SetPrintFooter(bool b) { m_bPrintFooter = b; }

  // ---- Keyword help tips ---------------------------------------------------------
  // Reads one help file and appends its entries; false when it cannot be read.
  bool LoadKeyFile(const std::string& sFile);
  // Replaces the keyword list with the "*.html" files under a folder (and its
  // sub-folders); the script-help folder is used when none is set before the first tip.
  void SetHelpFolder(const std::string& sFolder);
  const std::string& GetHelpFolder() const { return m_sHelpFolder; }
  const std::vector<CScriptKeyWord>& GetKeyWords();
  CPPToolTip* GetToolTip() const { return m_pToolTip; }

 protected:
  // ---- Qt events -----------------------------------------------------------------
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  void OnSelectTimer();
  void SetMouseCursorAt(const QPoint& client);
  void DrawLineHelper(QPainter* pdc, QPoint& ptOrigin, const QRect& rcClip, int nColorIndex, const char* pszChars,
                      int nOffset, int nCount, QPoint ptTextPos);
  void DrawLineHelperImpl(QPainter* pdc, QPoint& ptOrigin, const QRect& rcClip, const char* pszChars, int nOffset,
                          int nCount);
  // Writes the caret position to the owning frame's status bar, if it has one.
  void WriteStatusText(const std::string& text);
  // The pane of that name in the owning frame's status bar; null without one.
  QLabel* StatusPane(const char* name) const;
  // The view took the keyboard: its state goes to the frame's status panes.
  virtual void ShowStatusPanes() {}
  // The row and column of this view in its splitters; false outside a splitter.
  bool SplitterPane(int& nRow, int& nCol) const;
  void FinishMove(bool bSelect, bool bKeepIdeal);
  QPixmap& MarginIcons();

  // ---- Fields --------------------------------------------------------------------
  bool m_bCaretHidden = false;
  int m_nLineHeight = -1;
  int m_nCharWidth = -1;
  int m_nAscent = 0;
  int m_nTabSize = 4;
  bool m_bViewTabs = false;
  bool m_bSelMargin = true;
  int m_nScreenLines = -1;
  int m_nScreenChars = -1;
  int m_nMaxLineLength = -1;
  int m_nIdealColumn = -1;
  bool m_bFocused = false;
  QPoint m_ptAnchor;
  QFont m_lfBaseFont;
  QFont m_apFonts[4];
  bool m_abFontMade[4] = {false, false, false, false};
  std::vector<uint32_t> m_pdwCookies;    // end-of-line parse state, 0xFFFFFFFF unknown
  std::vector<int> m_pnActualLength;     // columns of each line, -1 unknown
  bool m_bPreparingDrag = false;
  bool m_bDraggingText = false;
  bool m_bMouseSelecting = false;
  bool m_bWordSelect = false;
  bool m_bLineSelect = false;
  QTimer* m_pSelectTimer = nullptr;
  QPoint m_ptOrderedStart, m_ptOrderedEnd;
  QPoint m_ptCursor;
  QPoint m_ptSelStart, m_ptSelEnd;
  bool m_bHasBookmark = false;
  QPixmap* m_pMarginIcons = nullptr;
  CCrystalTextBuffer* m_pTextBuffer = nullptr;
  bool m_bVScrollLocked = false;
  bool m_bHScrollLocked = false;
  QPoint m_ptDragBegin, m_ptDragEnd;
  bool m_bShowInactiveSel = false;
  bool m_bNoDragDrop = false;
  int m_nTopLine = 0;
  int m_nLeftColumn = 0;
  bool m_bSmoothScroll = false;
  QRect m_rcCaret;
  std::string m_sStatusText;
  bool m_bSettingScrollBars = false;  // our own scroll-bar changes are not user scrolls

  // ---- Clipboard, drag source, bookmarks, find and printing ----------------------
  bool m_bHaveLastFind = false;
  uint32_t m_dwLastFindFlags = 0;
  std::string m_sLastFindText;
  bool m_bRepeatFound = false;
  int m_nPrintPages = 0;
  std::vector<int> m_pnPageFirstLine;
  QFont m_pPrintFont;
  int m_nPrintLineHeight = 0;
  bool m_bPrintHeader = false;
  bool m_bPrintFooter = true;
  QRect m_rcPage;
  QRect m_rcPrintArea;
  // Commands of these layers; false for ids they do not take.
  bool OnViewCommand(int nID);
  // Runs the find dialog modally; tests drive it without a modal loop.
  virtual int RunFindDialog(CFindTextDlg& dlg);
  // Starts a drag of the selection (a press inside it followed by a move).
  void StartTextDrag();
  void RecalcBookmarkFlag();

  // ---- Keyword help tips ---------------------------------------------------------
  std::vector<CScriptKeyWord>* m_pKeyWords = nullptr;
  std::string m_sHelpFolder;
  CPPToolTip* m_pToolTip = nullptr;
  bool m_bKeyWordsLoaded = false;
  void LoadKeyWords();
};
