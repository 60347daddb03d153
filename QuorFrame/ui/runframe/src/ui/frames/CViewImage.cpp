#include "QuorFrame/ui/CViewImage.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/CViewImageTable.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JDatabase.h"

CViewImage::CViewImage(QWidget* parent) : CViewDrawBase(parent), m_3DCtrl(this) {
  CResizingDialog::SetDlgCtrlID(&m_3DCtrl, kCtrlId);
  m_3DCtrl.setGeometry(0, 0, 0, 0);
  m_3DCtrl.show();
  // Plan, seen from above.
  if (m_3DCtrl.m_pGLView) m_3DCtrl.m_pGLView->m_camera.m_vRotate = JVector(0, 0, 0, 0);
  m_3DCtrl.update();
}

CViewImage::~CViewImage() = default;

void CViewImage::resizeEvent(QResizeEvent* e) {
  CViewDrawBase::resizeEvent(e);
  PlaceCtrl();
}

void CViewImage::WaitForWindowBeforeGL() { m_bWaitForWindow = true; }

void CViewImage::PlaceCtrl() {
  if (m_bWaitForWindow) {
    // An OpenGL widget given a size while its window is being shown makes its context,
    // buffers and picture before the window is mapped. Added later instead, it would
    // remake the whole window; kept at no size until then, it only waits.
    QWindow* w = window()->windowHandle();
    if (!w || !w->isExposed()) {
      if (w && m_pWaitedWindow != w) {
        if (m_pWaitedWindow) m_pWaitedWindow->removeEventFilter(this);
        m_pWaitedWindow = w;
        w->installEventFilter(this);
      }
      return;
    }
    m_bWaitForWindow = false;
    if (m_pWaitedWindow) m_pWaitedWindow->removeEventFilter(this);
    m_pWaitedWindow = nullptr;
  }
  m_3DCtrl.setGeometry(0, 0, width(), height());
  m_3DCtrl.update();
}

bool CViewImage::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_pWaitedWindow && e->type() == QEvent::Expose && m_pWaitedWindow->isExposed()) {
    // Queued: the window paints and shows what it has in this expose, the view after.
    QTimer::singleShot(0, this, [this] { PlaceCtrl(); });
  }
  return CViewDrawBase::eventFilter(watched, e);
}

void CViewImage::closeEvent(QCloseEvent* e) {
  CViewDrawBase::closeEvent(e);
  if (e->isAccepted() && m_bAutoDelete) deleteLater();
}

void CViewImage::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void CViewImage::SetImages(JDatabase& db, int nFit) {
  CGLView* view = m_3DCtrl.m_pGLView;
  if (!view) return;
  JDatabase& mine = view->m_database;
  mine.clone(db, 0);
  JImageArray& list = mine.m_ImageArray;
  for (JImage* e : db.m_ImageArray) {
    if (!e || e->m_bErase) continue;
    JImage* copy = e->clone();
    if (!copy) continue;
    copy->SetDatabase(&mine);
    list.Add(copy);
  }
  mine.ViewForDatabase(list, 0);
  list.GetBox();
  if (nFit)
    view->FitAll();
  else
    m_3DCtrl.repaint();
}

void CViewImage::SetImagesRect(JRect& rect) {
  CGLView* view = m_3DCtrl.m_pGLView;
  if (!view) return;
  if (!rect.isValid(0)) {
    // An empty list has no extent (its widened box would still read as a rectangle).
    JImageArray& list = view->m_database.m_ImageArray;
    if (list.GetSize() == 0) return;
    rect = list.GetBox().GetRect();
    if (!rect.isValid(0)) return;
  }
  JBoundingBox box;
  const JPoint3d lo = rect.minPoint(), hi = rect.maxPoint();
  box.SetLimits(lo.x, hi.x, lo.y, hi.y, 0, 0);
  view->FitView(box, 1);
  m_3DCtrl.update();
}

void CViewImage::GetImages(JDatabase& db) {
  if (m_3DCtrl.m_pGLView) db = m_3DCtrl.m_pGLView->m_database;
}

JRect CViewImage::GetImagesRect() {
  if (!m_3DCtrl.m_pGLView) return JRect();
  return m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetBox().GetRect();
}

void CViewImage::UpdatePreview(const std::string& sFile, int n) {
  m_sPreviewFile = sFile;
  UpdatePreview(n);
}

void CViewImage::UpdatePreview(int) {
  m_3DCtrl.update();
  m_3DCtrl.repaint();
}

CViewImageTable::~CViewImageTable() = default;
