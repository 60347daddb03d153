#pragma once
// An Office backend in memory that records what the collector asks of it.
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/OfficeApp.h"

namespace fakeoffice {

// The two lastClose values start at -1, so a test can tell that no document was closed from a
// Close that passed 0.
struct WordLog {
  int created = 0;
  int quits = 0;
  int closes = 0;
  int lastCloseSave = -1, lastCloseFormat = -1;
  std::vector<std::string> savedPaths;
  std::vector<int> savedFormats;
  std::string openDir;
  bool visible = false;
};

class Doc : public IWordDocument {
 public:
  Doc(std::shared_ptr<WordLog> log, std::string content)
      : log_(std::move(log)), content_(std::move(content)) {}
  // The path and format are logged before the file is opened, so a failed attempt is recorded too.
  // A path in a folder that does not exist gives false, because ofstream creates no folders.
  // Binary mode keeps the line ends of the content as they are.
  bool SaveAs(const std::string& path, int fileFormat) override {
    log_->savedPaths.push_back(path);
    log_->savedFormats.push_back(fileFormat);
    std::ofstream f(path, std::ios::binary);
    f << content_;
    return static_cast<bool>(f);
  }
  void Close(int save, int format, bool) override {
    ++log_->closes;
    log_->lastCloseSave = save;
    log_->lastCloseFormat = format;
  }
  std::string FullName() const override { return "Document1"; }

 private:
  std::shared_ptr<WordLog> log_;
  std::string content_;
};

class Word : public IWordApp {
 public:
  Word(std::shared_ptr<WordLog> log, std::string content)
      : log_(std::move(log)), content_(std::move(content)) {
    // Counted on construction, so an application that is created and then left unused still shows
    // in the log.
    ++log_->created;
  }
  std::string ProgId() const override { return "Word.Application"; }
  void SetVisible(bool v) override { log_->visible = v; }
  bool IsVisible() const override { return log_->visible; }
  // Several documents add to the same counters but hold their own copy of the content.
  std::shared_ptr<IWordDocument> AddDocument() override {
    return std::make_shared<Doc>(log_, content_);
  }
  void ChangeFileOpenDirectory(const std::string& dir) override { log_->openDir = dir; }
  void Quit(int, int, bool) override { ++log_->quits; }

 private:
  std::shared_ptr<WordLog> log_;
  std::string content_;
};

// A sheet of texts addressed from (1, 1); the used range is the bounding block of the
// cells set.
struct SheetData {
  // The key is (row, column), both counted from 1 on the sheet, not within a range.
  std::map<std::pair<int, int>, std::string> cells;
  std::map<std::pair<int, int>, std::pair<int, int>> align;  // (h, v)
  std::map<int, double> rowHeight;
  std::map<int, double> colWidth;
  // When set, the used range reports these instead of the cells' block.
  int forceRow = 0, forceCol = 0, forceRows = 0, forceCols = 0;
};

// A window onto the shared sheet data. Its row and column arguments count from 1 inside the range,
// so in a range starting at (3, 2) the cell (1, 1) is sheet cell (3, 2): 3 + 1 - 1 and 2 + 1 - 1.
// The size is reported but not enforced on lookups.
class Range : public IExcelRange {
 public:
  Range(std::shared_ptr<SheetData> d, int r, int c, int rows, int cols)
      : d_(std::move(d)), r_(r), c_(c), rows_(rows), cols_(cols) {}
  int Row() const override { return r_; }
  int Column() const override { return c_; }
  int RowCount() const override { return rows_; }
  int ColumnCount() const override { return cols_; }
  std::string CellText(int row, int col) const override {
    auto it = d_->cells.find({r_ + row - 1, c_ + col - 1});
    return it == d_->cells.end() ? std::string() : it->second;
  }
  // Heights are stored by sheet row, hence the same shift as for cells; a row without an entry
  // reports 20.
  double RowHeight(int row) const override {
    auto it = d_->rowHeight.find(r_ + row - 1);
    return it == d_->rowHeight.end() ? 20.0 : it->second;
  }
  double ColumnWidth(int col) const override {
    auto it = d_->colWidth.find(c_ + col - 1);
    return it == d_->colWidth.end() ? 48.0 : it->second;
  }
  // Both alignments sit in one pair, so a test that stores one for a cell decides the other as
  // well.
  int HorizontalAlignment(int row, int col) const override {
    auto it = d_->align.find({r_ + row - 1, c_ + col - 1});
    return it == d_->align.end() ? 1 : it->second.first;
  }
  int VerticalAlignment(int row, int col) const override {
    auto it = d_->align.find({r_ + row - 1, c_ + col - 1});
    return it == d_->align.end() ? -4107 : it->second.second;
  }

 private:
  std::shared_ptr<SheetData> d_;
  int r_, c_, rows_, cols_;
};

class Sheet : public IExcelSheet {
 public:
  explicit Sheet(std::shared_ptr<SheetData> d) : d_(std::move(d)) {}
  std::string Name() const override { return "Sheet1"; }
  // A nonzero forceRows alone switches to the forced block; the other force values have no effect
  // without it. An empty sheet gives null. Otherwise cells at (2, 3) and (4, 1) give a range from
  // (2, 1) with 3 rows and 3 columns.
  std::shared_ptr<IExcelRange> UsedRange() override {
    if (d_->forceRows)
      return std::make_shared<fakeoffice::Range>(d_, d_->forceRow, d_->forceCol, d_->forceRows,
                                                 d_->forceCols);
    if (d_->cells.empty()) return nullptr;
    int r1 = 1 << 30, c1 = 1 << 30, r2 = 0, c2 = 0;
    for (auto& [rc, text] : d_->cells) {
      r1 = std::min(r1, rc.first);
      c1 = std::min(c1, rc.second);
      r2 = std::max(r2, rc.first);
      c2 = std::max(c2, rc.second);
    }
    return std::make_shared<fakeoffice::Range>(d_, r1, c1, r2 - r1 + 1, c2 - c1 + 1);
  }
  // Takes two inclusive corners, hence the + 1 in the sizes. This method hides the class of the
  // same name inside Sheet, which is why the class is written with its namespace here and in
  // UsedRange.
  std::shared_ptr<IExcelRange> Range(int r1, int c1, int r2, int c2) override {
    ++rangeCalls;
    return std::make_shared<fakeoffice::Range>(d_, r1, c1, r2 - r1 + 1, c2 - c1 + 1);
  }
  // Kept in this Sheet and not in the shared log: another Book starts with a new Sheet and a count
  // of 0. UsedRange does not add to it.
  int rangeCalls = 0;

 private:
  std::shared_ptr<SheetData> d_;
};

struct ExcelLog {
  // The order matters: Excel::Workbook uses the position here as its index.
  std::vector<std::string> openBooks;  // full names
  std::vector<std::string> closed;
  int quits = 0;
  bool visible = false, userControl = false;
  int added = 0;
};

// A handle that knows its workbook by name only. Two Book objects may stand for the same open
// workbook.
class Book : public IExcelWorkbook {
 public:
  Book(std::shared_ptr<ExcelLog> log, std::string name, std::shared_ptr<SheetData> d)
      : log_(std::move(log)),
        name_(std::move(name)),
        sheet_(std::make_shared<Sheet>(std::move(d))) {}
  std::string FullName() const override { return name_; }
  std::shared_ptr<IExcelSheet> ActiveSheet() override { return sheet_; }
  // The name is logged even when the workbook is no longer open. The loop must stop after the
  // erase, which invalidates the iterator.
  void Close(bool) override {
    log_->closed.push_back(name_);
    for (auto it = log_->openBooks.begin(); it != log_->openBooks.end(); ++it) {
      if (*it == name_) {
        log_->openBooks.erase(it);
        break;
      }
    }
  }

 private:
  std::shared_ptr<ExcelLog> log_;
  std::string name_;
  std::shared_ptr<Sheet> sheet_;
};

class Excel : public IExcelApp {
 public:
  Excel(std::shared_ptr<ExcelLog> log, std::shared_ptr<SheetData> d)
      : log_(std::move(log)), d_(std::move(d)) {}
  std::string ProgId() const override { return "Excel.Application"; }
  void SetVisible(bool v) override { log_->visible = v; }
  bool IsVisible() const override { return log_->visible; }
  // Names come from the running count, not from the number of open books, so a name is not used
  // again after its workbook closes.
  std::shared_ptr<IExcelWorkbook> AddWorkbook() override {
    ++log_->added;
    const std::string name = "/books/Book" + std::to_string(log_->added) + ".xlsx";
    log_->openBooks.push_back(name);
    return std::make_shared<Book>(log_, name, d_);
  }
  int WorkbookCount() const override { return static_cast<int>(log_->openBooks.size()); }
  // Counts from 0 and gives null outside the open books. Closing a workbook moves the later ones
  // down by one.
  std::shared_ptr<IExcelWorkbook> Workbook(int i) override {
    if (i < 0 || i >= WorkbookCount()) return nullptr;
    return std::make_shared<Book>(log_, log_->openBooks[static_cast<size_t>(i)], d_);
  }
  void SetUserControl(bool u) override { log_->userControl = u; }
  // Open workbooks stay in the log, so a test can see what was still open at the quit.
  void Quit() override { ++log_->quits; }

 private:
  std::shared_ptr<ExcelLog> log_;
  std::shared_ptr<SheetData> d_;
};

// Installs the backend for a test's lifetime.
struct Backend {
  std::shared_ptr<WordLog> word = std::make_shared<WordLog>();
  std::shared_ptr<ExcelLog> excel = std::make_shared<ExcelLog>();
  std::shared_ptr<SheetData> sheet = std::make_shared<SheetData>();
  std::string rtf = "{\\rtf1\\ansi Hello}";
  bool haveWord = true, haveExcel = true, userExcelRunning = false;
  std::shared_ptr<Excel> running;

  Backend() {
    OfficeFactory f;
    // The lambda reads the flags and the text through this at the time of the call, so a test may
    // change them after the Backend is built. The captured pointer is also why copying is deleted.
    f.create = [this](const std::string& id) -> std::shared_ptr<IOfficeApp> {
      if (id == "Word.Application" && haveWord) return std::make_shared<Word>(word, rtf);
      if (id == "Excel.Application" && haveExcel) return std::make_shared<Excel>(excel, sheet);
      return nullptr;
    };
    f.findRunning = [this](const std::string& id) -> std::shared_ptr<IOfficeApp> {
      if (id != "Excel.Application" || !userExcelRunning) return nullptr;
      // Made on first need and then kept, so repeated lookups give the same object. It shares its
      // log and sheet with the applications that create makes.
      if (!running) running = std::make_shared<Excel>(excel, sheet);
      return running;
    };
    RegisterOfficeFactory(f);
  }
  // The registered lambdas point into this object, so they are replaced by an empty factory before
  // it goes.
  ~Backend() { RegisterOfficeFactory(OfficeFactory()); }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
};

}  // namespace fakeoffice
