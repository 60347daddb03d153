#pragma once
// The 2-D preview dialog ("预览图纸"): a drawing in the 2-D preview control that the user
// looks at, turns by quarter turns about the origin, fits, recolours, picks a range in
// and saves as a BMP or PNG picture of the preview or as a metafile of the drawing.
// Shown modally by its owner, or non-modal through OpenDlgDoNoModal, which keeps one
// dialog per key in the window registry.
#include <string>

#include "QuorFrame/ui/CDlgPreviewBase.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorView/ui/CViewCtrl.h"

class QCheckBox;

class QUORFRAMEUI_EXPORT CDlgImage : public CDlgPreviewBase {
 public:
  enum {
    IDD = 200,
    IDC_PREVIEW = 245,
    IDC_SHOW = 239,
    IDC_COLOR = 231,
    IDC_WHOLE = 232,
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
  static constexpr const char* kDefaultKey = "DLG_IMAGE_PREVIEW";
  static constexpr const char* kPlaceKey = "PREVIEW_DLG";
  static constexpr const char* kCaption = "预览图纸";

  explicit CDlgImage(QWidget* pParent = nullptr);
  ~CDlgImage() override;

  // The dialog under sKey (kDefaultKey when empty), restored and raised; created and
  // registered when there is none and bCreate is set. *pbNew: 1 when none was found.
  static CDlgImage* OpenDlgDoNoModal(QWidget* pParent, int bCreate, const std::string& sKey,
                                     int* pbNew);

  // Reads the check boxes and radios, sets the preview's colour mode and repaints it.
  void UpdatePreview() override;

  void OnBtnSavebmp() override;
  // The next left-button drag in the preview picks a rectangle.
  void OnButtonRect() override;
  void OnButtonShowAll() override;

  CViewCtrl m_viewCtrl;
  int m_bWholeCheck = 1;

 protected:
  int OnInitDialog() override;
  void OnSize(int nType, int cx, int cy) override;
  void Rotate(double angle) override;

 private:
  void UpdateData(bool save);

  QCheckBox* m_pWhole = nullptr;
};
