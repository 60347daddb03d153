#pragma once
// The default camera's record, spelled out field by field, for the camera and the
// picture-setup tests.
#include <string>

#include "EntityRecordBytes.h"

namespace previewtest {

inline std::string DefaultCameraBytes() {
  using quortest::F64;
  using quortest::Le32;
  return Le32(1) + Le32(1) + F64(0) + F64(0) + F64(0)       // target
         + F64(1000)                                        // distance
         + Le32(1) + F64(-45) + F64(-45) + F64(0) + F64(0)  // rotation
         + Le32(1) + F64(0) + F64(0) + F64(0) + F64(0)      // pan
         + Le32(0) + Le32(1) + Le32(0);                     // action, anti-aliasing, option
}

}  // namespace previewtest
