#pragma once
// The layer editor list: one row per CAD layer with a colour swatch; the name is edited
// in place, the colour through the colour-index dialog and the line type through the
// line-type chooser. Each row keeps the record it was made from, so UpdateParam changes
// only what was edited (line-type file, state words and the rest survive).
#include <QTableWidget>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/cad/CListCtrlEdit.h"
#include "QuorStd/CLanguage.h"
#include "QuorStd/JLayerArray.h"

class QUORCTRL_EXPORT CLayerCtrl : public QTableWidget {
 public:
  explicit CLayerCtrl(QWidget* parent = nullptr);
  ~CLayerCtrl() override;

  void OninitList();
  void UpdateCtrl();
  // Commits the edit box and rebuilds m_layers from the rows. 0 (m_layers unchanged,
  // the person told) when a colour cell holds no number.
  int UpdateParam();
  int EditData();
  void SetItemHeight(int height);

  std::string CellText(int row, int col) const;
  void SetCellText(int row, int col, const std::string& text);
  // What a click on the cell does: the edit box, the colour dialog or the chooser.
  void StartEdit(int row, int col);

  JLayerArray m_layers;
  JLayerArray m_lineTypes;
  CLanguage m_language;
  CListCtrlEdit* m_pEdit = nullptr;  // 56001
  int m_nEditCol = -1;
  int m_bEditing = 0;
  int m_nItemHeight = 16;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetColumnWidths();
  void OnEditNotify(int code);
  std::vector<JLayer> m_rowRecords;
};

// An edit box that shows a colour value with its swatch and opens the colour-index
// dialog when clicked.
class QUORCTRL_EXPORT CCadColorEdit : public CListCtrlEdit {
 public:
  explicit CCadColorEdit(QWidget* parent = nullptr);
  std::string m_sText;
  unsigned m_crColor = 0xFFFFFF;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};
