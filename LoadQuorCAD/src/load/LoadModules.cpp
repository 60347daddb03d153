// The load and unload passes over the module list, and the module's entry.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LoadQuorCAD/CLoadGlobeInfo.h"
#include "LoadQuorCAD/LoadList.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/acedads.h"

namespace {

using loadquorcad::ModuleKind;

bool IsFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsLoaded(const std::string& entry) {
  AcArray<void*>* apps = acrxLoadedApps();
  if (!apps) return false;
  bool found = false;
  for (void* name : *apps) {
    ACHAR* text = static_cast<ACHAR*>(name);
    found = found || ::strcasecmp(text, entry.c_str()) == 0;
    acutDelString(text);
  }
  delete apps;
  return found;
}

std::string Folder(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The support path and the working folder a pass changes, put back however it ends:
// the host's own path (which it may keep for the next session) never keeps the
// pass's folders, and nothing a module loaded in the pass did to either stays.
class PassScope {
 public:
  explicit PassScope(const std::string& pluginFolder) : saved_(loadquorcad::GetSupportPath()) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) cwd_ = cwd;
    // Only the plug-in's own copy of the suite's libraries may be found.
    std::vector<std::string> path{Folder(pluginFolder)};
    for (const std::string& f : saved_)
      if (!IsFile(Folder(f) + "/libQuorStd.so")) path.push_back(f);
    loadquorcad::SetSupportPath(path);
    if (::chdir(pluginFolder.c_str()) != 0) {
      // The modules are loaded by full path: the pass does not need the folder.
    }
  }
  ~PassScope() {
    loadquorcad::SetSupportPath(saved_);
    if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) {
      // The folder went while the pass ran; there is nothing to go back to.
    }
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  std::vector<std::string> saved_;
  std::string cwd_;
};

// The LISP files of the last load pass, named again in every drawing made or opened
// after it: there they would have been loaded too, and this host runs none.
class CLoadDocReactor : public AcApDocManagerReactor {
 public:
  void documentCreated(AcApDocument* doc) override {
    for (const std::string& f : m_aLispFiles)
      acutPrintf("\n%s is a LISP file, which this host does not run: not loaded in %s.\n", f.c_str(),
                 doc ? doc->docTitle() : "the new drawing");
  }
  std::vector<std::string> m_aLispFiles;
};
CLoadDocReactor* g_reactor = nullptr;

const char* KindName(ModuleKind k) {
  switch (k) {
    case ModuleKind::kVba: return "a VBA project";
    case ModuleKind::kDotNet: return "a .NET assembly";
    default: return "a LISP file";
  }
}

void LoadEntry(const CLoadGlobeInfo& g, const std::string& entry) {
  const ModuleKind kind = loadquorcad::KindOf(entry);
  if (kind == ModuleKind::kLisp && g_reactor) g_reactor->m_aLispFiles.push_back(g.GetSharedPath() + entry);
  if (kind != ModuleKind::kModule) {
    // This host runs no VBA, .NET or LISP: said once a pass, nothing queued.
    acutPrintf("\n%s is %s, which this host does not run: not loaded.\n", entry.c_str(), KindName(kind));
    return;
  }
  if (IsLoaded(entry)) return;
  const std::string path = g.m_sArxPath + entry;
  if (acrxDynamicLinker->resolve(path).empty()) {
    acutPrintf("\nUnable to load %s: there is no module %s in %s.\n", entry.c_str(), entry.c_str(),
               g.m_sArxPath.c_str());
    return;
  }
  // The host says why on the command line (no entry point, a failed start).
  if (!acrxDynamicLinker->loadModule(path.c_str(), true, false))
    acutPrintf("\nUnable to load %s; the other modules of the list are loaded.\n", entry.c_str());
}

void UnloadEntry(const CLoadGlobeInfo& g, const std::string& entry) {
  if (loadquorcad::KindOf(entry) != ModuleKind::kModule) return;
  const std::string path = g.m_sArxPath + entry;
  if (acrxDynamicLinker->find(path.c_str())) acrxDynamicLinker->unloadModule(path.c_str(), false);
}

void ReadList(CLoadGlobeInfo& g) {
  const loadquorcad::LoadList list = loadquorcad::ReadLoadList(g.GetArxListFile());
  if (list.result != loadquorcad::LoadList::Result::kRead) {
    // The modules of the list read before stay the list.
    acutPrintf("%s\n", list.problem.c_str());
    return;
  }
  for (const std::string& r : list.refused) acutPrintf("\nNot loaded from the load list: %s.\n", r.c_str());
  g.m_aModules = list.names;
}

void CmdLoad() { LoadModules(1, 1); }
void CmdUnload() { LoadModules(1, 0); }
void CmdReload() { LoadModules(0, 0); }

}  // namespace

int LoadModules(int force, int load) {
  acutPrintf("\n欢迎使用Quorvid CAD插件 ea - 启动，qea - 退出, quor - Quorvid设计中心\n");
  CLoadGlobeInfo& g = *LoadGlobeInfo();
  if (!force && ::strcasecmp(loadquorcad::ReadProfileSwitch(g.m_sArxName).c_str(), "TRUE") != 0) return 0;
  if (load) ReadList(g);
  const PassScope scope(g.m_sArxPath);
  if (g_reactor) g_reactor->m_aLispFiles.clear();
  std::vector<std::string> work = g.m_aModules;
  if (load) {
    for (const std::string& e : work) LoadEntry(g, e);
  } else {
    for (auto it = work.rbegin(); it != work.rend(); ++it) UnloadEntry(g, *it);
  }
  return 1;
}

ACRX_ENTRY_POINT(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      const int flags = ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET;
      acedRegCmds->addCommand("QUORVID", "EA", "EA", flags, CmdLoad);
      acedRegCmds->addCommand("QUORVID", "QEA", "QEA", flags, CmdUnload);
      acedRegCmds->addCommand("QUORVID", "RELOADQUORVID", "RELOADQUORVID", flags, CmdReload);
      LoadGlobeInfo()->Init(acrxAppPath(appId));
      g_reactor = new CLoadDocReactor;
      acDocManager->addReactor(g_reactor);
      LoadModules(0, 1);
      break;
    }
    case AcRx::kUnloadAppMsg: {
      acedRegCmds->removeGroup("QUORVID");
      CLoadGlobeInfo& g = *LoadGlobeInfo();
      g.Close();
      // The reactor is this module's code: it leaves the document manager before the
      // module goes.
      if (g_reactor) {
        acDocManager->removeReactor(g_reactor);
        delete g_reactor;
        g_reactor = nullptr;
      }
      for (auto it = g.m_aModules.rbegin(); it != g.m_aModules.rend(); ++it)
        if (loadquorcad::KindOf(*it) == ModuleKind::kModule && acrxDynamicLinker->find(it->c_str()))
          acrxDynamicLinker->unloadModule(it->c_str(), false);
      g.m_aModules.clear();
      break;
    }
    default:
      break;
  }
  return AcRx::kRetOK;
}
