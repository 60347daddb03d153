/*
 * Shows a 3D drawing in a dialog with buttons to fit it, rotate it and save it as BMP or PNG. The
 * commands work on m_3DCtrl and, where they touch the entities, on its m_pGLView, which is checked
 * for null first. OnInitDialog starts the control, paints it and keeps the title as the base for
 * SetWindowTitle. A non-modal dialog is found or made by OpenDlgDoNoModal and stays registered
 * under m_sKey until EndNonModal or the destructor takes it out. Closing by button, Escape, double
 * click or right-button press goes through OnClose.
 */
#include "QuorFrame/ui/CDlgImage3D.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QRadioButton>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JMatrix.h"
#include "QuorView/ui/CViewCtrl.h"
#include "platform/UiHooks.h"
#include "ui/frames/PictureFileChoice.h"
#include "ui/frames/PreviewControls.h"

CDlgImage3D::CDlgImage3D(QWidget* pParent)
    : CResizingDialog(IDD, pParent), m_btnClose(this), m_3DCtrl(this) {
  setWindowTitle(QString::fromUtf8(kCaption));
  // The placement is saved by OnClose under the dialog's own key and never restored.
  m_bRememberSize = 0;
  const frames::PreviewControls c =
      frames::MakePreviewControls(this, &m_3DCtrl, &m_btnClose, false);
  m_pColor = c.color;
  m_pWhite = c.white;
  m_pBlack = c.black;
  // The controls must show the members' values before the first UpdatePreview, which reads the
  // controls back into the members.
  UpdateData(false);
  connect(m_pColor, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
  connect(m_pWhite, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(m_pBlack, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(c.save, &QPushButton::clicked, this, [this] { OnBtnSavebmp(); });
  connect(c.rect, &QPushButton::clicked, this, [this] { OnButtonRect(); });
  connect(c.showAll, &QPushButton::clicked, this, [this] { OnButtonShowAll(); });
  connect(c.rotateL, &QPushButton::clicked, this, [this] { OnButtonRotateL(); });
  connect(c.rotateR, &QPushButton::clicked, this, [this] { OnButtonRotateR(); });
  connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
}

CDlgImage3D::~CDlgImage3D() {
  // Deleted by its parent or its owner without closing: the registry must not keep it.
  if (m_bNonModal && !m_bDestroyed && !m_sKey.empty() &&
      STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
}

CDlgImage3D* CDlgImage3D::OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                           int* pbNew) {
  // Callers that give no key share the one dialog under kDefaultKey.
  const std::string key = sKey.empty() ? std::string(kDefaultKey) : sKey;
  // The cast gives null when the key belongs to a window of another class, which is then treated
  // as no dialog.
  auto* dlg = dynamic_cast<CDlgImage3D*>(STDGlobeInfo()->WndLookUp(key, std::string()));
  // Dropping the pointer does not delete the old dialog; it lets a new one be made and registered
  // under the key.
  if (dlg && !dlg->HasWindow()) dlg = nullptr;
  if (pbNew) *pbNew = dlg ? 0 : 1;
  if (dlg) {
    dlg->showNormal();
    dlg->m_sKey = key;
  } else if (bCreate) {
    dlg = new CDlgImage3D(pParent);
    // Must be set before the dialog can close: without it OnClose and OnDestroy would skip
    // EndNonModal and leave the registry entry behind.
    dlg->m_bNonModal = 1;
    dlg->show();
    STDGlobeInfo()->WndSetAt(key, std::string(), dlg);
    dlg->m_sKey = key;
  }
  if (dlg) {
    // A dialog that was already open may lie behind other windows, so it is brought forward as
    // well.
    dlg->raise();
    dlg->activateWindow();
  }
  return dlg;
}

int CDlgImage3D::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  frames::AnchorPreviewControls(this, false);
  // The control is set up before UpdatePreview repaints it for the first time.
  m_3DCtrl.OnInit();
  m_3DCtrl.update();
  UpdatePreview();
  m_sTitle = windowTitle().toStdString();
  return 1;
}

void CDlgImage3D::UpdateData(bool save) {
  if (save) {
    m_bColor = m_pColor->isChecked() ? 1 : 0;
    // Anything but a checked white button counts as black, which is 1.
    m_nBackground = m_pWhite->isChecked() ? 0 : 1;
  } else {
    m_pColor->setChecked(m_bColor != 0);
    (m_nBackground == 0 ? m_pWhite : m_pBlack)->setChecked(true);
  }
}

int CDlgImage3D::GetViewColor() const {
  return CViewCtrl::GetViewStateByColor(m_bColor, m_nBackground == 1);
}

void CDlgImage3D::UpdatePreview() {
  // Reading and then writing back leaves members and controls in agreement before the repaint.
  UpdateData(true);
  UpdateData(false);
  m_3DCtrl.update();
  m_3DCtrl.repaint();
}

void CDlgImage3D::SetWindowTitle(const std::string& s) {
  if (s.empty()) return;
  // The suffix goes on the kept base, not on the title now shown: with base "T", setting "a" and
  // then "b" ends as "T - b". While no base is kept, kCaption stands in.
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

// Turns the entities in place, so repeated presses add up; null entries in the list are passed
// over.
void CDlgImage3D::Rotate(double angle) {
  CGLView* view = m_3DCtrl.m_pGLView;
  if (!view) return;
  JMatrix m;
  m.Rotating(JPoint3d(0, 0, 0), angle);
  JImageArray& list = view->m_database.m_ImageArray;
  for (int i = 0; i < list.GetSize(); ++i)
    if (JImage* e = list.GetAt(i)) e->transformBy(m);
  // Must follow the transforms, so that FitAll() works with the extent of the moved entities.
  list.GetBox();
  // About the origin a site drawing moves far away: the view follows it.
  view->FitAll();
  m_3DCtrl.update();
}

void CDlgImage3D::OnButtonRotateL() { Rotate(frames::kRotateLeft); }
void CDlgImage3D::OnButtonRotateR() { Rotate(frames::kRotateRight); }

void CDlgImage3D::OnBtnSavebmp() {
  UpdatePreview();
  static const std::vector<frames::PictureFormat> formats = {{"bmp", "BITMAP File"},
                                                             {"png", "PNG File"}};
  std::string path, format;
  if (!frames::AskPicturePath(formats, path, format)) return;
  // The chosen format is not passed on: SaveBitmap has the path alone to go by.
  if (!m_3DCtrl.SaveBitmap(path))
    plat::Ui().MessageBox("不能保存图片：" + path, "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
}

void CDlgImage3D::OnClose() {
  // done() hides the window, so its placement is stored first.
  CWndOpr::SaveWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile());
  // Ends a modal loop; a non-modal dialog goes with its window (OnDestroy).
  done(QDialog::Rejected);
  if (m_bNonModal) EndNonModal();
}

void CDlgImage3D::OnDestroy() {
  CResizingDialog::OnDestroy();
  if (m_bNonModal) EndNonModal();
}

void CDlgImage3D::EndNonModal() {
  // OnDestroy may follow OnClose; the flag makes the second call do nothing and tells the
  // destructor that the entry has been dealt with.
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  if (!m_sKey.empty() && STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
  hide();
  // Not deleted here: the close may come from one of the dialog's own handlers.
  deleteLater();
}

void CDlgImage3D::DestroyWindow() { OnClose(); }

void CDlgImage3D::closeEvent(QCloseEvent* e) {
  // Ignoring the event leaves the closing to OnClose, which also stores the placement.
  e->ignore();
  OnClose();
}

// Escape arrives here from QDialog and takes the same path as the close button.
void CDlgImage3D::reject() { OnClose(); }

void CDlgImage3D::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  OnClose();
}

void CDlgImage3D::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    e->accept();
    OnClose();
    return;
  }
  CResizingDialog::mousePressEvent(e);
}
