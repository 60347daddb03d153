// GUID -> entity id of a drawing. A drawing of a million entities fills it while it
// reads, so it is an open-addressed table of small slots over a dense list of entries:
// an insert touches one slot line instead of a node chain, and no node per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JGuidMap {
 public:
  // The id of guid, or -1.
  int Find(const std::string& guid) const;
  // Adds guid with id; false (and nothing changed) when guid is there already.
  bool TryInsert(const std::string& guid, int id);
  // Adds guid or points it at id.
  void Set(const std::string& guid, int id);

  // For inserts in bulk: the hash the map files guid under, a hint to fetch its slot
  // while other work goes on, and TryInsert with that hash (inserting a few entries
  // behind the hints hides the cache miss each insert into a large map costs).
  static uint64_t Hash(const std::string& guid);
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
  }
  bool TryInsert(const std::string& guid, uint64_t hash, int id);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void clear();
  void reserve(std::size_t n);

 private:
  // A slot is 0 when free, else (hash's high half | 1) << 32 | (entry + 1)'s low half.
  std::size_t Locate(const std::string& guid, uint64_t hash, bool& found) const;
  void Grow(std::size_t slots);

  // Large slot tables ask for huge pages: a million entries span 16 MiB, and in small
  // pages nearly every insert would also miss the address cache.
  template <typename T>
  struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <typename U>
    SlotAllocator(const SlotAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateSlots(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeSlots(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const SlotAllocator<U>&) const {
      return true;
    }
  };
  static void* AllocateSlots(std::size_t bytes);
  static void FreeSlots(void* p, std::size_t bytes);

  // An entry's GUID lies in text_ (GUIDs are only ever added): one buffer instead of a
  // heap block per GUID.
  struct Entry {
    std::size_t at;
    std::size_t size;
    int id;
  };
  std::string_view TextOf(const Entry& e) const { return std::string_view(text_).substr(e.at, e.size); }

  std::vector<uint64_t, SlotAllocator<uint64_t>> slots_;
  std::vector<Entry> entries_;
  std::string text_;
};
