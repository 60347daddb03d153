/*
 * Keeps track of merged blocks by the packed position of their top-left cell. Heads are noted on
 * merging and checked against the cells when the blocks are listed, which drops the stale ones.
 * The other two functions work on plain ranges: one grows a range, the other moves blocks along
 * with an inserted or deleted line.
 */
#include "QuorGrid/grid/CGridMerges.h"

#include "QuorGrid/grid/CGridSelection.h"

void CGridMerges::NoteHead(const CCellID& head) { m_heads.insert(CGridSelection::Key(head.row, head.col)); }

std::vector<CCellRange> CGridMerges::Blocks(const BlockAt& blockAt) {
  std::vector<CCellRange> blocks;
  for (auto it = m_heads.begin(); it != m_heads.end();) {
    // The row sits in the upper 32 bits of the key and the column in the lower 32.
    const CCellID id(static_cast<int>(*it >> 32), static_cast<int>(*it & 0xFFFFFFFFu));
    CCellRange block;
    if (blockAt(id, block) && block.GetTopLeft() == id) {
      blocks.push_back(block);
      ++it;
    } else {
      it = m_heads.erase(it);
    }
  }
  return blocks;
}

CCellRange CGridMerges::Swallow(CCellRange range, const std::vector<CCellRange>& blocks) {
  if (!range.IsValid()) return range;
  // Growing over one block can cut into a block already passed, so passes repeat until none
  // changes the range. Columns 0-1 with blocks 3-4 and 1-3 become 0-3 in the first pass and 0-4 in
  // the second.
  for (bool grew = true; grew;) {
    grew = false;
    for (const CCellRange& block : blocks)
      if (block.Intersect(range).IsValid() && block.Intersect(range) != block) {
        range.Add(block);
        grew = true;
      }
  }
  return range;
}

// Rows 2-4 become 2-5 on an insert at 3 and 2-3 on a delete at 3. A block of one line, 2-2,
// becomes 2-1 when that line is deleted, an inverted range the caller has to skip.
void CGridMerges::FollowLine(std::vector<CCellRange>& blocks, bool bRows, int at, bool bInsert) {
  for (CCellRange& block : blocks) {
    int lo = bRows ? block.GetMinRow() : block.GetMinCol(), hi = bRows ? block.GetMaxRow() : block.GetMaxCol();
    if (bInsert) {
      if (lo >= at) ++lo;
      if (hi >= at) ++hi;
    } else {
      if (lo > at) --lo;
      if (hi >= at) --hi;
    }
    if (bRows) {
      block.SetMinRow(lo);
      block.SetMaxRow(hi);
    } else {
      block.SetMinCol(lo);
      block.SetMaxCol(hi);
    }
  }
}
