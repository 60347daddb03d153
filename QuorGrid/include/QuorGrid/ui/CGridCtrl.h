#pragma once
// The grid window: a scroll area painted with QPainter that is also the grid model, so
// callers reach every grid member on it. The model's view hooks land here.
#include <QAbstractScrollArea>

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
  void ResetScrollBars() override;
  void InvalidateGrid() override;
  int GetScrollPos32(bool bVert) const override;
  CGridOwner* GetParentOwner() const override;

 protected:
  // ---- painting (the painting code fills these) ----
  void paintEvent(QPaintEvent* event) override;
  // ---- end painting ----
};
