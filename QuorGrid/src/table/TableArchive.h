#pragma once
// Shared pieces of the table records: wide texts, text lists and checked counts.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"

namespace quorgrid {

// Smallest stored size of the records that lists hold, used to check a count
// against the bytes left before anything is allocated.
inline constexpr uint64_t kMinCellIDBytes = 12;  // schema, row, column
inline constexpr uint64_t kMinUnionBytes = 16;   // schema, place, start, end
inline constexpr uint64_t kMinCellBytes = 5;     // schema, an empty text
inline constexpr uint64_t kMinRowBytes = 8;      // schema, count
inline constexpr uint64_t kMinCellParamBytes = 4 + 1 + 4 + 4 + 8 + 8;  // a schema 0 record

// Texts of nested records of the base library follow the archive's form; inside the
// table records they are wide, as every text this library writes.
class WideStrings {
 public:
  explicit WideStrings(plat::CArchive& ar) : ar_(ar), old_(ar.GetStringForm()) {
    ar.SetStringForm(plat::ArchiveStrings::Wide);
  }
  ~WideStrings() { ar_.SetStringForm(old_); }
  WideStrings(const WideStrings&) = delete;
  WideStrings& operator=(const WideStrings&) = delete;

 private:
  plat::CArchive& ar_;
  plat::ArchiveStrings old_;
};

// Reads a 32-bit count and checks that count elements of minBytes can follow.
inline int32_t ReadCheckedCount(plat::CArchive& ar, uint64_t minBytes) {
  int32_t n = 0;
  ar >> n;
  // A negative count reads as a huge one and is refused like a count past the end.
  ar.CheckCount(static_cast<uint64_t>(static_cast<int64_t>(n)), minBytes);
  return n;
}

// A text list: count, then each text in the wide form.
inline void WriteTextList(plat::CArchive& ar, const std::vector<std::string>& texts) {
  ar << static_cast<int32_t>(texts.size());
  for (const std::string& t : texts) quorview::WriteArchiveText(ar, t);
}

inline void ReadTextList(plat::CArchive& ar, std::vector<std::string>& texts) {
  int32_t n = ReadCheckedCount(ar, 1);
  std::vector<std::string> read;
  read.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) read.push_back(quorview::ReadArchiveText(ar));
  texts.swap(read);
}

}  // namespace quorgrid
