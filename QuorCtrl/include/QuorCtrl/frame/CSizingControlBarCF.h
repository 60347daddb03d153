#pragma once
// A docking bar whose grip strip is a caption with the bar's title, drawn in the active
// caption colour while the keyboard focus is inside the bar.
#include "QuorCtrl/frame/CSizingControlBarG.h"

#include <QColor>
#include <string>

class QUORCTRL_EXPORT CSizingControlBarCF : public CSizingControlBarG {
  Q_OBJECT
 public:
  explicit CSizingControlBarCF(QWidget* parent = nullptr);
  ~CSizingControlBarCF() override;

  void NcPaintGripper(QPainter& dc, const QRect& rcClient) override;
  // Follows the focus; every bar whose state changed repaints its caption.
  void OnUpdateCmdUI() override;
  // The caption strip's rectangle in the strip widget's coordinates.
  QRect CaptionRect(const QRect& rcClient) const;
  QColor CaptionColor() const;
  QColor CaptionGradientColor() const;

  int m_bActive = 0;
  std::string m_sFontFace;

 protected:
  void changeEvent(QEvent* e) override;
};
