#pragma once
// Archive records as byte strings for tests: store a value, load it from fixed bytes,
// and spell the little-endian pieces of a fixture independently of the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/Archive.h"

namespace quortest {

// The bytes a value's ESerialize writes (it must report 1).
template <class T>
std::string StoreRecord(T& value) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(value.ESerialize(ar), 1);
  ar.Close();
  return file.ToString();
}

// ESerialize's answer when reading the bytes.
template <class T>
int LoadRecord(T& value, const std::string& bytes) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  return value.ESerialize(ar);
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// A double from its IEEE-754 bit pattern, least significant byte first.
inline std::string F64Bits(uint64_t bits) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace quortest
