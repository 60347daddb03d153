#include "platform/Containment.h"

#include <set>
#include <utility>

#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace plat {

namespace {

struct State {
  int depth = 0;
  std::vector<std::vector<std::string>> folders;  // per level
  std::set<std::string> said;                     // of the outermost level
};

thread_local State t_state;

const char kWhy[] = " is not allowed in a script kept in a drawing";

}  // namespace

Containment::Containment(std::vector<std::string> readFolders) {
  State& s = t_state;
  if (readFolders.empty() && !s.folders.empty()) readFolders = s.folders.back();
  if (s.depth == 0) s.said.clear();
  ++s.depth;
  s.folders.push_back(std::move(readFolders));
}

Containment::~Containment() {
  State& s = t_state;
  --s.depth;
  s.folders.pop_back();
  if (s.depth == 0) s.said.clear();
}

bool Containment::IsOn() { return t_state.depth > 0; }

std::string Containment::WritableFolder() { return ProcessTempDir(); }

std::vector<std::string> Containment::ReadFolders() {
  std::vector<std::string> all;
  if (!t_state.folders.empty()) all = t_state.folders.back();
  all.push_back(WritableFolder());
  return all;
}

bool Containment::MayRead(const std::string& path) {
  if (!IsOn()) return true;
  if (path.empty()) return false;
  for (const std::string& folder : ReadFolders())
    if (!folder.empty() && IsInsideFolder(folder, path)) return true;
  return false;
}

bool Containment::MayWrite(const std::string& path) {
  if (!IsOn()) return true;
  return !path.empty() && IsInsideFolder(WritableFolder(), path);
}

bool Containment::Refuse(const std::string& what, const std::string& why, std::string* message) {
  if (!IsOn()) return false;
  const std::string text = what + ": " + why + kWhy;
  if (t_state.said.insert(text).second) Ui().Diagnostic(text);
  if (message) *message = text;
  return true;
}

}  // namespace plat
