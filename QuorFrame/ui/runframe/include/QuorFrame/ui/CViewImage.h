#pragma once
// The 3-D drawing view: a drawing shown in a 3-D preview control that fills the view.
// Frames and run windows use it wherever a script result or a library item is
// previewed in 3-D; it starts in plan, seen from above.
#include <QPointer>
#include <QWindow>
#include <string>

#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorView/ui/CQuor3DCtrl.h"

class QUORFRAMEUI_EXPORT CViewImage : public CViewDrawBase {
 public:
  static constexpr int kCtrlId = 50101;

  explicit CViewImage(QWidget* parent = nullptr);
  ~CViewImage() override;

  // The view's drawing becomes a copy of db's settings and of its entities that are
  // not erased, prepared for display; nFit fits the view to them, else the camera stays.
  void SetImages(JDatabase& db, int nFit) override;
  // Shows rect (drawing units, at height 0). An invalid rect is first replaced, in the
  // caller's object, by the plan extent of the entities; still invalid: nothing.
  void SetImagesRect(JRect& rect) override;
  void GetImages(JDatabase& db) override;
  JRect GetImagesRect() override;
  CQuor3DCtrl* Get3DCtrl() override { return &m_3DCtrl; }

  // Keeps sFile for the owner and repaints.
  void UpdatePreview(const std::string& sFile, int n);
  // Repaints the 3-D control at once.
  void UpdatePreview(int n);
  // The control takes its size (and with it makes its OpenGL context, buffers and
  // first picture) only once the view's window has been put on screen and painted,
  // so that a window opening with this view in front shows itself and its other panes
  // first. Only for a view not yet shown; a view that was on screen is unchanged.
  void WaitForWindowBeforeGL();

  // While set, closing the view deletes it; an owner that keeps the object clears it.
  int m_bAutoDelete = 1;
  CQuor3DCtrl m_3DCtrl;
  std::string m_sPreviewFile;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PlaceCtrl();
  bool m_bWaitForWindow = false;
  QPointer<QWindow> m_pWaitedWindow;
};
