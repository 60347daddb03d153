#pragma once
// Readers shared by the solid, matrix and kept-object functions.
#include <string>

#include "QuorView/JPoint3d.h"

class JSolid;

namespace qcsolid {

// x, y and z joined by ","; missing or unreadable coordinates are 0.
inline JPoint3d ReadPoint(const std::string& text) {
  JPoint3d p(0, 0, 0);
  if (!text.empty()) p.SetDataByString(text, ",");
  return p;
}

// The solid of the run's output with that id; null for any other entity or none.
JSolid* OutputSolid(int id);

}  // namespace qcsolid
