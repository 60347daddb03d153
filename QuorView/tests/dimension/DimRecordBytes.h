#pragma once
// Builders for archive byte fixtures of dimension styles and scales, written out field
// by field from the record layout, and helpers to run a record through an archive.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Archive.h"
#include "platform/ArchiveFile.h"

namespace dimtest {

inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[static_cast<std::size_t>(i)] =
        static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

inline std::string F64(double d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &d, 8);
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i)
    s[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return s;
}

// Wide string record of an ASCII text: FF FE FF, length byte, UTF-16LE.
inline std::string WideText(const std::string& ascii) {
  std::string s = "\xFF\xFE\xFF";
  s.push_back(static_cast<char>(ascii.size()));
  for (char c : ascii) {
    s.push_back(c);
    s.push_back('\0');
  }
  return s;
}

// Multibyte string record of an ASCII text: length byte, bytes.
inline std::string NarrowText(const std::string& ascii) {
  return std::string(1, static_cast<char>(ascii.size())) + ascii;
}

// A default text style record (version 0, four empty texts, height 3, width factor 0.7).
inline std::string DefaultFontRecord() {
  return I32(0) + NarrowText("") + NarrowText("") + NarrowText("") + NarrowText("") + F64(3.0) +
         F64(0.7);
}

// The body of a default style record after its version word and name, up to (not
// including) the angle decimals, i.e. what versions 0 to 2 share once the font is past.
inline std::string DefaultStyleMiddle() {
  return I32(1) + I32(0) + I32(0)                      // AddScale, AddUnit, Color
         + F64(2.5) + F64(0.3) + F64(1.0)              // txt, gap, lfac
         + I32(3)                                      // dec
         + F64(0.0) + F64(1.4)                         // tsz, asz
         + WideText("_OBLIQUE")                        // blk
         + F64(1.25) + F64(1.25)                       // exe, exo
         + I32(1) + I32(0) + I32(0) + I32(0) + I32(1)  // tofl oxd tih toh tix
         + I32(0) + I32(3) + I32(2) + I32(1) + I32(1)  // just tfit tmove zin tad
         + F64(0.0) + F64(1.25);                       // tvp, dle
}

template <typename T>
std::string Store(T& value, int* result = nullptr) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    const int r = value.ESerialize(ar);
    if (result) *result = r;
    ar.Close();
  }
  return file.ToString();
}

// Reads one record; *left receives the bytes the record did not consume.
template <typename T>
int Load(T& value, const std::string& bytes, uint64_t* left = nullptr) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  const int r = value.ESerialize(ar);
  if (left) *left = ar.BytesLeft();
  return r;
}

}  // namespace dimtest
