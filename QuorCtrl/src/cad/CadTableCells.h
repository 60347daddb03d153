#pragma once
// What the font and layer lists share: a read-only table of whole rows whose cells are
// edited by one line editor laid over them.
#include <QHeaderView>
#include <QTableWidget>
#include <functional>
#include <string>
#include <utility>

#include "QuorCtrl/cad/CListCtrlEdit.h"

namespace cadtable {

// Rows are picked whole and one at a time; Qt never edits a cell itself.
inline void SetUpTable(QTableWidget& table, int rowHeight) {
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setSelectionMode(QAbstractItemView::SingleSelection);
  table.verticalHeader()->hide();
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->setDefaultSectionSize(rowHeight);
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.horizontalHeader()->setStretchLastSection(false);
}

// The hidden line editor over the table's cells; onNotify hears its keys and focus.
inline CListCtrlEdit* MakeCellEdit(QTableWidget& table, std::function<void(int)> onNotify) {
  auto* edit = new CListCtrlEdit(table.viewport());
  edit->m_pOwnerList = &table;
  edit->setFont(table.font());
  edit->hide();
  edit->onNotify = std::move(onNotify);
  return edit;
}

inline void SetRowHeight(QTableWidget& table, int height) {
  table.verticalHeader()->setDefaultSectionSize(height);
  for (int r = 0; r < table.rowCount(); ++r) table.setRowHeight(r, height);
}

inline std::string CellText(const QTableWidget& table, int row, int col) {
  const QTableWidgetItem* it = table.item(row, col);
  return it ? it->text().toStdString() : std::string();
}

// A cell made on first writing is centred.
inline void SetCellText(QTableWidget& table, int row, int col, const std::string& text) {
  QTableWidgetItem* it = table.item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    table.setItem(row, col, it);
  }
  it->setText(QString::fromStdString(text));
}

// After a committed edit: Return stays, Down moves to the next row (the first after the
// last), any other key edits the same cell again.
inline void EditOn(int key, int row, int col, int rowCount,
                   const std::function<void(int, int)>& startEdit) {
  if (key == Qt::Key_Return || row < 0) return;
  if (key == Qt::Key_Down) row = row + 1 >= rowCount ? 0 : row + 1;
  startEdit(row, col);
}

}  // namespace cadtable
