#pragma once
// Archive records as byte strings: write through a storing archive, read from fixed
// bytes, and spell the little-endian pieces of a fixture.
#include <cstdint>
#include <cstring>
#include <string>

#include "../ArchiveTestUtil.h"
#include "QuorArchiveTest.h"
#include "platform/Archive.h"

namespace pointtest {

template <typename F>
std::string StoreWith(F&& write) {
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
uint64_t LoadWith(const std::string& bytes, F&& read) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  read(ar);
  return ar.BytesLeft();
}

using viewarchive::I32;
inline std::string F64(uint64_t bits) { return quortest::F64Bits(bits); }
using quortest::Bytes;

using viewarchive::kFour;
using viewarchive::kMinusHalf;
using viewarchive::kOne;
using viewarchive::kOneHalf;
using viewarchive::kThree;
using viewarchive::kTwo;
using viewarchive::kZero;

}  // namespace pointtest
