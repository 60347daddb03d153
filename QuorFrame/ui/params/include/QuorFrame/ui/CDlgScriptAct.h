#pragma once
// The action dialog "新建动作" / "编辑动作": name, kind, drag and display options of
// one action of a script and its place in the script's action list. The script editor
// fills the public members, runs it and, on OK, reads the action and the position.
#include <QDialog>
#include <string>
#include <vector>

#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class QUORFRAMEUI_EXPORT CDlgScriptAct : public QDialog {
 public:
  enum {
    IDD = 244,
    IDC_PATH = 2023,
    IDC_NAME = 2033,
    IDC_SUFFIX = 2032,
    IDC_DRAG_DRAW = 2020,
    IDC_GRIPS = 2027,
    IDC_DRAG_LAST = 2024,
    IDC_PREVIEW_ONLY = 2087,
    IDC_OWN_OUTPUT = 2031,
    IDC_PRIORITY = 2025,
    IDC_TEXT = 2026,
    IDC_KIND0 = 2017,
    IDC_2D3D = 2029,
    IDC_AUTO_NAME = 2073,
    IDC_POSITION = 2035,
  };
  // The radio buttons of the seven kinds, in kind order.
  static constexpr int kKindIds[7] = {2017, 2018, 2019, 2021, 2022, 2028, 2034};

  explicit CDlgScriptAct(QWidget* parent = nullptr);
  ~CDlgScriptAct() override;

  int DoModal();
  // The action into the controls (the auto-naming check keeps its state).
  void UpdateViewFromData(JAction& action);
  // The controls into the action and the position.
  void UpdateDataFromView(JAction& action);
  // Any of the seven kind buttons was clicked.
  void OnRadioDraw();
  void OnOK();

  // Members as the caller sets and reads them.
  int m_bDragDraw = 0;
  int m_bGrips = 0;
  int m_bDragLast = 0;
  int m_bPreviewOnly = 0;
  int m_bOwnOutput = 0;
  int m_bPriority = 0;
  std::string m_sText;
  int m_nKind = 0;
  int m_b2D3D = 0;
  int m_bAutoName = 1;
  JAction m_action;
  std::vector<std::string> m_arPosition;
  int m_nPosition = 0;
  int m_bEdit = 0;

  QComboBox* NameCombo() const { return m_pName; }
  QComboBox* PositionCombo() const { return m_pPosition; }
  QWidget* Control(int id) const;

 protected:
  void showEvent(QShowEvent* e) override;
  int OnInitDialog();

 private:
  // Members from the controls (save) or the controls from the members.
  void UpdateData(bool save);

  QLineEdit* m_pPath = nullptr;
  QComboBox* m_pName = nullptr;
  QComboBox* m_pSuffix = nullptr;
  QLineEdit* m_pText = nullptr;
  QComboBox* m_pPosition = nullptr;
  QCheckBox* m_pChecks[8] = {};
  QRadioButton* m_pKinds[7] = {};
  bool m_bInitialised = false;
};
