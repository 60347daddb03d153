#pragma once
// The spreadsheet objects the suite drives, standing in for Excel's automation model:
// an application with workbooks, worksheets, ranges (values, formulas, displayed texts,
// number formats, merged areas, fonts, borders, alignment, column widths and row
// heights in Excel's units), and pictures. Workbooks are real .xlsx files; legacy .xls
// files go through LibreOffice when it is installed.
//
// Every object is a small handle (like a dispatch wrapper); a handle that holds nothing
// is "unattached" and its members do nothing and answer defaults. Failures are results:
// an unattached object, false or an empty value, with the reason in LastError().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/OfficeCommon.h"
#include "platform/PlatformExport.h"

namespace plat::office {

// Excel's constants that callers pass and compare.
enum : long {
  xlLeft = -4131, xlCenter = -4108, xlRight = -4152, xlGeneral = 1, xlJustify = -4130,
  xlTop = -4160, xlBottom = -4107,
  xlContinuous = 1, xlLineStyleNone = -4142, xlThin = 2, xlMedium = -4138, xlThick = 4,
  xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10,
  xlInsideVertical = 11, xlInsideHorizontal = 12,
};

// Largest sheet Excel has.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetCols = 16384;
// Most cells one workbook file may bring in; a larger one is refused when read. Bound by
// this machine's memory (never below four million, never above a full sheet), not by a
// fixed count: a point list of a million rows is an ordinary file.
PLATFORM_EXPORT long long MaxBookCells();

namespace xl {
struct AppData;
struct BookData;
struct SheetData;
struct PictureData;
}  // namespace xl

class Application;
class Workbook;
class Worksheet;
class Range;

class PLATFORM_EXPORT Font {
 public:
  Font() = default;
  bool IsAttached() const { return sheet_ != nullptr; }
  // Of the range's first cell.
  std::string Name() const;
  double Size() const;
  bool Bold() const;
  bool Italic() const;
  bool Underline() const;
  // 0x00BBGGRR as Excel's Color property.
  long Color() const;
  // True or false when every character agrees, Null when they mix.
  Variant Superscript() const;
  Variant Subscript() const;
  void SetName(const std::string& name);
  void SetSize(double points);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetColor(long bgr);
  void SetSuperscript(bool on);
  void SetSubscript(bool on);

 private:
  friend class Range;
  friend class Characters;
  std::shared_ptr<xl::SheetData> sheet_;
  int r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
  int charStart_ = 0, charCount_ = -1;  // a part of the first cell's text (1-based), -1 whole
};

// Characters of one cell's text (1-based, in code points).
class PLATFORM_EXPORT Characters {
 public:
  Characters() = default;
  bool IsAttached() const { return sheet_ != nullptr; }
  int Count() const;
  std::string Text() const;
  Font GetFont() const;

 private:
  friend class Range;
  std::shared_ptr<xl::SheetData> sheet_;
  int row_ = 0, col_ = 0, start_ = 1, count_ = -1;
};

class PLATFORM_EXPORT Borders {
 public:
  Borders() = default;
  bool IsAttached() const { return sheet_ != nullptr; }
  // xlContinuous or xlLineStyleNone on the given edge of the range (0 = every edge
  // and every inside line).
  void SetLineStyle(long style);
  void SetWeight(long weight);
  long LineStyle() const;

 private:
  friend class Range;
  std::shared_ptr<xl::SheetData> sheet_;
  int r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
  long edge_ = 0;
};

class PLATFORM_EXPORT Range {
 public:
  Range() = default;
  bool IsAttached() const { return sheet_ != nullptr; }

  // Position and size (1-based sheet numbers).
  int Row() const { return r1_; }
  int Column() const { return c1_; }
  int RowsCount() const { return sheet_ ? r2_ - r1_ + 1 : 0; }
  int ColumnsCount() const { return sheet_ ? c2_ - c1_ + 1 : 0; }
  // "$A$1:$B$2".
  std::string Address() const;

  // The cell at (row, col) counted from the range's top left, 1-based; unattached
  // outside the sheet.
  Range Item(int row, int col) const;
  Range Resize(int rows, int cols) const;
  Worksheet Parent() const;

  // The first cell's value, formula ("=..." or the value as typed), number format and
  // the text as Excel displays it (the value through its number format). A formula whose
  // result the workbook does not hold, or holds from before a change its inputs had,
  // gives the result computed now (see SetFormulaCalculator); one that cannot be computed
  // gives the value held, and the first such read after a change says so through the
  // message hook and LastError, naming the workbook's cells that cannot be computed.
  Variant Value() const;
  std::string Formula() const;
  std::string NumberFormat() const;
  std::string Text() const;
  // On every cell of the range. A string value stays a string.
  void SetValue(const Variant& v);
  void SetValue(const std::string& s) { SetValue(Variant::MakeString(s)); }
  void SetValue(double d) { SetValue(Variant::MakeNumber(d)); }
  // "=..." is stored as a formula (saved without a result; reading the cell computes
  // it, see Value); any other text is read as Excel reads a typed entry: a number,
  // TRUE/FALSE or a text.
  void SetFormula(const std::string& f);
  void SetNumberFormat(const std::string& fmt);
  void ClearContents();

  // Merged areas: true when every cell lies in a merged area, false when none does,
  // Null when mixed (as Excel's MergeCells).
  Variant MergeCells() const;
  // The merged area holding the first cell, or the first cell itself.
  Range MergeArea() const;
  // Merges the range into one area (across: one area per row); areas it touches are
  // taken in whole first. The values of all but the top-left cell are dropped.
  void Merge(bool across = false);
  void UnMerge();

  Font GetFont() const;
  Characters GetCharacters(int start = 1, int length = -1) const;
  Borders GetBorders(long edge = 0) const;

  // Alignment constants; Null when the cells disagree.
  Variant HorizontalAlignment() const;
  Variant VerticalAlignment() const;
  void SetHorizontalAlignment(long a);
  void SetVerticalAlignment(long a);
  bool WrapText() const;
  void SetWrapText(bool on);

  // Row height in points and column width in characters of the default font's digit,
  // as Excel's RowHeight and ColumnWidth (of the first row or column).
  double RowHeight() const;
  double ColumnWidth() const;
  void SetRowHeight(double points);
  void SetColumnWidth(double chars);
  // Extent in points from the sheet's top left.
  double Top() const;
  double Left() const;
  double Width() const;
  double Height() const;

  // Makes the range the sheet's selection and its sheet the active one.
  void Activate() const;
  void Select() const { Activate(); }

 private:
  friend class Worksheet;
  friend class Application;
  friend class Pictures;
  std::shared_ptr<xl::SheetData> sheet_;
  int r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
};

class PLATFORM_EXPORT Picture {
 public:
  Picture() = default;
  bool IsAttached() const { return pic_ != nullptr; }
  double Top() const;
  double Left() const;
  double Width() const;
  double Height() const;
  void SetTop(double pt);
  void SetLeft(double pt);
  void SetWidth(double pt);
  void SetHeight(double pt);
  // Moves the picture over every other of its sheet.
  void BringToFront();
  // The image file's bytes and its kind ("png", "jpeg", "gif", "bmp", "emf", "wmf").
  const std::vector<uint8_t>& Bytes() const;
  std::string Kind() const;

 private:
  friend class Pictures;
  std::shared_ptr<xl::SheetData> sheet_;
  std::shared_ptr<xl::PictureData> pic_;
};

class PLATFORM_EXPORT Pictures {
 public:
  Pictures() = default;
  bool IsAttached() const { return sheet_ != nullptr; }
  int Count() const;
  Picture Item(int index) const;  // 1-based
  // Inserts the image file at the active cell at its own size (96 pixels an inch);
  // unattached when the file is no image the workbook can hold.
  Picture Insert(const std::string& path);
  // The same from the bytes of an image file.
  Picture InsertBytes(const std::vector<uint8_t>& bytes);

 private:
  friend class Worksheet;
  std::shared_ptr<xl::SheetData> sheet_;
};

class PLATFORM_EXPORT Worksheet {
 public:
  Worksheet() = default;
  bool IsAttached() const { return sheet_ != nullptr; }
  int Index() const;  // 1-based position in its workbook
  std::string Name() const;
  bool SetName(const std::string& name);
  // Every cell of the sheet; Item(r, c) of it is the cell (r, c).
  Range Cells() const;
  // The cells from the first to the last that hold a value, a format or a merge; A1
  // alone on an empty sheet.
  Range UsedRange() const;
  // The rectangle spanning two ranges, or an address such as "A1:C3".
  Range GetRange(const Range& a, const Range& b) const;
  Range GetRange(const std::string& address) const;
  Pictures GetPictures() const;
  void Activate() const;
  // The selection of this sheet.
  Range Selection() const;
  Workbook Parent() const;

 private:
  friend class Workbook;
  friend class Worksheets;
  friend class Range;
  friend class Application;
  std::shared_ptr<xl::BookData> book_;
  std::shared_ptr<xl::SheetData> sheet_;
};

class PLATFORM_EXPORT Worksheets {
 public:
  Worksheets() = default;
  bool IsAttached() const { return book_ != nullptr; }
  int Count() const;
  Worksheet Item(int index) const;  // 1-based
  Worksheet Item(const std::string& name) const;
  // A new sheet after the last one.
  Worksheet Add();

 private:
  friend class Workbook;
  std::shared_ptr<xl::BookData> book_;
};

class PLATFORM_EXPORT Workbook {
 public:
  Workbook() = default;
  bool IsAttached() const { return book_ != nullptr; }
  // The path it was opened from or saved to; "BookN" for a new unsaved one.
  std::string FullName() const;
  std::string Name() const;
  bool Saved() const;
  void Activate() const;
  Worksheets GetWorksheets() const;
  Worksheet ActiveSheet() const;
  // Writes the file (.xlsx; .xls through LibreOffice). False when it has no path yet
  // or could not be written; an existing file is then left as it was.
  bool Save();
  bool SaveAs(const std::string& path);
  // Closes it, first saving when saveChanges (to fileName when given).
  bool Close(bool saveChanges = false, const std::string& fileName = std::string());

 private:
  friend class Workbooks;
  friend class Worksheet;
  friend class Application;
  std::shared_ptr<xl::AppData> app_;
  std::shared_ptr<xl::BookData> book_;
};

class PLATFORM_EXPORT Workbooks {
 public:
  Workbooks() = default;
  bool IsAttached() const { return app_ != nullptr; }
  int Count() const;
  Workbook Item(int index) const;  // 1-based
  // Opens a workbook file (.xlsx, .xlsm; .xls through LibreOffice) and makes it active.
  // Unattached, with the reason in the application's LastError, when it cannot be read.
  Workbook Open(const std::string& path, int updateLinks = 0, bool readOnly = false);
  // A new workbook of one sheet, made active.
  Workbook Add();
  // Closes every workbook without saving.
  void Close();

 private:
  friend class Application;
  std::shared_ptr<xl::AppData> app_;
};

// The window of the application: the selection of the active sheet.
class PLATFORM_EXPORT Window {
 public:
  Window() = default;
  bool IsAttached() const { return app_ != nullptr; }
  Range RangeSelection() const;

 private:
  friend class Application;
  std::shared_ptr<xl::AppData> app_;
};

class PLATFORM_EXPORT Application {
 public:
  Application() = default;
  bool IsAttached() const { return app_ != nullptr; }
  void Detach() { app_.reset(); }

  // A new instance, invisible and not yet running for others to find.
  static Application Create();
  // The instance that runs for the user (made visible or handed to the user), or an
  // unattached object.
  static Application GetActive();

  Workbooks GetWorkbooks() const;
  Workbook ActiveWorkbook() const;
  Worksheet ActiveSheet() const;
  // Attached while a workbook is open.
  Window ActiveWindow() const;

  bool Visible() const;
  bool UserControl() const;
  // Making it visible shows every workbook: each is saved (an unsaved one into the
  // user's documents folder for the suite) and, in a window session, opened with the
  // desktop's program. Visible or under user control, it runs for others to find.
  void SetVisible(bool on);
  void SetUserControl(bool on);
  // Closes every workbook without saving and ends the instance.
  void Quit();

  // Why the last call that failed failed.
  std::string LastError() const;

  bool operator==(const Application& o) const { return app_ == o.app_; }

 private:
  friend class Workbooks;
  friend class Workbook;
  friend class Window;
  std::shared_ptr<xl::AppData> app_;
};

// Results of formulas that a workbook does not hold (saved without a result, or made stale
// by a change since it was read) are computed when a cell is read; the arithmetic and the
// functions are a calculator's that a library above this layer installs. It is handed an
// expression of numbers, brackets, + - * / ^ and calls of the spreadsheet's functions by
// their upper-case names, every operation in brackets so that no precedence is left to it,
// e.g. "(SUM((1),(2),(3))*(2))"; false with why (in the user's words, "函数 ROUND") for
// what it cannot compute. Without one, such results are stale and the read says so.
using FormulaCalculator = bool (*)(const std::string& expression, double& result, std::string& why);
PLATFORM_EXPORT void SetFormulaCalculator(FormulaCalculator calc);
PLATFORM_EXPORT FormulaCalculator GetFormulaCalculator();

// Reads and writes the workbook file forms without an application (tests, tools).
PLATFORM_EXPORT std::string XlsxColumnName(int col);  // 1 -> "A"
// Column width in characters as written to a file and its width in points.
PLATFORM_EXPORT double ColumnWidthToFileWidth(double chars);
PLATFORM_EXPORT double FileWidthToColumnWidth(double fileWidth);
PLATFORM_EXPORT double ColumnWidthToPoints(double chars);
// The text a number shows through a number format ("General", "0.00", "#,##0", "0%",
// "yyyy-mm-dd", "@" ...). A workbook of the 1904 date system counts its dates from
// 1904-01-01 (serial 0) instead of 1900-01-00.
PLATFORM_EXPORT std::string FormatNumber(double value, const std::string& format, bool date1904 = false);

}  // namespace plat::office
