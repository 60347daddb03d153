#pragma once
// The Office backend of the frame library: the collector's word-processor and
// spreadsheet instances are the platform's office objects, which read and write real
// .docx and .xlsx files. The output functions reach the platform objects behind the
// collector's holders through these adapters; a holder of another backend (a test
// double) has none, and the functions then answer "0".
#include <memory>
#include <string>

#include "QuorFrame/OfficeApp.h"
#include "platform/OfficeExcel.h"
#include "platform/OfficeWord.h"

namespace officefile {

class WordDoc : public IWordDocument {
 public:
  explicit WordDoc(plat::office::WordDocument doc) : doc_(std::move(doc)) {}
  // office::kWdFormatRTF writes rich text, anything else a .docx.
  bool SaveAs(const std::string& path, int fileFormat) override;
  void Close(int saveChanges, int originalFormat, bool route) override;
  std::string FullName() const override { return doc_.FullName(); }
  plat::office::WordDocument& Doc() { return doc_; }

 private:
  plat::office::WordDocument doc_;
};

class WordApp : public IWordApp {
 public:
  explicit WordApp(plat::office::WordApplication app) : app_(std::move(app)) {}
  std::string ProgId() const override { return "Word.Application"; }
  void SetVisible(bool visible) override { app_.SetVisible(visible); }
  bool IsVisible() const override { return app_.Visible(); }
  std::shared_ptr<IWordDocument> AddDocument() override;
  void ChangeFileOpenDirectory(const std::string& dir) override { openDir_ = dir; }
  void Quit(int, int, bool) override { app_.Quit(); }
  plat::office::WordApplication& App() { return app_; }

 private:
  plat::office::WordApplication app_;
  std::string openDir_;
};

class ExcelBook : public IExcelWorkbook {
 public:
  explicit ExcelBook(plat::office::Workbook book) : book_(std::move(book)) {}
  std::string FullName() const override { return book_.FullName(); }
  std::shared_ptr<IExcelSheet> ActiveSheet() override;
  void Close(bool saveChanges) override { book_.Close(saveChanges); }
  plat::office::Workbook& Book() { return book_; }

 private:
  plat::office::Workbook book_;
};

class ExcelApp : public IExcelApp {
 public:
  explicit ExcelApp(plat::office::Application app) : app_(std::move(app)) {}
  std::string ProgId() const override { return "Excel.Application"; }
  void SetVisible(bool visible) override { app_.SetVisible(visible); }
  bool IsVisible() const override { return app_.Visible(); }
  std::shared_ptr<IExcelWorkbook> AddWorkbook() override;
  int WorkbookCount() const override { return app_.GetWorkbooks().Count(); }
  std::shared_ptr<IExcelWorkbook> Workbook(int index) override;
  void SetUserControl(bool user) override { app_.SetUserControl(user); }
  void Quit() override { app_.Quit(); }
  plat::office::Application& App() { return app_; }

 private:
  plat::office::Application app_;
};

// The platform objects behind a collector's holders; null for another backend's.
WordDoc* AsFileDoc(const std::shared_ptr<IWordDocument>& doc);
WordApp* AsFileWord(const std::shared_ptr<IWordApp>& app);
ExcelApp* AsFileExcel(const std::shared_ptr<IExcelApp>& app);
ExcelBook* AsFileBook(const std::shared_ptr<IExcelWorkbook>& book);

// The document as rich text (paragraphs, fonts, colours, alignment, tables, pictures).
std::string DocumentToRtf(const plat::office::WordDocument& doc);

}  // namespace officefile
