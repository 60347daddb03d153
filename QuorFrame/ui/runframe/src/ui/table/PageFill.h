#pragma once
// What the two picture grids share: showing a page table in a grid, reading it back,
// and the page caption.
#include <QSize>
#include <string>

class CGridCtrl;
class CTableParam;
class QWidget;

namespace tablepage {

// Counts, sizes and cells of the grid from the page table (revised on the way); no
// selection is left. Font heights of picture cells derive from dTextScale.
void FillPage(CGridCtrl& grid, CTableParam& table, double dTextScale, int nImageColor,
              int nImageWOrB);
// The grid's cells, sizes, alignments, kinds and pictures as a table.
void ReadPage(const CGridCtrl& grid, CTableParam& table);
// The caption text on a label, a button or any other widget's title.
void SetCaption(QWidget* w, const std::string& text);
QSize ScreenSize();

}  // namespace tablepage
