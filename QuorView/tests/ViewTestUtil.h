#pragma once
// Small builders and views that the tests of several topics share. Topics take them with
// using-declarations, so that tests sharing a translation unit name the same functions.
#include <string>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

namespace viewtest {

inline JPoint3dArray List(const std::vector<JPoint3d>& pts) {
  JPoint3dArray a;
  for (const JPoint3d& p : pts) a.Add(p);
  return a;
}

// The class names of the entities of a list, in order.
inline std::vector<std::string> Types(JImageArray& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]->IsA());
  return out;
}

}  // namespace viewtest
