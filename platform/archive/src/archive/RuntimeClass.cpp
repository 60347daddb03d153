/*
 * Keeps one map from class name to class record and answers ancestry questions by following base
 * pointers. Registering fills the map, lookup by name reads it, and creation by name goes through
 * that lookup to the record's own factory, giving null for an unknown name.
 */
#include "platform/RuntimeClass.h"

#include <map>
#include <string>

#include "platform/Archive.h"

namespace plat {

namespace {

// Built on first use, so classes registering from static objects of any library find it.
std::map<std::string, const CRuntimeClass*, std::less<>>& Registry() {
  static std::map<std::string, const CRuntimeClass*, std::less<>> map;
  return map;
}

}  // namespace

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk starts at this record, so a class counts as derived from itself; a null base gives
  // false.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view name) {
  const CRuntimeClass* c = FromName(name);
  return c ? c->CreateObject() : nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
  // The key is a copy of the name, but the record is held by pointer and must outlive its entry. A
  // second record with the same name replaces the first.
  if (cls && cls->m_lpszClassName) Registry()[cls->m_lpszClassName] = cls;
}

void CRuntimeClass::Unregister(const CRuntimeClass* cls) {
  if (!cls || !cls->m_lpszClassName) return;
  auto& reg = Registry();
  auto it = reg.find(std::string_view(cls->m_lpszClassName));
  // Compares the record as well as the name, so unregistering a class whose name another has since
  // taken leaves the newer entry in place.
  if (it != reg.end() && it->second == cls) reg.erase(it);
}

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

CObject::~CObject() = default;

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

}  // namespace plat
