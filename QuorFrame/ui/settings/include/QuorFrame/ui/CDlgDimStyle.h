#pragma once
// The dimension-style option page: the system dimension style's name, its two name
// suffix switches and twenty-one properties in a grid, with a sample redrawn after
// every change. The drawing and plot scales and the unit beside the sample only shape
// the sample: the page says so, and they are taken from the drawing settings each time
// the page is filled.
#include <string>

#include "QuorFrame/ui/CDlgOptions.h"
#include "QuorView/JDimStyle.h"

class CGridCtrl;
class CViewCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class QUORFRAMEUI_EXPORT CDlgDimStyle : public CDlgOptions {
 public:
  static constexpr unsigned kTemplate = 615;
  static constexpr int kGridId = 50033;
  static constexpr const char* kSection = "FKEY_DIMSTYLE_SYSTEM";
  static constexpr const char* kSampleOnly = "两项比例与尺寸单位只用于右上方示例，不保存";

  explicit CDlgDimStyle(QWidget* pParent = nullptr);
  ~CDlgDimStyle() override;

  int OnSetActive() override;
  void OnReset() override;
  void SaveFile(const std::string& sPrefix, const std::string& sFile) override;
  void LoadFile(const std::string& sPrefix, const std::string& sFile) override;

  // Controls to members (bSave) or back; false when a number field holds no number
  // (the person is told).
  bool UpdateData(bool bSave = true);
  // m_dimStyle into the page, and the page back into m_dimStyle.
  void FillPage();
  void ReadPage();
  // Redraws the sample from the page's values.
  void DrawSample();
  // One step of spin 205 (bDraw) or 204; d -1 is the upper arrow.
  void OnSpin(bool bDraw, int d);

  QComboBox* m_cbUnit = nullptr;  // 222
  double m_dPlotScale = 100;      // 201
  CViewCtrl* m_wndPreview = nullptr;  // 245
  double m_dDrawScale = 100;      // 202
  int m_bAddScale = 1;            // 232
  int m_bAddUnit = 0;             // 233
  std::string m_sStyleName = "QRCAD_";  // 251
  CGridCtrl* m_grid = nullptr;
  JDimStyle m_dimStyle;
  int m_bLoaded = 0;
  int m_nLastBinding = 0;

  QLineEdit* m_editPlotScale = nullptr;  // 201
  QLineEdit* m_editDrawScale = nullptr;  // 202
  QToolButton* m_spinPlotUp = nullptr;   // 204
  QToolButton* m_spinPlotDown = nullptr;
  QToolButton* m_spinDrawUp = nullptr;   // 205
  QToolButton* m_spinDrawDown = nullptr;
  QLabel* m_sampleOnly = nullptr;
  QLineEdit* m_editStyleName = nullptr;  // 251
  QCheckBox* m_checkAddScale = nullptr;  // 232
  QCheckBox* m_checkAddUnit = nullptr;   // 233
  QPushButton* m_btnPick = nullptr;      // 472
  QPushButton* m_btnCreate = nullptr;    // 498
  QPushButton* m_btnReplace = nullptr;   // 499

 protected:
  int OnInitDialog() override;

 private:
  class GridOwner;
  GridOwner* m_pGridOwner = nullptr;
};
