/*
 * Presents a drawing in a resizable preview dialog and lets the user refit it, rotate it by
 * quarter turns and save it as a bmp or png file. The constructor makes the shared buttons and
 * hands them to the base class, whose click handlers call back into the methods here. OnInitDialog
 * then anchors the buttons, initialises the view control and notes the title that later titles are
 * built on.
 */
#include "QuorFrame/ui/CDlgImage3D.h"

#include "platform/UiHooks.h"
#include "ui/frames/PictureFileChoice.h"
#include "ui/frames/PreviewControls.h"

CDlgImage3D::CDlgImage3D(QWidget* pParent)
    : CDlgPreviewBase(IDD, kPlaceKey, pParent), m_3DCtrl(this) {
  setWindowTitle(QString::fromUtf8(kCaption));
  // The placement saved on closing is never restored.
  TakeControls(frames::MakePreviewControls(this, &m_3DCtrl, &m_btnClose, false));
  // Puts the stored colour settings into the buttons first, because UpdatePreview reads the
  // buttons back into those settings.
  UpdateColourData(false);
}

CDlgImage3D* CDlgImage3D::OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                           int* pbNew) {
  return OpenNonModal<CDlgImage3D>(pParent, bCreate, sKey, pbNew);
}

int CDlgImage3D::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  frames::AnchorPreviewControls(this, false);
  m_3DCtrl.OnInit();
  m_3DCtrl.update();
  UpdatePreview();
  m_sTitle = windowTitle().toStdString();
  return 1;
}

void CDlgImage3D::UpdatePreview() {
  UpdateColourData(true);
  UpdateColourData(false);
  m_3DCtrl.update();
  // update() only queues a paint; repaint() draws before returning, so a caller sees the new state
  // at once.
  m_3DCtrl.repaint();
}

void CDlgImage3D::SetWindowTitle(const std::string& s) {
  if (s.empty()) return;
  // Built from the noted title, not the current one, so suffixes do not pile up: "B" and then "C"
  // on title "A" give "A - B" and then "A - C".
  setWindowTitle(QString::fromStdString(m_sTitle.empty() ? std::string(kCaption) : m_sTitle) +
                 QStringLiteral(" - ") + QString::fromStdString(s));
}

void CDlgImage3D::OnButtonShowAll() {
  if (!m_3DCtrl.m_pGLView) return;
  // The caller may have replaced the entities: their extent is taken afresh.
  m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetBox();
  m_3DCtrl.m_pGLView->FitAll();
  m_3DCtrl.update();
}

void CDlgImage3D::Rotate(double angle) {
  CGLView* view = m_3DCtrl.m_pGLView;
  if (!view) return;
  TurnAboutOrigin(view->m_database.m_ImageArray, angle);
  // About the origin a site drawing moves far away: the view follows it.
  view->FitAll();
  m_3DCtrl.update();
}

void CDlgImage3D::OnBtnSavebmp() {
  UpdatePreview();
  static const std::vector<frames::PictureFormat> formats = {{"bmp", "BITMAP File"},
                                                             {"png", "PNG File"}};
  std::string path, format;
  // format is not passed on: SaveBitmap gets only the path, whose extension has by now been
  // matched to an offered format.
  if (!frames::AskPicturePath(formats, path, format)) return;
  if (!m_3DCtrl.SaveBitmap(path))
    plat::Ui().MessageBox("不能保存图片：" + path, "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
}
