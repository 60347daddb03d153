#pragma once
// The bookkeeping of a grid's merged blocks. The cells carry the blocks themselves (the
// head holds the range, the others name the head); this part keeps the index of the
// heads, so that insertion and deletion visit the blocks rather than every cell, and
// works out where blocks go when they grow together or lines come and go.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellRange.h"

class QUORGRID_EXPORT CGridMerges {
 public:
  // A head cell reports its position when it takes a block.
  void NoteHead(const CCellID& head);
  void Clear() { m_heads.clear(); }

  // The block a position heads now; false when it heads none.
  using BlockAt = std::function<bool(const CCellID& head, CCellRange& block)>;
  // Every block as its range, in row-major order of the heads. Heads that were released,
  // destroyed or moved since they were noted are forgotten.
  std::vector<CCellRange> Blocks(const BlockAt& blockAt);

  // Grows range until each of the blocks it touches lies wholly inside it, so that no
  // two blocks ever overlap. An invalid range stays as it is.
  static CCellRange Swallow(CCellRange range, const std::vector<CCellRange>& blocks);
  // Where blocks go when a row (bRows) or column is inserted at `at`, or line `at` is
  // deleted: blocks past it move, a block spanning a deleted line shrinks (a block of
  // that line alone ends up no valid range).
  static void FollowLine(std::vector<CCellRange>& blocks, bool bRows, int at, bool bInsert);

 private:
  std::set<uint64_t> m_heads;  // row-major keys; checked before use
};
