#pragma once
// The default-value and group editor: a variable's default values, point list, group
// table or choice table (or a script's value sets) in an editable grid, with rows
// inserted, added and deleted, a table sized, tab-separated files imported and saved,
// and, given a script, a preview run shown in the 3-D preview window. Callers fill the
// public fields, run it modally and on OK read m_arrVar.
#include <QPointer>
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CDefVarEdit.h"
#include "QuorFrame/ui/CDlgImage3D.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

class CGridCtrl;
class CRunJScriptOut;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class QUORFRAMEUI_EXPORT CDlgScriptDefVar : public CResizingDialog, public CGridOwner {
 public:
  enum {
    IDD = 246,
    IDC_FRAME = 239,
    IDC_GRID = 50899,
    IDC_IMPORT = 2070,
    IDC_FILE = 2086,
    IDC_SAVE = 2071,
    IDC_BIND = 2069,
    IDC_DELETE = 236,
    IDC_INSERT = 233,
    IDC_VARCOUNT = 503,
    IDC_ADD = 238,
    IDC_SELECTBOX = 235,
    IDC_ROWCOUNT = 507,
    IDC_SETROW = 237,
    IDC_COLCOUNT = 504,
    IDC_SETCOL = 234,
    IDC_AUTOPREVIEW = 2038,
    IDC_ACTION = 2092,
    IDC_PREVIEW = 2039,
    IDC_APPLY = 2040,
  };

  explicit CDlgScriptDefVar(QWidget* parent = nullptr);
  ~CDlgScriptDefVar() override;

  int DoModal();

  // The caller's fields (they live in the grid logic).
  JVariable& m_var;
  JVariableArray& m_arrVar;
  JVariable*& m_pVar;
  JScript& m_script;
  int& m_nVarIndex;
  int& m_nMode;
  int m_bShowAutoPreview = 0;
  int m_bAutoPreviewResult = 0;
  std::string m_sPreviewTitle = "设置组-预览图";
  std::string m_sSizeKey;
  CBtnDataBase m_btnData;

  void UpdateViewFromData();
  void UpdateDataFromView();
  void OnButtonImport();
  void OnButtonSave();
  void OnButtonDelete();
  void OnButtonInsert();
  void OnButtonAdd();
  void OnButtonSelectBox();
  void OnButtonSetRow();
  void OnButtonSetCol();
  void OnButtonPreview();
  void OnButtonApply();
  void OnOK();
  void OnCancel();

  CGridCtrl* GetGrid() const { return m_pGrid; }
  CDefVarEdit& Edit() { return m_edit; }
  QWidget* Control(int id) const;
  // The preview window the last preview showed (null when none).
  CDlgImage3D* PreviewWindow() const { return m_pPreview; }

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

 protected:
  int OnInitDialog() override;
  void OnDestroy() override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Fields from the controls (save) or the controls from the fields.
  void UpdateData(bool save);
  void ShowPreview(CRunJScriptOut& out);

  CDefVarEdit m_edit;
  CGridCtrl* m_pGrid = nullptr;
  QLineEdit* m_pFile = nullptr;
  QCheckBox* m_pBind = nullptr;
  QCheckBox* m_pAutoPreview = nullptr;
  QSpinBox* m_pVarCount = nullptr;
  QSpinBox* m_pRowCount = nullptr;
  QSpinBox* m_pColCount = nullptr;
  QComboBox* m_pAction = nullptr;
  QPointer<CDlgImage3D> m_pPreview;
  int m_bAutoPreview = 0;
  bool m_bClosing = false;
};
