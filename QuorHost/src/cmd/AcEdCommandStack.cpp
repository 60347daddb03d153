/*
 * Keeps the registered commands in one list, in order of registration, and finds them by group,
 * global or local name without regard to case. The list owns the command objects, and the pointers
 * it hands out last until that command is removed. Names are checked once, on adding, and look-ups
 * search from the newest entry back. Commands leave singly, by group, or by the application they
 * were registered under.
 */
#include "cadhost/AcEdCommandStack.h"

#include <algorithm>
#include <strings.h>

#include "cadhost/CadHost.h"

namespace {

// A null name matches nothing, so the look-ups and removals can be called with null and just find
// no command.
bool SameName(const std::string& a, const char* b) { return b && ::strcasecmp(a.c_str(), b) == 0; }

bool ValidName(const char* s) {
  if (!s || !*s) return false;
  for (const char* p = s; *p; ++p)
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') return false;
  return true;
}

}  // namespace

AcEdCommandStack::AcEdCommandStack() = default;
AcEdCommandStack::~AcEdCommandStack() = default;

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* groupName, const ACHAR* globalName,
                                               const ACHAR* localName, int commandFlags,
                                               AcRxFunctionPtr function, AcEdUIContext*, int, void*,
                                               AcEdCommand** cmdPtrRet) {
  if (!ValidName(groupName) || !ValidName(globalName) || !function) return Acad::eInvalidInput;
  if (localName && *localName && !ValidName(localName)) return Acad::eInvalidInput;
  // The key is group and global name together: two groups may each have a command of the same
  // global name.
  for (const auto& c : cmds_)
    if (SameName(c->group_, groupName) && SameName(c->global_, globalName)) return Acad::eDuplicateKey;
  auto cmd = std::make_unique<AcEdCommand>();
  cmd->group_ = groupName;
  cmd->global_ = globalName;
  // Without a local name the global one stands in, so lookupLocalCmd finds the command too.
  cmd->local_ = (localName && *localName) ? localName : globalName;
  cmd->flags_ = commandFlags;
  cmd->func_ = function;
  cmd->app_ = registeringApp_;
  // The address stays right after the move below, since moving the unique_ptr does not move the
  // command it owns.
  if (cmdPtrRet) *cmdPtrRet = cmd.get();
  cmds_.push_back(std::move(cmd));
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* groupName, const ACHAR* globalName) {
  auto it = std::find_if(cmds_.begin(), cmds_.end(), [&](const auto& c) {
    return SameName(c->group_, groupName) && SameName(c->global_, globalName);
  });
  if (it == cmds_.end()) return Acad::eKeyNotFound;
  cmds_.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  const std::size_t before = cmds_.size();
  std::erase_if(cmds_, [&](const auto& c) { return SameName(c->group_, groupName); });
  return cmds_.size() == before ? Acad::eKeyNotFound : Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* name) const {
  // The newest registration wins; removing it brings an older command of the same name back into
  // reach.
  for (auto it = cmds_.rbegin(); it != cmds_.rend(); ++it)
    if (SameName((*it)->global_, name)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* name) const {
  for (auto it = cmds_.rbegin(); it != cmds_.rend(); ++it)
    if (SameName((*it)->local_, name)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* name, bool global) const {
  return global ? lookupGlobalCmd(name) : lookupLocalCmd(name);
}

std::vector<const AcEdCommand*> AcEdCommandStack::commandsOfGroup(const ACHAR* groupName) const {
  std::vector<const AcEdCommand*> out;
  for (const auto& c : cmds_)
    if (SameName(c->group_, groupName)) out.push_back(c.get());
  return out;
}

std::vector<std::string> AcEdCommandStack::groupNames() const {
  std::vector<std::string> out;
  for (const auto& c : cmds_) {
    bool seen = false;
    // Groups that differ only in case are listed once, in the spelling registered first.
    for (const auto& g : out) seen = seen || SameName(g, c->group_.c_str());
    if (!seen) out.push_back(c->group_);
  }
  return out;
}

int AcEdCommandStack::removeCommandsOfApp(void* app) {
  // Null would otherwise match commands whose app_ is null and remove them.
  if (!app) return 0;
  const std::size_t before = cmds_.size();
  std::erase_if(cmds_, [&](const auto& c) { return c->app_ == app; });
  return static_cast<int>(before - cmds_.size());
}

AcEdCommandStack* acedRegCmdsPtr() { return &cadhost::Host::Current().Commands(); }
