#include "QuorView/JEntityType.h"

#include <algorithm>
#include <vector>

#include "QuorView/JDatabase.h"

namespace {

// Built on first use (types register from static objects in any order) and never
// destroyed, so a type that unregisters late still finds it.
std::vector<const JEntityType*>& LoadedTypes() {
  static auto* types = new std::vector<const JEntityType*>();
  return *types;
}

}  // namespace

JEntityType::JEntityType(const std::string& name, void (*rxInit)(), unsigned traits)
    : m_sName(name), m_pRxInit(rxInit), m_nTraits(traits) {
  LoadedTypes().push_back(this);
  if (m_pRxInit) m_pRxInit();
}

JEntityType::~JEntityType() {
  auto& types = LoadedTypes();
  types.erase(std::remove(types.begin(), types.end(), this), types.end());
  JDatabase::deleteJImageRxClass(m_sName);
}

void JEntityType::RegisterAll() {
  for (const JEntityType* t : LoadedTypes())
    if (t->m_pRxInit) t->m_pRxInit();
}

void JEntityType::UnregisterAll() {
  for (const JEntityType* t : LoadedTypes()) JDatabase::deleteJImageRxClass(t->m_sName);
}

unsigned JEntityType::Traits(const std::string& name) {
  for (const JEntityType* t : LoadedTypes())
    if (t->m_sName == name) return t->m_nTraits;
  return 0;
}
