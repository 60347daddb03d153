// Excel output functions: a script copies sheets into the run's workbook, writes and
// reads cells, searches, places pictures and saves. Workbooks are the run's own: the
// spreadsheet instance is private to the run, and only books the run opened or added
// are ever closed. Data moves cell by cell through the objects, never the clipboard.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "OfficeCall.h"
#include "OfficeFileBackend.h"
#include "OfficeImages.h"
#include "QuorFrame/CRunJSOffice.h"

using namespace officecall;
namespace xo = plat::office;

namespace {


bool SameName(const std::string& a, const std::string& b) { return xo::SamePath(a, b); }

xo::Workbook* FileBook(const ExcelBookPtr& book) {
  officefile::ExcelBook* b = officefile::AsFileBook(book);
  return b && b->Book().IsAttached() ? &b->Book() : nullptr;
}

// The sheet by its 1-based number; 0 or less is the active sheet; beyond the count
// none.
xo::Worksheet ChooseSheet(xo::Workbook& book, int n) {
  xo::Worksheets sheets = book.GetWorksheets();
  if (n > sheets.Count()) return xo::Worksheet();
  return n >= 1 ? sheets.Item(n) : book.ActiveSheet();
}

// Row and column from a script: below 1 reads as 1; beyond the sheet is refused.
bool CellIndex(const std::string& rowText, const std::string& colText, int& row, int& col) {
  row = std::max(1, Int(rowText));
  col = std::max(1, Int(colText));
  return row <= xo::kMaxSheetRows && col <= xo::kMaxSheetCols;
}

void LastUsed(const xo::Worksheet& sheet, int& lastRow, int& lastCol) {
  xo::Range used = sheet.UsedRange();
  lastRow = used.Row() + used.RowsCount() - 1;
  lastCol = used.Column() + used.ColumnsCount() - 1;
}

// Saves b as path; the run's record of its books follows the new name.
bool SaveBookAs(CRunJScriptOut* out, xo::Workbook& b, const std::string& path) {
  const std::string before = b.FullName();
  if (!b.SaveAs(path)) {
    Tell("无法保存文件: " + path);
    return false;
  }
  for (std::string& name : out->m_saBooks)
    if (SameName(name, before)) name = b.FullName();
  return true;
}

// A book opened for one call is closed again when the script asks (close flag 1).
void CloseIfAsked(const ExcelBookPtr& book, const std::string& flag) {
  if (Int(flag) == 1) CRunJSOffice::CloseExcelFile(book);
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNamePart(char c) {
  return IsUpper(c) || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' || c == '.';
}

// A formula moved by (dr, dc) cells, as a paste moves it: relative references follow,
// "$" parts stay; texts in quotes and names of functions are left alone.
std::string ShiftFormula(const std::string& f, int dr, int dc) {
  std::string out;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] == '"') {
      const size_t end = f.find('"', i + 1);
      const size_t stop = end == std::string::npos ? f.size() : end + 1;
      out.append(f, i, stop - i);
      i = stop;
      continue;
    }
    if (i > 0 && IsNamePart(f[i - 1])) {
      out += f[i++];
      continue;
    }
    size_t j = i;
    const bool colAbs = f[j] == '$';
    if (colAbs) ++j;
    const size_t colStart = j;
    while (j < f.size() && IsUpper(f[j]) && j - colStart < 3) ++j;
    const size_t colEnd = j;
    const bool rowAbs = j < f.size() && f[j] == '$';
    if (rowAbs) ++j;
    const size_t rowStart = j;
    while (j < f.size() && IsDigit(f[j])) ++j;
    const bool isRef =
        colEnd > colStart && j > rowStart && (j == f.size() || !(IsNamePart(f[j]) || f[j] == '('));
    if (!isRef) {
      out += f[i++];
      continue;
    }
    long col = 0;
    for (size_t k = colStart; k < colEnd; ++k) col = col * 26 + (f[k] - 'A' + 1);
    long row = std::strtol(f.c_str() + rowStart, nullptr, 10);
    if (!colAbs) col += dc;
    if (!rowAbs) row += dr;
    if (col < 1 || row < 1 || col > xo::kMaxSheetCols || row > xo::kMaxSheetRows) {
      out += "#REF!";
    } else {
      out += (colAbs ? "$" : "") + xo::XlsxColumnName(static_cast<int>(col)) + (rowAbs ? "$" : "") +
             plat::CFormat("%ld", row);
    }
    i = j;
  }
  return out;
}

// Whether text is the text of the number d as a script writes numbers: the shortest
// form at some precision ("7", "3.5", "1e+20"), or Lua's "7.0" for a whole float.
bool IsNumbersOwnText(const std::string& text, double d) {
  for (int p = 1; p <= 17; ++p) {
    const std::string s = plat::CFormat("%.*g", p, d);
    if (s == text || s + ".0" == text) return true;
  }
  return false;
}

// A script's value into a cell as a typed entry ("=..." a formula, a number's own text
// the number), except that text which only looks like a number ("007", "1.50") stays
// that text; a leading apostrophe marks text and is not stored.
void EnterValue(xo::Range cell, const std::string& text) {
  if (!text.empty() && text[0] != '=' && text[0] != '\'') {
    char* end = nullptr;
    const double d = plat::CStrtod(text.c_str(), &end);
    if (end && end != text.c_str() && *end == '\0' && std::isfinite(d) && !IsNumbersOwnText(text, d)) {
      cell.SetValue(xo::Variant::MakeString(text));
      return;
    }
  }
  cell.SetFormula(text);
}

// One cell's content and look, source to destination (dr, dc cells away).
void CopyCell(const xo::Range& s, xo::Range d, int dr, int dc) {
  const std::string f = s.Formula();
  if (!f.empty() && f[0] == '=')
    d.SetFormula(ShiftFormula(f, dr, dc));
  else
    d.SetValue(s.Value());
  d.SetNumberFormat(s.NumberFormat());
  xo::Font sf = s.GetFont(), df = d.GetFont();
  df.SetName(sf.Name());
  df.SetSize(sf.Size());
  df.SetBold(sf.Bold());
  df.SetItalic(sf.Italic());
  df.SetUnderline(sf.Underline());
  df.SetColor(sf.Color());
  xo::Variant h = s.HorizontalAlignment(), v = s.VerticalAlignment();
  if (h.type == xo::Variant::Number) d.SetHorizontalAlignment(static_cast<long>(h.num));
  if (v.type == xo::Variant::Number) d.SetVerticalAlignment(static_cast<long>(v.num));
  d.SetWrapText(s.WrapText());
  for (long edge : {xo::xlEdgeLeft, xo::xlEdgeTop, xo::xlEdgeBottom, xo::xlEdgeRight}) {
    const long style = s.GetBorders(edge).LineStyle();
    if (style != xo::xlLineStyleNone) d.GetBorders(edge).SetLineStyle(style);
  }
}

}  // namespace

ExcelBookPtr CRunJSOffice::OpenExcelFile(const std::string& sFile) {
  CRunJScriptOut* out = Out();
  if (!out) return nullptr;
  ExcelAppPtr app = out->GetExcelApp();
  officefile::ExcelApp* fileApp = officefile::AsFileExcel(app);
  if (!fileApp) return nullptr;
  if (sFile.empty()) return out->GetExcelBook();
  const std::string path = AbsPath(sFile);
  xo::Workbooks books = fileApp->App().GetWorkbooks();
  for (int i = 1; i <= books.Count(); ++i) {
    xo::Workbook b = books.Item(i);
    if (SameName(b.FullName(), path)) {
      out->m_excelBook = std::make_shared<officefile::ExcelBook>(b);
      return out->m_excelBook;
    }
  }
  // A name that names no file is an error, never another workbook in its place.
  if (!CStringOpr::FindFile(path)) {
    Tell("文件不存在: " + path);
    return nullptr;
  }
  xo::Workbook b = books.Open(path, 0, true);
  if (!b.IsAttached()) {
    Tell("无法打开Excel文件: " + path + " (" + fileApp->App().LastError() + ")");
    return nullptr;
  }
  out->m_saBooks.push_back(b.FullName());
  out->m_excelBook = std::make_shared<officefile::ExcelBook>(b);
  return out->m_excelBook;
}

void CRunJSOffice::CloseExcelFile(const ExcelBookPtr& book) {
  CRunJScriptOut* out = Out();
  if (!out || !out->m_excelApp || !book) return;
  const std::string name = book->FullName();
  auto it = std::find_if(out->m_saBooks.begin(), out->m_saBooks.end(),
                         [&](const std::string& n) { return SameName(n, name); });
  // Only a book this run opened or added is closed.
  if (it == out->m_saBooks.end()) return;
  out->m_saBooks.erase(it);
  if (out->m_excelBook && SameName(out->m_excelBook->FullName(), name)) out->m_excelBook.reset();
  book->Close(false);
}

void CRunJSOffice::excelOpen() {
  Call("excelOpen", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string src = Param(0);
    const int sheetNo = Int(Param(1));
    int trow = 0, tcol = 0;
    if (!CellIndex(Param(2), Param(3), trow, tcol)) return false;
    const bool sizes = Int(Param(4)) == 1;
    if (!officefile::AsFileExcel(out->GetExcelApp())) return false;
    ExcelBookPtr dest = out->GetExcelBook();
    xo::Workbook* destBook = FileBook(dest);
    if (!destBook) return false;
    ExcelBookPtr source = OpenExcelFile(src);
    // The destination stays the run's current workbook whatever the source was.
    out->m_excelBook = dest;
    xo::Workbook* srcBook = FileBook(source);
    if (!srcBook) return false;
    if (SameName(source->FullName(), dest->FullName())) {
      Tell("源工作簿与目标工作簿相同: " + dest->FullName());
      return false;
    }
    bool ok = false;
    xo::Worksheet sheet = ChooseSheet(*srcBook, sheetNo);
    xo::Worksheet target = destBook->ActiveSheet();
    if (sheet.IsAttached() && target.IsAttached()) {
      int lastRow = 0, lastCol = 0;
      LastUsed(sheet, lastRow, lastCol);
      if (int64_t(trow) + lastRow - 1 <= xo::kMaxSheetRows &&
          int64_t(tcol) + lastCol - 1 <= xo::kMaxSheetCols) {
        const xo::Range from = sheet.Cells(), to = target.Cells();
        for (int r = 1; r <= lastRow; ++r)
          for (int c = 1; c <= lastCol; ++c)
            CopyCell(from.Item(r, c), to.Item(trow + r - 1, tcol + c - 1), trow - 1, tcol - 1);
        // Merged areas whose top-left cell lies in the block come along.
        for (int r = 1; r <= lastRow; ++r)
          for (int c = 1; c <= lastCol; ++c) {
            xo::Range area = from.Item(r, c).MergeArea();
            if (area.Row() != r || area.Column() != c ||
                (area.RowsCount() == 1 && area.ColumnsCount() == 1))
              continue;
            target
                .GetRange(
                    to.Item(trow + r - 1, tcol + c - 1),
                    to.Item(trow + r + area.RowsCount() - 2, tcol + c + area.ColumnsCount() - 2))
                .Merge();
          }
        if (sizes) {
          for (int r = 1; r <= lastRow; ++r)
            to.Item(trow + r - 1, 1).SetRowHeight(from.Item(r, 1).RowHeight());
          for (int c = 1; c <= lastCol; ++c)
            to.Item(1, tcol + c - 1).SetColumnWidth(from.Item(1, c).ColumnWidth());
        }
        to.Item(trow, tcol).Activate();
        ok = true;
      }
    }
    CloseExcelFile(source);
    out->m_excelBook = dest;
    return ok;
  });
}

void CRunJSOffice::excelSave() {
  Call("excelSave", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    std::string path = AbsPath(Param(0));
    if (path.empty() || !MayWrite(path)) return false;
    if (!officefile::AsFileExcel(out->GetExcelApp())) return false;
    ExcelBookPtr book = out->GetExcelBook();
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    return SaveBookAs(out, *b, path);
  });
}

void CRunJSOffice::excelSaveAs() {
  Call("excelSaveAs", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string src = Param(0);
    std::string path = AbsPath(Param(1));
    if (path.empty() || !MayWrite(path)) return false;
    ExcelBookPtr book = OpenExcelFile(src);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    return SaveBookAs(out, *b, path);
  });
}

void CRunJSOffice::excelSetCur() {
  Call("excelSetCur", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string text = Param(0);
    ExcelAppPtr app = out->GetExcelApp();
    if (!app) {
      out->m_sText += text;
      return true;
    }
    int row = 0, col = 0;
    if (!CellIndex(Param(1), Param(2), row, col)) return false;
    xo::Workbook* b = FileBook(out->GetExcelBook());
    if (!b) return false;
    xo::Worksheet sheet = b->ActiveSheet();
    if (!sheet.IsAttached()) return false;
    EnterValue(sheet.Cells().Item(row, col), text);
    return true;
  });
}

void CRunJSOffice::excelGet() {
  Get("excelGet", [] {
    const std::string file = Param(0), flag = Param(4);
    const int sheetNo = Int(Param(1));
    int row = 0, col = 0;
    const bool inSheet = CellIndex(Param(2), Param(3), row, col);
    ExcelBookPtr book = OpenExcelFile(file);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    xo::Worksheet sheet = ChooseSheet(*b, sheetNo);
    bool ok = false;
    if (sheet.IsAttached() && inSheet) {
      More(sheet.Cells().Item(row, col).Text());
      ok = true;
    }
    CloseIfAsked(book, flag);
    return ok;
  });
}

void CRunJSOffice::excelSet() {
  Call("excelSet", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string text = Param(0), file = Param(1), flag = Param(5);
    const int sheetNo = Int(Param(2));
    int row = 0, col = 0;
    const bool inSheet = CellIndex(Param(3), Param(4), row, col);
    ExcelBookPtr book = OpenExcelFile(file);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    xo::Worksheet sheet = ChooseSheet(*b, sheetNo);
    if (!sheet.IsAttached() || !inSheet) {
      CloseIfAsked(book, flag);
      return false;
    }
    EnterValue(sheet.Cells().Item(row, col), text);
    if (Int(flag) != 1) return true;
    // Closing after a change saves it to the book's file first, asked as a save over an
    // existing file is asked; a book without a file, a refused or failed save (a
    // read-only file, one another program holds open) stays open with the change.
    const std::string name = b->FullName();
    if (name.find('/') == std::string::npos) {
      Tell("无法保存文件: " + name);
      return false;
    }
    if (!MayWrite(name)) return false;
    if (!b->SaveAs(name)) {
      officefile::ExcelApp* app = officefile::AsFileExcel(out->m_excelApp);
      Tell("无法保存文件: " + name + (app ? " (" + app->App().LastError() + ")" : std::string()));
      return false;
    }
    CloseExcelFile(book);
    return true;
  });
}

void CRunJSOffice::excelRange() {
  Get("excelRange", [] {
    const std::string file = Param(0), flag = Param(2);
    const int sheetNo = Int(Param(1));
    ExcelBookPtr book = OpenExcelFile(file);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    xo::Worksheet sheet = ChooseSheet(*b, sheetNo);
    bool ok = false;
    if (sheet.IsAttached()) {
      int lastRow = 0, lastCol = 0;
      LastUsed(sheet, lastRow, lastCol);
      More(NumText(lastRow));
      More(NumText(lastCol));
      ok = true;
    }
    CloseIfAsked(book, flag);
    return ok;
  });
}

void CRunJSOffice::excelFind() {
  Get("excelFind", [] {
    const int srow = Int(Param(0)), scol = Int(Param(1));
    const std::string text = Param(2), file = Param(3), flag = Param(5);
    const int sheetNo = Int(Param(4));
    ExcelBookPtr book = OpenExcelFile(file);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    xo::Worksheet sheet = ChooseSheet(*b, sheetNo);
    bool ok = false;
    int foundRow = -1, foundCol = -1;
    std::string shown;
    if (sheet.IsAttached() && !text.empty()) {
      int lastRow = 0, lastCol = 0;
      LastUsed(sheet, lastRow, lastCol);
      auto lower = [](std::string s) {
        for (char& c : s)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
      };
      const std::string what = lower(text);
      // By columns, after the start cell (after A1 without one), wrapping round; the
      // formula as typed is searched, part of a cell matches.
      const int64_t total = int64_t(lastRow) * lastCol;
      const int r0 = srow > 0 && scol > 0 ? std::min(srow, lastRow + 1) : 1;
      const int c0 = srow > 0 && scol > 0 ? std::min(scol, lastCol) : 1;
      int64_t start = int64_t(c0 - 1) * lastRow + (r0 - 1);
      const xo::Range cells = sheet.Cells();
      for (int64_t k = 1; k <= total && !ok; ++k) {
        const int64_t at = (start + k) % total;
        const int c = static_cast<int>(at / lastRow) + 1, r = static_cast<int>(at % lastRow) + 1;
        xo::Range cell = cells.Item(r, c);
        if (lower(cell.Formula()).find(what) == std::string::npos) continue;
        foundRow = r, foundCol = c, shown = cell.Text();
        ok = true;
      }
    }
    More(NumText(foundRow));
    More(NumText(foundCol));
    More(shown);
    CloseIfAsked(book, flag);
    // Nothing found is an answer too: "-1", "-1" and an empty text.
    return sheet.IsAttached();
  });
}

void CRunJSOffice::excelImage() {
  Call("excelImage", [] {
    const std::string source = Param(0), file = Param(1), flag = Param(5);
    const std::string extra1 = Param(6), extra2 = Param(7), kind = Param(8);
    const int sheetNo = Int(Param(2));
    int row = 0, col = 0;
    const bool inSheet = CellIndex(Param(3), Param(4), row, col);
    ExcelBookPtr book = OpenExcelFile(file);
    xo::Workbook* b = FileBook(book);
    if (!b) return false;
    xo::Worksheet sheet = ChooseSheet(*b, sheetNo);
    bool ok = false;
    if (sheet.IsAttached() && inSheet) {
      sheet.Activate();
      xo::Range cell = sheet.Cells().Item(row, col);
      cell.Activate();
      const xo::Range area = cell.MergeArea();
      const double left = area.Left(), top = area.Top(), aw = area.Width(), ah = area.Height();
      officeimg::Picture pic = officeimg::MakePicture(source, aw, ah, extra1, extra2, kind);
      if (pic.made) {
        xo::Picture p = sheet.GetPictures().Insert(pic.path);
        if (p.IsAttached()) {
          p.BringToFront();
          p.SetLeft(left);
          p.SetTop(top);
          // A drawn metafile's header states no useful size; its maker said what it is.
          if (pic.drawnSize) {
            p.SetWidth(pic.width);
            p.SetHeight(pic.height);
          }
          // Fitted on the tighter side, its proportions kept.
          if (aw > kTiny && ah > kTiny && p.Width() > 0 && p.Height() > 0) {
            const double sw = aw / p.Width(), sh = ah / p.Height();
            const double s = std::min(sw, sh);
            const double w = p.Width() * s, h = p.Height() * s;
            p.SetWidth(w);
            p.SetHeight(h);
          }
          ok = true;
        } else {
          Tell("无法插入图片: " + pic.path);
        }
      }
    }
    CloseIfAsked(book, flag);
    return ok;
  });
}
