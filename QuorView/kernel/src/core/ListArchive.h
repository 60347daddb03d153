#pragma once
// The stored form the kernel's lists share: version 0, a 32-bit count and the records.
#include <cstdint>

#include "platform/Archive.h"

namespace quorview {

enum class ListReset { BeforeCount, AfterCount };

struct ListArchiveLimits {
  uint64_t minRecordBytes;  // the smallest record an element can store
  int64_t maxCount;         // the largest count accepted whatever bytes remain
  ListReset reset;          // whether a read empties the list before or after the count
};

// Writes or reads a list whose elements have ESerialize(ar) -> int. A read checks the
// count against the bytes left before anything grows (the archive throws badSize), and
// gives 0 for an unknown version, a negative or oversized count or a failing record;
// the records read before a failing one stay.
template <typename Element, typename List>
int SerializeList(plat::CArchive& ar, List& list, const ListArchiveLimits& limits) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(list.GetSize());
    for (Element& e : list)
      if (!e.ESerialize(ar)) return 0;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  if (limits.reset == ListReset::BeforeCount) list.RemoveAll();
  int32_t count = 0;
  ar >> count;
  if (count < 0 || count > limits.maxCount) return 0;
  ar.CheckCount(static_cast<uint64_t>(count), limits.minRecordBytes);
  list.RemoveAll();
  list.Reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    Element e;
    if (!e.ESerialize(ar)) return 0;
    list.Add(e);
  }
  return 1;
}

}  // namespace quorview
