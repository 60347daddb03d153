/*
 * Previews one drawing in a dialog and saves it as BMP, PNG or WMF. The view control holds the
 * drawing and its display state, and the button handlers change that state directly, mostly
 * repainting afterwards. UpdateData carries the colour and whole-view settings between members and
 * controls, and UpdatePreview passes the resulting colour state to the view. OnInitDialog must
 * prepare the view before the whole-view box can take its value from it.
 */
#include "QuorFrame/ui/CDlgImage.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorView/JImageOpr.h"
#include "platform/UiHooks.h"
#include "ui/frames/PictureFileChoice.h"
#include "ui/frames/PreviewControls.h"

CDlgImage::CDlgImage(QWidget* pParent)
    : CDlgPreviewBase(IDD, kPlaceKey, pParent), m_viewCtrl(this) {
  setWindowTitle(QString::fromUtf8(kCaption));
  const frames::PreviewControls c =
      frames::MakePreviewControls(this, &m_viewCtrl, &m_btnClose, true);
  m_pWhole = c.whole;
  TakeControls(c);
  UpdateData(false);
  // A double click or a right-button press in the preview reaches the dialog.
  m_viewCtrl.m_notifyParent = [this](unsigned message, std::uintptr_t, void*) {
    if (message == CViewCtrl::kRightButtonDown || message == CViewCtrl::kLeftDoubleClick) OnClose();
  };
}

// The hook captures this dialog, and the view outlives this body as a member, so it is cleared
// before members are torn down.
CDlgImage::~CDlgImage() { m_viewCtrl.m_notifyParent = nullptr; }

CDlgImage* CDlgImage::OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                       int* pbNew) {
  return OpenNonModal<CDlgImage>(pParent, bCreate, sKey, pbNew);
}

int CDlgImage::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  frames::AnchorPreviewControls(this, true);
  m_viewCtrl.Init();
  UpdatePreview();
  if (!m_sTitle.empty()) setWindowTitle(QString::fromStdString(m_sTitle));
  if (!m_bNonModal) m_btnClose.setText(QStringLiteral("确 定"));
  // Read after UpdatePreview, whose UpdateData(true) would otherwise overwrite this value with the
  // box's old state.
  m_bWholeCheck = m_viewCtrl.m_image.m_bFitAll ? 1 : 0;
  UpdateData(false);
  CWndOpr::LoadWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile(), 1);
  return 1;
}

void CDlgImage::UpdateData(bool save) {
  UpdateColourData(save);
  if (save)
    m_bWholeCheck = m_pWhole->isChecked() ? 1 : 0;
  else
    m_pWhole->setChecked(m_bWholeCheck != 0);
}

void CDlgImage::UpdatePreview() {
  UpdateData(true);
  UpdateData(false);
  m_viewCtrl.m_nViewState = GetViewColor();
  m_viewCtrl.repaint();
}

void CDlgImage::OnSize(int nType, int cx, int cy) {
  CResizingDialog::OnSize(nType, cx, cy);
  m_viewCtrl.repaint();
}

// Only switches the mode; nothing is repainted here.
void CDlgImage::OnButtonRect() { m_viewCtrl.m_nRectMode = 1; }

void CDlgImage::OnButtonShowAll() {
  m_viewCtrl.m_image.m_bFitAll = 1;
  m_viewCtrl.Init();
  m_viewCtrl.repaint();
}

// Turns the view's own entities, so successive turns add up (30 then 60 gives 90) and a WMF saved
// later is turned too.
void CDlgImage::Rotate(double angle) {
  TurnAboutOrigin(m_viewCtrl.m_image.Database().m_ImageArray, angle);
  m_viewCtrl.Init();
  m_viewCtrl.repaint();
}

void CDlgImage::OnBtnSavebmp() {
  // Brings the colour state up to date with the controls first, since both ways of saving below
  // depend on it.
  UpdatePreview();
  static const std::vector<frames::PictureFormat> formats = {
      {"bmp", "BITMAP File"}, {"png", "PNG File"}, {"wmf", "WMF File"}};
  std::string path, format;
  // Without a chosen path nothing is written and no message appears.
  if (!frames::AskPicturePath(formats, path, format)) return;
  int ok = 0;
  if (format == "wmf") {
    // The drawing itself, with the aspect of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    ok = JImageOpr::SaveWmfToFile(path, m_viewCtrl.m_image.Database().m_ImageArray,
                                  JRect(0, 0, s.width(), s.height()), m_viewCtrl.m_nViewState);
  } else {
    // What the preview shows, pixel for pixel.
    const QImage picture = m_viewCtrl.grab().toImage();
    ok = format == "bmp" ? JImageOpr::SaveBitmapToFile(picture, path)
                         : JImageOpr::SaveImageByName(picture, path);
  }
  if (!ok)
    plat::Ui().MessageBox("不能保存图片：" + path, "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
}
