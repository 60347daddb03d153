#pragma once
// A docking bar with a grip strip of two raised lines and a close button while docked.
// Floating, the small frame's own caption takes their place.
#include <QWidget>

#include "QuorCtrl/frame/CSCBButton.h"
#include "QuorCtrl/frame/CSizingControlBar.h"

class QUORCTRL_EXPORT CSizingControlBarG : public CSizingControlBar {
  Q_OBJECT
 public:
  explicit CSizingControlBarG(QWidget* parent = nullptr);
  ~CSizingControlBarG() override;

  virtual bool HasGripper() const { return !IsFloating(); }
  void NcCalcClient(QRect& rc, int nDockBarID) override;
  // Draws the grip strip into the strip widget; rc is the bar's client rectangle.
  virtual void NcPaintGripper(QPainter& dc, const QRect& rcClient);
  // Idle-time update of the close button's look; repaints the strip when it changed.
  virtual void OnUpdateCmdUI();
  // Hit test with the close button: HTCLOSE over it.
  int OnNcHitTest(QPoint pt) const override;
  // The strip widget that stands for the bar's non-client grip area (null while floating).
  QWidget* GripperWidget() const { return m_pGripper; }
  // The client rectangle of the bar's window as the grip geometry sees it.
  QRect GripClientRect() const;

  int m_cyGripper = 12;
  CSCBButton m_biHide;

 protected:
  void OnDockStateChanged() override;
  void RepaintGripper();
  friend class CSCBGripStrip;
  QWidget* m_pGripper = nullptr;
  bool m_bPressOnClose = false;
};
