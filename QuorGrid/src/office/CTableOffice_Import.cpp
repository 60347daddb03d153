// A worksheet range read into a table: displayed texts with superscript runs marked,
// text heights, alignment, row heights and column widths in drawing units, merges.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "QuorView/JOfficeSet.h"
#include "office/OfficeRound.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using namespace plat::office;

namespace {

constexpr const char* kImportTitle = "正在读取 Excel...";

struct ImportProgress {
  bool open = false;
  void Begin() {
    plat::Ui().ProgressBegin(kImportTitle, plat::kProgressHint, 100);
    open = true;
  }
  bool Step(long long pos, const std::string& text) { return plat::Ui().ProgressStep(pos, text); }
  ~ImportProgress() {
    if (open) plat::Ui().ProgressEnd();
  }
};

std::string MergeText() { return std::string(kImportTitle) + "合并单元格\n\n" + plat::kProgressHint; }


using gridoffice::Round;

int ReadRange(Application& app, CLinkExcelInfo& link, CTableParam& table) {
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  Worksheet sheet = app.ActiveSheet();
  if (!sheet.IsAttached()) return 1;
  Range used = sheet.UsedRange();
  if (!used.IsAttached()) return -1;
  int r0 = used.Row(), c0 = used.Column();
  long long n = used.RowsCount(), m = used.ColumnsCount();
  int firstRow = r0, firstCol = c0;
  if (link.IsSelectRange()) {
    long long lastRow = std::min<long long>(link.m_nRow2, r0 + n - 1);
    long long lastCol = std::min<long long>(link.m_nCol2, c0 + m - 1);
    firstRow = link.m_nRow1 > r0 && link.m_nRow1 <= lastRow ? link.m_nRow1 : r0;
    firstCol = link.m_nCol1 > c0 && link.m_nCol1 <= lastCol ? link.m_nCol1 : c0;
    n = lastRow - firstRow + 1;
    m = lastCol - firstCol + 1;
  }
  if (n < 1 || m < 1) return 0;
  if (n * m > CTableOffice::kMaxReadCells) {
    plat::Ui().MessageBox(CTableOffice::kTooLarge, "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  // Read into staging lists: a refused, cancelled or failed read leaves the table as
  // it was. Cells are built in place: a table cell is heavy to copy.
  const int N = static_cast<int>(n), M = static_cast<int>(m);
  std::vector<RowCell> rows;
  rows.reserve(static_cast<size_t>(N));
  CDoubleArray heights, widths;
  UnionArray hor, ver;
  ImportProgress progress;
  progress.Begin();
  Range cells = sheet.Cells();
  std::vector<signed char> merged(static_cast<size_t>(N) * static_cast<size_t>(M), 0);
  for (int i = 0; i < N; ++i) {
    rows.emplace_back();
    std::vector<sCellText>& row = rows.back().Vector();
    row.reserve(static_cast<size_t>(M));
    for (int j = 0; j < M; ++j) {
      const int r = firstRow + i, c = firstCol + j;
      row.emplace_back();
      sCellText& cell = row.back();
      cell.m_dTextHeight = 3.0;
      cell.HAlign() = 1;
      cell.VAlign() = 1;
      Range range = cells.Item(r, c);
      if (!range.IsAttached()) return -1;
      cell.m_sText = CTableOffice::CellText(range);
      if (j == 0)
        heights.push_back(setup.m_nMode == 0 ? Round(range.Height() / setup.m_dScale)
                                                    : static_cast<double>(setup.m_nRowHeight));
      if (i == 0) {
        // Characters to drawing units by the factors the export multiplies by.
        double rh = range.RowHeight();
        const double chars = range.ColumnWidth();
        if (setup.m_nMode == 0)
          widths.push_back(Round(chars / (CTableOffice::kWidthFactor * setup.m_dScale)));
        else if (rh > 0)
          widths.push_back(Round(setup.m_nRowHeight * chars / (rh * CTableOffice::kWidthFactor)));
      }
      merged[static_cast<size_t>(i) * M + j] = range.MergeCells().IsTrue() ? -1 : 0;
      double size = range.GetFont().Size();
      if (setup.m_nMode == 0) {
        if (size > 0) cell.m_dTextHeight = std::trunc(size / (setup.m_dScale / 2) + 0.5) / 2;
      } else {
        cell.m_dTextHeight = std::trunc(setup.m_dFontHeight * 2 + 0.5) / 2;
      }
      Variant h = range.HorizontalAlignment();
      Variant v = range.VerticalAlignment();
      cell.HAlign() = h.type == Variant::Number ? JOfficeSet::GetJHAlign(static_cast<long>(h.num)) : 1;
      cell.VAlign() = v.type == Variant::Number ? JOfficeSet::GetJVAlign(static_cast<long>(v.num)) : 1;
      const long long index = static_cast<long long>(i) * M + j;
      if (!progress.Step((index + 1) * 80 / N / M,
                         plat::CFormat("%s第 %d 行, 第 %d 列\n\n%s", kImportTitle, r, c, plat::kProgressHint)))
        return 0;
    }
  }
  // Horizontal merges, row by row; vertical merges, column by column. A merged area
  // that reaches outside the range is cut to it.
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < M; ++j) {
      const long long index = static_cast<long long>(i) * M + j;
      if (!progress.Step(80 + (index + 1) * 10 / N / M, MergeText())) return 0;
      if (merged[static_cast<size_t>(index)] != -1) continue;
      Range area = cells.Item(firstRow + i, firstCol + j).MergeArea();
      int k = std::min(area.Column() + area.ColumnsCount() - 1, firstCol + M - 1) - (firstCol + j) + 1;
      if (k > 1) {
        hor.Add(sUnion(i, j, j + k - 1));
        j += k - 1;
      }
    }
  for (int j = 0; j < M; ++j)
    for (int i = 0; i < N; ++i) {
      if (!progress.Step(90 + (static_cast<long long>(j) * N + i + 1) * 10 / N / M, MergeText())) return 0;
      if (merged[static_cast<size_t>(i) * M + j] != -1) continue;
      Range area = cells.Item(firstRow + i, firstCol + j).MergeArea();
      int k = std::min(area.Row() + area.RowsCount() - 1, firstRow + N - 1) - (firstRow + i) + 1;
      if (k > 1) {
        ver.Add(sUnion(j, i, i + k - 1));
        i += k - 1;
      }
    }
  table.m_nRow = N;
  table.m_nCol = M;
  for (RowCell& row : rows) {
    table.Vector().emplace_back();
    table.Vector().back().Vector().swap(row.Vector());
  }
  table.m_aRowHeight.insert(table.m_aRowHeight.end(), heights.begin(), heights.end());
  table.m_aColWidth.insert(table.m_aColWidth.end(), widths.begin(), widths.end());
  for (const sUnion& u : hor) table.m_aHorUnion.Add(u);
  for (const sUnion& u : ver) table.m_aVerUnion.Add(u);
  return 1;
}

}  // namespace

std::string CTableOffice::CellText(const Range& cell) {
  std::string text = cell.Text();
  if (cell.GetFont().Superscript().IsNull()) {
    std::string rebuilt;
    bool open = false;
    const int n = cell.GetCharacters().Count();
    for (int i = 1; i <= n; ++i) {
      Characters ch = cell.GetCharacters(i, 1);
      Variant sup = ch.GetFont().Superscript();
      if (sup.IsTrue() && !open) {
        rebuilt += "{{up|";
        open = true;
      } else if (!sup.IsTrue() && !sup.IsNull() && open) {
        rebuilt += "}}";
        open = false;
      }
      rebuilt += ch.Text();
    }
    if (open) rebuilt += "}}";
    text = rebuilt;
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

int CTableOffice::ReadExcelFile(Application app, CLinkExcelInfo& link, CTableParam& table) {
  if (!app.IsAttached()) return 0;
  int rc;
  try {
    rc = ReadRange(app, link, table);
  } catch (const std::exception&) {
    rc = -1;
  }
  if (rc < 0) {
    plat::Ui().MessageBox(kIrregular, "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  return rc;
}

int CTableOffice::ReadExcelFile(CTableParam& table, const std::string& path, int sheet) {
  CLinkExcelInfo link;
  link.m_sPath = path;
  link.m_nSheet = sheet;
  Application app;
  int created = 0, opened = 0;
  if (!OpenExcelApp(app, link, &created, &opened)) return 0;
  CTableParam read;
  int rc = ReadExcelFile(app, link, read);
  if (rc) {
    // Only what a read fills changes hands; the table's other fields stay.
    table.ResetParam(1);
    table.Vector().swap(read.Vector());
    table.m_nRow = read.m_nRow;
    table.m_nCol = read.m_nCol;
    table.m_aRowHeight.swap(read.m_aRowHeight);
    table.m_aColWidth.swap(read.m_aColWidth);
    table.m_aHorUnion.Vector().swap(read.m_aHorUnion.Vector());
    table.m_aVerUnion.Vector().swap(read.m_aVerUnion.Vector());
  }
  // Close what this call opened, whatever the read gave.
  if (created) {
    app.GetWorkbooks().Close();
    app.Quit();
  } else if (opened) {
    // The workbook the open activated is the one this call opened.
    Workbook book = app.ActiveWorkbook();
    if (book.IsAttached()) book.Close(false);
  }
  return rc;
}
