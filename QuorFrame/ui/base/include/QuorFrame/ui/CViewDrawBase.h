#pragma once
// The base of every drawing-like view of the frame library. Frames, run windows and the
// CAD plug-in hand a drawing to a view and read it back through the five operations
// below, whatever the view shows it with; the base's forms do nothing, so a view that
// only shows pictures answers them harmlessly. Painting and printing both go through
// OnDraw with a drawing device.
#include <QWidget>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorView/JRect.h"

class CQuor3DCtrl;
class JDatabase;

namespace plat {
class CDC;
}

class QUORFRAMEUI_EXPORT CViewDrawBase : public QWidget {
  Q_OBJECT
 public:
  explicit CViewDrawBase(QWidget* parent = nullptr);
  ~CViewDrawBase() override;

  // ---- the five operations, in this order ----
  virtual void SetImages(JDatabase& db, int nFit);
  virtual void SetImagesRect(JRect& rect);
  virtual void GetImages(JDatabase& db);
  // The base takes the plan rectangle of what GetImages hands out.
  virtual JRect GetImagesRect();
  // Only a 3-D view has a 3-D control.
  virtual CQuor3DCtrl* Get3DCtrl();

  // The owning frame tells the view when it becomes, or stops being, its active view.
  virtual void OnActivateView(bool bActivate);
  // Paints the view on a device (the window's painter, or a printer's page).
  virtual void OnDraw(plat::CDC* pDC);

  // Drawing views: the left button drives the current mouse tool (else it pans), and
  // the selection tool may move and resize entities.
  int m_bUseTools = 1;
  int m_bEditEntities = 1;

 protected:
  void paintEvent(QPaintEvent* e) override;
};
