/*
 * Shows a still picture in a label that fills the view, either at its own size or stretched to the
 * view.
 */
#include "QuorFrame/ui/CViewPicture.h"

#include <QPixmap>
#include <QResizeEvent>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorView/CExBitmap.h"

CViewPicture::CViewPicture(QWidget* parent) : CViewDrawBase(parent), m_stcPicture(this) {
  CResizingDialog::SetDlgCtrlID(&m_stcPicture, kPictureId);
  m_stcPicture.setGeometry(0, 0, 0, 0);
  m_stcPicture.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_stcPicture.show();
}

CViewPicture::~CViewPicture() = default;

void CViewPicture::resizeEvent(QResizeEvent* e) {
  CViewDrawBase::resizeEvent(e);
  // One pixel past the view's edge on the top and left, as the static's border was.
  m_stcPicture.setGeometry(-1, -1, e->size().width(), e->size().height());
  m_stcPicture.show();
}

void CViewPicture::InitBitmap(const QImage& picture, int bStretch) {
  // A null picture is ignored, so the one already shown stays.
  if (picture.isNull()) return;
  m_hBitmap = picture;
  InitBitmap(bStretch);
}

void CViewPicture::InitBitmap(int bStretch) {
  if (m_hBitmap.isNull()) return;
  CExBitmap bitmap;
  bitmap.SetBitmap(m_hBitmap);
  // Uses the view's size at this moment. A later resize changes only the label, so the picture
  // must be set again to fit the new size.
  if (bStretch) bitmap.StretchBitmap(width(), height());
  m_stcPicture.setPixmap(QPixmap::fromImage(bitmap.GetBitmap()));
}
