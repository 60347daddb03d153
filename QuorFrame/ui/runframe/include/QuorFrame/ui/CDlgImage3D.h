#pragma once
// The 3-D preview dialog ("预览图纸3D"): a drawing in a 3-D preview control that the user
// looks at, turns by quarter turns about the origin, fits and saves as a picture. Shown
// modally by its owner, or non-modal through OpenDlgDoNoModal, which keeps one dialog
// per key in the window registry.
#include <string>

#include "QuorFrame/ui/CDlgPreviewBase.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorView/ui/CQuor3DCtrl.h"

class QUORFRAMEUI_EXPORT CDlgImage3D : public CDlgPreviewBase {
 public:
  enum {
    IDD = 1204,
    IDC_PREVIEW = 245,
    IDC_SHOW = 239,
    IDC_COLOR = 231,
    IDC_BACKGROUND = 244,
    IDC_WHITE = 243,
    IDC_BLACK = 242,
    IDC_CLOSE = 1,
    IDC_SAVEBMP = 104,
    IDC_RECT = 201,
    IDC_SHOWALL = 213,
    IDC_ROTATE_R = 249,
    IDC_ROTATE_L = 251,
  };
  static constexpr const char* kDefaultKey = "DLG_IMAGE_PREVIEW_3D";
  static constexpr const char* kPlaceKey = "PREVIEW3D_DLG";
  static constexpr const char* kCaption = "预览图纸3D";
  // The keep-focus query of the CAD host, answered with 1.
  static constexpr unsigned kAcadKeepFocus = 28929;

  explicit CDlgImage3D(QWidget* pParent = nullptr);

  // The dialog under sKey (kDefaultKey when empty), restored and raised; created and
  // registered when there is none and bCreate is set. *pbNew: 1 when none was found.
  static CDlgImage3D* OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                       int* pbNew);

  // Reads the colour box and the background radios, then repaints the preview.
  void UpdatePreview() override;
  // The caption becomes "<template caption> - s"; an empty s changes nothing.
  void SetWindowTitle(const std::string& s);

  void OnBtnSavebmp() override;
  void OnButtonShowAll() override;

  CQuor3DCtrl m_3DCtrl;

 protected:
  int OnInitDialog() override;
  void Rotate(double angle) override;
};
