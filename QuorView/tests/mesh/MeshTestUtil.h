#pragma once
// Archive helpers for the mesh tests: stores and loads through memory files and
// spells fixture bytes out as little-endian words and IEEE bit patterns.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "../ArchiveTestUtil.h"
#include "QuorArchiveTest.h"
#include "QuorView/JPoint3d.h"
#include "platform/Archive.h"

namespace meshtest {

// Unlike viewarchive::Store, a wrong answer of ESerialize shows in the bytes compared.
template <class T>
std::string StoreChecked(T& value, int expected = 1) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  const int rc = value.ESerialize(ar);
  if (rc != expected) return "<ESerialize returned " + std::to_string(rc) + ">";
  ar.Close();
  return file.ToString();
}

using viewarchive::Load;
using quortest::Bytes;
inline std::string Word(int32_t v) { return quortest::Le32(v); }
// A double given by its IEEE-754 bit pattern, e.g. 0x3FF0000000000000 for 1.0.
inline std::string Bits(uint64_t bits) { return quortest::F64Bits(bits); }

using viewarchive::kHalf;
using viewarchive::kMinusOne;
using viewarchive::kOne;
using viewarchive::kThree;
using viewarchive::kTwo;
using viewarchive::kZero;

// Points the mesh code copies or computes exactly, within rounding.
inline void ExpectPointTight(const JPoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

}  // namespace meshtest
