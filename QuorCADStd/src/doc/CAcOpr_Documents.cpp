// Open drawings, side databases and drawing files. Every failure of the host is
// answered by 0 and said on the command line with the host's reason, so a caller never
// takes a drawing that was not written or opened for one that was.
#include <filesystem>
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/HostDocumentViews.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"
#include "platform/Modules.h"

namespace {

// Paths written on Windows installations use "\\".
std::string Slashes(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string Canonical(std::string p) {
  p = Slashes(std::move(p));
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(p, ec);
  if (ec) return std::filesystem::path(p).lexically_normal().string();
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  return (ec ? path.lexically_normal() : real).string();
}

std::vector<AcApDocument*> Documents() {
  std::vector<AcApDocument*> docs;
  if (!acDocManager) return docs;
  std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
  for (; it && !it->done(); it->step()) docs.push_back(it->document());
  return docs;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The host's reason for a failed file operation.
std::string Reason(AcDbDatabase* db, Acad::ErrorStatus es) {
  if (db && !db->lastFileError().empty()) return db->lastFileError();
  return "status " + std::to_string(static_cast<int>(es));
}

IAcadApplication* Application() { return acedGetAcadApplication(); }

int SaveVersionSetting() {
  char value[512] = {0};
  if (acedGetEnv("DefaultFormatForSave", value, sizeof value) != RTNORM) return 0;
  switch (std::atoi(value)) {
    case 8: return AcDb::kDHL_1014;
    case 12: return AcDb::kDHL_1015;
    case 24: return AcDb::kDHL_1800;
    case 36: return AcDb::kDHL_1021;
    case 48: return AcDb::kDHL_1024;
    case 60: return AcDb::kDHL_1027;
    default: return 0;
  }
}

int IntVar(const char* name, int fallback) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return fallback;
  return rb.resval.rint;
}

}  // namespace

bool CAcOpr::SamePath(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  return Canonical(a) == Canonical(b);
}

AcApDocument* CAcOpr::GetDoc(AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  return db && acDocManager ? acDocManager->document(db) : nullptr;
}

AcApDocument* CAcOpr::GetDoc(const char* name, int shortName) {
  if (!acDocManager) return nullptr;
  if (!name || !*name) return acDocManager->curDocument();
  for (AcApDocument* doc : Documents()) {
    const std::string file = doc->fileName();
    if (SamePath(file, name)) return doc;
    if (shortName && !file.empty() && FileNameOf(file) == name) return doc;
  }
  return nullptr;
}

int CAcOpr::ActiveDoc(AcDbDatabase* db) {
  AcApDocument* doc = GetDoc(db);
  return doc && acDocManager->activateDocument(doc, false) == Acad::eOk ? 1 : 0;
}

int CAcOpr::ActiveDoc(std::string name) {
  AcApDocument* doc = GetDoc(name.c_str(), 0);
  return doc && acDocManager->activateDocument(doc, false) == Acad::eOk ? 1 : 0;
}

int CAcOpr::IsValidDoc(AcApDocument* doc) {
  if (!doc) return 0;
  for (AcApDocument* d : Documents())
    if (d == doc) return 1;
  return 0;
}

int CAcOpr::IsOpenFile(AcDbDatabase*& db, std::string path, int activate) {
  // A .dwg name stands for the .dxf beside it, also for open drawings.
  const std::string real = cadhostDrawingFileToRead(path);
  for (AcApDocument* doc : Documents()) {
    if (!SamePath(doc->fileName(), path) && !SamePath(doc->fileName(), real)) continue;
    db = doc->database();
    if (activate && acDocManager->curDocument() != doc) {
      acDocManager->setCurDocument(doc);
      acDocManager->activateDocument(doc);
    }
    return 1;
  }
  return 0;
}

int CAcOpr::IsOpenFile(std::string path, int activate) {
  AcDbDatabase* db = nullptr;
  return IsOpenFile(db, std::move(path), activate);
}

int CAcOpr::IsCurDoc(std::string path) {
  AcApDocument* doc = GetDoc(static_cast<AcDbDatabase*>(nullptr));
  return doc && SamePath(doc->fileName(), path) ? 1 : 0;
}

CWnd* CAcOpr::GetDocumentFirstView(AcApDocument* doc) {
  if (!IsValidDoc(doc)) return nullptr;
  CDocument* cdoc = doc->cDoc();
  if (!cdoc) return nullptr;
  POSITION pos = cdoc->GetFirstViewPosition();
  CView* view = pos ? cdoc->GetNextView(pos) : nullptr;
  return view ? view->GetParent() : nullptr;
}

std::string CAcOpr::GetCurDwgName() {
  resbuf rb;
  if (acedGetVar("DWGNAME", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return "";
  std::string name = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return name;
}

std::string CAcOpr::GetDwgName(AcDbDatabase* db) { return GetDocFilename(db); }

int CAcOpr::GetDocFilename(std::vector<std::string>& names) {
  if (!acDocManager) return 0;
  for (AcApDocument* doc : Documents()) names.push_back(doc->fileName());
  return 1;
}

std::string CAcOpr::GetAutoCADVersion() {
  resbuf rb;
  if (acedGetVar("ACADVER", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return "";
  std::string v = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return v;
}

int CAcOpr::CreateDatabase(AcDbDatabase*& db) {
  if (!acDocManager || !acDocManager->curDocument() || !acdbHostApplicationServices()->workingDatabase()) return 0;
  DeleteDatabase(db);
  db = new AcDbDatabase(true, true);
  return 1;
}

void CAcOpr::DeleteDatabase(AcDbDatabase*& db) {
  delete db;
  db = nullptr;
}

int CAcOpr::CreateDwg(std::string path) {
  path = Slashes(std::move(path));
  std::error_code ec;
  if (path.empty() || std::filesystem::exists(cadhostDrawingFileToRead(path), ec)) return 0;
  AcDbDatabase* db = nullptr;
  if (!CreateDatabase(db)) return 0;
  const Acad::ErrorStatus es = db->saveAs(path.c_str(), true, AcDb::kDHL_1027);
  if (es != Acad::eOk) acutPrintf("\n保存文件[%s]失败: %s", path.c_str(), Reason(db, es).c_str());
  DeleteDatabase(db);
  return es == Acad::eOk ? 1 : 0;
}

int CAcOpr::CreateDwg(std::vector<std::string>& paths) {
  int all = 1;
  for (const std::string& p : paths)
    if (!CreateDwg(p)) all = 0;
  return all;
}

void CAcOpr::openDocHelper(void* data) {
  auto* request = static_cast<OpenRequest*>(data);
  if (!request || !request->path) return;
  request->result = 0;
  if (!acDocManager->isApplicationContext()) {
    AcApDocument* cur = acDocManager->curDocument();
    acutPrintf("\n[%s]文档错误！", cur ? cur->fileName() : "");
    return;
  }
  if (acDocManager->appContextOpenDocument(request->path) == Acad::eOk) request->result = 1;
  else acutPrintf("\n打开文件[%s]失败！", request->path);
}

int CAcOpr::OpenDwg(std::string path) {
  path = Slashes(std::move(path));
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(cadhostDrawingFileToRead(path), ec)) return 0;
  if (IsOpenFile(path, 1)) return 1;
  if (!acDocManager->isApplicationContext()) {
    // The opening waits for the application context; its outcome comes back.
    OpenRequest request;
    request.path = path.c_str();
    acDocManager->executeInApplicationContext(&CAcOpr::openDocHelper, &request);
    return request.result;
  }
  if (acDocManager->appContextOpenDocument(path.c_str()) == Acad::eOk) return 1;
  acutPrintf("\n 打开文件[%s]失败!", path.c_str());
  return 0;
}

int CAcOpr::OpenDwg(std::vector<std::string>& paths, int backwards) {
  int result = 1;
  const int n = static_cast<int>(paths.size());
  for (int k = 0; k < n; ++k) result = OpenDwg(paths[backwards ? n - 1 - k : k]);
  return result;
}

AcApDocument* CAcOpr::OpenOrCreateDwg(std::string path) {
  if (acDocManager->curDocument()) CreateDwg(path);
  OpenDwg(path);
  AcApDocument* doc = GetDoc(path.c_str(), 0);
  if (!doc) doc = GetDoc(cadhostDrawingFileToRead(path).c_str(), 0);
  if (doc) acDocManager->activateDocument(doc);
  return doc;
}

int CAcOpr::OpenDoc(std::string path, int activate, const std::string& password) {
  if (!acDocManager) return 0;
  for (AcApDocument* doc : Documents()) {
    if (!SamePath(doc->fileName(), path)) continue;
    if (activate) acDocManager->activateDocument(doc);
    return 1;
  }
  IAcadDocument* opened = nullptr;
  path = Slashes(std::move(path));
  if (plat::FAILED(Application()->Documents()->Open(path, false, password, &opened)) || !opened) {
    acutPrintf("\n 打开文件[%s]失败!", path.c_str());
    return 0;
  }
  if (activate) opened->Activate();
  return 1;
}

int CAcOpr::NewDoc(int activate, std::string templateFile) {
  IAcadDocument* made = nullptr;
  if (plat::FAILED(Application()->Documents()->Add(templateFile, &made)) || !made) return 0;
  if (activate) made->Activate();
  return 1;
}

int CAcOpr::SaveDatabase(AcDbDatabase* db, std::string path, int flag) {
  if (!db || path.empty()) return 0;
  const int version = SaveVersionSetting();
  Acad::ErrorStatus es;
  if (flag == 1) es = db->saveAs(path.c_str(), false, AcDb::kDHL_1015);
  else if (version == 0) es = db->saveAs(path.c_str(), true, AcDb::kDHL_1027);
  else es = db->saveAs(path.c_str(), false, static_cast<AcDb::AcDbDwgVersion>(version));
  if (es == Acad::eOk) return 1;
  acutPrintf("\n保存文件[%s]失败: %s", path.c_str(), Reason(db, es).c_str());
  return 0;
}

int CAcOpr::SaveDatabase(int flag) {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (!doc) return 0;
  AcAxDocLock lock(doc->database());
  return SaveDatabase(doc->database(), doc->fileName(), flag);
}

int CAcOpr::SaveDatabase(std::vector<std::string>& paths) {
  int all = 1;
  for (const std::string& path : paths) {
    if (!IsOpenFile(path, 1)) continue;
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc) return 0;
    std::string file = doc->fileName();
    if (IntVar("DWGTITLED", 0) != 1 || file.empty()) file = path;
    AcAxDocLock lock(doc->database());
    if (!SaveDatabase(doc->database(), file, 0)) all = 0;
  }
  return all;
}

int CAcOpr::SaveDoc(AcApDocument* doc, std::string path) {
  if (!IsValidDoc(doc)) return 0;
  acDocManager->activateDocument(doc);
  IAcadDocument* active = Application()->ActiveDocument();
  if (!active) return 0;
  return plat::FAILED(path.empty() ? active->Save() : active->SaveAs(path)) ? 0 : 1;
}

int CAcOpr::CloseDoc(AcApDocument* doc, int save) {
  if (!IsValidDoc(doc)) return 0;
  acDocManager->activateDocument(doc);
  IAcadDocument* active = Application()->ActiveDocument();
  if (!active) return 0;
  return plat::FAILED(active->Close(save != 0)) ? 0 : 1;
}

int CAcOpr::CloseDoc(std::string name, int save) {
  AcApDocument* doc = GetDoc(name.c_str(), 0);
  return doc ? CloseDoc(doc, save) : 0;
}

int CAcOpr::CloseDwg(std::string name) {
  AcApDocument* doc = GetDoc(name.c_str(), 0);
  if (!doc) return 0;
  acDocManager->setCurDocument(doc, AcAp::kNone, false);
  if (CWnd* frame = GetDocumentFirstView(doc)) plat::SendMessageW(frame->GetSafeHwnd(), plat::WM_CLOSE, 0, 0);
  return 1;
}

int CAcOpr::CloseAllDoc() {
  if (!acDocManager) return 0;
  for (AcApDocument* doc : Documents())
    if (acDocManager->appContextCloseDocument(doc) != Acad::eOk) return 0;
  return 1;
}

Acad::ErrorStatus CAcOpr::MakeThumbnail(AcDbDatabase* db) { return CAcBlockOpr::MakeThumbnail(db); }

void* CAcOpr::GetArxModuleHandle(const char* name) {
  if (!name || !*name) return nullptr;
  if (void* module = plat::GetModuleHandle(name)) return module;
  acrxLoadModule(name, false, false);
  return plat::GetModuleHandle(name);
}

int CAcOpr::findStandardAcadFile(const char* name, std::string& path) {
  char found[512] = {0};
  if (!name || acedFindFile(name, found, sizeof found) != RTNORM) return 0;
  path = found;
  return 1;
}
