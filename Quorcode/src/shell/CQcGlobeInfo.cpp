/*
 * Keeps the module's one global object and ties the module into the frame library. MakeGlobeInfo
 * creates the object, Init then sets the paths and publishes the functions of kFunctions by name,
 * and Close destroys the windows and undoes that publishing before DropGlobeInfo frees the object.
 * The remaining methods find windows in the registry shared through STDGlobeInfo, by class name
 * and index, and read or write the module's ini file. They keep no window list of their own, so
 * each lookup sees the registry as it is at that moment.
 */
#include "Quorcode/CQcGlobeInfo.h"

#include <sys/stat.h>

#include <memory>

#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcWnd.h"
#include "Quorcode/QcInput.h"
#include "shell/QcCommands.h"

namespace {
// Built on first use and empty until MakeGlobeInfo runs, so QcGlobeInfo returns null before that
// and again after DropGlobeInfo.
std::unique_ptr<CQcGlobeInfo>& Instance() {
  static std::unique_ptr<CQcGlobeInfo> p;
  return p;
}

using Fn = void (*)();
struct Named {
  const char* name;
  Fn fn;
};
// Init, FunctionNames and through it Close all work from this table, so a function added here is
// also withdrawn again without further edits.
const Named kFunctions[] = {
    {"QC_AcadSelPoint", &qc::AcadSelPoint},
    {"QC_AcadSelVector", &qc::AcadSelVector},
    {"QC_AcadDistance", &qc::AcadDistance},
    {"QC_AcadSelAngle", &qc::AcadSelAngle},
    {"QC_AcadAngle", &qc::AcadAngle},
    {"QC_AcadSelText", &qc::AcadSelText},
    {"QC_AcadText", &qc::AcadText},
    {"QC_scriptEdit", &qc::ScriptEdit},
    {"QC_OpenRunScript", &qccmd::OpenRunScriptFunction},
    {"QC_OpenFrameParam", &qccmd::OpenFrameParamFunction},
    {"QC_OpenFrameScript", &qccmd::OpenFrameScriptFunction},
    {"QC_OpenMniMenu", &qccmd::OpenMniMenuFunction},
};
}  // namespace

CQcGlobeInfo* QcGlobeInfo() { return Instance().get(); }

namespace qccmd {
void MakeGlobeInfo() {
  if (!Instance()) Instance() = std::make_unique<CQcGlobeInfo>();
}
void DropGlobeInfo() { Instance().reset(); }
}  // namespace qccmd

const std::vector<std::string>& CQcGlobeInfo::FunctionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Named& n : kFunctions) v.push_back(n.name);
    return v;
  }();
  return names;
}

CQcGlobeInfo::CQcGlobeInfo() = default;
CQcGlobeInfo::~CQcGlobeInfo() = default;

void CQcGlobeInfo::Init(const std::string& modulePath) {
  const size_t cut = modulePath.find_last_of("/\\");
  // Keeps the trailing separator, so file names can be appended directly: "/opt/qc/mod.so" gives
  // "/opt/qc/". A path without a separator leaves m_sAppPath unchanged.
  if (cut != std::string::npos) m_sAppPath = modulePath.substr(0, cut + 1);
  m_sDataPath = STDGlobeInfo()->GetLangPath() + "Quorcode/";
  ::mkdir(m_sDataPath.c_str(), 0755);  // one level; a failure shows later, where it matters
  m_Language.LoadLanguage("");
  for (const Named& n : kFunctions) {
    // The frame library's own entry of a name comes back when the module goes.
    CSTDGlobeInfo::Function before = STDGlobeInfo()->FindFunction(n.name);
    // Remembers an earlier entry only if it is not this module's own function and none is stored
    // yet; a second Init would otherwise make Close restore the module's own pointer.
    if (before && before != n.fn && !m_previous.count(n.name)) m_previous[n.name] = before;
    STDGlobeInfo()->AddFunction(n.name, n.fn, 0);
  }
}

void CQcGlobeInfo::Close() {
  // Every window of the three classes, found by its class prefix: counting indexes up
  // from "0" would stop at the first gap and leave windows whose code is about to go.
  for (const char* cls :
       {CQcWnd::kFrmScriptClass, CQcWnd::kFrmParamClass, CQcWnd::kDlgScriptClass}) {
    // The pointers are gathered before the first DestroyWindow, so the registry is not being
    // walked while windows are going away.
    std::vector<CQcWnd*> list;
    GetWndArray(list, cls);
    for (CQcWnd* w : list)
      if (w->HasWindow()) w->DestroyWindow();
    STDGlobeInfo()->WndBatchDestroy(cls);
  }
  for (const std::string& n : FunctionNames()) {
    // No name may keep pointing at this module's functions once its code is unloaded: each gets
    // its earlier entry back or is removed.
    auto it = m_previous.find(n);
    if (it != m_previous.end())
      STDGlobeInfo()->AddFunction(n, it->second, 0);
    else
      STDGlobeInfo()->DelFunction(n);
  }
  m_previous.clear();
}

std::string CQcGlobeInfo::GetIniPath() const {
  return STDGlobeInfo()->GetLocaPath() + "Quorcode.ini";
}

std::string CQcGlobeInfo::ReadIni(const std::string& section, const std::string& key,
                                  const std::string& def) const {
  // Opens the file anew for each call, so a value stored by WriteIni is found by the next read.
  CDataFile f(GetIniPath());
  return f.GetData(section, key, def);
}

void CQcGlobeInfo::WriteIni(const std::string& section, const std::string& key,
                            const std::string& value) const {
  CDataFile f(GetIniPath());
  f.SetData(section, key, value);
  // The file names scripts the host runs without asking: keep it the user's own.
  ::chmod(GetIniPath().c_str(), 0600);
}

CQcWnd* CQcGlobeInfo::GetWnd(const std::string& className, const std::string& index) {
  // The registry can hold windows of other types; the cast turns those into null, just like a
  // missing entry.
  return dynamic_cast<CQcWnd*>(STDGlobeInfo()->WndLookUp(className, index));
}
CQcWnd* CQcGlobeInfo::GetFrmParam(const std::string& index) const {
  return GetWnd(CQcWnd::kFrmParamClass, index);
}
CQcWnd* CQcGlobeInfo::GetDlgScript(const std::string& index) const {
  return GetWnd(CQcWnd::kDlgScriptClass, index);
}

CQcWnd* CQcGlobeInfo::GetWndByKey(const std::string& key) const {
  // A key is the class name, the separator and the index. The 3 below must match the length of
  // kSeparator; a key without a separator is looked up with an empty index.
  const size_t at = key.find(CWndRegistry::kSeparator);
  if (at == std::string::npos) return GetWnd(key, "");
  return GetWnd(key.substr(0, at), key.substr(at + 3));
}

int CQcGlobeInfo::GetWndArray(std::vector<CQcWnd*>& list, const std::string& className) {
  list.clear();
  std::vector<CRegWnd*> found;
  STDGlobeInfo()->WndLookUp(found, className, "");
  // The lookup goes by class prefix, so the exact class name is compared again here; a class whose
  // name merely starts the same is left out.
  for (CRegWnd* w : found)
    if (auto* q = dynamic_cast<CQcWnd*>(w))
      if (CQcWnd::ClassName(q->GetKind()) == className) list.push_back(q);
  return static_cast<int>(list.size());
}
int CQcGlobeInfo::GetFrmParamArray(std::vector<CQcWnd*>& list) const {
  return GetWndArray(list, CQcWnd::kFrmParamClass);
}
int CQcGlobeInfo::GetFrmScriptArray(std::vector<CQcWnd*>& list) const {
  return GetWndArray(list, CQcWnd::kFrmScriptClass);
}

CQcWnd* CQcGlobeInfo::FindFrmScript(const std::string& path) const {
  std::vector<CQcWnd*> list;
  GetFrmScriptArray(list);
  // Compares paths without regard to case. The cast to unsigned char is needed because tolower is
  // undefined for negative values, which bytes of non-English names can have.
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (CQcWnd* w : list)
    if (w->HasWindow() && lower(w->GetScript().m_sFilePath) == lower(path)) return w;
  return nullptr;
}

// Returns 1 when a docked window took the script. 0 covers both a script that does not ask for
// such a window and a window that could not be made; callers then fall back to the run frame.
int CQcGlobeInfo::OpenScriptWindow(const JScript& script, int) {
  CRunJScriptOut out(script);
  if (!CRunJImage::IsScriptWindow(out)) return 0;
  // The script's GUID is the index, so opening the same script again comes back to its window.
  CQcWnd* w = CQcWnd::CreateOrShow(CQcWnd::kDlgScript, script.m_sGUID);
  if (!w) return 0;
  w->SetEditScript(script, script.m_sFilePath);
  return 1;
}

// Reaches run frames and editors only; docked script windows stay as they are. The command is
// passed on to ShowWindow, where 0 hides and 5 shows.
void CQcGlobeInfo::ShowScriptWindows(int command) const {
  std::vector<CQcWnd*> frames, editors;
  GetFrmParamArray(frames);
  GetFrmScriptArray(editors);
  for (CQcWnd* w : frames)
    if (w->HasWindow()) w->ShowWindow(command);
  for (CQcWnd* w : editors)
    if (w->HasWindow()) w->ShowWindow(command);
}
