/*
 * Adapts the platform's Word and Excel objects to the collector's interfaces and registers them as
 * the office factory. Control starts at load, when a static object installs the factory; the
 * factory then creates applications, which hand out documents, workbooks, sheets and ranges, each
 * wrapping one platform object. A platform object that is not attached becomes a null pointer
 * here, so callers test the pointer and never see an empty wrapper. The AsFile functions go the
 * other way, from an interface holder back to the adapter.
 */
#include "OfficeFileBackend.h"

#include "QuorFrame/CRunJSOffice.h"
#include "platform/Folders.h"

namespace officefile {

namespace {

// Cell positions count from 1, as in Excel's own object model.
class ExcelRange : public IExcelRange {
 public:
  explicit ExcelRange(plat::office::Range r) : r_(std::move(r)) {}
  int Row() const override { return r_.Row(); }
  int Column() const override { return r_.Column(); }
  int RowCount() const override { return r_.RowsCount(); }
  int ColumnCount() const override { return r_.ColumnsCount(); }
  std::string CellText(int row, int col) const override { return r_.Item(row, col).Text(); }
  // Height belongs to a whole row, so the cell in column 1 answers for it; ColumnWidth likewise
  // asks the cell in row 1.
  double RowHeight(int row) const override { return r_.Item(row, 1).RowHeight(); }
  double ColumnWidth(int col) const override { return r_.Item(1, col).ColumnWidth(); }
  int HorizontalAlignment(int row, int col) const override {
    plat::office::Variant v = r_.Item(row, col).HorizontalAlignment();
    // The platform answers with a variant, and one that holds no number is reported as Excel's
    // default, general here and bottom for the vertical case. Callers therefore always get a plain
    // int.
    return v.type == plat::office::Variant::Number ? static_cast<int>(v.num)
                                                   : static_cast<int>(plat::office::xlGeneral);
  }
  int VerticalAlignment(int row, int col) const override {
    plat::office::Variant v = r_.Item(row, col).VerticalAlignment();
    return v.type == plat::office::Variant::Number ? static_cast<int>(v.num)
                                                   : static_cast<int>(plat::office::xlBottom);
  }

 private:
  plat::office::Range r_;
};

class ExcelSheet : public IExcelSheet {
 public:
  explicit ExcelSheet(plat::office::Worksheet s) : s_(std::move(s)) {}
  std::string Name() const override { return s_.Name(); }
  std::shared_ptr<IExcelRange> UsedRange() override {
    plat::office::Range r = s_.UsedRange();
    if (!r.IsAttached()) return nullptr;
    return std::make_shared<ExcelRange>(r);
  }
  std::shared_ptr<IExcelRange> Range(int row1, int col1, int row2, int col2) override {
    plat::office::Range cells = s_.Cells();
    plat::office::Range a = cells.Item(row1, col1), b = cells.Item(row2, col2);
    // Both corners must be attached before they are used to build the range; otherwise the answer
    // is null, as it is when the range itself cannot be had.
    if (!a.IsAttached() || !b.IsAttached()) return nullptr;
    plat::office::Range r = s_.GetRange(a, b);
    if (!r.IsAttached()) return nullptr;
    return std::make_shared<ExcelRange>(r);
  }

 private:
  plat::office::Worksheet s_;
};

}  // namespace

// Only the rich text value of fileFormat is looked at; every other value takes the document's own
// save. The rich text branch does not go through doc_.SaveAs, and its atomic write keeps a
// half-written file from appearing under path.
bool WordDoc::SaveAs(const std::string& path, int fileFormat) {
  if (fileFormat == office::kWdFormatRTF) {
    // The run's document keeps its own name; rich text is only a copy of it.
    return plat::WriteFileAtomic(path, doc_.ToRtf());
  }
  return doc_.SaveAs(path);
}

void WordDoc::Close(int saveChanges, int, bool) {
  // Every value other than kWdDoNotSaveChanges closes with saving, a "prompt" value included, as
  // nobody is asked here. The original format and route arguments are ignored.
  doc_.Close(saveChanges != office::kWdDoNotSaveChanges);
}

std::shared_ptr<IWordDocument> WordApp::AddDocument() {
  plat::office::WordDocument d = app_.GetDocuments().Add();
  if (!d.IsAttached()) return nullptr;
  return std::make_shared<WordDoc>(d);
}

std::shared_ptr<IExcelSheet> ExcelBook::ActiveSheet() {
  plat::office::Worksheet s = book_.ActiveSheet();
  if (!s.IsAttached()) return nullptr;
  return std::make_shared<ExcelSheet>(s);
}

std::shared_ptr<IExcelWorkbook> ExcelApp::AddWorkbook() {
  plat::office::Workbook b = app_.GetWorkbooks().Add();
  if (!b.IsAttached()) return nullptr;
  return std::make_shared<ExcelBook>(b);
}

std::shared_ptr<IExcelWorkbook> ExcelApp::Workbook(int index) {
  // The interface counts workbooks from 0 and the platform from 1, so index 0 asks for item 1.
  plat::office::Workbook b = app_.GetWorkbooks().Item(index + 1);
  if (!b.IsAttached()) return nullptr;
  return std::make_shared<ExcelBook>(b);
}

// The result is borrowed: it stays valid only while some shared_ptr still owns the holder. An
// empty holder gives null too, because dynamic_cast of a null pointer is null. The three functions
// below work the same way.
WordDoc* AsFileDoc(const std::shared_ptr<IWordDocument>& doc) {
  return dynamic_cast<WordDoc*>(doc.get());
}
WordApp* AsFileWord(const std::shared_ptr<IWordApp>& app) {
  return dynamic_cast<WordApp*>(app.get());
}
ExcelApp* AsFileExcel(const std::shared_ptr<IExcelApp>& app) {
  return dynamic_cast<ExcelApp*>(app.get());
}
ExcelBook* AsFileBook(const std::shared_ptr<IExcelWorkbook>& book) {
  return dynamic_cast<ExcelBook*>(book.get());
}

}  // namespace officefile

void CRunJSOffice::InstallOfficeBackend() {
  OfficeFactory f;
  // Every run gets private instances; the user's own documents are never attached to.
  f.create = [](const std::string& progId) -> std::shared_ptr<IOfficeApp> {
    // The match is exact and case-sensitive; any other id gets null.
    if (progId == "Word.Application")
      return std::make_shared<officefile::WordApp>(plat::office::WordApplication::Create());
    if (progId == "Excel.Application")
      return std::make_shared<officefile::ExcelApp>(plat::office::Application::Create());
    return nullptr;
  };
  // Always null, so a caller looking for a running instance finds none and has to go through
  // create.
  f.findRunning = [](const std::string&) -> std::shared_ptr<IOfficeApp> { return nullptr; };
  RegisterOfficeFactory(std::move(f));
}

namespace {
// Installed when the library loads, so runs without a window write real files too.
struct InstallAtLoad {
  // The object carries no state; it exists so that its constructor runs during static
  // initialisation.
  InstallAtLoad() { CRunJSOffice::InstallOfficeBackend(); }
} g_installAtLoad;
}  // namespace
