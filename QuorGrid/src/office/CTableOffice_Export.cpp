// A table written into a worksheet: merges, texts, alignment, font sizes, row heights
// and column widths converted from drawing units, and the pictures of picture cells.
#include <cmath>
#include <vector>

#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "QuorView/JOfficeSet.h"
#include "office/OfficeRound.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using namespace plat::office;

namespace {

constexpr const char* kExportTitle = "正在保存到 Excel...";

// Ties the progress display to a scope: the destructor ends it on every return and on an
// exception. A false result from Step makes the exporters stop.
struct ExportProgress {
  ExportProgress() { plat::Ui().ProgressBegin(kExportTitle, plat::kProgressHint, 100); }
  ~ExportProgress() { plat::Ui().ProgressEnd(); }
  bool Step(long long pos, const std::string& text) { return plat::Ui().ProgressStep(pos, text); }
};

using gridoffice::Round;

// Codes other than 0, 1 and 2 fall back to general alignment.
long HorzConst(int code) { return code == 0 ? xlLeft : code == 1 ? xlCenter : code == 2 ? xlRight : xlGeneral; }
long VertConst(int code) { return code == 0 ? xlTop : code == 1 ? xlCenter : code == 2 ? xlBottom : xlGeneral; }

// Every row holds the columns, and every row and column has its size.
bool Consistent(const CTableParam& t) {
  // The writers index rows, cells, heights and widths with no checks of their own, so this has to
  // pass first. Containers larger than the table are accepted.
  if (t.m_nRow < 0 || t.m_nCol < 0 || t.GetSize() < t.m_nRow) return false;
  if (static_cast<int>(t.m_aRowHeight.size()) < t.m_nRow || static_cast<int>(t.m_aColWidth.size()) < t.m_nCol) return false;
  if (t.m_nRow > kMaxSheetRows || t.m_nCol > kMaxSheetCols) return false;
  for (int r = 0; r < t.m_nRow; ++r)
    if (t.GetAt(r).GetSize() < t.m_nCol) return false;
  return true;
}

// Indexes in the table start at 0 and in the sheet at 1. A horizontal union with place 2, start 1
// and end 3 merges one row of three cells from row 3, column 2; in a vertical union the place is
// the column. This runs before the cells are filled because PutPicture sizes a picture by its
// merged area.
bool Merges(const CTableParam& t, Range& cells, ExportProgress& progress) {
  const long long k = t.m_aHorUnion.GetSize(), l = t.m_aVerUnion.GetSize();
  const std::string text = std::string(kExportTitle) + "合并单元格\n\n" + plat::kProgressHint;
  for (long long i = 0; i < k; ++i) {
    if (!progress.Step(i * 10 / (k + l), text)) return false;
    const sUnion& u = t.m_aHorUnion[static_cast<int>(i)];
    // A malformed union is skipped and does not fail the export.
    if (u.m_nPlace < 0 || u.m_nStart < 0 || u.m_nEnd < u.m_nStart) continue;
    cells.Item(u.m_nPlace + 1, u.m_nStart + 1).Resize(1, u.m_nEnd - u.m_nStart + 1).Merge(false);
  }
  for (long long i = 0; i < l; ++i) {
    if (!progress.Step((k + i) * 10 / (k + l) + 10, text)) return false;
    const sUnion& u = t.m_aVerUnion[static_cast<int>(i)];
    if (u.m_nPlace < 0 || u.m_nStart < 0 || u.m_nEnd < u.m_nStart) continue;
    cells.Item(u.m_nStart + 1, u.m_nPlace + 1).Resize(u.m_nEnd - u.m_nStart + 1, 1).Merge(false);
  }
  return true;
}

// A text that a spreadsheet shows unchanged as a number is written as one; every other
// text (formulas included) stays text.
void PutText(Range& r, const std::string& text) {
  // Drops the carriage return of each CR LF pair; a lone one stays.
  std::string t;
  t.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) t += text[i];
  // At most 15 characters are tried, as a double keeps 15 significant decimal digits. The number
  // must also format back to the same text: "12.5" is written as a number, while "007" would come
  // back as "7" and so stays text.
  if (!t.empty() && t.size() < 16 && t.find_first_not_of("-0123456789.E+") == std::string::npos) {
    char* end = nullptr;
    double d = plat::CStrtod(t.c_str(), &end);
    if (end && *end == '\0' && FormatNumber(d, "General") == t) {
      r.SetValue(d);
      return;
    }
  }
  r.SetValue(t);
}

// The picture a cell carries (a stored bitmap, or an attached image file).
const std::vector<uint8_t>* PictureOf(const sCellText& cell) {
  // The stored bitmap wins over the attached file. The pointer refers to the cell's own bytes, so
  // it lasts only while the cell is unchanged.
  if (cell.m_nType != 1 && cell.m_nType != 5) return nullptr;
  if (!cell.m_arImage.empty()) return &cell.m_arImage;
  if (!cell.m_arFile.empty()) return &cell.m_arFile;
  return nullptr;
}

void PutPicture(Worksheet& sheet, Range& r, const std::vector<uint8_t>& bytes) {
  r.Activate();
  Range area = r.MergeArea();
  Picture pic = sheet.GetPictures().InsertBytes(bytes);
  if (!pic.IsAttached()) return;  // no image a workbook holds: the cell stays empty
  pic.BringToFront();
  // Keeps the picture just inside the cell's borders: an area with top 30.75 and height 40.5 gives
  // top 31 and height 39.
  pic.SetTop(std::trunc(area.Top()) + 1);
  pic.SetLeft(std::trunc(area.Left()) + 1);
  pic.SetWidth(std::trunc(area.Width()) - 1);
  pic.SetHeight(std::trunc(area.Height()) - 1);
}

void Sizes(const CTableParam& t, const CExcelSetup& setup, Range& cell, int i, int j) {
  // Each row's height is set once, at its first column, and each column's width once, at the first
  // row. Outside mode 0 row heights are left alone.
  if (j == 0 && setup.m_nMode == 0) cell.SetRowHeight(Round(t.m_aRowHeight[i] * setup.m_dScale));
  if (i == 0) {
    const double w = t.m_aColWidth[j];
    // Widths keep their fraction: the import divides by the same factors and gets the
    // table's width back.
    if (setup.m_nMode == 0) {
      cell.SetColumnWidth(w * CTableOffice::kWidthFactor * setup.m_dScale);
    } else {
      // Here the width follows the height the sheet's row already has, keeping the table's
      // proportion of column width to first row height. The test on first prevents a division by
      // zero.
      const double first = std::trunc(t.m_aRowHeight.empty() ? 0 : t.m_aRowHeight[0]);
      if (first > 0) cell.SetColumnWidth(cell.Height() * w * CTableOffice::kWidthFactor / first);
    }
  }
}

void Format(Range& target, const sCellText& cell, const CExcelSetup& setup) {
  target.SetHorizontalAlignment(HorzConst(cell.HAlign()));
  target.SetVerticalAlignment(VertConst(cell.VAlign()));
  // Rounds to the nearest half point: a scaled height of 10.3 gives trunc(21.1) / 2 = 10.5.
  if (setup.m_nMode == 0) target.GetFont().SetSize(std::trunc(cell.m_dTextHeight * setup.m_dScale * 2 + 0.5) / 2);
}

void Refuse() { plat::Ui().MessageBox(CTableOffice::kInconsistent, "Quorvid", plat::MB_OK | plat::MB_ICONWARNING); }

}  // namespace

// Starts its own Excel and, on success, leaves it open with the new workbook for the user. Returns
// 1 on success and 0 when the table is refused, Excel can't be started, the user stops or an
// exception is thrown.
int CTableOffice::WriteExcelFile(CTableParam& table) {
  if (!Consistent(table)) {
    Refuse();
    return 0;
  }
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  Application app = Application::Create();
  if (!app.IsAttached()) {
    plat::Ui().MessageBox(kExcelFailing, "Quorvid", plat::MB_OK);
    return 0;
  }
  Workbook book = app.GetWorkbooks().Add();
  Worksheet sheet = book.ActiveSheet();
  Range cells = sheet.Cells();
  // Whatever stops the export ends the Excel it started.
  auto abandon = [&]() {
    // Closes without saving. The lambda returns 0 so that callers can leave with its result.
    book.Close(false, std::string());
    app.GetWorkbooks().Close();
    app.Quit();
    return 0;
  };
  try {
    // Declared inside the try block, so an exception ends the progress display before the handler
    // closes Excel.
    ExportProgress progress;
    if (!Merges(table, cells, progress)) return abandon();
    const int N = table.m_nRow, M = table.m_nCol;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < M; ++j) {
        const sCellText& cell = table.GetAt(i).GetAt(j);
        Range r = cells.Item(i + 1, j + 1);
        Sizes(table, setup, r, i, j);
        Format(r, cell, setup);
        if (const std::vector<uint8_t>* pic = PictureOf(cell))
          PutPicture(sheet, r, *pic);
        else
          PutText(r, cell.m_sText);
        // Merging used the range below 20, and the cells fill 20 to 99. With 10 rows and 5
        // columns, row index 4 and column index 0 give 20 * 80 / 10 / 5 + 20 = 52.
        if (!progress.Step(static_cast<long long>(i * M + j) * 80 / N / M + 20,
                           plat::CFormat("%s第 %d 行, 第 %d 列\n\n%s", kExportTitle, i + 1, j + 1, plat::kProgressHint)))
          return abandon();
      }
  } catch (const std::exception&) {
    return abandon();
  }
  cells.Item(1, 1).Activate();
  // User control keeps Excel running once the program's references to it are released.
  app.SetUserControl(true);
  app.SetVisible(true);
  return 1;
}

// Writes into a sheet the caller owns. On failure or a stop it returns 0 and leaves what was
// already written; closing the workbook is up to the caller.
int CTableOffice::WriteExcelFile(CTableParam& table, Worksheet& sheet) {
  if (!sheet.IsAttached()) return 0;
  if (!Consistent(table)) {
    Refuse();
    return 0;
  }
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  const int N = table.m_nRow, M = table.m_nCol;
  // H is the number of leading rows formatted cell by cell, read from the digits at the start of
  // sFormulaX after any blanks. No digits gives 0, and then every row is formatted that way.
  int H = 0;
  {
    const std::string& f = table.m_ptData.sFormulaX();
    size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
    long long v = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9' && v < 10000000) v = v * 10 + (f[i++] - '0');
    H = static_cast<int>(v);
    // Leaves at least the last row to the run formatting: "12" in a table of 10 rows gives 9.
    if (H >= N) H = N - 1;
  }
  Range cells = sheet.Cells();
  try {
    ExportProgress progress;
    if (!Merges(table, cells, progress)) return 0;
    // Body rows are formatted a run of equal formats at a time, per column.
    std::vector<int> runStart(static_cast<size_t>(M), -1);
    auto sameFormat = [&](const sCellText& a, const sCellText& b) {
      return a.HAlign() == b.HAlign() && a.VAlign() == b.VAlign() && std::fabs(a.m_dTextHeight - b.m_dTextHeight) < 1e-9;
    };
    // Formats rows s to lastRow of column j in one call, using the format of the run's first cell,
    // then marks the run closed.
    auto flush = [&](int j, int lastRow) {
      const int s = runStart[static_cast<size_t>(j)];
      if (s < 0) return;
      Range target = sheet.GetRange(cells.Item(s + 1, j + 1), cells.Item(lastRow + 1, j + 1));
      Format(target, table.GetAt(s).GetAt(j), setup);
      runStart[static_cast<size_t>(j)] = -1;
    };
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < M; ++j) {
        const sCellText& cell = table.GetAt(i).GetAt(j);
        Range r = cells.Item(i + 1, j + 1);
        Sizes(table, setup, r, i, j);
        if (H < 1 || i < H) {
          Format(r, cell, setup);
        } else {
          int& s = runStart[static_cast<size_t>(j)];
          // s is a reference into runStart, so flush resets it to -1 and the next line opens a new
          // run at this row. With H = 1 and 6 rows, if rows 1 to 3 match and 4 to 5 differ from
          // them, row 4 flushes 1 to 3 and the last row flushes 4 to 5.
          if (s >= 0 && !sameFormat(table.GetAt(s).GetAt(j), cell)) flush(j, i - 1);
          if (s < 0) s = i;
          if (i == N - 1) flush(j, i);
        }
        if (const std::vector<uint8_t>* pic = PictureOf(cell))
          PutPicture(sheet, r, *pic);
        else
          PutText(r, cell.m_sText);
      }
      // Progress advances once per row here, so a stop takes effect only after a whole row is
      // written.
      if (!progress.Step(static_cast<long long>(i) * 80 / N + 20,
                         plat::CFormat("%s第 %d / %d 行\n\n%s", kExportTitle, i + 1, N, plat::kProgressHint)))
        return 0;
    }
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}
