#pragma once
// The 2-D preview control: one preview item drawn flat through the entity drawing
// device on QPainter, with wheel zoom about the mouse, panning with the left or middle
// button, a read-out of the plan point under the mouse and an optional rectangle that
// the user drags and the owner reads back. It also maps the preview dialogs' colour and
// background flags to the view state the drawing takes.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "QuorView/ImageSetup.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRect.h"
#include "QuorView/ui/QuorViewUiExport.h"

class QUORVIEWUI_EXPORT CViewCtrl : public QWidget {
 public:
  // What the control tells its parent (the message numbers of the Windows form).
  static constexpr unsigned kRectDone = 32863;      // 0x805F: a rectangle drag ended
  static constexpr unsigned kRightButtonDown = 0x0204;
  static constexpr unsigned kLeftDoubleClick = 0x0203;

  static int GetViewStateByColor(int bColor, int bBlack);
  static void GetColorByViewState(int& bColor, int& bBlack, int state);

  explicit CViewCtrl(QWidget* parent = nullptr);
  ~CViewCtrl() override;

  // Fits the item into the window, with a 3 % margin.
  void Init();
  void UpdatePreview(const ImageSetup& item);
  // Model units per pixel; 0 for an empty client area.
  double GetZoomLevel() const;
  // Zooms about the mouse position; 0 (nothing changed) for an empty client area or a
  // mouse outside it.
  int SetZoomLevel(double zoom);
  JPoint3d GetMouseCurrentPoint() const;
  int GetRect(JRect& rc) const;
  int SetRect(JRect rc);

  // Handlers (client coordinates); ctrl: the Ctrl key is held.
  void OnWheel(int delta, QPoint point, bool ctrl);
  void OnLButtonDown(QPoint point);
  void OnLButtonUp(QPoint point);
  void OnMButtonDown(QPoint point);
  void OnMButtonUp(QPoint point);
  void OnMouseMove(QPoint point);
  void OnRButtonDown(QPoint point);
  void OnLButtonDblClk(QPoint point);

  ImageSetup m_image;
  JRect m_rcWorld;
  QWidget* m_pInfoWnd = nullptr;  // shows the coordinates (its window title, or a QLabel's text)
  QPoint m_ptMouse;
  int m_nMouseState = 0;
  int m_nViewState = 0;
  int m_nRectMode = 0;
  std::unique_ptr<JPolyLine> m_pRectLine;
  int m_bRefit = 0;
  // Messages to the parent window: (message, first parameter, second parameter).
  std::function<void(unsigned, std::uintptr_t, void*)> m_notifyParent;
  // The text last given to the read-out.
  std::string m_sInfo;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Notify(unsigned message, std::uintptr_t first, void* second);
  void RedrawNow();
  static JPolyLine* NewRectLine();
};
