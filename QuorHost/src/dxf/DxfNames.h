#pragma once
// Names the drawing file's reader and writer agree on.
#include <string>

namespace cadhostdxf {
// The subclass marker before a plug-in object's binary stream.
inline const char* const kBinaryMarker = "AcDbQuorHostFiler";

// Dimension pictures ("*D" blocks): made afresh from their dimensions on every save and
// every read.
inline bool isDimBlockName(const std::string& n) {
  return n.size() >= 2 && n[0] == '*' && (n[1] == 'D' || n[1] == 'd');
}
}  // namespace cadhostdxf
