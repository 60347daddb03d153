// Finding, starting and steering the office applications for tables.
#include <chrono>
#include <filesystem>
#include <thread>

#include "QuorGrid/CTableOffice.h"
#include "platform/UiHooks.h"

using plat::office::Application;
using plat::office::WordApplication;

namespace {

template <class App>
App FindWithRetries() {
  for (int i = 0; i < 5; ++i) {
    App app = App::GetActive();
    if (app.IsAttached()) return app;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return App();
}

// A path that came from table data is opened only when the user agrees; a run without
// a window does not open it.
bool ConfirmLinkedPath(const CLinkExcelInfo& link) {
  if (!link.m_bFromData) return true;
  std::string text = "表格链接到以下工作簿，是否打开？\n" + link.m_sPath;
  return plat::Ui().Question(text, "Quorvid", plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) == plat::IDYES;
}

// The path as the applications report it (absolute), for comparisons.
std::string FullPath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || (p.size() >= 2 && p[1] == ':')) return p;
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  return ec ? p : abs.lexically_normal().string();
}

}  // namespace

int CTableOffice::FindApplication(const std::string& progId) {
  if (progId == "Excel.Application") return FindWithRetries<Application>().IsAttached() ? 1 : 0;
  if (progId == "Word.Application") return FindWithRetries<WordApplication>().IsAttached() ? 1 : 0;
  return 0;
}

Application CTableOffice::FindExcelApp() { return FindWithRetries<Application>(); }
WordApplication CTableOffice::FindWordApp() { return FindWithRetries<WordApplication>(); }

int CTableOffice::OpenExcelApp(Application& app, int* created) {
  if (app.IsAttached()) return 1;
  app = FindExcelApp();
  if (app.IsAttached()) {
    if (created) *created = 0;
    return 1;
  }
  app = Application::Create();
  if (!app.IsAttached()) {
    plat::Ui().MessageBox(kExcelFailing, "Quorvid", plat::MB_OK);
    return 0;
  }
  if (created) *created = 1;
  return 1;
}

int CTableOffice::OpenExcelApp(Application& app, CLinkExcelInfo& link, int* created, int* opened) {
  if (app.IsAttached() || link.m_sPath.empty()) return 0;
  if (!ConfirmLinkedPath(link)) return 0;
  int made = 0;
  app = FindExcelApp();
  if (app.IsAttached()) {
    ShowExcelApp(app, 1, 0);
  } else {
    app = Application::Create();
    made = 1;
    if (!app.IsAttached()) {
      plat::Ui().MessageBox(kExcelFailing, "Quorvid", plat::MB_OK);
      return 0;
    }
  }
  if (created) *created = made;
  plat::office::Workbooks books = app.GetWorkbooks();
  plat::office::Workbook book;
  int openedHere = 0;
  for (int i = 1; i <= books.Count(); ++i)
    if (plat::office::SamePath(books.Item(i).FullName(), FullPath(link.m_sPath))) book = books.Item(i);
  if (!book.IsAttached()) {
    book = books.Open(link.m_sPath, 0, false);
    openedHere = 1;
  }
  if (!book.IsAttached()) {
    // The workbook cannot be read: say why, and end an Excel this call started.
    plat::Ui().MessageBox(app.LastError(), "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    if (made) app.Quit();
    app.Detach();
    return 0;
  }
  if (opened) *opened = openedHere;
  book.Activate();
  plat::office::Worksheets sheets = book.GetWorksheets();
  if (link.m_nSheet != -1 && link.m_nSheet >= 1 && link.m_nSheet <= sheets.Count()) sheets.Item(link.m_nSheet).Activate();
  return 1;
}

plat::office::Workbook CTableOffice::OpenExcelFile(Application& app, const std::string& path) {
  if (!app.IsAttached()) return plat::office::Workbook();
  plat::office::Workbooks books = app.GetWorkbooks();
  for (int i = 1; i <= books.Count(); ++i)
    if (plat::office::SamePath(books.Item(i).FullName(), FullPath(path))) return books.Item(i);
  return books.Open(path, 0, false);
}

plat::office::Workbook CTableOffice::GetExcelBook(Application& app) {
  if (!app.IsAttached()) return plat::office::Workbook();
  return app.GetWorkbooks().Add();
}

int CTableOffice::GetExcelSelect(Application app, CLinkExcelInfo& link, int wholeSheet) {
  if (!app.IsAttached()) return 0;
  link.m_sPath = app.ActiveWorkbook().FullName();
  link.m_nSheet = app.ActiveSheet().Index();
  link.m_bFromData = 0;
  if (wholeSheet) {
    link.m_nRow1 = -1;
    return 1;
  }
  plat::office::Window win = app.ActiveWindow();
  plat::office::Range r = win.IsAttached() ? win.RangeSelection() : app.ActiveSheet().UsedRange();
  if (!r.IsAttached()) r = app.ActiveSheet().UsedRange();
  if (!r.IsAttached()) return 1;
  link.m_nRow1 = r.Row();
  link.m_nRow2 = r.Row() + r.RowsCount() - 1;
  link.m_nCol1 = r.Column();
  link.m_nCol2 = r.Column() + r.ColumnsCount() - 1;
  return 1;
}

int CTableOffice::ShowExcelApp(Application app, int show, int setState) {
  if (!app.IsAttached()) return 0;
  if (setState) {
    app.SetUserControl(show != 0);
    app.SetVisible(show != 0);
  }
  return 1;
}

int CTableOffice::OpenWordApp(WordApplication& app, const std::string& path, int* created, int* opened) {
  if (app.IsAttached()) return 0;
  int made = 0;
  app = FindWordApp();
  if (!app.IsAttached()) {
    app = WordApplication::Create();
    made = 1;
    if (!app.IsAttached()) {
      plat::Ui().MessageBox(kWordFailing, "Quorvid", plat::MB_OK);
      return 0;
    }
  }
  if (created) *created = made;
  plat::office::WordDocuments docs = app.GetDocuments();
  for (int i = 1; i <= docs.Count(); ++i)
    if (plat::office::SamePath(docs.Item(i).FullName(), FullPath(path))) {
      if (opened) *opened = 0;
      return 1;
    }
  if (!docs.Open(path, false, false).IsAttached()) {
    // The document cannot be read: say so, and end a Word this call started.
    plat::Ui().MessageBox(app.LastError(), "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    if (made) app.Quit();
    app.Detach();
    return 0;
  }
  if (opened) *opened = 1;
  return 1;
}
