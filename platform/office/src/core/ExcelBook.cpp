// Workbooks, their list, windows and the application.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelData.h"
#include "ExcelObjects.h"
#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace fs = std::filesystem;

namespace plat::office {

using namespace xl;

namespace {

// Guards g_running, which Register, Unregister and GetActive touch, possibly from different
// threads.
std::mutex g_rotMutex;
// The instance that runs for the user; it runs until it quits, whoever holds it.
std::shared_ptr<xl::AppData> g_running;

void Register(const std::shared_ptr<xl::AppData>& app) {
  std::lock_guard<std::mutex> lock(g_rotMutex);
  g_running = app;
}
void Unregister(const std::shared_ptr<xl::AppData>& app) {
  std::lock_guard<std::mutex> lock(g_rotMutex);
  // Clears the slot only if this instance still holds it, so quitting one application does not
  // drop another registered after it.
  if (g_running == app) g_running.reset();
}

}  // namespace

// ---------------------------------------------------------------- Workbook(s)

std::string Workbook::FullName() const { return PackageFullName(book_.get()); }
std::string Workbook::Name() const { return PackageName(FullName()); }
bool Workbook::Saved() const { return book_ && book_->saved; }
void Workbook::Activate() const {
  if (app_) ActivatePackage(book_, app_.get(), app_->books);
}
Worksheets Workbook::GetWorksheets() const {
  Worksheets w;
  w.book_ = book_;
  return w;
}
Worksheet Workbook::ActiveSheet() const {
  if (!book_ || book_->sheets.empty()) return Worksheet();
  // The active index counts from 0 and Item from 1. With 3 sheets and a stored index of 5, the
  // clamp gives 2 and Item(3) is returned. The clamp needs a sheet to exist, hence the check for
  // an empty list first.
  return GetWorksheets().Item(std::clamp(book_->active, 0, static_cast<int>(book_->sheets.size()) - 1) + 1);
}

namespace {
void Fail(const std::shared_ptr<xl::AppData>& app, const std::string& why) {
  if (app) app->Fail(why);
}

const PackageFormat& WorkbookFormat() {
  static const PackageFormat f{"workbook", "book", ".xlsx", ".xls", {".xlsx", ".xlsm", ""}, ".xlsx or .xls"};
  return f;
}

// The writer holds its own reference to the book, and looks into it only when called. Close can
// therefore build one even for an unattached workbook.
PackageWriter XlsxWriter(const std::shared_ptr<BookData>& book) {
  return [book](const std::string& path, std::string& why) { return WriteXlsx(path, *book, why); };
}
}  // namespace

bool Workbook::SaveAs(const std::string& path) {
  return book_ && SavePackageAs(*book_, app_.get(), path, WorkbookFormat(), XlsxWriter(book_));
}

bool Workbook::Save() { return book_ && SavePackage(*book_, app_.get(), WorkbookFormat(), XlsxWriter(book_)); }

bool Workbook::Close(bool saveChanges, const std::string& fileName) {
  return ClosePackage(book_, app_.get(), app_ ? &app_->books : nullptr, saveChanges, fileName, WorkbookFormat(),
                      XlsxWriter(book_));
}

int Workbooks::Count() const { return app_ ? static_cast<int>(app_->books.size()) : 0; }
Workbook Workbooks::Item(int index) const {
  Workbook w;
  if (!app_ || index < 1 || index > Count()) return w;
  w.app_ = app_;
  w.book_ = app_->books[static_cast<size_t>(index - 1)];
  return w;
}

// The new book joins the application's list only after it has been read and checked, so a failed
// read leaves the list and the active workbook as they were.
Workbook Workbooks::Open(const std::string& path, int /*updateLinks*/, bool /*readOnly*/) {
  Workbook w;
  if (!app_ || app_->quit) return w;
  const std::string full = OpenablePath(path, "workbook", app_.get());
  if (full.empty()) return w;
  // A workbook that is open already is activated, not read again.
  if (const int i = FindOpenPackage(app_->books, full); i >= 0) {
    Item(i + 1).Activate();
    return Item(i + 1);
  }
  auto book = std::make_shared<BookData>();
  book->app = app_;
  std::string why, readFrom = full;
  std::string ext = LowerExt(full);
  const std::string head = FileHead(full);
  const bool legacy = IsLegacyCompoundFile(head);
  std::error_code ec;
  std::string converted;
  // The content counts as well as the name: a compound file is converted whatever its extension,
  // and an .xls file is converted unless it starts with "PK", the mark of a zip package.
  if (legacy || ext == ".xls") {
    if (!legacy && head.compare(0, 2, "PK") == 0) {
      // An .xlsx under an old name: read as it is.
    } else if (!ConvertWithLibreOffice(full, "xlsx", converted, why)) {
      Fail(app_, "cannot open \"" + path + "\": " + why);
      return w;
    } else {
      readFrom = converted;
    }
  }
  bool ok = ReadXlsx(readFrom, *book, why);
  // The converted copy is removed before the result is looked at, so a failed read leaves none
  // behind. The error code keeps a failed removal from throwing.
  if (!converted.empty()) fs::remove(converted, ec);
  if (!ok) {
    Fail(app_, "cannot open \"" + path + "\": " + why);
    return w;
  }
  // The links back to the book are set here, after reading; Range::Parent and the date setting in
  // Range::Text depend on them.
  for (auto& s : book->sheets) s->book = book;
  if (book->sheets.empty()) {
    Fail(app_, "cannot open \"" + path + "\": it holds no worksheet");
    return w;
  }
  // The name is that of the file asked for, even when the data came from a converted copy.
  book->fullName = full;
  book->sourcePath = full;
  book->saved = true;
  app_->books.push_back(book);
  app_->active = static_cast<int>(app_->books.size()) - 1;
  w.app_ = app_;
  w.book_ = book;
  return w;
}

Workbook Workbooks::Add() {
  Workbook w;
  if (!app_ || app_->quit) return w;
  auto book = std::make_shared<BookData>();
  book->app = app_;
  // The number comes from a running counter, not from the length of the list, so closing a book
  // does not free its name.
  book->newName = CFormat("Book%d", ++app_->newCount);
  book->AddSheet("Sheet1")->book = book;
  book->saved = true;
  app_->books.push_back(book);
  app_->active = static_cast<int>(app_->books.size()) - 1;
  w.app_ = app_;
  w.book_ = book;
  return w;
}

// Closes without saving. The first book is taken each time because the list shrinks; the loop ends
// only because closing takes a book out of it.
void Workbooks::Close() {
  if (!app_) return;
  while (Count() > 0) Item(1).Close(false);
}

// A window holds just the application, so the answer follows whichever sheet is active at the time
// of the call.
Range Window::RangeSelection() const {
  if (!app_) return Range();
  Application a;
  a.app_ = app_;
  return a.ActiveSheet().Selection();
}

// ---------------------------------------------------------------- Application

Application Application::Create() {
  Application a;
  a.app_ = std::make_shared<xl::AppData>();
  return a;
}

Application Application::GetActive() {
  Application a;
  std::lock_guard<std::mutex> lock(g_rotMutex);
  if (g_running && !g_running->quit) a.app_ = g_running;
  return a;
}

Workbooks Application::GetWorkbooks() const {
  Workbooks w;
  if (app_ && !app_->quit) w.app_ = app_;
  return w;
}
Workbook Application::ActiveWorkbook() const {
  if (!app_ || app_->active < 0 || app_->active >= static_cast<int>(app_->books.size())) return Workbook();
  return GetWorkbooks().Item(app_->active + 1);
}
Worksheet Application::ActiveSheet() const { return ActiveWorkbook().ActiveSheet(); }
Window Application::ActiveWindow() const {
  Window w;
  if (ActiveWorkbook().IsAttached()) w.app_ = app_;
  return w;
}
bool Application::Visible() const { return app_ && app_->visible; }
bool Application::UserControl() const { return app_ && app_->userControl; }

// Showing registers the instance and shows each book open now. Hiding only clears the flag; the
// registration stays until Quit or until another instance takes its place.
void Application::SetVisible(bool on) {
  if (!app_ || app_->quit) return;
  app_->visible = on;
  if (on) Register(app_);
  if (!on) return;
  for (auto& book : app_->books) {
    Workbook w;
    w.app_ = app_;
    w.book_ = book;
    // The callback saves the book under the path it is given and returns the resulting full name,
    // or an empty string on failure. It refers to the local w, so it must not be kept beyond this
    // pass of the loop.
    ShowPackage(book->fullName, book->newName, book->saved, "workbook", ".xlsx",
                [&w](const std::string& path) { return w.SaveAs(path) ? w.FullName() : std::string(); });
  }
}

void Application::SetUserControl(bool on) {
  if (!app_ || app_->quit) return;
  app_->userControl = on;
  if (on) Register(app_);
}

void Application::Quit() {
  if (!app_) return;
  // The books must be closed before quit is set, because GetWorkbooks then returns an unattached
  // list and closing that would do nothing.
  GetWorkbooks().Close();
  app_->quit = true;
  app_->visible = false;
  Unregister(app_);
}

// Still answers after Quit, which leaves app_ attached.
std::string Application::LastError() const { return app_ ? app_->lastError : std::string(); }

}  // namespace plat::office
