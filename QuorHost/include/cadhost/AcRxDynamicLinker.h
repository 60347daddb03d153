#pragma once
// The dynamic linker: loads plug-in modules (shared objects) by the names a load list
// or the user gives, sends their entry point the host's messages, and unloads them,
// taking their registered commands along and restoring the suite functions they
// replaced. A ".arx" or ".dbx" name stands for this
// platform's module file of the same base name ("X.arx" -> "X.so" or "libX.so").
#include <string>
#include <vector>

#include "cadhost/AcArray.h"
#include "cadhost/adsdef.h"

namespace AcRx {
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

// The entry point a module exports (with C linkage, under this name).
typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode msg, void* appId);
#define ACRX_ENTRY_POINT extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint

class CADHOST_EXPORT AcRxDynamicLinker {
 public:
  struct Module {
    std::string appName;  // the name it was loaded by, without folder
    std::string path;     // the module file
    void* handle = nullptr;
    bool locked = true;   // a module unlocks itself to allow unloading
    bool mdiAware = false;
    // Suite functions (the registry of QuorStd) the module added, replaced or removed
    // while its entry point started it: restored to the previous entries at unload.
    struct FunctionChange {
      std::string name;
      void (*previous)() = nullptr;  // null: the name was not registered before
      void (*mine)() = nullptr;      // null: the module removed the name
    };
    std::vector<FunctionChange> functions;
    // Command words of the same registry (a word and the function name it stands for),
    // likewise restored at unload.
    struct WordChange {
      std::string word;
      std::string previous;  // empty: the word was not there before
      std::string mine;      // empty: the module removed the word
    };
    std::vector<WordChange> words;
  };

  AcRxDynamicLinker();
  ~AcRxDynamicLinker();  // unloads every module, last first
  void unloadAll();
  AcRxDynamicLinker(const AcRxDynamicLinker&) = delete;
  AcRxDynamicLinker& operator=(const AcRxDynamicLinker&) = delete;

  // True when the module is loaded afterwards (also when it already was). printit
  // prints the reason of a failure on the command line as well as in the host's messages.
  bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
  // True when the module was loaded and is unloaded now; a module that did not unlock
  // itself stays.
  bool unloadModule(const ACHAR* fileName, bool asCmd = false);

  bool isLoaded(const ACHAR* appName) const;
  std::vector<std::string> loadedApps() const;  // load order
  const Module* find(const ACHAR* nameOrPath) const;
  const Module* findByAppId(const void* appId) const;
  // The module file a name resolves to, or "" when none exists.
  std::string resolve(const std::string& fileName) const;

  // Folders searched for a name without folder, after the current folder; the folder
  // of the host's own library (with the modules it ships) comes last.
  std::vector<std::string> searchPath;

  // Sends a message to every loaded module (documents opening and closing).
  void broadcast(AcRx::AppMsgCode msg, void* pkt = nullptr);

  // The module whose entry point runs now (null outside entry calls).
  const Module* current() const { return current_; }

  bool unlockApplication(void* appId);
  bool lockApplication(void* appId);
  bool registerAppMDIAware(void* appId);

 private:
  bool Unload(std::size_t index);
  void RestoreFunctions(Module* m);
  void RestoreWords(Module* m);
  std::vector<Module*> modules_;
  const Module* current_ = nullptr;
};

// The linker of the running host.
CADHOST_EXPORT AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker (acrxDynamicLinkerPtr())

CADHOST_EXPORT bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd = false);
CADHOST_EXPORT bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
CADHOST_EXPORT bool acrxUnlockApplication(void* appId);
CADHOST_EXPORT bool acrxLockApplication(void* appId);
CADHOST_EXPORT bool acrxRegisterAppMDIAware(void* appId);
CADHOST_EXPORT bool acrxRegisterAppNotMDIAware(void* appId);
// The file of the module whose entry point is running (or of the module given by its
// id); "" when none.
CADHOST_EXPORT const ACHAR* acedGetAppName();
// The names of the loaded applications in load order, as the host's load list gives
// them: a new array of strings made with acutNewString; the caller frees each string
// with acutDelString and deletes the array.
CADHOST_EXPORT AcArray<void*>* acrxLoadedApps();
CADHOST_EXPORT const ACHAR* acrxAppPath(const void* appId);
