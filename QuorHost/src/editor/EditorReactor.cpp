#include <algorithm>
#include <vector>

#include "cadhost/AcEditorReactor.h"

namespace {

// Never destroyed: a host made on first use unloads its modules from an exit handler,
// after this file's statics would have gone, and the modules then remove their reactors.
std::vector<AcEditorReactor*>& Reactors() {
  static auto* list = new std::vector<AcEditorReactor*>;
  return *list;
}

// Each reactor attached when the notice starts is told once, unless it is removed
// meanwhile (its module may have deleted it).
template <class F>
void Tell(F f) {
  if (Reactors().empty()) return;
  const std::vector<AcEditorReactor*> now = Reactors();
  for (AcEditorReactor* r : now)
    if (std::find(Reactors().begin(), Reactors().end(), r) != Reactors().end()) f(r);
}

}  // namespace

void AcEditor::addReactor(AcEditorReactor* r) {
  if (r && std::find(Reactors().begin(), Reactors().end(), r) == Reactors().end()) Reactors().push_back(r);
}

void AcEditor::removeReactor(AcEditorReactor* r) {
  auto it = std::find(Reactors().begin(), Reactors().end(), r);
  if (it != Reactors().end()) Reactors().erase(it);
}

const std::vector<AcEditorReactor*>& AcEditor::cadhostReactors() const { return Reactors(); }

void AcEditor::cadhostCommandWillStart(const ACHAR* name) {
  Tell([&](AcEditorReactor* r) { r->commandWillStart(name); });
}

void AcEditor::cadhostCommandEnded(const ACHAR* name, bool failed) {
  Tell([&](AcEditorReactor* r) {
    if (failed) r->commandFailed(name);
    else r->commandEnded(name);
  });
}

void AcEditor::cadhostCommandCancelled(const ACHAR* name) {
  Tell([&](AcEditorReactor* r) { r->commandCancelled(name); });
}

void AcEditor::cadhostViewChanged() {
  Tell([](AcEditorReactor* r) { r->viewChanged(); });
}

AcEditor* cadhostEditor() {
  static AcEditor editor;
  return &editor;
}
