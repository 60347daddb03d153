#pragma once
// The import window: a workbook file, one of its worksheets and a range (or the whole
// worksheet) read into a table with the link that names them, handed to the table
// editor through the host command "QS_EXCEL_IMPORTING".
#include <QDialog>

#include "Quorsheet/CSheetEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class __attribute__((visibility("default"))) CDlgExcelImport : public QDialog, public CSheetEditor {
 public:
  explicit CDlgExcelImport(QWidget* parent = nullptr);
  ~CDlgExcelImport() override;

  bool HasWindow() const override { return !m_bGone; }
  void DestroyWindow() override;
  // Placement beside the running spreadsheet's window (or at the screen's right), a
  // stored placement, the workbook another part asked for.
  void InitDialog() override;
  void ShowNormal() override;
  void Minimize() override { showMinimized(); }
  void Hide() override { hide(); }
  CTableParam TableFromView() override { return m_TableParam; }

  // Fills the worksheet list from the file named.
  void LoadSheets();
  // Reads the range (wholeSheet: the used range) and, when it was read, hands it over.
  void Import(bool wholeSheet);

  QLineEdit* m_pFile = nullptr;
  QComboBox* m_pSheet = nullptr;
  QLineEdit* m_pRange = nullptr;
  QPushButton* m_pImportRange = nullptr;
  QPushButton* m_pImportSheet = nullptr;
  QLabel* m_pRunning = nullptr;
  // The spreadsheet's window found at opening; 0 when none.
  unsigned m_nSpreadsheetWnd = 0;

 private:
  bool m_bGone = false;
};
