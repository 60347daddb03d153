/*
 * Carries a page table into a grid control and back again. FillPage sizes the grid to the table,
 * then gives each cell its kind, alignment, text, font height and, for picture cells, the picture
 * settings; ReadPage rebuilds a table from what the grid holds at that moment. Both address cells
 * by the same row and column, so the two sides must agree on their counts. The remaining helpers
 * put a caption on a widget and report the screen size.
 */
#include "ui/table/PageFill.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/sCellText.h"
#include "QuorGrid/ui/CGridCtrl.h"

namespace tablepage {

namespace {
// Starts from the cell's present font, so only the height changes; a cell without a font starts
// from a value-initialised LOGFONTW.
void SetFontHeight(CGridCellBase* cell, int height) {
  const LOGFONTW* cur = cell->GetFont();
  LOGFONTW lf = cur ? *cur : LOGFONTW();
  lf.lfHeight = height;
  cell->SetFont(&lf);
}
}  // namespace

void FillPage(CGridCtrl& grid, CTableParam& table, double dTextScale, int nImageColor,
              int nImageWOrB) {
  grid.SetRowCount(table.m_nRow);
  grid.SetColumnCount(table.m_nCol);
  grid.SetFixedRowCount(0);
  grid.SetFixedColumnCount(0);
  table.ReviseParam();
  grid.ResetSelectedRange();
  // ReviseParam works on the table itself, so the counts are given again to match the table as it
  // stands afterwards; the loops below use the same counts.
  grid.SetRowCount(table.m_nRow);
  grid.SetColumnCount(table.m_nCol);
  // The cast drops a fraction: a height of 7.6 reaches the grid as 7. Column widths are treated
  // alike.
  for (int r = 0; r < table.m_nRow; ++r)
    grid.SetRowHeight(r, static_cast<int>(table.m_aRowHeight[r]));
  for (int c = 0; c < table.m_nCol; ++c)
    grid.SetColumnWidth(c, static_cast<int>(table.m_aColWidth[c]));
  const uint32_t centred = static_cast<uint32_t>(CWndOpr::TurnCadAlignToDlg(1, 1));
  for (int r = 0; r < table.m_nRow; ++r)
    for (int c = 0; c < table.m_nCol; ++c) {
      sCellText* src = table.GetItemPtr(r, c);
      CGridCellBase* cell = grid.GetCell(r, c);
      // With either side absent the grid cell keeps what it already had.
      if (!src || !cell) continue;
      cell->SetType(src->m_nType);
      const uint32_t format =
          static_cast<uint32_t>(CWndOpr::TurnCadAlignToDlg(src->HAlign(), src->VAlign()));
      if (src->m_nType == 1 || src->m_nType == 5) {
        cell->SetFormat(format);
        // A dTextScale of 2.5 gives 12 here (12.5 cut down), while an empty cell below gets 2.
        SetFontHeight(cell, static_cast<int>(dTextScale * 5.0));
        ImageSetup item;
        // Kind 5 takes over all the picture settings of the cell; kind 1 takes only the name, the
        // database part and the scale, leaving the rest at the defaults of ImageSetup.
        if (src->m_nType == 5) {
          item = *src;
        } else {
          item.m_sImgName = src->m_sImgName;
          item.CopyDatabase(*src);
          item.m_dScale = src->m_dScale;
        }
        cell->SetText(src->m_sImgName);
        cell->SetPreImage(item);
        cell->SetImageColor(nImageColor);
        cell->SetImageWOrB(nImageWOrB);
      } else if (src->m_sImgName.empty()) {
        cell->SetText(std::string());
        cell->SetFormat(centred);
        SetFontHeight(cell, static_cast<int>(dTextScale));
      } else {
        cell->SetText(src->m_sImgName);
        cell->SetFormat(format);
        src->m_dTextHeight = std::trunc(src->m_dTextHeight) / 2.0;
        SetFontHeight(cell, static_cast<int>(src->m_dTextHeight));
      }
    }
  grid.Refresh();
}

void ReadPage(const CGridCtrl& grid, CTableParam& table) {
  // Sizes and rows are appended below, so the table has to be reset before anything is read.
  table.ResetParam(1);
  table.m_nRow = grid.GetRowCount();
  table.m_nCol = grid.GetColumnCount();
  for (int r = 0; r < table.m_nRow; ++r) table.m_aRowHeight.push_back(grid.GetRowHeight(r, true));
  for (int c = 0; c < table.m_nCol; ++c) table.m_aColWidth.push_back(grid.GetColumnWidth(c, true));
  for (int r = 0; r < table.m_nRow; ++r) {
    RowCell row;
    for (int c = 0; c < table.m_nCol; ++c) {
      // Added even when the grid has no cell here, so that position c in the row stays grid column
      // c.
      sCellText text;
      if (CGridCellBase* cell = grid.GetCell(r, c)) {
        text.m_sText = cell->GetText();
        CWndOpr::TurnDlgAlignToCad(static_cast<int>(cell->GetFormat()), text.HAlign(),
                                   text.VAlign());
        const LOGFONTW* lf = cell->GetFont();
        text.m_dTextHeight = lf ? lf->lfHeight : 0;
        text.m_nType = cell->GetType();
        const ImageSetup item = cell->GetPreImage();
        text.m_dScale = item.m_dScale;
        text.m_sImgName = item.m_sImgName;
        text.CopyDatabase(item);
      }
      row.Add(text);
    }
    table.Add(row);
  }
}

void SetCaption(QWidget* w, const std::string& text) {
  // A null widget fails both casts and the last test, so nothing happens.
  if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(QString::fromStdString(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setText(QString::fromStdString(text));
  else if (w)
    w->setWindowTitle(QString::fromStdString(text));
}

QSize ScreenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  // The whole primary screen, task bar included; 1024 x 768 stands in when there is no screen.
  return s ? s->size() : QSize(1024, 768);
}

}  // namespace tablepage
