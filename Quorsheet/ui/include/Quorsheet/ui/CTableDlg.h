#pragma once
// The table editor: a non-modal window around the grid in which a table is made,
// edited, saved as a file or a header template and, with OK, drawn into the drawing.
#include <QDialog>

#include "Quorsheet/CSheetEditor.h"

class CGridCtrl;
class QAction;

class __attribute__((visibility("default"))) CTableDlg : public QDialog, public CSheetEditor {
 public:
  explicit CTableDlg(QWidget* parent = nullptr);
  ~CTableDlg() override;

  bool HasWindow() const override { return !m_bGone; }
  void DestroyWindow() override;
  void InitDialog() override;
  void ShowNormal() override;
  void Minimize() override;
  void Hide() override;
  CTableParam TableFromView() override;
  void UpdateCellPreviewImage(const sCellText& picture) override;
  std::vector<sCellText> SelectedCells() override;

  CGridCtrl* Grid() const { return m_pGrid; }

  // The commands, also reached through the menus and their keys.
  void InsertRow();
  void DeleteRow();
  void InsertCol();
  void DeleteCol();
  void MergeCells();
  void UnmergeCells();
  // The last confirmed table and the grid's exchange places.
  void SwapAutoSave();
  void ExportExcel();
  void UndoEdit();
  // Ask the height of the selected rows or the width of the selected columns.
  void SetRowHeight();
  void SetColWidth();
  // The size given to the selected rows (mode 0) or columns (mode 1); the dialog's work.
  void ApplySize(int mode, double mm);
  // Asks a name and writes the selected cells as a header template.
  void SaveAsHeader();
  // Asks a template's name and shows its table in the grid.
  void InsertHeader();
  // Looks at and deletes header templates.
  void ManageHeaders();
  // Ask the host to take selected drawing entities as the current cell's picture, and
  // to draw the selected cells' pictures and texts.
  void PickPicture();
  void DrawPictures();
  void OpenFile();
  void SaveFile();
  // Takes the grid's table, auto-saves it and asks the host to draw it.
  void OnOK();

  // Where templates and the auto-save file go (the per-user table library by default).
  std::string m_sFolder;

 private:
  CGridCtrl* m_pGrid = nullptr;
  bool m_bGone = false;
};
