// Sorting with keys read once per row must arrange rows exactly as comparing the cells
// each time does: same order rules, same (unstable) placement of equal rows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridModel.h"

namespace {

// Forwarding gives the comparer another address, so SortItems does not see the built-in function
// and calls back for each comparison. That slower path is the reference for the test.
int TextEachTime(LPARAM a, LPARAM b, LPARAM d) { return CGridModel::pfnCellTextCompare(a, b, d); }
int NumberEachTime(LPARAM a, LPARAM b, LPARAM d) {
  return CGridModel::pfnCellNumericCompare(a, b, d);
}

// Column 1 holds the keys, column 2 a tag naming the original row, row heights follow.
void Fill(CGridModel& g, bool numbers, unsigned seed) {
  // The standard fixes the output of mt19937 for a seed, so two grids filled with the same seed
  // get identical cells.
  std::mt19937 rng(seed);
  const char* words[] = {"b", "B", "a",  "ab",           "abc",
                         "",  "Z", "z9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  for (int r = 1; r < g.GetRowCount(); ++r) {
    std::string key;
    if (numbers) {
      // Mixes keys without digits, with trailing letters, with a leading space and sign, and plain
      // numbers. Values run from -10 to 29, few enough for 300 rows to hold many ties.
      const int kind = static_cast<int>(rng() % 5);
      const int v = static_cast<int>(rng() % 40) - 10;
      key = kind == 0   ? "x"
            : kind == 1 ? std::to_string(v) + "ab"
            : kind == 2 ? " +" + std::to_string(v)
                        : std::to_string(v);
    } else {
      key = words[rng() % 10];
    }
    g.SetItemText(r, 1, key);
    g.SetItemText(r, 2, std::to_string(r));
    g.SetRowHeightRaw(r, 10 + r);
  }
}

// The tag names the original row even where keys tie, so equal lists mean the same placement of
// each row, and the height shows that it moved along with its row.
std::vector<std::string> Arrangement(const CGridModel& g) {
  std::vector<std::string> out;
  for (int r = 0; r < g.GetRowCount(); ++r)
    out.push_back(g.GetItemText(r, 2) + "/" + std::to_string(g.GetRowHeight(r)));
  return out;
}

TEST(GridSortKeys, SameArrangementAsComparingCellsEachTime) {
  struct Case {
    bool numbers;
    bool ascending;
  };
  for (const Case c :
       {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      CGridModel fast(301, 4, 1, 1), plain(301, 4, 1, 1);
      Fill(fast, c.numbers, seed);
      Fill(plain, c.numbers, seed);
      ASSERT_TRUE(fast.SortItems(
          c.numbers ? CGridModel::pfnCellNumericCompare : CGridModel::pfnCellTextCompare, 1,
          c.ascending));
      ASSERT_TRUE(plain.SortItems(c.numbers ? NumberEachTime : TextEachTime, 1, c.ascending));
      EXPECT_EQ(Arrangement(fast), Arrangement(plain))
          << "numbers " << c.numbers << " asc " << c.ascending;
    }
  }
}

// The leading number counts: "12ab" is 12, " 7" is 7, and "x" sorts as 0, between -3 and 7. No two
// keys tie, so descending order is the exact reverse.
TEST(GridSortKeys, NumbersCompareAsNumbers) {
  CGridModel g(7, 3, 1, 1);
  const char* keys[] = {"10", "9", "12ab", "x", "-3", " 7"};
  for (int r = 1; r < 7; ++r) {
    g.SetItemText(r, 1, keys[r - 1]);
    g.SetItemText(r, 2, keys[r - 1]);
  }
  ASSERT_TRUE(g.SortItems(CGridModel::pfnCellNumericCompare, 1, true));
  std::vector<std::string> got;
  for (int r = 1; r < 7; ++r) got.push_back(g.GetItemText(r, 2));
  EXPECT_EQ(got, (std::vector<std::string>{"-3", "x", " 7", "9", "10", "12ab"}));
  ASSERT_TRUE(g.SortItems(CGridModel::pfnCellNumericCompare, 1, false));
  EXPECT_EQ(g.GetItemText(1, 2), "12ab");
  EXPECT_EQ(g.GetItemText(6, 2), "-3");
}

}  // namespace
