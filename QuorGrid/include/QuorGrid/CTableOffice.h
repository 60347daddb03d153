#pragma once
// Tables and the office programs: finding, starting and steering the spreadsheet and
// word-processor applications, reading a worksheet range into a table and writing a
// table into a worksheet. Static members only; they belong with CTableParam and take
// the table as an argument.
#include <string>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/QuorGridExport.h"
#include "platform/OfficeExcel.h"
#include "platform/OfficeWord.h"

class CTableParam;

class QUORGRID_EXPORT CTableOffice {
 public:
  using Application = plat::office::Application;
  using Workbook = plat::office::Workbook;
  using Worksheet = plat::office::Worksheet;
  using WordApplication = plat::office::WordApplication;

  // Most cells one read takes.
  static constexpr long long kMaxReadCells = 100000;
  static constexpr double kWidthFactor = 0.16335;

  // Messages.
  static constexpr const char* kExcelFailing = "Initializtion Excel failing!";
  static constexpr const char* kWordFailing = "Initializtion Word failing!";
  static constexpr const char* kTooLarge = "表格过大！软件最多读取100000单元格，请选择区域导入！";
  static constexpr const char* kIrregular = "Excel 格式需规整，如设置文字字高不为空！";
  static constexpr const char* kInconsistent = "表格不完整（行、列或行高列宽缺失），无法导出到 Excel！";

  // 1 when an instance of the program ("Excel.Application", "Word.Application") runs
  // for the user; asks up to five times, 10 ms apart. 0 at once for other names.
  static int FindApplication(const std::string& progId);
  // The running instance, or an unattached object.
  static Application FindExcelApp();
  static WordApplication FindWordApp();

  // Makes app an Excel: the running one (*created 0) or a new invisible one
  // (*created 1). 1 at once when app is attached already.
  static int OpenExcelApp(Application& app, int* created = nullptr);
  // Opens the link's workbook and sheet in a running or new Excel. 0 when app is
  // attached already, the link has no path, the user declined to open a path that came
  // from table data, or the workbook cannot be opened (with a message).
  static int OpenExcelApp(Application& app, CLinkExcelInfo& link, int* created, int* opened);
  // The open workbook of that path, or the file opened; unattached when neither.
  static Workbook OpenExcelFile(Application& app, const std::string& path);
  // A new workbook.
  static Workbook GetExcelBook(Application& app);
  // The user's active workbook, sheet and selection (or used range) as a link; with
  // wholeSheet the link gets no range.
  static int GetExcelSelect(Application app, CLinkExcelInfo& link, int wholeSheet);
  // With setState: shows (or hides) the instance and hands it to the user. Without it
  // nothing is sent anywhere: on this platform no other program's window is poked.
  static int ShowExcelApp(Application app, int show, int setState);

  // A worksheet cell's displayed text, superscript runs as "{{up|...}}", line feeds as
  // CR LF: what a table cell holds of it.
  static std::string CellText(const plat::office::Range& cell);

  // Computes a workbook formula for the office layer (installed as its calculator when
  // the library loads) with the grid's formula engine: the expression the layer hands
  // over, its spreadsheet functions taken to the engine's where they mean the same. False
  // with why for a function the engine does not know or a result it cannot give.
  static bool CalcSheetExpression(const std::string& expression, double& result, std::string& why);

  // Makes app a Word in which the document is open. 0 when app is attached already.
  static int OpenWordApp(WordApplication& app, const std::string& path, int* created, int* opened);

  // Reads the active sheet of app (the link's range clipped to the used range, or the
  // used range) into the table, appending rows, sizes and merges. 1 when read or when
  // there is no active sheet; 0 when refused, cancelled or failed, the table then as it
  // was.
  static int ReadExcelFile(Application app, CLinkExcelInfo& link, CTableParam& table);
  // Opens the workbook, reads the sheet (1-based, -1 the active one) into the emptied
  // table and closes what the call opened. 1 when read.
  static int ReadExcelFile(CTableParam& table, const std::string& path, int sheet);

  // Writes the table into the first sheet of a new workbook of a new Excel and hands it
  // to the user (shown). 0 when refused, cancelled or failed; the Excel it started is
  // then closed.
  static int WriteExcelFile(CTableParam& table);
  // Writes the table into a sheet the caller holds; heading rows (the number in the x
  // formula of the table's point) are formatted cell by cell, the body rows of each
  // column by runs of equal format.
  static int WriteExcelFile(CTableParam& table, Worksheet& sheet);
};
