#pragma once
// Archive helpers for the matrix, rectangle and box tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "../ArchiveTestUtil.h"
#include "QuorArchiveTest.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "platform/Archive.h"

namespace matrixtest {

using viewarchive::Load;
using viewarchive::Store;
using quortest::Bytes;

// Little-endian IEEE bytes of well-known doubles, spelled out so that a fixture does
// not depend on the code under test.
inline std::string D0() { return Bytes({0, 0, 0, 0, 0, 0, 0, 0}); }
inline std::string D1() { return Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); }
inline std::string D2() { return Bytes({0, 0, 0, 0, 0, 0, 0x00, 0x40}); }
inline std::string D3() { return Bytes({0, 0, 0, 0, 0, 0, 0x08, 0x40}); }
inline std::string D4() { return Bytes({0, 0, 0, 0, 0, 0, 0x10, 0x40}); }
inline std::string DMinus1() { return Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF}); }
inline std::string DHalf() { return Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}); }
using viewarchive::I32;

// The point as the matrix moves it.
inline JPoint3d Apply(const JMatrix& m, JPoint3d p) {
  m.Transform(p);
  return p;
}

}  // namespace matrixtest
