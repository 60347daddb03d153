#pragma once
// The table initialisation dialog "表格初始化": row and column counts with the default
// row height and column width; OK (or "保存", which keeps the dialog open) builds the
// produced table of that size. A folder tree of table title templates sits beside.
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/CTableTitleParam.h"

class CViewDirTree;
class QComboBox;
class QLineEdit;

class QUORFRAMEUI_EXPORT CDlgTableTitle : public CResizingDialog {
 public:
  enum : int {
    IDD = 239,
    IDC_KIND = 2053,
    IDC_BROWSE = 1019,
    IDC_COLS = 209,
    IDC_COL_WIDTH = 222,
    IDC_ROWS = 206,
    IDC_ROW_HEIGHT = 213,
    IDC_DESC = 226,
    IDC_NAME = 251,
    IDC_TREE_PLACE = 248,
    IDC_TREE = 50968,
    IDC_SPIN_ROWS = 230,
    IDC_SPIN_COLS = 231,
    IDC_SPIN_ROW_HEIGHT = 247,
    IDC_SPIN_COL_WIDTH = 241,
    IDC_SAVE = 2055,
  };

  explicit CDlgTableTitle(QWidget* parent = nullptr);
  ~CDlgTableTitle() override;

  // Re-checks the fields: the size edits enabled, counts and sizes raised to their least.
  void UpdatePreview();
  // A spin's step: the field minus the reported change, kept at its least; 0.
  int OnSpin(int spinId, int delta);
  // Fields from the controls (false, with a message, when one is no whole number) or
  // into them.
  bool UpdateData(bool bSaveAndValidate);
  // "保存": the fields into the produced table, the dialog stays.
  void OnSave();

  QComboBox* m_cmbKind = nullptr;
  QLineEdit* m_wndBrowse = nullptr;
  int m_nCol = 6;
  int m_nColWidth = 20;
  int m_nRow = 6;
  int m_nRowHeight = 8;
  std::string m_sDesc;
  std::string m_sName;
  CTableTitleParam m_Table;
  int m_nMode = 0;
  CViewDirTree* m_pTree = nullptr;
  int m_nMinRow = 1;
  int m_nMinCol = 1;
  std::string m_sCaption = "表格初始化";

 protected:
  int OnInitDialog() override;
  void OnSize(int nType, int cx, int cy) override;
  void accept() override;

 private:
  // The fields into the produced table; false when a field does not validate.
  bool ApplyFields();
  QLineEdit* Edit(int id) const;
};
