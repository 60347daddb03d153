#pragma once
// Archive helpers for the mesh tests: stores and loads through memory files and
// spells fixture bytes out as little-endian words and IEEE bit patterns.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/Archive.h"

namespace meshtest {

template <class T>
std::string Store(T& value, int expected = 1) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  const int rc = value.ESerialize(ar);
  if (rc != expected) return "<ESerialize returned " + std::to_string(rc) + ">";
  ar.Close();
  return file.ToString();
}

template <class T>
int Load(T& value, const std::string& bytes) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  return value.ESerialize(ar);
}

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

inline std::string Word(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF), static_cast<int>((u >> 24) & 0xFF)});
}

// A double given by its IEEE-754 bit pattern, e.g. 0x3FF0000000000000 for 1.0.
inline std::string Bits(uint64_t bits) {
  std::string s;
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return s;
}

inline const uint64_t kZero = 0x0000000000000000ull;
inline const uint64_t kHalf = 0x3FE0000000000000ull;
inline const uint64_t kOne = 0x3FF0000000000000ull;
inline const uint64_t kTwo = 0x4000000000000000ull;
inline const uint64_t kThree = 0x4008000000000000ull;
inline const uint64_t kMinusOne = 0xBFF0000000000000ull;

}  // namespace meshtest
