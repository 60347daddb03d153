#pragma once
// The failure answer the drawing-library readers share.
#include <string>

namespace dwglib {

// Leaves why in err (when given) and answers false.
inline bool Fail(std::string* err, const char* why) {
  if (err) *err = why;
  return false;
}

}  // namespace dwglib
