/*
 * Holds what the preview dialogs share: the wiring of their buttons, the colour and background
 * settings, and the life of a non-modal dialog under a key in the global window registry. A
 * derived class makes its controls and passes them to TakeControls before anything touches the
 * colour settings. Clicks then run the handlers that class supplies. The close button, Escape, a
 * double click, a right click and the window's own close all lead to OnClose, which saves the
 * placement and, for a non-modal dialog, unregisters it and schedules its deletion.
 */
#include "QuorFrame/ui/CDlgPreviewBase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QRadioButton>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMatrix.h"
#include "QuorView/ui/CViewCtrl.h"
#include "ui/frames/PreviewControls.h"

CDlgPreviewBase::CDlgPreviewBase(unsigned nIDTemplate, const char* placeKey, QWidget* pParent)
    : CResizingDialog(nIDTemplate, pParent), m_btnClose(this), m_placeKey(placeKey) {
  // The placement is saved by OnClose under the dialog's own key.
  m_bRememberSize = 0;
}

CDlgPreviewBase::~CDlgPreviewBase() {
  // Deleted by its parent or its owner without closing: the registry must not keep it.
  if (m_bNonModal && !m_bDestroyed && !m_sKey.empty() &&
      STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
}

// An entry whose window is gone counts as not found, so callers get either a usable window or
// null.
CRegWnd* CDlgPreviewBase::Registered(const std::string& key) {
  CRegWnd* w = STDGlobeInfo()->WndLookUp(key, std::string());
  return w && w->HasWindow() ? w : nullptr;
}

// A new dialog is shown and entered in the registry; an existing one is only brought back, from
// minimised too, and raised. The key is kept in m_sKey because the destructor and EndNonModal need
// it to remove the entry.
void CDlgPreviewBase::ShowUnder(const std::string& key, bool created) {
  if (created) {
    show();
    STDGlobeInfo()->WndSetAt(key, std::string(), this);
  } else {
    showNormal();
  }
  m_sKey = key;
  raise();
  activateWindow();
}

void CDlgPreviewBase::TakeControls(const frames::PreviewControls& c) {
  m_pColor = c.color;
  m_pWhite = c.white;
  m_pBlack = c.black;
  connect(m_pColor, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
  // Only this check box is optional; the other controls are used without a null test.
  if (c.whole) connect(c.whole, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
  connect(m_pWhite, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(m_pBlack, &QRadioButton::clicked, this, [this] { UpdatePreview(); });
  connect(c.save, &QPushButton::clicked, this, [this] { OnBtnSavebmp(); });
  connect(c.rect, &QPushButton::clicked, this, [this] { OnButtonRect(); });
  connect(c.showAll, &QPushButton::clicked, this, [this] { OnButtonShowAll(); });
  connect(c.rotateL, &QPushButton::clicked, this, [this] { OnButtonRotateL(); });
  connect(c.rotateR, &QPushButton::clicked, this, [this] { OnButtonRotateR(); });
  connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
}

// Moves the settings between members and buttons: true reads the buttons, false writes them.
// Background 0 is white and any other value checks black. setChecked does not emit clicked, so
// writing does not set off UpdatePreview.
void CDlgPreviewBase::UpdateColourData(bool save) {
  if (save) {
    m_bColor = m_pColor->isChecked() ? 1 : 0;
    m_nBackground = m_pWhite->isChecked() ? 0 : 1;
  } else {
    m_pColor->setChecked(m_bColor != 0);
    (m_nBackground == 0 ? m_pWhite : m_pBlack)->setChecked(true);
  }
}

int CDlgPreviewBase::GetViewColor() const {
  return CViewCtrl::GetViewStateByColor(m_bColor, m_nBackground == 1);
}

// Changes the entities themselves, so turns add up: the left angle is three times the right one,
// and one of each makes a full turn, back to the start apart from rounding. The closing GetBox
// takes the extent again for the moved entities.
void CDlgPreviewBase::TurnAboutOrigin(JImageArray& list, double angle) {
  JMatrix m;
  m.Rotating(JPoint3d(0, 0, 0), angle);
  for (int i = 0; i < list.GetSize(); ++i)
    if (JImage* e = list.GetAt(i)) e->transformBy(m);
  list.GetBox();
}

void CDlgPreviewBase::OnButtonRotateL() { Rotate(frames::kRotateLeft); }
void CDlgPreviewBase::OnButtonRotateR() { Rotate(frames::kRotateRight); }

void CDlgPreviewBase::OnClose() {
  // Saved before done() hides the dialog.
  CWndOpr::SaveWindowPlace(this, m_placeKey, FrameGlobeInfo()->GetSettFile());
  done(QDialog::Rejected);
  if (m_bNonModal) EndNonModal();
}

void CDlgPreviewBase::OnDestroy() {
  CResizingDialog::OnDestroy();
  if (m_bNonModal) EndNonModal();
}

void CDlgPreviewBase::EndNonModal() {
  // OnClose and OnDestroy both lead here; the flag lets only the first call act.
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  // If another window has since been entered under this key, its entry is left alone.
  if (!m_sKey.empty() && STDGlobeInfo()->WndLookUp(m_sKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sKey, std::string(), 0);
  hide();
  // Not deleted here: the close may come from one of the dialog's own handlers.
  deleteLater();
}

void CDlgPreviewBase::DestroyWindow() { OnClose(); }

void CDlgPreviewBase::closeEvent(QCloseEvent* e) {
  // Qt must not close the window by itself as well; OnClose does the hiding and clean-up.
  e->ignore();
  OnClose();
}

// QDialog calls this for Escape, which would otherwise hide the dialog without saving its
// placement.
void CDlgPreviewBase::reject() { OnClose(); }

void CDlgPreviewBase::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  OnClose();
}

void CDlgPreviewBase::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    e->accept();
    OnClose();
    return;
  }
  CResizingDialog::mousePressEvent(e);
}
