#pragma once
// Archive helpers for the matrix, rectangle and box tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/Archive.h"

namespace matrixtest {

// The bytes an object's ESerialize writes.
template <class T>
std::string Store(T& obj) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    EXPECT_EQ(obj.ESerialize(ar), 1);
    ar.Close();
  }
  return file.ToString();
}

// ESerialize's answer when reading the bytes.
template <class T>
int Load(T& obj, const std::string& bytes) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  return obj.ESerialize(ar);
}

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// Little-endian IEEE bytes of well-known doubles, spelled out so that a fixture does
// not depend on the code under test.
inline std::string D0() { return Bytes({0, 0, 0, 0, 0, 0, 0, 0}); }
inline std::string D1() { return Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}); }
inline std::string D2() { return Bytes({0, 0, 0, 0, 0, 0, 0x00, 0x40}); }
inline std::string D3() { return Bytes({0, 0, 0, 0, 0, 0, 0x08, 0x40}); }
inline std::string D4() { return Bytes({0, 0, 0, 0, 0, 0, 0x10, 0x40}); }
inline std::string DMinus1() { return Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF}); }
inline std::string DHalf() { return Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}); }
inline std::string I32(int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
}

}  // namespace matrixtest
