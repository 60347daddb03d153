#pragma once
// A small bordered pop-up that shows one line of text at a screen point in the tooltip
// colours, sized to the text.
#include <QWidget>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CTipWnd : public QWidget {
 public:
  CTipWnd();
  bool Create(QWidget* parent = nullptr);
  // Nothing happens for the text already shown (the window keeps its place).
  void ShowTips(const QPoint& pt, const QString& text);
  QString Text() const { return m_sText; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QFont m_font;
  QString m_sText;
};
