#pragma once
// What the 2-D and 3-D preview dialogs share: the colour box and background radios, the
// wiring of their buttons, quarter turns, and the life cycle of a dialog that is either
// shown modally by its owner or kept non-modal in the window registry, one per key, until
// it is closed.
#include <QPushButton>
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/CWndRegistry.h"

class JImageArray;
class QCheckBox;
class QRadioButton;
namespace frames {
struct PreviewControls;
}

class QUORFRAMEUI_EXPORT CDlgPreviewBase : public CResizingDialog, public CRegWnd {
 public:
  ~CDlgPreviewBase() override;

  // Reads the controls, sets the preview's colours and repaints it.
  virtual void UpdatePreview() = 0;
  // The colour mode the colour box and the background radios stand for.
  int GetViewColor() const;

  virtual void OnBtnSavebmp() = 0;
  virtual void OnButtonRect() {}
  virtual void OnButtonShowAll() = 0;
  void OnButtonRotateL();
  void OnButtonRotateR();
  void OnButtonPreview() {}
  // Saves the placement and ends the modal loop; a non-modal dialog leaves the registry
  // and goes.
  void OnClose();
  int onAcadKeepFocus() const { return 1; }

  // CRegWnd
  bool HasWindow() const override { return !m_bDestroyed; }
  void DestroyWindow() override;

  int m_bNonModal = 0;
  std::string m_sKey;
  QPushButton m_btnClose;
  int m_bColor = 1;
  int m_nBackground = 1;  // 0 white, 1 black
  std::string m_sTitle;

 protected:
  // placeKey: where OnClose saves the placement in the frame's settings file.
  CDlgPreviewBase(unsigned nIDTemplate, const char* placeKey, QWidget* pParent);

  // The dialog of type Dlg under sKey (Dlg::kDefaultKey when empty), restored and raised;
  // made, shown and registered when there is none and bCreate is set. *pbNew: 1 when
  // none was found.
  template <class Dlg>
  static Dlg* OpenNonModal(QWidget* pParent, int bCreate, const std::string& sKey, int* pbNew) {
    const std::string key = sKey.empty() ? std::string(Dlg::kDefaultKey) : sKey;
    Dlg* dlg = dynamic_cast<Dlg*>(Registered(key));
    if (pbNew) *pbNew = dlg ? 0 : 1;
    if (dlg) {
      dlg->ShowUnder(key, false);
    } else if (bCreate) {
      dlg = new Dlg(pParent);
      dlg->m_bNonModal = 1;
      dlg->ShowUnder(key, true);
    }
    return dlg;
  }

  // Keeps the colour box and radios of the controls made around the preview and wires
  // every button to its handler.
  void TakeControls(const frames::PreviewControls& c);
  // The colour and background fields from the controls (save) or the controls from them.
  void UpdateColourData(bool save);
  // Turns the entities about the origin; the dialog then refreshes its preview.
  virtual void Rotate(double angle) = 0;
  static void TurnAboutOrigin(JImageArray& list, double angle);

  void OnDestroy() override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  // A double click or a right-button press closes the dialog.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // The live window registered under key, if any.
  static CRegWnd* Registered(const std::string& key);
  void ShowUnder(const std::string& key, bool created);
  // Leaves the registry and deletes the non-modal dialog once its events are done.
  void EndNonModal();

  const char* m_placeKey;
  QCheckBox* m_pColor = nullptr;
  QRadioButton* m_pWhite = nullptr;
  QRadioButton* m_pBlack = nullptr;
  bool m_bDestroyed = false;
};
