#pragma once
// The grid window: a scroll area painted with QPainter that is also the grid model, so
// callers reach every grid member on it. The model's view hooks land here.
#include <QAbstractScrollArea>

class QPrinter;

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/ui/QuorGridUiExport.h"

class QUORGRIDUI_EXPORT CGridCtrl : public QAbstractScrollArea, public CGridModel {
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
};
