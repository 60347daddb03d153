#include <gtest/gtest.h>

#include <map>

#include "QuorGrid/grid/CGridMerges.h"

namespace {

// The blocks the cells hold, by head position.
struct Heads {
  std::map<std::pair<int, int>, CCellRange> blocks;
  CGridMerges::BlockAt Lookup() const {
    return [this](const CCellID& id, CCellRange& block) {
      const auto it = blocks.find({id.row, id.col});
      if (it == blocks.end()) return false;
      block = it->second;
      return true;
    };
  }
};

TEST(GridMerges, HeadIndexReportsLiveBlocksRowMajorAndForgetsStaleHeads) {
  Heads cells;
  cells.blocks[{5, 0}] = CCellRange(5, 0, 6, 1);
  cells.blocks[{1, 7}] = CCellRange(1, 7, 1, 9);
  cells.blocks[{1, 2}] = CCellRange(1, 2, 3, 2);
  CGridMerges merges;
  merges.NoteHead(CCellID(5, 0));
  merges.NoteHead(CCellID(1, 7));
  merges.NoteHead(CCellID(1, 2));
  merges.NoteHead(CCellID(1, 7));  // noted again: still one block
  EXPECT_EQ(merges.Blocks(cells.Lookup()),
            (std::vector<CCellRange>{CCellRange(1, 2, 3, 2), CCellRange(1, 7, 1, 9), CCellRange(5, 0, 6, 1)}));

  // One block was released, another moved so that its noted position no longer heads it.
  cells.blocks.erase({1, 2});
  cells.blocks[{5, 0}] = CCellRange(4, 0, 6, 1);
  EXPECT_EQ(merges.Blocks(cells.Lookup()), (std::vector<CCellRange>{CCellRange(1, 7, 1, 9)}));
  // Forgotten heads stay forgotten until noted again.
  cells.blocks[{1, 2}] = CCellRange(1, 2, 3, 2);
  EXPECT_EQ(merges.Blocks(cells.Lookup()), (std::vector<CCellRange>{CCellRange(1, 7, 1, 9)}));
  merges.NoteHead(CCellID(1, 2));
  EXPECT_EQ(merges.Blocks(cells.Lookup()).size(), 2u);
  merges.Clear();
  EXPECT_TRUE(merges.Blocks(cells.Lookup()).empty());
}

TEST(GridMerges, SwallowTakesEveryTouchedBlockWhole) {
  const std::vector<CCellRange> blocks{CCellRange(0, 6, 2, 8),   // touched only once the next one is in
                                       CCellRange(2, 4, 3, 6),   // touched by the range
                                       CCellRange(2, 1, 2, 1),   // inside the range already
                                       CCellRange(9, 9, 9, 9)};  // far away
  struct Case {
    CCellRange range;
    CCellRange expect;
  };
  const Case cases[] = {
      {CCellRange(2, 1, 3, 4), CCellRange(0, 1, 3, 8)},  // grows in two rounds
      {CCellRange(4, 0, 5, 5), CCellRange(4, 0, 5, 5)},  // touches nothing
      {CCellRange(2, 1, 2, 1), CCellRange(2, 1, 2, 1)},  // exactly one block
      {CCellRange(), CCellRange()},                      // no range stays none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.GetMinRow() << "," << c.range.GetMinCol() << " - "
                                    << c.range.GetMaxRow() << "," << c.range.GetMaxCol());
    EXPECT_EQ(CGridMerges::Swallow(c.range, blocks), c.expect);
  }
}

TEST(GridMerges, BlocksFollowInsertedAndDeletedLines) {
  struct Case {
    bool bRows;
    int at;
    bool bInsert;
    CCellRange expect;  // of the block (3, 3) - (5, 6)
  };
  const Case cases[] = {
      {true, 2, true, CCellRange(4, 3, 6, 6)},    // before: moves
      {true, 3, true, CCellRange(4, 3, 6, 6)},    // at its first row: moves whole
      {true, 4, true, CCellRange(3, 3, 6, 6)},    // inside: grows
      {true, 6, true, CCellRange(3, 3, 5, 6)},    // after: stays
      {false, 6, true, CCellRange(3, 3, 5, 7)},   // at its last column: grows
      {true, 1, false, CCellRange(2, 3, 4, 6)},   // before: moves back
      {true, 3, false, CCellRange(3, 3, 4, 6)},   // its first row: shrinks
      {true, 5, false, CCellRange(3, 3, 4, 6)},   // its last row: shrinks
      {false, 7, false, CCellRange(3, 3, 5, 6)},  // after: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bRows ? "row " : "column ") << c.at << (c.bInsert ? " in" : " out"));
    std::vector<CCellRange> blocks{CCellRange(3, 3, 5, 6)};
    CGridMerges::FollowLine(blocks, c.bRows, c.at, c.bInsert);
    EXPECT_EQ(blocks, std::vector<CCellRange>{c.expect});
  }
  // A block one line thick is no block once that line goes.
  std::vector<CCellRange> thin{CCellRange(4, 2, 4, 5)};
  CGridMerges::FollowLine(thin, true, 4, false);
  EXPECT_FALSE(thin[0].IsValid());
}

}  // namespace
