#include "QuorFrame/CRunJScriptOut.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/RunControls.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JImage.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace {

const char* const kNoWordText = "请检查是否正确安装了Microsoft Office Word软件!";
const char* const kNoExcelText = "请检查是否正确安装了Microsoft Office Excel软件!";

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Removes the file when the scope ends, whatever path it took.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(std::string path) : path_(std::move(path)) {}
  ~RemoveOnExit() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;

 private:
  std::string path_;
};

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::string data;
  if (!plat::ReadWholeFile(path, data)) return false;
  out.assign(data.begin(), data.end());
  return true;
}

// Excel's export settings in their default form (mode 0, scale 4): sizes in points and
// characters divided by the scale give drawing units.
constexpr double kExcelScale = 4.0;
double ExcelToHeight(double rowHeight) { return rowHeight / kExcelScale; }
double ExcelToWidth(double width) { return width / kExcelScale; }

// Excel alignment constants to the table's placement codes (0 left/top, 1 centre,
// 2 right/bottom).
int ExcelHAlign(int v) {
  switch (v) {
    case -4131:  // left
    case 1:      // general
      return 0;
    case -4152:  // right
      return 2;
    default:
      return 1;
  }
}
int ExcelVAlign(int v) {
  switch (v) {
    case -4160:  // top
      return 0;
    case -4107:  // bottom
      return 2;
    default:
      return 1;
  }
}

}  // namespace

CRunJScriptOut::CRunJScriptOut() { init(); }

CRunJScriptOut::CRunJScriptOut(const JScript& script) {
  init();
  *this = script;
}

CRunJScriptOut::CRunJScriptOut(const CRunJScriptOut& other) {
  init();
  *this = other;
}

CRunJScriptOut::~CRunJScriptOut() {
  Reset();
  m_wordDoc.reset();
  m_wordApp.reset();
  m_excelBook.reset();
  m_excelApp.reset();
}

void CRunJScriptOut::init() {
  Reset();
  m_nOutMode = 0;
  m_nErrorLine = -1;
  m_pProgress = nullptr;
  m_pStatus = nullptr;
  m_sText.clear();
  m_sWndName.clear();
  m_bOwnExcel = 0;
}

void CRunJScriptOut::Reset() {
  m_nReturn = 1;
  m_bNoOutput = 1;
  m_bEchoWarned = 0;
  m_sWndName.clear();

  m_db.Reset();
  m_table.ResetParam(1);
  m_titles.RemoveAll();
  m_scripts.RemoveAll();
  m_aErasedIds.clear();
  DelAllCalc();

  ReleaseOffice();

  m_billDlgStyle.clear();
  m_billRunState.clear();
  m_saBooks.clear();
}

void CRunJScriptOut::ReleaseOffice() {
  if (m_wordApp) {
    if (m_wordDoc) {
      m_wordDoc->Close(office::kWdDoNotSaveChanges, office::kWdOriginalDocumentFormat, false);
    }
    m_wordApp->Quit(office::kWdDoNotSaveChanges, office::kWdOriginalDocumentFormat, false);
    m_wordDoc.reset();
    m_wordApp.reset();
  }
  if (m_excelApp) {
    if (m_bOwnExcel) {
      for (int i = m_excelApp->WorkbookCount() - 1; i >= 0; --i) {
        if (ExcelBookPtr book = m_excelApp->Workbook(i)) book->Close(false);
      }
      m_excelApp->Quit();
      m_excelApp.reset();
    } else {
      // The user's own Excel: only the books this run opened are closed.
      for (const std::string& name : m_saBooks) {
        for (int i = m_excelApp->WorkbookCount() - 1; i >= 0; --i) {
          ExcelBookPtr book = m_excelApp->Workbook(i);
          if (book && SameNoCase(book->FullName(), name)) book->Close(false);
        }
      }
    }
    m_excelBook.reset();
  }
}

CRunJScriptOut& CRunJScriptOut::operator=(const JScript& script) {
  m_script = script;
  initDbByJScript();
  return *this;
}

CRunJScriptOut& CRunJScriptOut::operator=(const CRunJScriptOut& other) {
  if (this == &other) return *this;
  Reset();
  m_script = other.m_script;
  m_sError = other.m_sError;
  m_sPrinted = other.m_sPrinted;
  m_nErrorLine = other.m_nErrorLine;
  m_saChunk = other.m_saChunk;
  m_saDialog = other.m_saDialog;
  m_db = other.m_db;
  m_sScriptFile = other.m_sScriptFile;
  m_nOutMode = other.m_nOutMode;
  m_baResult = other.m_baResult;
  m_sText = other.m_sText;
  m_table = other.m_table;
  m_titles = other.m_titles;
  m_scripts = other.m_scripts;
  m_billDlgStyle = other.m_billDlgStyle;
  m_billRunState = other.m_billRunState;
  m_sWndName = other.m_sWndName;
  m_bNoOutput = other.m_bNoOutput;
  return *this;
}

int CRunJScriptOut::ReadFile(const std::string& sPath, int nFlag) {
  if (!m_script.ReadFile(sPath, nFlag)) return 0;
  initDbByJScript();
  return 1;
}

void CRunJScriptOut::initDbByJScript() {
  CFrameGlobeInfo* frame = FrameGlobeInfo();
  // The drawing settings load on first use; loaded here, every run sees the same tables
  // whether or not something earlier in the process happened to load them.
  frame->InitDwgSetting();
  m_db.m_LayerArray = m_script.m_layers;
  m_db.m_FontArray = m_script.m_fonts;
  m_db.m_DimStyle = frame->m_dimStyle;
  m_db.m_LayerArray.AddValue(CJDwgSet::GetNoLogicLayer(frame->m_arSysLayer));
  m_db.m_LayerArray.AddValue(CJDwgSet::GetNoLogicLayer(frame->m_arUserLayer));
  m_db.m_FontArray.AddValue(CJDwgSet::GetNoLogicFont(frame->m_arSysFont));
  m_db.m_FontArray.AddValue(CJDwgSet::GetNoLogicFont(frame->m_arUserFont));
  m_sScriptFile = m_script.m_sFilePath;
}

CRegWnd* CRunJScriptOut::FindWnd(int* pType) { return CRunningScript::FindWnd(m_sWndName, pType); }

// ---- calculation objects ----

int CRunJScriptOut::HasCalc(const std::string& sKey) const { return m_mapCalc.count(sKey) ? 1 : 0; }

int CRunJScriptOut::AddCalc(const std::string& sKey, void* pObject, void (*pDeleter)(void*),
                            int bKeepExisting, const std::type_info* pType) {
  auto it = m_mapCalc.find(sKey);
  if (it != m_mapCalc.end()) {
    if (bKeepExisting) return 0;
    CalcEntry old = it->second;
    it->second = CalcEntry{pObject, pDeleter, pType};
    // Storing the same object again must not destroy it.
    if (old.p && old.p != pObject && old.del) old.del(old.p);
    return 1;
  }
  m_mapCalc.emplace(sKey, CalcEntry{pObject, pDeleter, pType});
  return 1;
}

void* CRunJScriptOut::GetCalc(const std::string& sKey) const {
  auto it = m_mapCalc.find(sKey);
  return it == m_mapCalc.end() ? nullptr : it->second.p;
}

int CRunJScriptOut::DelCalc(const std::string& sKey, int bByPrefix) {
  if (!bByPrefix) {
    auto it = m_mapCalc.find(sKey);
    if (it == m_mapCalc.end()) return 0;
    CalcEntry e = it->second;
    m_mapCalc.erase(it);
    if (e.p && e.del) e.del(e.p);
    return 1;
  }
  std::vector<CalcEntry> gone;
  for (auto it = m_mapCalc.begin(); it != m_mapCalc.end();) {
    if (it->first.compare(0, sKey.size(), sKey) == 0) {
      gone.push_back(it->second);
      it = m_mapCalc.erase(it);
    } else {
      ++it;
    }
  }
  // Objects are destroyed after the table is consistent: a deleter may look at it.
  for (const CalcEntry& e : gone) {
    if (e.p && e.del) e.del(e.p);
  }
  return gone.empty() ? 0 : 1;
}

int CRunJScriptOut::DelAllCalc() {
  std::unordered_map<std::string, CalcEntry> all;
  all.swap(m_mapCalc);
  int destroyed = 0;
  for (auto& [key, e] : all) {
    if (e.p) {
      if (e.del) e.del(e.p);
      destroyed = 1;
    }
  }
  return destroyed;
}

// ---- Office holders ----

WordAppPtr CRunJScriptOut::GetWordApp() {
  if (m_wordApp) return m_wordApp;
  CRunningScript* run = RunningScript();
  WordAppPtr app = CreateWordApp();
  if (!app) {
    if (!run->m_bWordWarned) {
      plat::Ui().MessageBox(kNoWordText, std::string(), plat::MB_OK);
      run->m_bWordWarned = 1;
    }
    return nullptr;
  }
  run->m_bWordWarned = 0;
  m_wordApp = app;
  m_wordDoc = m_wordApp->AddDocument();
  return m_wordApp;
}

ExcelAppPtr CRunJScriptOut::GetExcelApp() {
  if (m_excelApp) return m_excelApp;
  CRunningScript* run = RunningScript();
  // A private instance first: the user's own Excel is only borrowed when no other can
  // be had, and then nothing is brought forward or sent to it.
  ExcelAppPtr app = CreateExcelApp();
  int own = 1;
  if (!app) {
    app = FindRunningExcelApp();
    own = 0;
  }
  if (!app) {
    if (!run->m_bExcelWarned) {
      plat::Ui().MessageBox(kNoExcelText, std::string(), plat::MB_OK);
      run->m_bExcelWarned = 1;
    }
    return nullptr;
  }
  run->m_bExcelWarned = 0;
  m_bOwnExcel = own;
  m_excelApp = app;
  return m_excelApp;
}

ExcelBookPtr CRunJScriptOut::GetExcelBook() {
  if (m_excelBook) return m_excelBook;
  if (m_excelApp) {
    m_excelBook = m_excelApp->AddWorkbook();
    if (m_excelBook) m_saBooks.push_back(m_excelBook->FullName());
  }
  return m_excelBook;
}

// ---- presenting the results ----

int CRunJScriptOut::ShowReusltData() {
  const int cur = m_script.m_nCurAction;
  if (cur < 0 || cur >= m_script.m_actions.GetSize()) return 0;
  if (m_pStatus) RunningScript()->SetProgressSysInfo("结果显示...");

  std::sort(m_aErasedIds.begin(), m_aErasedIds.end());
  m_aErasedIds.erase(std::unique(m_aErasedIds.begin(), m_aErasedIds.end()), m_aErasedIds.end());
  for (int id : m_aErasedIds) {
    if (JImage* e = m_db.OpenId(id)) e->erase(1);
  }

  const JAction& act = m_script.m_actions[cur];
  if (act.m_nKind == JAction::kWord) {
    if (!act.m_bOwnOutput) ShowWordResult();
  } else if (act.m_nKind == JAction::kExcel) {
    if (act.m_bOwnOutput) {
      if (m_nOutMode != 1) FrameGlobeInfo()->m_tableResult = m_table;
    } else {
      ShowExcelResult();
    }
  }
  if (m_pProgress) m_pProgress->SetPos(100);
  return 1;
}

void CRunJScriptOut::ShowWordResult() {
  WordAppPtr app = GetWordApp();
  if (app) {
    if (m_nOutMode == 1) {
      if (!m_wordDoc) return;
      const std::string dir = plat::ProcessTempDir();
      const std::string path = plat::UniqueTempPath("QcQrTemp", ".rtf");
      RemoveOnExit guard(path);
      app->ChangeFileOpenDirectory(dir);
      const bool saved = m_wordDoc->SaveAs(path, office::kWdFormatRTF);
      m_wordDoc->Close(office::kWdDoNotSaveChanges, office::kWdOriginalDocumentFormat, false);
      m_wordDoc.reset();
      if (saved) ReadBytes(path, m_baResult);
    } else if (m_nOutMode == 0) {
      // The user keeps the window; the collector lets go of it.
      app->SetVisible(true);
      m_wordDoc.reset();
      m_wordApp.reset();
    }
    return;
  }
  // No Word: the text output stands in for the document. Nothing at all in mode 2.
  if (m_nOutMode == 2) return;
  const std::string path = plat::UniqueTempPath("QcQrTemp", ".txt");
  if (!CStringOpr::SaveTextFile({m_sText}, path)) {
    plat::Ui().Diagnostic("cannot write the result text file " + path);
    return;
  }
  if (m_nOutMode == 1) {
    RemoveOnExit guard(path);
    ReadBytes(path, m_baResult);
    return;
  }
  std::string why;
  if (!plat::OpenWithDesktop(path, false, &why)) {
    plat::Ui().Diagnostic("result text kept in " + path + " (" + why + ")");
  }
}

void CRunJScriptOut::ShowExcelResult() {
  ExcelAppPtr app = GetExcelApp();
  if (!app) return;
  if (m_nOutMode == 0) {
    app->SetUserControl(true);
    app->SetVisible(true);
    m_excelApp.reset();
  } else if (m_nOutMode == 1) {
    CaptureExcelSheet();
  }
}

void CRunJScriptOut::CaptureExcelSheet() {
  ExcelBookPtr book = GetExcelBook();
  if (!book) return;
  std::shared_ptr<IExcelSheet> sheet = book->ActiveSheet();
  if (!sheet) return;
  std::shared_ptr<IExcelRange> used = sheet->UsedRange();
  m_table.ResetParam(1);
  if (!used) return;
  // The copy always starts at cell (1, 1), so leading empty rows and columns stay.
  const int64_t lastRow = int64_t(used->Row()) + used->RowCount() - 1;
  const int64_t lastCol = int64_t(used->Column()) + used->ColumnCount() - 1;
  if (used->Row() < 1 || used->Column() < 1 || lastRow < 1 || lastCol < 1) return;
  if (lastRow > office::kMaxExcelRows || lastCol > office::kMaxExcelColumns) {
    plat::Ui().Diagnostic("Excel used range beyond the sheet limits; nothing captured");
    return;
  }
  const int rows = static_cast<int>(lastRow), cols = static_cast<int>(lastCol);
  std::shared_ptr<IExcelRange> range = sheet->Range(1, 1, rows, cols);
  if (!range) return;

  CDoubleArray heights, widths;
  heights.reserve(rows);
  widths.reserve(cols);
  for (int c = 1; c <= cols; ++c) widths.push_back(ExcelToWidth(range->ColumnWidth(c)));
  for (int r = 1; r <= rows; ++r) {
    heights.push_back(ExcelToHeight(range->RowHeight(r)));
    for (int c = 1; c <= cols; ++c) {
      sCellText* cell = m_table.GetItemPtr(r - 1, c - 1);
      if (!cell) continue;
      cell->m_bColor = ExcelHAlign(range->HorizontalAlignment(r, c));
      cell->m_bBlack = ExcelVAlign(range->VerticalAlignment(r, c));
      cell->m_sText = range->CellText(r, c);
    }
  }
  // Growing the cells grew the size lists with defaults; Excel's sizes replace them.
  m_table.m_aRowHeight = heights;
  m_table.m_aColWidth = widths;
}
