#pragma once
// Large arrays of points are fresh memory that faulting in a page at a time costs more
// than filling; huge pages make it a few faults per hundred megabytes. Where the system
// has them off this is a no-op.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace quorview {

// Asks for huge pages for the whole pages inside [data, data + bytes) when the range
// is 8 MB or more.
inline void AskForHugePages(const void* data, std::size_t bytes) {
  if (bytes < (std::size_t(8) << 20)) return;
  const std::uintptr_t page = 4096;
  const auto b = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto e = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (e > b) madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
}

// Working arrays of 4 MB and more on 2 MB pages where the system grants them: with
// scattered access nearly every touch is a fresh page, and in small pages the address
// translations miss as often as the data does. Smaller blocks come from operator new.
constexpr std::size_t kHugePage = std::size_t(1) << 21;

inline void* AllocateOnHugePages(std::size_t bytes) {
  if (bytes < 2 * kHugePage) return ::operator new(bytes);
  const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, whole);
  if (!p) throw std::bad_alloc();
  madvise(p, whole, MADV_HUGEPAGE);  // a hint: small pages still work
  return p;
}

inline void FreeOnHugePages(void* p, std::size_t bytes) {
  if (bytes < 2 * kHugePage)
    ::operator delete(p);
  else
    std::free(p);
}

template <class T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateOnHugePages(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeOnHugePages(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace quorview
