#pragma once
// Objects a run keeps by name (elevation models, point clouds): stored with a deleter of
// their own type, and handed back only to a caller asking for that same type, so a key
// that holds something else is never cast to the wrong class.
#include <string>

#include "QuorFrame/CRunJScriptOut.h"

namespace qcterrain {

template <class T>
void DeleteKept(void* p) {
  delete static_cast<T*>(p);
}

// Takes ownership of object under key (an earlier object there is destroyed).
template <class T>
void Keep(CRunJScriptOut& out, const std::string& key, T* object) {
  out.AddCalc(key, static_cast<void*>(object), &DeleteKept<T>, 0);
}

// The object under key when it was kept as a T; null when absent or of another type.
template <class T>
T* Kept(const CRunJScriptOut& out, const std::string& key) {
  auto it = out.m_mapCalc.find(key);
  if (it == out.m_mapCalc.end() || it->second.del != &DeleteKept<T>) return nullptr;
  return static_cast<T*>(it->second.p);
}

}  // namespace qcterrain
