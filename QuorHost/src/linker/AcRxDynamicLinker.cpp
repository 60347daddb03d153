#include "cadhost/AcRxDynamicLinker.h"

#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/HostTimers.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/CadHost.h"
#include "linker/WindowModules.h"

namespace {

using Module = AcRxDynamicLinker::Module;

bool IsFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string BaseName(const std::string& p) {
  const std::size_t s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

// A file of that name in dir: the exact name first, then one that differs only in case.
std::string FindInDir(const std::string& dir, const std::string& name) {
  const std::string exact = (dir.empty() ? std::string() : dir + "/") + name;
  if (IsFile(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      const std::string p = (dir.empty() ? std::string() : dir + "/") + e->d_name;
      if (IsFile(p)) {
        found = p;
        break;
      }
    }
  }
  ::closedir(d);
  return found;
}

// The module files a name may stand for, in the order they are tried.
std::vector<std::string> CandidateNames(const std::string& name) {
  std::vector<std::string> out;
  const std::size_t dot = name.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
  if (ext == ".arx" || ext == ".dbx" || ext == ".crx") {
    const std::string base = name.substr(0, dot);
    out.push_back(base + ".so");
    out.push_back("lib" + base + ".so");
    out.push_back(name);
  } else {
    out.push_back(name);
    if (ext != ".so") {
      out.push_back(name + ".so");
      out.push_back("lib" + name + ".so");
    }
  }
  return out;
}

std::string Absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return p;
  return std::string(buf) + "/" + p;
}

void Report(const std::string& text, bool printit) {
  cadhost::Host& h = cadhost::Host::Current();
  h.Message(text);
  if (printit) h.Print("\n" + text + "\n");
}

using SuiteFunction = CFunctionRegistry::Function;
using FunctionTable = std::unordered_map<std::string, SuiteFunction>;

FunctionTable SuiteFunctions() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  std::vector<std::string> names;
  g->GetAllFunction(names);
  FunctionTable t;
  t.reserve(names.size());
  for (const std::string& n : names) t.emplace(n, g->FindFunction(n));
  return t;
}

// What changed in the suite's function registry between two looks at it.
std::vector<Module::FunctionChange> Changes(const FunctionTable& before, const FunctionTable& after) {
  std::vector<Module::FunctionChange> out;
  for (const auto& [name, fn] : after) {
    const auto it = before.find(name);
    if (it == before.end())
      out.push_back({name, nullptr, fn});
    else if (it->second != fn)
      out.push_back({name, it->second, fn});
  }
  for (const auto& [name, fn] : before)
    if (!after.count(name)) out.push_back({name, fn, nullptr});
  return out;
}

using WordTable = std::unordered_map<std::string, std::string>;

WordTable SuiteWords() {
  std::vector<std::pair<std::string, std::string>> words;
  STDGlobeInfo()->GetAllCmd(words);
  return WordTable(words.begin(), words.end());
}

std::vector<Module::WordChange> WordChanges(const WordTable& before, const WordTable& after) {
  std::vector<Module::WordChange> out;
  for (const auto& [word, target] : after) {
    const auto it = before.find(word);
    if (it == before.end())
      out.push_back({word, std::string(), target});
    else if (it->second != target)
      out.push_back({word, it->second, target});
  }
  for (const auto& [word, target] : before)
    if (!after.count(word)) out.push_back({word, target, std::string()});
  return out;
}

// The base address of the loaded object that holds the code at addr (null if none).
const void* ObjectBase(const void* addr) {
  if (!addr) return nullptr;
  // The loader's own table of mappings answers without the symbol search of dladdr,
  // which an unload would make for every registered function.
  dl_find_object found{};
  if (::_dl_find_object(const_cast<void*>(addr), &found) == 0) return found.dlfo_map_start;
  Dl_info info{};
  if (!::dladdr(addr, &info)) return nullptr;
  return info.dli_fbase;
}

const void* FunctionAddress(SuiteFunction f) { return reinterpret_cast<const void*>(f); }

// Whether the polymorphic object's type (its type information) is the module's code.
template <class T>
bool OfModule(const T* object, const void* base, std::unordered_map<const void*, bool>& known) {
  const void* type = &typeid(*object);
  auto k = known.find(type);
  if (k == known.end()) k = known.emplace(type, ObjectBase(type) == base).first;
  return k->second;
}

// The objects whose class is the module's code (their type information lies in it), in
// the open drawings and in the side databases plug-ins hold, and where they are.
std::size_t ObjectsOfModule(const void* base, std::string& where) {
  if (!base) return 0;
  std::unordered_map<const void*, bool> known;  // per type: is it the module's
  std::unordered_map<const AcDbDatabase*, std::string> titles;
  AcApDocManager& docs = cadhost::Host::Current().Documents();
  std::unique_ptr<AcApDocumentIterator> it(docs.newAcApDocumentIterator());
  for (; !it->done(); it->step())
    if (it->document()->database()) titles[it->document()->database()] = it->document()->docTitle();
  std::size_t n = 0, side = 0;
  std::string drawings;
  for (AcDbDatabase* db : AcDbDatabase::cadhostLiveDatabases()) {
    std::size_t here = 0;
    for (const AcDbStub& s : db->cadhostStubs())
      if (s.object && !s.gone && OfModule(s.object, base, known)) ++here;
    if (!here) continue;
    n += here;
    auto t = titles.find(db);
    if (t == titles.end())
      ++side;
    else
      drawings += std::string(drawings.empty() ? "" : ", ") + t->second;
  }
  where = drawings.empty() ? std::string() : "the open drawings (" + drawings + ")";
  if (side)
    where += std::string(where.empty() ? "" : " and ") +
             (side == 1 ? "a side database a plug-in holds" : std::to_string(side) + " side databases plug-ins hold");
  return n;
}

// Takes away the reactors whose code lies in the module (editor, document manager and
// object reactors), which would otherwise be told of the next command in unmapped code.
std::size_t RemoveReactorsOfModule(const void* base) {
  if (!base) return 0;
  std::unordered_map<const void*, bool> known;
  std::size_t n = 0;
  const std::vector<AcEditorReactor*> editor = acedEditor->cadhostReactors();
  for (AcEditorReactor* r : editor)
    if (OfModule(r, base, known)) {
      acedEditor->removeReactor(r);
      ++n;
    }
  AcApDocManager& docs = cadhost::Host::Current().Documents();
  const std::vector<AcApDocManagerReactor*> managers = docs.cadhostReactors();
  for (AcApDocManagerReactor* r : managers)
    if (OfModule(r, base, known)) {
      docs.removeReactor(r);
      ++n;
    }
  for (AcDbDatabase* db : AcDbDatabase::cadhostLiveDatabases())
    for (const AcDbStub& s : db->cadhostStubs()) {
      if (!s.object || s.gone || s.object->cadhostTransientReactors().empty()) continue;
      const std::vector<AcDbObjectReactor*> attached = s.object->cadhostTransientReactors();
      for (AcDbObjectReactor* r : attached)
        if (OfModule(r, base, known)) {
          s.object->removeReactor(r);
          ++n;
        }
    }
  return n;
}

}  // namespace

AcRxDynamicLinker::AcRxDynamicLinker() = default;

AcRxDynamicLinker::~AcRxDynamicLinker() { unloadAll(); }

void AcRxDynamicLinker::unloadAll() {
  while (!modules_.empty()) {
    // Unload regardless of the lock: the host is going away.
    modules_.back()->locked = false;
    Unload(modules_.size() - 1);
  }
}

std::string AcRxDynamicLinker::resolve(const std::string& fileNameIn) const {
  std::string fileName = fileNameIn;
  for (char& c : fileName)
    if (c == '\\') c = '/';
  const std::size_t slash = fileName.find_last_of('/');
  std::vector<std::string> dirs;
  std::string name = fileName;
  if (slash != std::string::npos) {
    dirs.push_back(fileName.substr(0, slash == 0 ? 1 : slash));
    name = fileName.substr(slash + 1);
  } else {
    dirs.push_back(std::string());
    for (const auto& d : searchPath) dirs.push_back(d);
    // Last, the modules the host ships beside its own library.
    const std::string lib = plat::ModuleFileOf(reinterpret_cast<const void*>(&acrxLoadModule));
    const std::size_t s = lib.find_last_of('/');
    if (s != std::string::npos) dirs.push_back(lib.substr(0, s));
  }
  for (const auto& dir : dirs)
    for (const auto& cand : CandidateNames(name)) {
      const std::string p = FindInDir(dir, cand);
      if (!p.empty()) return Absolute(p);
    }
  return std::string();
}

const Module* AcRxDynamicLinker::find(const ACHAR* nameOrPath) const {
  if (!nameOrPath) return nullptr;
  const std::string n = nameOrPath;
  for (const Module* m : modules_)
    if (::strcasecmp(m->appName.c_str(), BaseName(n).c_str()) == 0 || m->path == n) return m;
  const std::string resolved = resolve(n);
  if (!resolved.empty())
    for (const Module* m : modules_)
      if (m->path == resolved) return m;
  return nullptr;
}

const Module* AcRxDynamicLinker::findByAppId(const void* appId) const {
  for (const Module* m : modules_)
    if (m == appId) return m;
  return nullptr;
}

bool AcRxDynamicLinker::isLoaded(const ACHAR* appName) const { return find(appName) != nullptr; }

std::vector<std::string> AcRxDynamicLinker::loadedApps() const {
  std::vector<std::string> out;
  for (const Module* m : modules_) out.push_back(m->appName);
  return out;
}

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printit, bool) {
  if (!fileName || !*fileName) return false;
  if (find(fileName)) return true;
  const std::string path = resolve(fileName);
  if (path.empty()) {
    Report(std::string("Unable to load ") + fileName + ": no such module file.", printit);
    return false;
  }
  for (const Module* m : modules_)
    if (m->path == path) return true;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* err = ::dlerror();
    Report(std::string("Unable to load ") + fileName + ": " + (err ? err : "unknown error"), printit);
    return false;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFn>(::dlsym(handle, "acrxEntryPoint"));
  if (!entry) {
    ::dlclose(handle);
    Report(std::string("Unable to load ") + fileName + ": it has no acrxEntryPoint.", printit);
    return false;
  }
  auto* m = new Module;
  m->appName = BaseName(fileName);
  m->path = path;
  m->handle = handle;
  modules_.push_back(m);

  cadhost::Host& host = cadhost::Host::Current();
  AcEdCommandStack& cmds = host.Commands();
  void* prevApp = cmds.registeringApp();
  const Module* prevCur = current_;
  cmds.setRegisteringApp(m);
  current_ = m;
  AcRx::AppRetCode rc = AcRx::kRetError;
  const unsigned long long generation = STDGlobeInfo()->GetFunctionGeneration();
  const FunctionTable before = SuiteFunctions();
  const WordTable wordsBefore = SuiteWords();
  try {
    rc = entry(AcRx::kInitAppMsg, m);
  } catch (const std::exception& e) {
    Report(std::string("Initialisation of ") + fileName + " failed: " + e.what(), printit);
  } catch (...) {
    Report(std::string("Initialisation of ") + fileName + " failed.", printit);
  }
  cmds.setRegisteringApp(prevApp);
  current_ = prevCur;
  if (STDGlobeInfo()->GetFunctionGeneration() != generation) {
    m->functions = Changes(before, SuiteFunctions());
    m->words = WordChanges(wordsBefore, SuiteWords());
  }
  if (rc != AcRx::kRetOK) {
    // A module that refused to start leaves nothing behind.
    cmds.removeCommandsOfApp(m);
    RestoreFunctions(m);
    RestoreWords(m);
    host.Application().RemoveItemsOf(m);
    modules_.pop_back();
    ::dlclose(handle);
    delete m;
    Report(std::string("Unable to load ") + fileName + ": its initialisation failed.", printit);
    return false;
  }
  // A module loaded while drawings are open hears of each, as if it had been there.
  AcApDocManager& docs = host.Documents();
  AcApDocument* const current = docs.curDocument();
  std::unique_ptr<AcApDocumentIterator> it(docs.newAcApDocumentIterator());
  for (; !it->done(); it->step()) {
    docs.setCurDocument(it->document());
    current_ = m;
    try {
      entry(AcRx::kLoadDwgMsg, m);
    } catch (...) {
    }
    current_ = prevCur;
  }
  if (current) docs.setCurDocument(current);
  cadhost::LoadWindowModule(*this, *m, printit);
  return true;
}

bool AcRxDynamicLinker::Unload(std::size_t index) {
  Module* m = modules_[index];
  if (m->locked) {
    cadhost::Host::Current().Message("Cannot unload " + m->appName + ": the application is locked.");
    return false;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFn>(::dlsym(m->handle, "acrxEntryPoint"));
  const Module* prevCur = current_;
  current_ = m;
  try {
    if (entry) entry(AcRx::kUnloadAppMsg, m);
  } catch (...) {
    cadhost::Host::Current().Message("Unloading " + m->appName + " raised an error.");
  }
  current_ = prevCur;
  const void* base = ObjectBase(::dlsym(m->handle, "acrxEntryPoint"));
  if (const std::size_t left = RemoveReactorsOfModule(base))
    cadhost::Host::Current().Message(m->appName + " left " + std::to_string(left) +
                                     (left == 1 ? " reactor" : " reactors") +
                                     " attached when it unloaded; the host took " + (left == 1 ? "it" : "them") +
                                     " away.");
  // A timer it left running would call into unmapped code between the next commands.
  if (const int timers = cadhostKillTimersOfObject(base))
    cadhost::Host::Current().Message(m->appName + " left " + std::to_string(timers) +
                                     (timers == 1 ? " timer" : " timers") +
                                     " running when it unloaded; the host stopped " + (timers == 1 ? "it" : "them") +
                                     ".");
  // Classes the module did not remove would make objects from unmapped code.
  for (AcRxClass* c : acrxClassDictionary->classes())
    if (c->isCustom() && c->creator() && base && ObjectBase(reinterpret_cast<const void*>(c->creator())) == base)
      deleteAcRxClass(c);
  // Commands the module did not remove itself would point into unmapped code.
  cadhost::Host::Current().Commands().removeCommandsOfApp(m);
  RestoreFunctions(m);
  RestoreWords(m);
  // Tool bars, buttons and menus whose macros would name commands that are gone.
  cadhost::Host::Current().Application().RemoveItemsOf(m);
  // Its unload may have unloaded modules loaded before it: the index no longer holds.
  modules_.erase(std::find(modules_.begin(), modules_.end(), m));
  ::dlclose(m->handle);
  delete m;
  return true;
}

void AcRxDynamicLinker::RestoreFunctions(Module* m) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const void* base = ObjectBase(::dlsym(m->handle, "acrxEntryPoint"));
  auto inModule = [&](SuiteFunction f) { return f && base && ObjectBase(FunctionAddress(f)) == base; };
  for (const Module::FunctionChange& c : m->functions) {
    const SuiteFunction now = g->FindFunction(c.name);
    if (now == c.mine || (!now && c.mine)) {
      // Still the module's entry (or the module took it away at unload): the one before
      // comes back.
      if (c.previous)
        g->AddFunction(c.name, c.previous, 0);
      else if (now)
        g->DelFunction(c.name, 0);
    } else {
      // A module loaded later replaced it again: when that one unloads, it restores what
      // this module had replaced, not this module's function.
      for (Module* later : modules_)
        for (Module::FunctionChange& lc : later->functions)
          if (later != m && lc.name == c.name && lc.previous == c.mine) lc.previous = c.previous;
    }
  }
  m->functions.clear();
  if (!base) return;
  // Whatever else still points into the module's code would run unmapped code.
  std::vector<std::string> names;
  g->GetAllFunction(names);
  for (const std::string& n : names)
    if (inModule(g->FindFunction(n))) g->DelFunction(n, 0);
  for (Module* other : modules_)
    if (other != m)
      for (Module::FunctionChange& c : other->functions)
        if (inModule(c.previous)) c.previous = nullptr;
}

void AcRxDynamicLinker::RestoreWords(Module* m) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const WordTable now = SuiteWords();
  for (const Module::WordChange& c : m->words) {
    const auto it = now.find(c.word);
    const std::string current = it == now.end() ? std::string() : it->second;
    if (current == c.mine) {
      // Still the module's word (or still removed by it): the one before comes back.
      if (!c.previous.empty())
        g->AddCmd(c.word, c.previous);
      else if (!current.empty())
        g->DelCmd(c.word);
    } else {
      // A module loaded later changed it again: that one restores what this one found.
      for (Module* later : modules_)
        for (Module::WordChange& lc : later->words)
          if (later != m && lc.word == c.word && lc.previous == c.mine) lc.previous = c.previous;
    }
  }
  m->words.clear();
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool) {
  const Module* m = find(fileName);
  if (!m) {
    cadhost::Host::Current().Message(std::string("Cannot unload ") + (fileName ? fileName : "") +
                                     ": no module of that name is loaded.");
    return false;
  }
  // Objects whose code would be unmapped under them keep their module loaded.
  std::string where;
  if (const std::size_t n = ObjectsOfModule(ObjectBase(::dlsym(m->handle, "acrxEntryPoint")), where)) {
    const bool sideOnly = where.rfind("the open drawings", 0) != 0;
    cadhost::Host::Current().Message("Cannot unload " + m->appName + ": " + std::to_string(n) +
                                     (n == 1 ? " object of its classes is" : " objects of its classes are") +
                                     " in " + where +
                                     (sideOnly ? "; it stays loaded until they are freed." : "; close them first."));
    return false;
  }
  // Its windows are code of its window module, which goes first.
  if (!cadhost::UnloadWindowModule(*this, *m)) {
    cadhost::Host::Current().Message("Cannot unload " + m->appName + ": its window module stays loaded.");
    return false;
  }
  for (std::size_t i = 0; i < modules_.size(); ++i)
    if (modules_[i] == m) return Unload(i);
  return false;
}

void AcRxDynamicLinker::broadcast(AcRx::AppMsgCode msg, void* pkt) {
  const std::vector<Module*> mods = modules_;
  for (Module* m : mods) {
    auto entry = reinterpret_cast<AcRxEntryPointFn>(::dlsym(m->handle, "acrxEntryPoint"));
    if (!entry) continue;
    const Module* prevCur = current_;
    current_ = m;
    try {
      entry(msg, pkt ? pkt : m);
    } catch (...) {
    }
    current_ = prevCur;
  }
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
  for (Module* m : modules_)
    if (m == appId) {
      m->locked = false;
      return true;
    }
  return false;
}

bool AcRxDynamicLinker::lockApplication(void* appId) {
  for (Module* m : modules_)
    if (m == appId) {
      m->locked = true;
      return true;
    }
  return false;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
  for (Module* m : modules_)
    if (m == appId) {
      m->mdiAware = true;
      return true;
    }
  return false;
}

AcRxDynamicLinker* acrxDynamicLinkerPtr() { return &cadhost::Host::Current().Linker(); }

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd) {
  return acrxDynamicLinker->loadModule(moduleName, printit, asCmd);
}
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd) {
  return acrxDynamicLinker->unloadModule(moduleName, asCmd);
}
bool acrxUnlockApplication(void* appId) { return acrxDynamicLinker->unlockApplication(appId); }
bool acrxLockApplication(void* appId) { return acrxDynamicLinker->lockApplication(appId); }
bool acrxRegisterAppMDIAware(void* appId) { return acrxDynamicLinker->registerAppMDIAware(appId); }
bool acrxRegisterAppNotMDIAware(void* appId) { return acrxDynamicLinker->findByAppId(appId) != nullptr; }

const ACHAR* acedGetAppName() {
  const AcRxDynamicLinker::Module* m = acrxDynamicLinker->current();
  return m ? m->path.c_str() : "";
}

const ACHAR* acrxAppPath(const void* appId) {
  const AcRxDynamicLinker::Module* m = acrxDynamicLinker->findByAppId(appId);
  return m ? m->path.c_str() : "";
}
