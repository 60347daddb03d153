// Tables exchanged with workbook files through the office layer: the displayed text of
// each cell, superscript runs, sizes in points and column-width units, merges.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorView/CExcelSetup.h"
#include "QuorView/JOfficeSet.h"
#include "QuorGrid/CTableOffice.h"
#include "Quorsheet/CPickCADTable.h"
#include "excel/SheetExcel.h"
#include "cadhost/acedads.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"
#include "platform/UiHooks.h"

using namespace plat::office;

// Receives the sheet names and returns a zero-based index, or a negative number to cancel. While
// it is null, ReadExcelFile takes the first sheet.
CPickCADTable::SheetChooser CPickCADTable::s_chooseSheet = nullptr;

namespace {

constexpr const char* kReadTitle = "正在读取 Excel...";
constexpr const char* kWriteTitle = "正在保存到 Excel...";
// Turns a width in points into Excel's column-width units when writing: 100 points give 16.335,
// rounded to 16.
constexpr double kPointsToWidth = 0.16335;

void Warn(const std::string& text) { plat::Ui().MessageBox(text, "Quorsheet", plat::MB_OK | plat::MB_ICONWARNING); }

// Whatever path leaves the operation, the workbook is closed unsaved and the private
// instance ends, unless it was handed to the user.
struct ExcelScope {
  Application app;
  Workbook book;
  // Set by WriteExcelFile once the user controls the instance; from then on the destructor leaves
  // Excel running.
  bool handedOver = false;
  ~ExcelScope() {
    if (handedOver || !app.IsAttached()) return;
    if (book.IsAttached()) book.Close(false);
    app.GetWorkbooks().Close();
    app.Quit();
  }
};

// Ties the progress display to a scope, so every return and exception ends it. Step takes a
// position out of 100, and false from it means the user cancelled.
struct Progress {
  Progress(const char* title) { plat::Ui().ProgressBegin(title, plat::kProgressHint, 100); }
  ~Progress() { plat::Ui().ProgressEnd(); }
  bool Step(long long pos, const std::string& text) { return plat::Ui().ProgressStep(pos, text); }
};

double Trunc(double v) { return std::trunc(v); }


// Codes are 0 left, 1 centre and 2 right. General alignment counts as left; a value that is not a
// number, or any other constant, falls back to centre.
int HorCode(const Variant& v) {
  if (v.type != Variant::Number) return 1;
  const long a = static_cast<long>(v.num);
  if (a == xlLeft || a == xlGeneral) return 0;
  if (a == xlRight) return 2;
  return 1;
}

int VerCode(const Variant& v) {
  if (v.type != Variant::Number) return 1;
  const long a = static_cast<long>(v.num);
  if (a == xlTop) return 0;
  if (a == xlBottom) return 2;
  return 1;
}

// The reverse of HorCode, except that general does not survive a round trip: it is read as 0 and
// written back as left. Codes outside 0 to 2 become general.
long HorConst(int code) { return code == 0 ? xlLeft : code == 1 ? xlCenter : code == 2 ? xlRight : xlGeneral; }
long VerConst(int code) { return code == 0 ? xlTop : code == 1 ? xlCenter : code == 2 ? xlBottom : xlGeneral; }

}  // namespace

// 1 read, 0 failed, -1 cancelled; out filled only on 1. A link with a range reads that
// range, clipped to the used range.
int sheetexcel::ReadSheet(Worksheet& sheet, const CLinkExcelInfo* link, CTableParam& out) {
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  Range used = sheet.UsedRange();
  if (!used.IsAttached()) return 0;
  int rows = used.RowsCount(), cols = used.ColumnsCount();
  int r0 = used.Row(), c0 = used.Column();
  // Rows and columns are Excel's 1-based numbers with both ends included. A link to rows 2 to 10
  // on a sheet used in rows 4 to 8 gives r0 = 4 and rows = 5. A range wholly outside the used
  // cells gives a count below 1 and fails at the next test.
  if (link && link->IsSelectRange()) {
    const int r1 = std::max(link->m_nRow1, r0), r2 = std::min(link->m_nRow2, r0 + rows - 1);
    const int c1 = std::max(link->m_nCol1, c0), c2 = std::min(link->m_nCol2, c0 + cols - 1);
    r0 = r1;
    c0 = c1;
    rows = r2 - r1 + 1;
    cols = c2 - c1 + 1;
  }
  if (rows < 1 || cols < 1) return 0;
  // The product is formed in long long so that two large int counts cannot overflow before the
  // limit is tested.
  if (static_cast<long long>(rows) * cols > CPickCADTable::kMaxCells) {
    acutPrintf("%s", CPickCADTable::kTooLarge);
    return 0;
  }
  Progress progress(kReadTitle);
  Range cells = sheet.Cells();
  // Everything is collected in a local table and moved to the caller only at the end, so a cancel
  // or failure midway leaves the caller's table untouched.
  CTableParam t;
  t.m_nRow = rows;
  t.m_nCol = cols;
  // One flag per cell, row by row. The merge passes below use it to ask Excel for a merge area
  // only where there is one.
  std::vector<char> merged(static_cast<size_t>(rows) * cols, 0);
  t.Vector().reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    t.Vector().emplace_back();
    std::vector<sCellText>& row = t.Vector().back().Vector();
    row.reserve(static_cast<size_t>(cols));
    for (int j = 0; j < cols; ++j) {
      const int r = r0 + i, c = c0 + j;
      row.emplace_back();
      sCellText& cell = row.back();
      cell.m_dTextHeight = 3.0;
      Range x = cells.Item(r, c);
      if (!x.IsAttached()) return 0;
      cell.m_sText = CTableOffice::CellText(x);
      // The row's first cell supplies its height. Mode 0 divides the points by the scale and
      // rounds, so 27 points at scale 2 give 14; other modes give every row the fixed height from
      // the setup.
      if (j == 0)
        t.m_aRowHeight.push_back(setup.m_nMode == 0 ? Trunc(x.Height() / setup.m_dScale + 0.5)
                                                    : static_cast<double>(setup.m_nRowHeight));
      if (i == 0) {
        if (setup.m_nMode == 0) {
          t.m_aColWidth.push_back(Trunc(x.Width() / setup.m_dScale + 0.5));
        } else {
          const double rh = x.RowHeight();
          // Keeps the column's proportion to the first row: width 90 beside a row height of 18,
          // with a fixed height of 10, gives 50. A row height of zero would divide by zero, so the
          // fixed height serves as the width instead.
          t.m_aColWidth.push_back(rh > 0 ? Trunc(setup.m_nRowHeight * x.Width() / rh + 0.5) : setup.m_nRowHeight);
        }
      }
      merged[static_cast<size_t>(i) * cols + j] = x.MergeCells().IsTrue() ? 1 : 0;
      const float size = static_cast<float>(x.GetFont().Size());
      // Heights are rounded to the nearest half unit. In mode 0, size 11 at scale 3 is 3.67 and
      // becomes 3.5; other modes take the font height from the setup.
      cell.m_dTextHeight = setup.m_nMode == 0 ? Trunc(size / (setup.m_dScale * 0.5) + 0.5) * 0.5
                                              : Trunc(setup.m_dFontHeight * 2.0 + 0.5) * 0.5;
      cell.HAlign() = HorCode(x.HorizontalAlignment());
      cell.VAlign() = VerCode(x.VerticalAlignment());
      const long long k = static_cast<long long>(i) * cols + j;
      // Reading cells takes the first 80 percent and each merge pass takes 10 more. In a table of
      // 10 rows and 4 columns, the 20th cell reports 40.
      if (!progress.Step((k + 1) * 80 / rows / cols,
                         plat::CFormat("%s第 %d 行, 第 %d 列\n\n%s", kReadTitle, r, c, plat::kProgressHint)))
        return -1;
    }
  }
  const std::string mergeText = std::string(kReadTitle) + "合并单元格\n\n" + plat::kProgressHint;
  // Records the horizontal part of merges, one union per row: row, first column, last column, all
  // zero-based within the table. If the table starts at A1, a merge over B2:D3 gives (1,1,3) and
  // (2,1,3). The loop then jumps past the run so that its other cells add no shorter unions.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const long long k = static_cast<long long>(i) * cols + j;
      if (!progress.Step((k + 1) * 10 / rows / cols + 80, mergeText)) return -1;
      if (!merged[static_cast<size_t>(k)]) continue;
      Range area = cells.Item(r0 + i, c0 + j).MergeArea();
      // A merge reaching outside the used range is cut to it.
      const int n = std::min(area.Column() + area.ColumnsCount() - 1, c0 + cols - 1) - (c0 + j) + 1;
      if (n > 1) t.m_aHorUnion.Add(sUnion(i, j, j + n - 1));
      if (n > 1) j += n - 1;
    }
  // The same search down the columns, with the union's place now a column and its ends rows. The
  // B2:D3 merge adds (1,1,2), (2,1,2) and (3,1,2), so a block appears in both lists.
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i) {
      const long long k = static_cast<long long>(j) * rows + i;
      if (!progress.Step((k + 1) * 10 / rows / cols + 90, mergeText)) return -1;
      if (!merged[static_cast<size_t>(i) * cols + j]) continue;
      Range area = cells.Item(r0 + i, c0 + j).MergeArea();
      const int n = std::min(area.Row() + area.RowsCount() - 1, r0 + rows - 1) - (r0 + i) + 1;
      if (n > 1) t.m_aVerUnion.Add(sUnion(j, i, i + n - 1));
      if (n > 1) i += n - 1;
    }
  out = std::move(t);
  return 1;
}

namespace {

// A cell text with its superscript markup taken out: the plain text and the
// superscript runs (1-based first character and count, in code points).
std::string PlainText(const std::string& text, std::vector<std::pair<int, int>>& runs) {
  std::string out;
  int chars = 0;
  size_t at = 0;
  // Counts code points in UTF-8 by skipping continuation bytes, whose top two bits are 10. A
  // Chinese character of three bytes counts once.
  auto count = [](const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  for (;;) {
    const size_t open = text.find("{{up|", at);
    const size_t close = open == std::string::npos ? open : text.find("}}", open + 5);
    // Markup that is unclosed or empty ends the search, and the rest of the text, any later markup
    // included, is kept as written. "10{{up|-3}} m" becomes "10-3 m" with the run (3,2).
    if (open == std::string::npos || close == std::string::npos || close == open + 5) break;
    const std::string before = text.substr(at, open - at), mid = text.substr(open + 5, close - open - 5);
    out += before;
    chars += count(before);
    runs.emplace_back(chars + 1, count(mid));
    out += mid;
    chars += count(mid);
    at = close + 2;
  }
  return out + text.substr(at);
}

// Guards the unchecked indexing in WriteExcelFile: each counted row needs a height and enough
// cells, and each counted column a width. Surplus entries are allowed and ignored, and the counts
// must fit the sheet limits.
bool Consistent(const CTableParam& t) {
  if (t.m_nRow < 0 || t.m_nCol < 0 || t.GetSize() < t.m_nRow) return false;
  if (static_cast<int>(t.m_aRowHeight.size()) < t.m_nRow || static_cast<int>(t.m_aColWidth.size()) < t.m_nCol)
    return false;
  if (t.m_nRow > kMaxSheetRows || t.m_nCol > kMaxSheetCols) return false;
  for (int r = 0; r < t.m_nRow; ++r)
    if (t.GetAt(r).GetSize() < t.m_nCol) return false;
  return true;
}

}  // namespace

// The sheet number is zero-based, and -1 asks the chooser; an empty file name opens the file
// dialog. Returns 1 when read, 0 on failure and kCancelled when the user backs out, and the table
// changes only on 1.
int CPickCADTable::ReadExcelFile(CTableParam& table, const std::string& fileIn, int sheet) {
  std::string file = fileIn;
  if (file.empty()) {
    plat::FileDialogRequest req;
    req.open = true;
    req.initialPath = "*.xlsx";
    req.defaultExt = "xlsx";
    req.filter = "EXCEL 文件(*.xls,*.xlsx)|*.xls;*.xlsx||";
    std::vector<std::string> chosen;
    if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return kCancelled;
    file = chosen.front();
  }
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  // Declared outside the try so that it outlives it: an exception is reported in the handler
  // first, and then the destructor closes the book and quits Excel.
  ExcelScope scope;
  scope.app = Application::Create();
  if (!scope.app.IsAttached()) {
    Warn(kExcelFailing);
    return 0;
  }
  try {
    scope.book = scope.app.GetWorkbooks().Open(file, 0, true);
    if (!scope.book.IsAttached()) {
      Warn("无法打开工作簿：" + file + "\n" + scope.app.LastError());
      return 0;
    }
    Worksheets sheets = scope.book.GetWorksheets();
    if (sheets.Count() < 1) {
      Warn("工作簿中没有工作表：" + file);
      return 0;
    }
    if (sheet == -1) {
      std::vector<std::string> names;
      for (int i = 1; i <= sheets.Count(); ++i) names.push_back(sheets.Item(i).Name());
      sheet = s_chooseSheet ? s_chooseSheet(names) : 0;
      if (sheet < 0) return kCancelled;
    }
    if (sheet < 0 || sheet >= sheets.Count()) {
      Warn(plat::CFormat("工作簿中没有第 %d 个工作表：", sheet + 1) + file);
      return 0;
    }
    // Excel numbers sheets from 1, hence the added one.
    Worksheet ws = sheets.Item(sheet + 1);
    CTableParam read;
    const int rc = sheetexcel::ReadSheet(ws, nullptr, read);
    if (rc != 1) return rc < 0 ? kCancelled : 0;
    // Only what a read fills changes hands; the table's other fields stay.
    table.ResetParam(1);
    table.Vector().swap(read.Vector());
    table.m_nRow = read.m_nRow;
    table.m_nCol = read.m_nCol;
    table.m_aRowHeight.swap(read.m_aRowHeight);
    table.m_aColWidth.swap(read.m_aColWidth);
    table.m_aHorUnion.Vector().swap(read.m_aHorUnion.Vector());
    table.m_aVerUnion.Vector().swap(read.m_aVerUnion.Vector());
    return 1;
  } catch (const std::exception& ex) {
    Warn(std::string("读取工作簿失败：") + ex.what());
    return 0;
  }
}

// Builds a new workbook and leaves it open and unsaved in a visible Excel. A cancel returns 0 just
// like a failure, and the half-filled workbook is then closed by the scope.
int CPickCADTable::WriteExcelFile(CTableParam& table, std::string* savedPath) {
  if (!Consistent(table)) {
    Warn("表格不完整（行、列或行高列宽缺失），无法导出到 Excel！");
    return 0;
  }
  const CExcelSetup setup = JOfficeSet::GetExcelSetup();
  ExcelScope scope;
  scope.app = Application::Create();
  if (!scope.app.IsAttached()) {
    Warn(kExcelFailing);
    return 0;
  }
  try {
    scope.book = scope.app.GetWorkbooks().Add();
    Worksheet sheet = scope.book.ActiveSheet();
    Range cells = sheet.Cells();
    Progress progress(kWriteTitle);
    const long long h = table.m_aHorUnion.GetSize(), v = table.m_aVerUnion.GetSize();
    const std::string mergeText = std::string(kWriteTitle) + "合并单元格\n\n" + plat::kProgressHint;
    // Merging comes before the cells are filled because a picture is sized to its cell's merge
    // area, which must exist by then.
    for (long long i = 0; i < h; ++i) {
      if (!progress.Step(i * 10 / (h + v), mergeText)) return 0;
      const sUnion& u = table.m_aHorUnion[static_cast<int>(i)];
      // Unions with negative or reversed ends are passed over. The union (1,1,3) starts at cell
      // (2,2), is resized to one row by three columns, and so merges B2:D2.
      if (u.m_nPlace < 0 || u.m_nStart < 0 || u.m_nEnd < u.m_nStart) continue;
      cells.Item(u.m_nPlace + 1, u.m_nStart + 1).Resize(1, u.m_nEnd - u.m_nStart + 1).Merge(false);
    }
    for (long long j = 0; j < v; ++j) {
      if (!progress.Step((h + j) * 10 / (h + v) + 10, mergeText)) return 0;
      const sUnion& u = table.m_aVerUnion[static_cast<int>(j)];
      if (u.m_nPlace < 0 || u.m_nStart < 0 || u.m_nEnd < u.m_nStart) continue;
      cells.Item(u.m_nStart + 1, u.m_nPlace + 1).Resize(u.m_nEnd - u.m_nStart + 1, 1).Merge(false);
    }
    const int N = table.m_nRow, M = table.m_nCol;
    // The fixed size mode scales widths by the first row's height: a row lower than a
    // millimetre must not divide by zero.
    double firstRow = N > 0 ? table.m_aRowHeight[0] : 0.0;
    if (!(firstRow > 0)) firstRow = setup.m_nRowHeight > 0 ? setup.m_nRowHeight : 10.0;
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < M; ++c) {
        const sCellText& cell = table.GetAt(r).GetAt(c);
        Range x = cells.Item(r + 1, c + 1);
        // Set once per row, from its first cell, and only in mode 0; other modes keep the new
        // sheet's own row heights.
        if (c == 0 && setup.m_nMode == 0) x.SetRowHeight(static_cast<double>(static_cast<long>(Trunc(setup.m_dScale * table.m_aRowHeight[r] + 0.5))));
        if (r == 0) {
          // In mode 0 a width of 40 at scale 3 gives 19.6 and becomes 20 units. In other modes the
          // sheet's actual row height sets the proportion: with 15 points, width 40 and a first
          // row of 8, the result is 12.
          const double w = table.m_aColWidth[c];
          const double chars = setup.m_nMode == 0 ? Trunc(w * kPointsToWidth * setup.m_dScale + 0.5)
                                                  : Trunc(x.Height() * w * kPointsToWidth / firstRow + 0.5);
          x.SetColumnWidth(chars);
        }
        if (setup.m_nMode == 0)
          x.GetFont().SetSize(static_cast<float>((cell.m_dTextHeight * 2.0 * setup.m_dScale + 0.5) * 0.5));
        x.SetHorizontalAlignment(HorConst(cell.HAlign()));
        x.SetVerticalAlignment(VerConst(cell.VAlign()));
        // Types 1 and 5 are written as pictures from their image bytes; without bytes the cell
        // stays empty, and its text is not written.
        if (cell.m_nType == 1 || cell.m_nType == 5) {
          if (!cell.m_arImage.empty()) {
            x.Activate();
            Range area = x.MergeArea();
            Picture pic = sheet.GetPictures().InsertBytes(cell.m_arImage);
            if (pic.IsAttached()) {
              // The picture is stretched over the whole merge area, cut down to whole points.
              pic.BringToFront();
              pic.SetWidth(Trunc(area.Width()));
              pic.SetHeight(Trunc(area.Height()));
            }
          }
        } else {
          std::string text;
          text.reserve(cell.m_sText.size());
          // Drops a carriage return only when a line feed follows, so "a\r\nb" becomes "a\nb"
          // while a lone one stays.
          for (size_t i = 0; i < cell.m_sText.size(); ++i)
            if (!(cell.m_sText[i] == '\r' && i + 1 < cell.m_sText.size() && cell.m_sText[i + 1] == '\n'))
              text += cell.m_sText[i];
          // Texts stay texts: a drawing's "=..." or "001" is no formula or number.
          if (cell.m_nType == 6)
            x.SetFormula(text);
          else if (!text.empty()) {
            std::vector<std::pair<int, int>> runs;
            // The plain text must be in the cell before superscripts are set, because the runs
            // count characters of that text and not of the marked-up one.
            x.SetValue(Variant::MakeString(PlainText(text, runs)));
            for (const auto& run : runs) x.GetCharacters(run.first, run.second).GetFont().SetSuperscript(true);
          }
        }
        if (!progress.Step((static_cast<long long>(r) * M + c) * 80 / N / M + 20,
                           plat::CFormat("%s第 %d 行, 第 %d 列\n\n%s", kWriteTitle, r + 1, c + 1, plat::kProgressHint)))
          return 0;
      }
    // Inserting pictures activates their cells, so the first cell is activated again before the
    // user sees the sheet.
    cells.Item(1, 1).Activate();
    scope.app.SetUserControl(true);
    scope.app.SetVisible(true);
    // Up to this line any cancel or exception still closes the workbook and ends the instance.
    scope.handedOver = true;
    if (savedPath) *savedPath = scope.book.FullName();
    return 1;
  } catch (const std::exception& ex) {
    Warn(std::string("写入工作簿失败：") + ex.what());
    return 0;
  }
}

// Names come in sheet order, so an index into them suits ReadExcelFile, while ImportRange needs
// one more. The list is empty when Excel cannot start or the file cannot be opened.
std::vector<std::string> CPickCADTable::SheetNames(const std::string& file) {
  std::vector<std::string> names;
  ExcelScope scope;
  scope.app = Application::Create();
  if (!scope.app.IsAttached()) return names;
  try {
    scope.book = scope.app.GetWorkbooks().Open(file, 0, true);
    if (!scope.book.IsAttached()) {
      Warn("无法打开工作簿：" + file + "\n" + scope.app.LastError());
      return names;
    }
    Worksheets sheets = scope.book.GetWorksheets();
    for (int i = 1; i <= sheets.Count(); ++i) names.push_back(sheets.Item(i).Name());
  } catch (const std::exception& ex) {
    Warn(std::string("读取工作簿失败：") + ex.what());
    // A failure midway gives no names at all, never a partial list.
    names.clear();
  }
  return names;
}

// Unlike in ReadExcelFile, the sheet number here starts at 1. The table and link are replaced
// together, and only on success.
int CPickCADTable::ImportRange(const std::string& file, int sheet, const std::string& range, CTableParam& table,
                               CLinkExcelInfo& link) {
  ExcelScope scope;
  scope.app = Application::Create();
  if (!scope.app.IsAttached()) {
    Warn(kExcelFailing);
    return 0;
  }
  try {
    scope.book = scope.app.GetWorkbooks().Open(file, 0, true);
    if (!scope.book.IsAttached()) {
      Warn("无法打开工作簿：" + file + "\n" + scope.app.LastError());
      return 0;
    }
    Worksheets sheets = scope.book.GetWorksheets();
    if (sheet < 1 || sheet > sheets.Count()) {
      Warn(plat::CFormat("工作簿中没有第 %d 个工作表：", sheet) + file);
      return 0;
    }
    Worksheet ws = sheets.Item(sheet);
    CLinkExcelInfo got;
    // The link keeps the full name Excel reports for the workbook, not the path as passed in.
    got.m_sPath = scope.book.FullName();
    got.m_nSheet = sheet;
    if (!range.empty()) {
      Range r = ws.GetRange(range);
      if (!r.IsAttached()) {
        Warn("单元格区域无效：" + range);
        return 0;
      }
      // Ends are included: "B3:D7" gives rows 3 to 7 and columns 2 to 4. ReadSheet later clips its
      // reading to the used cells, but the link keeps the range as asked for.
      got.m_nRow1 = r.Row();
      got.m_nRow2 = r.Row() + r.RowsCount() - 1;
      got.m_nCol1 = r.Column();
      got.m_nCol2 = r.Column() + r.ColumnsCount() - 1;
    }
    CTableParam read;
    const int rc = sheetexcel::ReadSheet(ws, &got, read);
    if (rc != 1) return rc < 0 ? kCancelled : 0;
    // A second import replaces the first.
    table = std::move(read);
    link = got;
    return 1;
  } catch (const std::exception& ex) {
    Warn(std::string("读取工作簿失败：") + ex.what());
    return 0;
  }
}

// Reads from the Excel the user already has running, and so uses no ExcelScope, whose destructor
// would quit it. Returns 0 without a message when no workbook is active or no selection can be
// obtained.
int CPickCADTable::ImportRunning(int wholeSheet, CTableParam& table, CLinkExcelInfo& link) {
  // The user's instance: it stays open, with every workbook the user has in it.
  Application app = Application::GetActive();
  if (!app.IsAttached() || !app.ActiveWorkbook().IsAttached()) return 0;
  try {
    CLinkExcelInfo got;
    if (!CTableOffice::GetExcelSelect(app, got, wholeSheet)) return 0;
    Worksheet ws = app.ActiveSheet();
    CTableParam read;
    const int rc = sheetexcel::ReadSheet(ws, &got, read);
    if (rc != 1) return rc < 0 ? kCancelled : 0;
    table = std::move(read);
    link = got;
    return 1;
  } catch (const std::exception& ex) {
    Warn(std::string("读取工作簿失败：") + ex.what());
    return 0;
  }
}
