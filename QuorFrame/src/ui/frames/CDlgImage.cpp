/*
 * Previews a drawing in a dialog, lets the user fit and rotate it, and saves it as BMP, PNG or
 * WMF. The option controls lead to UpdatePreview, which copies them into the members through
 * UpdateData, derives the view state and repaints. OpenDlgDoNoModal keeps a non-modal dialog under
 * a key in the STDGlobeInfo registry and reuses it while its window exists. The close button,
 * Escape, a double click and a right-button press end in OnClose, which saves the placement; for a
 * non-modal dialog EndNonModal then removes the registry entry and schedules deletion.
 */
#include "QuorFrame/ui/CDlgImage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JMatrix.h"
#include "platform/UiHooks.h"
#include "ui/frames/PictureFileChoice.h"
#include "ui/frames/PreviewControls.h"

CDlgImage::CDlgImage(QWidget* pParent)
    : CResizingDialog(IDD, pParent), m_btnClose(this), m_viewCtrl(this) {
  setWindowTitle(QString::fromUtf8(kCaption));
  m_bRememberSize = 0;  // restored in OnInitDialog and saved in OnClose under kPlaceKey
  const frames::PreviewControls c =
      frames::MakePreviewControls(this, &m_viewCtrl, &m_btnClose, true);
  m_pColor = c.color;
  m_pWhole = c.whole;
  m_pWhite = c.white;
  m_pBlack = c.black;
  // Puts the members' starting values into the controls before UpdatePreview can first read them
  // back.
  UpdateData(false);
  // clicked fires for the user's clicks but not for setChecked, so the UpdateData(false) inside
  // UpdatePreview does not call it again.
  connect(m_pColor, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
  connect(m_pWhole, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
  connect(m_pWhite, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(m_pBlack, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(c.save, &QPushButton::clicked, this, [this] { OnBtnSavebmp(); });
  connect(c.rect, &QPushButton::clicked, this, [this] { OnButtonRect(); });
  connect(c.showAll, &QPushButton::clicked, this, [this] { OnButtonShowAll(); });
  connect(c.rotateL, &QPushButton::clicked, this, [this] { OnButtonRotateL(); });
  connect(c.rotateR, &QPushButton::clicked, this, [this] { OnButtonRotateR(); });
  connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
  // A double click or a right-button press in the preview reaches the dialog.
  m_viewCtrl.m_notifyParent = [this](unsigned message, std::uintptr_t, void*) {
    if (message == CViewCtrl::kRightButtonDown || message == CViewCtrl::kLeftDoubleClick) OnClose();
  };
}

CDlgImage::~CDlgImage() {
  // The callback holds this, so it is dropped before the members start to go.
  m_viewCtrl.m_notifyParent = nullptr;
  // Covers deletion without EndNonModal. The lookup makes sure the key still leads to this dialog,
  // as another may have been registered under it since.
  if (m_bNonModal && !m_bDestroyed && !m_sKey.empty() &&
      STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
}

CDlgImage* CDlgImage::OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                       int* pbNew) {
  const std::string key = sKey.empty() ? std::string(kDefaultKey) : sKey;
  auto* dlg = dynamic_cast<CDlgImage*>(STDGlobeInfo()->WndLookUp(key, std::string()));
  // An entry whose window is gone counts as absent, and a new dialog then takes over its key.
  if (dlg && !dlg->HasWindow()) dlg = nullptr;
  // Becomes 1 even when bCreate is 0 and nothing is made; the caller then gets null.
  if (pbNew) *pbNew = dlg ? 0 : 1;
  if (dlg) {
    dlg->showNormal();
    dlg->m_sKey = key;
  } else if (bCreate) {
    dlg = new CDlgImage(pParent);
    // Set before show(), as OnInitDialog chooses the button text by it and the closing paths
    // depend on it.
    dlg->m_bNonModal = 1;
    dlg->show();
    STDGlobeInfo()->WndSetAt(key, std::string(), dlg);
    dlg->m_sKey = key;
  }
  if (dlg) {
    dlg->raise();
    dlg->activateWindow();
  }
  return dlg;
}

int CDlgImage::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  frames::AnchorPreviewControls(this, true);
  m_viewCtrl.Init();
  UpdatePreview();
  if (!m_sTitle.empty()) setWindowTitle(QString::fromStdString(m_sTitle));
  if (!m_bNonModal) m_btnClose.setText(QStringLiteral("确 定"));
  // Must follow UpdatePreview, whose UpdateData(true) would overwrite the member with the state of
  // the check box.
  m_bWholeCheck = m_viewCtrl.m_image.m_bFitAll ? 1 : 0;
  UpdateData(false);
  CWndOpr::LoadWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile(), 1);
  return 1;
}

void CDlgImage::UpdateData(bool save) {
  if (save) {
    m_bColor = m_pColor->isChecked() ? 1 : 0;
    m_bWholeCheck = m_pWhole->isChecked() ? 1 : 0;
    // White is 0 and black is 1; the other branch maps them back the same way.
    m_nBackground = m_pWhite->isChecked() ? 0 : 1;
  } else {
    m_pColor->setChecked(m_bColor != 0);
    m_pWhole->setChecked(m_bWholeCheck != 0);
    (m_nBackground == 0 ? m_pWhite : m_pBlack)->setChecked(true);
  }
}

int CDlgImage::GetViewColor() const {
  return CViewCtrl::GetViewStateByColor(m_bColor, m_nBackground == 1);
}

void CDlgImage::UpdatePreview() {
  // GetViewColor reads the members, so the controls have to be copied into them first.
  UpdateData(true);
  UpdateData(false);
  m_viewCtrl.m_nViewState = GetViewColor();
  m_viewCtrl.repaint();
}

void CDlgImage::OnSize(int nType, int cx, int cy) {
  CResizingDialog::OnSize(nType, cx, cy);
  m_viewCtrl.repaint();
}

void CDlgImage::OnButtonRect() { m_viewCtrl.m_nRectMode = 1; }

void CDlgImage::OnButtonShowAll() {
  m_viewCtrl.m_image.m_bFitAll = 1;
  m_viewCtrl.Init();
  m_viewCtrl.repaint();
}

// Changes the entities themselves, so repeated turns add up and also show in a saved picture.
void CDlgImage::Rotate(double angle) {
  JMatrix m;
  m.Rotating(JPoint3d(0, 0, 0), angle);
  JImageArray& list = m_viewCtrl.m_image.m_Database.m_ImageArray;
  for (int i = 0; i < list.GetSize(); ++i)
    if (JImage* e = list.GetAt(i)) e->transformBy(m);
  // The entities have moved, so their extent is worked out again before the view is set up.
  list.GetBox();
  m_viewCtrl.Init();
  m_viewCtrl.repaint();
}

void CDlgImage::OnButtonRotateL() { Rotate(frames::kRotateLeft); }
void CDlgImage::OnButtonRotateR() { Rotate(frames::kRotateRight); }

void CDlgImage::OnBtnSavebmp() {
  // Brings m_nViewState up to date, which the WMF branch passes on.
  UpdatePreview();
  static const std::vector<frames::PictureFormat> formats = {
      {"bmp", "BITMAP File"}, {"png", "PNG File"}, {"wmf", "WMF File"}};
  std::string path, format;
  // False ends the command without a message; the warning below is for a failed save.
  if (!frames::AskPicturePath(formats, path, format)) return;
  int ok = 0;
  if (format == "wmf") {
    // The drawing itself, with the aspect of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the aspect falls back to 1024 by 768.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    ok = JImageOpr::SaveWmfToFile(path, m_viewCtrl.m_image.m_Database.m_ImageArray,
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

void CDlgImage::OnClose() {
  // Saved while the window is still up, since done() hides it.
  CWndOpr::SaveWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile());
  done(QDialog::Rejected);
  if (m_bNonModal) EndNonModal();
}

void CDlgImage::OnDestroy() {
  CResizingDialog::OnDestroy();
  if (m_bNonModal) EndNonModal();
}

void CDlgImage::EndNonModal() {
  // Both OnClose and OnDestroy lead here, and the work must be done once.
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  if (!m_sKey.empty() && STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
  hide();
  // Not deleted here: the close may come from one of the dialog's own handlers.
  deleteLater();
}

void CDlgImage::DestroyWindow() { OnClose(); }

void CDlgImage::closeEvent(QCloseEvent* e) {
  // The event is refused because OnClose itself hides the dialog and, when it is non-modal, has it
  // deleted.
  e->ignore();
  OnClose();
}

// QDialog sends Escape here; without the override the placement would not be saved.
void CDlgImage::reject() { OnClose(); }

void CDlgImage::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  OnClose();
}

void CDlgImage::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    e->accept();
    OnClose();
    return;
  }
  CResizingDialog::mousePressEvent(e);
}
