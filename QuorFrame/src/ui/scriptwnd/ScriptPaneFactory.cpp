#include "QuorFrame/ui/ScriptPaneFactory.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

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
    Creators()[Lower(sKind)] = pCreate;
  else
    Creators().erase(Lower(sKind));
}

bool ScriptPaneFactory::Has(const std::string& sKind) {
  return Creators().count(Lower(sKind)) != 0;
}

CDlgScriptWnd* ScriptPaneFactory::Create(const std::string& sKind, CDlgScriptWindow* pWindow) {
  auto it = Creators().find(Lower(sKind));
  return it == Creators().end() ? nullptr : it->second(pWindow);
}
