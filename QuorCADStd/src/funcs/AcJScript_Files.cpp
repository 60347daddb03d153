// Script functions on drawing files and documents. Each answers "1" only when the host
// did what was asked, so a script can tell a saved drawing from one that was not.
#include <cctype>
#include <filesystem>
#include <system_error>

#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/acedads.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

void Answer(int ok) { STDGlobeInfo()->SetResult(ok ? "1" : "0"); }

// A drawing named .dwg lives in the .dxf beside it (DXF is this platform's drawing file):
// read from it when no .dwg of that name exists, and a new one is written there, said once.
std::string DrawingToWrite(const std::string& path) {
  const std::string read = cadhostDrawingFileToRead(path);
  if (read != path || Exists(path)) return read;
  fs::path p(path);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".dwg") return path;
  const std::string dxf = p.replace_extension(".dxf").string();
  static bool said = false;
  if (!said) {
    said = true;
    plat::Ui().Diagnostic("Drawing " + path + " is written as " + dxf +
                          " (DXF is the drawing file of this platform).");
  }
  return dxf;
}

AcApDocument* Current() { return acDocManager ? acDocManager->curDocument() : nullptr; }

// An existing file that is not the current drawing's own is replaced only when the user
// says so; without a window nothing is overwritten.
bool MayWrite(const std::string& path) {
  if (!Exists(path)) return true;
  AcApDocument* doc = Current();
  if (doc && CAcOpr::SamePath(doc->fileName(), path)) return true;
  return plat::Ui().Question("文件[" + path + "]已存在，是否覆盖？", "", plat::MB_YESNO | plat::MB_DEFBUTTON2,
                             plat::IDNO) == plat::IDYES;
}

int Save(const char* what, const std::string& given) {
  AcApDocument* doc = Current();
  if (!doc) return 0;
  if (given.empty()) {
    // The drawing's own file is outside the run's folder as much as any other.
    std::string own = doc->fileName();
    if (own.empty() && doc->database()) own = doc->database()->filename();
    if (CLuaRestricted::RefuseWrite(what, own)) return 0;
    return CAcOpr::SaveDatabase(0);
  }
  const std::string path = AcJScript::RunPath(given);
  if (path.empty() || CLuaRestricted::RefuseWrite(what, path) || !MayWrite(path)) return 0;
  return CAcOpr::SaveDatabase(doc->database(), path, 0);
}

}  // namespace

void AcJScript::FileNew() {
  const std::string given = ParamText(0);
  if (given.empty()) {
    Answer(acDocManager && acDocManager->appContextNewDocument("") == Acad::eOk);
    return;
  }
  const std::string named = RunPath(given);
  if (named.empty()) return Answer(0);
  if (CAcOpr::IsOpenFile(named, 1)) return Answer(1);
  const std::string path = DrawingToWrite(named);
  if (CAcOpr::IsOpenFile(path, 1)) return Answer(1);
  if (!Exists(path) && CLuaRestricted::RefuseWrite("QC_AcadFileNew", path)) return Answer(0);
  // An existing drawing is opened, never written over.
  if (Exists(path)) return Answer(CAcOpr::OpenDwg(path));
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  AcDbDatabase* db = nullptr;
  if (!CAcOpr::CreateDatabase(db)) return Answer(0);
  const int saved = CAcOpr::SaveDatabase(db, path, 0);
  CAcOpr::DeleteDatabase(db);
  Answer(saved && CAcOpr::OpenDwg(path));
}

void AcJScript::FileOpen() {
  const std::string given = ParamText(0);
  if (given.empty()) {
    CAcOpr::EnableCAD();
    return Answer(1);
  }
  const std::string path = cadhostDrawingFileToRead(RunPath(given));
  Answer(!path.empty() && Exists(path) && CAcOpr::OpenDwg(path));
}

void AcJScript::FileSave() { Answer(Save("QC_AcadFileSave", ParamText(0))); }

void AcJScript::FileSaveAs() { Answer(Save("QC_AcadFileSaveAs", ParamText(0))); }

void AcJScript::FileClose() {
  const std::string given = ParamText(0);
  if (!given.empty()) {
    const std::string path = RunPath(given);
    if (path.empty() || !CAcOpr::IsOpenFile(path, 1)) return Answer(0);
  }
  AcApDocument* doc = Current();
  Answer(doc && acDocManager->closeDocument(doc) == Acad::eOk);
}

void AcJScript::EntitySaveAs() {}

void AcJScript::ExportTilePic() {
  std::vector<std::string> params;
  STDGlobeInfo()->GetParameter(params);
  // The picture goes through a file of this call's own in the run's private folder.
  const std::string picture = plat::UniqueTempPath("tiles", ".wmf");
  if (!params.empty()) params.insert(params.begin(), picture);
  STDGlobeInfo()->RunFunction("QC_SpliteBitmap", params, nullptr, 1);
  std::error_code ec;
  fs::remove(picture, ec);
}

int AcJScript::FindDwgDb(AcDbDatabase*& db, int& open, std::string path) {
  if (path.empty()) return 0;
  if (!fs::path(path).is_absolute()) {
    AcApDocument* doc = Current();
    std::string own = doc ? doc->fileName() : std::string();
    if (own.empty() && doc && doc->database()) own = doc->database()->filename();
    if (own.empty()) {
      acutPrintf("\n[%s]文件找不到!", path.c_str());
      return 0;
    }
    path = (fs::path(own).parent_path() / path).lexically_normal().string();
  }
  path = cadhostDrawingFileToRead(path);
  if (!Exists(path)) {
    acutPrintf("\n[%s]文件找不到!", path.c_str());
    return 0;
  }
  AcDbDatabase* found = nullptr;
  int fromDocument = 0;
  if (!CAcOpr::ReadFileDwg(found, fromDocument, path, 0) || !found) {
    acutPrintf("\n打不开[%s]文件!", path.c_str());
    return 0;
  }
  db = found;
  open = fromDocument;
  return 1;
}
