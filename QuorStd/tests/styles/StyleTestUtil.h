#pragma once
// Archive and file helpers for the style and layer tests.
#include <initializer_list>
#include <string>

#include "platform/Archive.h"

namespace styletest {

template <class T>
std::string Store(T& value) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    if (value.ESerialize(ar) != 1) return "<refused>";
    ar.Close();
  }
  return file.ToString();
}

// Loads the bytes into value; returns ESerialize's answer and, in left, the bytes the
// archive did not consume.
template <class T>
int Load(T& value, const std::string& bytes, std::uint64_t* left = nullptr) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  int rc = value.ESerialize(ar);
  if (left) *left = ar.BytesLeft();
  return rc;
}

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

inline std::string I32(int v) {
  auto u = static_cast<unsigned>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
}

// A short archive string record (below 255 bytes).
inline std::string Str(const std::string& s) {
  return std::string(1, static_cast<char>(s.size())) + s;
}

}  // namespace styletest
