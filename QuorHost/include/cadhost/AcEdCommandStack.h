#pragma once
// The host's command stack: commands registered by group under a global and a local
// name. A name registered again shadows the earlier command until it is removed; a
// command remembers the module that registered it, so unloading that module removes it.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

typedef void (*AcRxFunctionPtr)();

constexpr int ACRX_CMD_MODAL = 0x0;
constexpr int ACRX_CMD_TRANSPARENT = 0x1;
constexpr int ACRX_CMD_USEPICKSET = 0x2;
constexpr int ACRX_CMD_REDRAW = 0x4;
constexpr int ACRX_CMD_NOPAPERSPACE = 0x8;
constexpr int ACRX_CMD_NOTILEMODE = 0x10;
constexpr int ACRX_CMD_UNDEFINED = 0x20;
constexpr int ACRX_CMD_SESSION = 0x200000;

class AcEdUIContext;

class CADHOST_EXPORT AcEdCommand {
 public:
  const ACHAR* groupName() const { return group_.c_str(); }
  const ACHAR* globalName() const { return global_.c_str(); }
  const ACHAR* localName() const { return local_.c_str(); }
  int commandFlags() const { return flags_; }
  AcRxFunctionPtr functionAddr() const { return func_; }
  // The module (its dynamic-linker handle) that registered the command; null for the
  // host's own commands.
  void* commandApp() const { return app_; }

 private:
  friend class AcEdCommandStack;
  std::string group_, global_, local_;
  int flags_ = 0;
  AcRxFunctionPtr func_ = nullptr;
  void* app_ = nullptr;
};

class CADHOST_EXPORT AcEdCommandStack {
 public:
  AcEdCommandStack();
  ~AcEdCommandStack();
  AcEdCommandStack(const AcEdCommandStack&) = delete;
  AcEdCommandStack& operator=(const AcEdCommandStack&) = delete;

  // eInvalidInput for an empty group or name, a name with a space or a null
  // function; eDuplicateKey when the group already holds that global name.
  Acad::ErrorStatus addCommand(const ACHAR* groupName, const ACHAR* globalName, const ACHAR* localName,
                               int commandFlags, AcRxFunctionPtr function, AcEdUIContext* context = nullptr,
                               int fcode = -1, void* resourceHandle = nullptr, AcEdCommand** cmdPtrRet = nullptr);
  // eKeyNotFound when the group holds no such command.
  Acad::ErrorStatus removeCmd(const ACHAR* groupName, const ACHAR* globalName);
  // eKeyNotFound when no command is in the group.
  Acad::ErrorStatus removeGroup(const ACHAR* groupName);

  // The most recent command of that name (names compare without case); null if none.
  AcEdCommand* lookupGlobalCmd(const ACHAR* globalName) const;
  AcEdCommand* lookupLocalCmd(const ACHAR* localName) const;
  AcEdCommand* lookupCmd(const ACHAR* name, bool global = true) const;

  // Every command of a group, in registration order.
  std::vector<const AcEdCommand*> commandsOfGroup(const ACHAR* groupName) const;
  std::vector<std::string> groupNames() const;

  // The module that commands registered from now on belong to (the dynamic linker
  // sets it around a module's entry point); and the removal of all of a module's commands.
  void setRegisteringApp(void* app) { registeringApp_ = app; }
  void* registeringApp() const { return registeringApp_; }
  int removeCommandsOfApp(void* app);

 private:
  std::vector<std::unique_ptr<AcEdCommand>> cmds_;  // registration order; later shadows earlier
  void* registeringApp_ = nullptr;
};

// The command stack of the running host.
CADHOST_EXPORT AcEdCommandStack* acedRegCmdsPtr();
#define acedRegCmds (acedRegCmdsPtr())
