#pragma once
// The stored form of a plain record list: version 0, a 32-bit count and each element.
#include <cstdint>
#include <utility>

#include "platform/Archive.h"

namespace quorview {

// When a read lets go of the list's old elements. Both forms store the same bytes.
enum class RecordListEmpty {
  // Right after the version; a negative count then gives 0.
  BeforeCount,
  // Only once the count has passed the archive's check, which refuses a negative count
  // (read as a huge one) by throwing, so damage there leaves the list as it was.
  AfterCount,
};

struct ESerializeRecord {
  template <class Elem>
  int operator()(Elem& e, plat::CArchive& ar) const {
    return e.ESerialize(ar);
  }
};

struct ClearRecords {
  template <class Items>
  void operator()(Items& items) const {
    items.clear();
  }
};

// Writes or reads items, a std::vector of records (or a class derived from one).
// Writing stops with 0 at the first element that fails. Reading gives 0 for another
// version, a refused count or at the first failing element, whose predecessors stay.
// The count is checked against the bytes left (minBytes a record at least); nothing is
// reserved from it, since an element may be far larger in memory than in the archive.
// serializeElem(elem, ar) stores or loads one element; empty(items) lets go of the old
// elements.
template <class Items, class SerializeFn = ESerializeRecord, class EmptyFn = ClearRecords>
int SerializeRecordList(plat::CArchive& ar, Items& items, uint64_t minBytes,
                        RecordListEmpty when = RecordListEmpty::BeforeCount,
                        SerializeFn serializeElem = {}, EmptyFn empty = {}) {
  using Elem = typename Items::value_type;
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(items.size());
    for (Elem& e : items)
      if (!serializeElem(e, ar)) return 0;
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  if (when == RecordListEmpty::BeforeCount) empty(items);
  int32_t count = 0;
  ar >> count;
  if (count < 0 && when == RecordListEmpty::BeforeCount) return 0;
  ar.CheckCount(static_cast<uint64_t>(static_cast<int64_t>(count)), minBytes);
  if (when == RecordListEmpty::AfterCount) empty(items);
  for (int32_t i = 0; i < count; ++i) {
    Elem e;
    if (!serializeElem(e, ar)) return 0;
    items.push_back(std::move(e));
  }
  return 1;
}

}  // namespace quorview
