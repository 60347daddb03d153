#pragma once
// Large arrays of points are fresh memory that faulting in a page at a time costs more
// than filling; huge pages make it a few faults per hundred megabytes. Where the system
// has them off this is a no-op.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace quorview
