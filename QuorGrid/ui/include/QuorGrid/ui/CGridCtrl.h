#pragma once
// The grid window: a scroll area painted with QPainter that is also the grid model, so
// callers reach every grid member on it. The model's view hooks land here.
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QBasicTimer>
#include <QPointer>
#include <unordered_map>

class QMimeData;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;

class QPrinter;

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/ui/QuorGridUiExport.h"

class CTitleTip;
class CDlgNumOpr;

class QUORGRIDUI_EXPORT CGridCtrl : public QAbstractScrollArea, public CGridModel {
  Q_OBJECT

 public:
  explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0,
                     QWidget* pParent = nullptr);
  ~CGridCtrl() override;

  // The font of the window becomes the font of the default cells.
  void SetFont(const QFont& font);

  // ---- view hooks ----
  void Refresh() override;
  void InvalidateGrid() override;
  CGridOwner* GetParentOwner() const override;

  // ---- printing ----
  // Runs a whole print job on the printer, or asks for one with a print dialog when
  // none is given. False when the dialog was cancelled or the job failed; a failure is
  // reported through the message hook.
  bool Print(QPrinter* pPrinter = nullptr);
  // The nearest non-empty window title up the parent chain (a set print title first).
  std::string GetPrintWindowTitle() const override;
  int GetScreenLogPixels(bool bVert) const override;
  // ---- end printing ----

 protected:
  // ---- painting (the painting code fills these) ----
 public:
  // The model keeps the scroll positions; the bars show them.
  QRect GetClientRect() const override;
  bool SetScrollPos32(int nBar, int nPos, bool bRedraw = true) override;
  void InvalidateRect(const QRect& rect) override;
  void ApplyScrollBars() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void ConnectScrollBars();
  void OnScrollAction(bool bVert, int nAction);
  bool m_bApplyingBars = false;
  bool m_bBarsConnected = false;
  int m_nWheelRest = 0;
  // ---- end painting ----

  // ---- mouse, keyboard, editing and tips ----
 public:
  CCellEditor* CreateInPlaceEdit(const QRect& rect, int nStyle, unsigned nID, int nRow, int nCol,
                             const std::string& strInit, unsigned nFirstChar, const LOGFONTW* pFont) override;
  bool RunColorIndexDialog(int& nIndex, int nByLayer, bool bLamp) override;
  void UpdateTitleTip(const CCellID& cell) override;
  void HideTitleTip() override;
  void ShowToolTipMessage(int nRow, int nCol, const std::string& str) override;
  CTitleTip* GetTitleTip() const { return m_pTitleTip; }
  CTitleTip* GetMessageTip(int nRow) const;
  // The open in-place editor, if any.
  QWidget* GetInPlaceEditor() const;
  // The cursor kind the pointer shows (5000..5003 or the size/drag kinds).
  int GetCursorKind() const { return m_nCursorKind; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool focusNextPrevChild(bool next) override;

  void OnLButtonDown(bool bShift, bool bCtrl, QPoint point);
  bool SelectionIsFocusBlock() const;
  void OnLButtonUp(QPoint point);
  void OnLButtonDblClk(QPoint point);
  void OnRButtonDown(QPoint point);
  void OnRButtonUp(QPoint point);
  void OnMouseMove(bool bLeftDown, QPoint point);
  void OnTimer();

 private:
  void SetCursorKind(int nKind);
  void ShowTrackingLine(bool bVert, int nPos);
  void HideTrackingLine();
  CTitleTip* m_pTitleTip = nullptr;
  std::unordered_map<int, CTitleTip*> m_MessageTips;
  QWidget* m_pTrackLine = nullptr;
  QBasicTimer m_AutoScroll;
  int m_nCursorKind = 5001;
  std::string m_strTitleTipShown;
  // ---- end mouse, keyboard, editing and tips ----

  // ---- clipboard and drag ----
 public:
  // The system clipboard and drags carry the text and the grid's own mark.
  bool SetClipboardFormats(const ClipFormats& data) override;
  bool GetClipboardFormats(ClipFormats& data) const override;
  int DoDragDrop(const ClipFormats& data, int nAllowedEffects) override;
  static QMimeData* ToMimeData(const ClipFormats& data);
  static ClipFormats FromMimeData(const QMimeData* pData);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The focus cell drawn on its own, its back colour the normal default cell's made
  // transparent; the hot spot is the cell's size. Null when there is no focus cell or it
  // has no rectangle. The grid itself does not use it.
  virtual QPixmap CreateDragImage(QPoint* pHotSpot);
  // ---- end clipboard and drag ----

  // ---- fill dialog ----
 public:
  // A fill-handle drop writes the copy and opens the fill dialog at the fill's far corner.
  bool OnFillDrop() override;
  // Sets the dialog up over the grid's last fill (made once, then reused) and shows it;
  // null when the fill's corner cell has no place in the window.
  CDlgNumOpr* GetDlgNumOper();
  void CloseDlgNumOper();
  // The open fill dialog, if any.
  CDlgNumOpr* GetFillDialog() const;

 private:
  QPointer<CDlgNumOpr> m_pDlgNumOpr;
  // ---- end fill dialog ----
};
