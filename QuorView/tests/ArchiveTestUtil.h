#pragma once
// Archive helpers and double bit patterns that the tests of several topics share. The
// topic helpers take these with using-declarations, so that tests of different topics
// name the same functions when they share a translation unit.
#include <cstdint>
#include <string>

#include "QuorArchiveTest.h"

namespace viewarchive {

// The bytes a record stores; ESerialize must answer 1.
template <class T>
std::string Store(T& value) {
  return quortest::StoreRecord(value);
}

// ESerialize's answer when reading the bytes.
template <class T>
int Load(T& value, const std::string& bytes) {
  return quortest::LoadRecord(value, bytes);
}

inline std::string I32(int32_t v) { return quortest::Le32(v); }

// Bit patterns of the doubles the fixtures use.
inline constexpr uint64_t kZero = 0x0000000000000000ull;
inline constexpr uint64_t kHalf = 0x3FE0000000000000ull;
inline constexpr uint64_t kOne = 0x3FF0000000000000ull;
inline constexpr uint64_t kOneHalf = 0x3FF8000000000000ull;  // 1.5
inline constexpr uint64_t kTwo = 0x4000000000000000ull;
inline constexpr uint64_t kThree = 0x4008000000000000ull;
inline constexpr uint64_t kFour = 0x4010000000000000ull;
inline constexpr uint64_t kMinusHalf = 0xBFE0000000000000ull;  // -0.5
inline constexpr uint64_t kMinusOne = 0xBFF0000000000000ull;

}  // namespace viewarchive
