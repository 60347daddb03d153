#pragma once
// The group dialog "组设置": a custom group's member list in the script editor's own
// variable view, with the list's default-value sets edited in the default-value editor
// and a group name. The caller sets m_arVar, runs it and on OK reads m_arVar.
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CViewVariable;
class QCheckBox;
class QComboBox;

class QUORFRAMEUI_EXPORT CDlgScriptArVar : public CResizingDialog {
 public:
  enum {
    IDD = 247,
    IDC_FRAME = 239,
    IDC_VIEW = 50966,
    IDC_DEFAULT = 2046,
    IDC_GROUPNAME_SET = 2050,
    IDC_GROUPNAME = 2051,
    IDC_IMPORT = 2065,
    IDC_2D = 2074,
    IDC_COLUMN = 2084,
    IDC_COLUMN_LABEL = 223,
  };

  CDlgScriptArVar(unsigned nIDTemplate = IDD, QWidget* parent = nullptr);
  ~CDlgScriptArVar() override;

  int DoModal();
  void UpdateViewFromData();
  void UpdateDataFromView();
  void OnButtonDefault();
  void OnButtonGroupname();
  void OnSelendokComboGroupname();
  void ReflashCombo(int) {}
  void OnOK();

  QComboBox* m_pComboColumn = nullptr;
  QComboBox* m_pComboGroupName = nullptr;
  int m_b2D = 0;
  JVariableArray m_arVar;
  CViewVariable* m_pView = nullptr;

  QWidget* Control(int id) const;

 protected:
  int OnInitDialog() override;
  void OnSize(int nType, int cx, int cy) override;

 private:
  QCheckBox* m_pCheck2D = nullptr;
};
