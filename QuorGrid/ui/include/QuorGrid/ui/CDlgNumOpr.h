#pragma once
// The fill dialog: a small pop-up a fill-handle drop opens at the far corner of the
// filled cells. Its preview grid shows every source cell cut into parts; a part switched
// on counts up or down with its own step, and each change writes the fill again (one
// undo step of the target grid). Cancel puts the cells back as they were at the drop.
#include <QDialog>
#include <QPoint>
#include <vector>

#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/QuorGridUiExport.h"

class CGridCtrl;
class CGridFill;
class QPushButton;
class QRadioButton;
class QFrame;

class QUORGRIDUI_EXPORT CDlgNumOpr : public QDialog, public CGridOwner {
 public:
  static constexpr int IDC_PREVIEW = 50866;
  // Preview rows: label, source text, part buttons, steps, previews (1, 2, ..., n).
  static constexpr int ROW_LABEL = 0, ROW_TEXT = 1, ROW_PARTS = 2, ROW_STEP = 3, ROW_FIRST = 4,
                       ROW_SECOND = 5, ROW_DOTS = 6, ROW_LAST = 7;

  explicit CDlgNumOpr(CGridCtrl* pGrid);
  ~CDlgNumOpr() override;

  void SetGrid(CGridCtrl* pGrid) { m_pGrid = pGrid; }
  CGridCtrl* GetGrid() const { return m_pGrid; }
  CGridCtrl* GetPreviewGrid() const { return m_pPreview; }
  // The fill the dialog shows (the target grid's last fill-handle drop).
  CGridFill* GetFill() const;
  CCellRange GetSelectRange() const;

  // Rebuilds the preview grid from the fill's groups (all parts released, steps 1).
  void FillGrid();
  // Takes the part buttons and steps of the preview into the fill, writes the fill into
  // the target grid and shows the previews.
  void WriteToGrid();
  // Shows the previews of the fill as it stands, writing nothing.
  void UpdatePreviews();
  // Sizes the dialog for the expanded flag: the whole face or the expand button alone.
  void ModifyDialog();
  bool IsExpanded() const { return m_bExpanded; }

  void OnButtonMax();
  void OnButtonMin();
  void OnButtonCancel();
  void OnButtonClose();

  QPushButton* GetButtonMax() const { return m_pBtnMax; }
  QPushButton* GetButtonMin() const { return m_pBtnMin; }
  QPushButton* GetButtonCancel() const { return m_pBtnCancel; }
  QPushButton* GetButtonClose() const { return m_pBtnClose; }

  // Dialog units of the dialog's font to pixels.
  QRect MapDialogRect(int x, int y, int w, int h) const;

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void FillGridPreGroup(int nGroup, int& nCol);
  void OnGridClick(int nRow, int nCol);
  void OnEndInPlaceEdit(int nRow, int nCol);
  void ScrollTargetToSource();

  CGridCtrl* m_pGrid = nullptr;
  CGridCtrl* m_pPreview = nullptr;
  QFrame* m_pFrame = nullptr;
  QPushButton* m_pBtnMin = nullptr;
  QPushButton* m_pBtnMax = nullptr;
  QPushButton* m_pBtnCancel = nullptr;
  QPushButton* m_pBtnClose = nullptr;
  std::vector<QRadioButton*> m_aRadios;
  bool m_bExpanded = false;
  std::vector<int> m_aGroupStart;
  CBtnDataBase m_BtnDataBase;
  QPoint m_DragOffset;
  bool m_bRebuilding = false;  // notifications of the preview are ignored meanwhile
};
