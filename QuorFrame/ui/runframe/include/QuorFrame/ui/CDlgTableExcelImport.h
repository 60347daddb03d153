#pragma once
// The Excel import window: a small top-most window with three buttons that reads the
// selection or the whole current sheet of the workbook open in the suite's Excel into a
// table, and hands it to the table frame that asked for it through
// "QR_TABLE_EXCEL_IMPORTING". It lives in the window registry under
// ("", "DlgTableExcelImport") until it is cancelled or the hand-over closes it.
#include <QDialog>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CWndRegistry.h"

class QPushButton;

class QUORFRAMEUI_EXPORT CDlgTableExcelImport : public QDialog, public CRegWnd {
 public:
  enum : int { IDD = 1206, IDC_CANCEL = 2, IDC_IMPORT_SELECTION = 3, IDC_IMPORT_SHEET = 4 };
  static constexpr const char* kRegKey = "DlgTableExcelImport";
  static constexpr const char* kPlaceKey = "DlgTableExcelImport";
  static constexpr const char* kHandOver = "QR_TABLE_EXCEL_IMPORTING";
  static constexpr const char* kNoWorkbook = "Excel 中没有可导入的工作簿，未导入任何数据！";
  static constexpr const char* kWorkbookFilter =
      "Excel 工作簿 (*.xlsx;*.xlsm;*.xls)|*.xlsx;*.xlsm;*.xls||";

  explicit CDlgTableExcelImport(QWidget* parent = nullptr);
  ~CDlgTableExcelImport() override;

  // Places, shows and attaches Excel as the window opens.
  int OnInitDialog();
  // Button 3 (bWholeSheet 0) and button 4 (1). The table and link are handed over only
  // when a block was read; otherwise the person is told and nothing moves.
  void Import(int bWholeSheet);
  void OnCancel();

  bool HasWindow() const override { return m_bHasWindow; }
  void DestroyWindow() override;

  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnSheet = nullptr;
  QPushButton* m_btnSelection = nullptr;
  CTableParam m_Table;
  CLinkExcelInfo m_LinkExcel;
  std::string m_sFrameKey;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // Saves the placement and leaves the registry, once.
  void OnDestroy();
  bool m_bHasWindow = true;
  bool m_bDestroyed = false;
};
