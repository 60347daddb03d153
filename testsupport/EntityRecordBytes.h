#pragma once
// Pieces of entity records spelled out byte by byte, so that a reader is tested on bytes
// its own writer did not produce and a writer against a layout the test states.
#include <bit>
#include <cstdint>
#include <string>

#include "QuorArchiveTest.h"

namespace quortest {

inline std::string F64(double v) { return F64Bits(std::bit_cast<uint64_t>(v)); }

// The string record in its one-byte-length multibyte form (ASCII texts).
inline std::string Narrow(const std::string& ascii) {
  return std::string(1, static_cast<char>(ascii.size())) + ascii;
}

// The string record in its wide form (FF FE FF, length, UTF-16LE), as QuorView writes it.
inline std::string Wide(const std::string& ascii) {
  std::string s = Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(ascii.size())});
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

// The point record without formulas: version 1, x, y, z.
inline std::string PointRecord(double x, double y, double z) {
  return Le32(1) + F64(x) + F64(y) + F64(z);
}

// A version-0 entity base record: layer, colour, width, extended-data tag, handle.
inline std::string BaseRecordV0(const std::string& layer, int colour) {
  return Le32(0) + Narrow(layer) + Le32(colour) + F64(0.0) + Narrow("") + Narrow("");
}

// The record of an empty entity list: version 1, no entries, empty extent and box.
inline std::string EmptyListRecord() {
  return Le32(1) + Le32(0) + Le32(0) + F64(0) + F64(0) + F64(0) + F64(0) + Le32(0) +
         PointRecord(0, 0, 0) + PointRecord(0, 0, 0);
}

}  // namespace quortest
