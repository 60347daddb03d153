#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "core/FrameText.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Filled from static registrars of other files: a function-local map is built on first
// use, whatever order the files' initialisers run in.
std::map<std::string, ScriptPaneCreator>& Creators() {
  static std::map<std::string, ScriptPaneCreator> creators;
  return creators;
}

}  // namespace

void ScriptPaneFactory::Register(const std::string& sKind, ScriptPaneCreator pCreate) {
  if (sKind.empty()) return;
  if (pCreate)
    Creators()[frametext::CLower(sKind)] = pCreate;
  else
    Creators().erase(frametext::CLower(sKind));
}

bool ScriptPaneFactory::Has(const std::string& sKind) {
  return Creators().count(frametext::CLower(sKind)) != 0;
}

CDlgScriptWnd* ScriptPaneFactory::Create(const std::string& sKind, CDlgScriptWindow* pWindow) {
  auto it = Creators().find(frametext::CLower(sKind));
  return it == Creators().end() ? nullptr : it->second(pWindow);
}
