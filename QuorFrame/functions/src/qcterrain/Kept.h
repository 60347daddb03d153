#pragma once
// Objects a run keeps by name (elevation models, point clouds), through the collector's
// typed store: destroyed through their own type and handed back only to a caller asking
// for that same type, so a key that holds something else is never cast to the wrong class.
#include <string>

#include "QuorFrame/CRunJScriptOut.h"

namespace qcterrain {

// Takes ownership of object under key (an earlier object there is destroyed).
template <class T>
void Keep(CRunJScriptOut& out, const std::string& key, T* object) {
  out.AddCalc(key, object, 0);
}

// The object under key when it was kept as a T; null when absent or of another type.
template <class T>
T* Kept(const CRunJScriptOut& out, const std::string& key) {
  return out.GetCalcAs<T>(key);
}

}  // namespace qcterrain
