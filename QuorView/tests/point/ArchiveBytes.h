#pragma once
// Archive records as byte strings: write through a storing archive, read from fixed
// bytes, and spell the little-endian pieces of a fixture.
#include <cstdint>
#include <cstring>
#include <string>

#include "QuorArchiveTest.h"
#include "platform/Archive.h"

namespace pointtest {

template <typename F>
std::string Store(F&& write) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    write(ar);
    ar.Close();
  }
  return file.ToString();
}

// Runs read on an archive over the bytes; returns how many bytes it left unread.
template <typename F>
uint64_t Load(const std::string& bytes, F&& read) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  read(ar);
  return ar.BytesLeft();
}

inline std::string I32(int32_t v) { return quortest::Le32(v); }
inline std::string F64(uint64_t bits) { return quortest::F64Bits(bits); }
using quortest::Bytes;

// Bit patterns of the doubles the fixtures use.
constexpr uint64_t kZero = 0x0000000000000000ull;
constexpr uint64_t kOne = 0x3FF0000000000000ull;
constexpr uint64_t kOneHalf = 0x3FF8000000000000ull;  // 1.5
constexpr uint64_t kTwo = 0x4000000000000000ull;
constexpr uint64_t kThree = 0x4008000000000000ull;
constexpr uint64_t kFour = 0x4010000000000000ull;
constexpr uint64_t kMinusHalf = 0xBFE0000000000000ull;  // -0.5

}  // namespace pointtest
