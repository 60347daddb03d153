#pragma once
// The options frame's "其它设置" page: how tables are sized when they move between
// Excel and a drawing, and how drawings are previewed in a window. Kept under
// "FKEY_BASE_CFG" (preview) and "FKEY_EXCEL_CFG" (the Excel settings record).
#include <string>

#include "QuorFrame/ui/CDlgOptions.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QLineEdit;
class QRadioButton;

class QUORFRAMEUI_EXPORT CDlgOptionOther : public CDlgOptions {
 public:
  enum : int {
    IDC_GROUP_EXCEL = 226,
    IDC_BY_SCALE = 239,
    IDC_FIXED = 242,
    IDC_SCALE = 214,
    IDC_ROW_HEIGHT = 216,
    IDC_FONT_HEIGHT = 221,
    IDC_GROUP_PREVIEW = 200,
    IDC_PREVIEW_2D = 246,
    IDC_PREVIEW_3D = 247,
    IDC_TRUETYPE = 215,
  };

  explicit CDlgOptionOther(QWidget* pParent = nullptr);
  ~CDlgOptionOther() override;

  // The built-in values: the Excel settings record's own defaults, one 2-D preview and
  // a TrueType sampling factor of 1.
  void Reset();
  int OpenDlgDoModal();
  // Enables the size boxes that the chosen sizing uses.
  void UpdatePreview();
  // Members to boxes (bSave false) or boxes to members; false (members unchanged, the
  // person told) when a box holds no number.
  bool UpdateData(bool bSave);

  // The page's defaults: the built-in values with the default configuration file's
  // values over them.
  void OnReset() override;
  void SaveFile(const std::string& sPrefix, const std::string& sFile) override;
  // Keys missing from the file keep the page's current values.
  void LoadFile(const std::string& sPrefix, const std::string& sFile) override;

  int m_nRowHeight = 0;
  double m_dScale = 0;
  double m_dFontHeight = 0;
  int m_nExcelType = 0;
  double m_dTrueType = 0;
  int m_nPreviewMode = 0;

  QRadioButton* m_radioScale = nullptr;
  QRadioButton* m_radioFixed = nullptr;
  QLineEdit* m_editScale = nullptr;
  QLineEdit* m_editRowHeight = nullptr;
  QLineEdit* m_editFontHeight = nullptr;
  QRadioButton* m_radio2D = nullptr;
  QRadioButton* m_radio3D = nullptr;
  QLineEdit* m_editTrueType = nullptr;

 protected:
  int OnInitDialog() override;

 private:
  void ReadFrom(const std::string& sFile);
};
