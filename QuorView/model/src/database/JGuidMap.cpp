#include "QuorView/JGuidMap.h"

#include <functional>

#include "core/HugePages.h"

namespace {

uint64_t HashOf(std::string_view s) { return std::hash<std::string_view>{}(s); }

uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) | 1u; }

uint64_t SlotWord(uint32_t tag, std::size_t entry) {
  return static_cast<uint64_t>(tag) << 32 | static_cast<uint32_t>(entry + 1);
}

}  // namespace

void* JGuidMap::AllocateSlots(std::size_t bytes) { return quorview::AllocateOnHugePages(bytes); }

void JGuidMap::FreeSlots(void* p, std::size_t bytes) { quorview::FreeOnHugePages(p, bytes); }

std::size_t JGuidMap::Locate(const std::string& guid, uint64_t hash, bool& found) const {
  const std::size_t mask = slots_.size() - 1;
  const uint32_t tag = Tag(hash);
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t w = slots_[i];
    if (w == 0) {
      found = false;
      return i;
    }
    if (static_cast<uint32_t>(w >> 32) == tag) {
      const std::size_t entry = static_cast<uint32_t>(w) - 1;
      if (TextOf(entries_[entry]) == guid) {
        found = true;
        return i;
      }
    }
  }
}

void JGuidMap::Grow(std::size_t slots) {
  std::size_t n = 16;
  while (n < slots) n <<= 1;
  if (n <= slots_.size()) return;
  slots_.assign(n, 0);
  const std::size_t mask = n - 1;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    const uint64_t hash = HashOf(TextOf(entries_[e]));
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = SlotWord(Tag(hash), e);
  }
}

void JGuidMap::reserve(std::size_t n) {
  entries_.reserve(n);
  text_.reserve(n * 38);  // the length of a GUID in braces
  Grow(2 * n);  // at most half full
}

void JGuidMap::clear() {
  slots_.clear();
  entries_.clear();
  text_.clear();
}

int JGuidMap::Find(const std::string& guid) const {
  if (entries_.empty()) return -1;
  bool found = false;
  const std::size_t i = Locate(guid, HashOf(guid), found);
  return found ? entries_[static_cast<uint32_t>(slots_[i]) - 1].id : -1;
}

uint64_t JGuidMap::Hash(const std::string& guid) { return HashOf(guid); }

bool JGuidMap::TryInsert(const std::string& guid, int id) { return TryInsert(guid, HashOf(guid), id); }

bool JGuidMap::TryInsert(const std::string& guid, uint64_t hash, int id) {
  if (2 * (entries_.size() + 1) > slots_.size()) Grow(4 * (entries_.size() + 1));
  bool found = false;
  const std::size_t i = Locate(guid, hash, found);
  if (found) return false;
  slots_[i] = SlotWord(Tag(hash), entries_.size());
  entries_.push_back({text_.size(), guid.size(), id});
  text_ += guid;
  return true;
}

void JGuidMap::Set(const std::string& guid, int id) {
  if (!TryInsert(guid, id)) {
    bool found = false;
    const std::size_t i = Locate(guid, HashOf(guid), found);
    entries_[static_cast<uint32_t>(slots_[i]) - 1].id = id;
  }
}
