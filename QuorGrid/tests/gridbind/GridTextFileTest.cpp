/*
 * Saves grids as separated text and loads them back, then does the same for row and column sizes
 * kept in the settings file. Load sizes the grid from the file, and a failed Load or Save returns
 * 0. The size tests share one settings file, so each uses a key of its own to keep clear of the
 * others' values.
 */
#include <gtest/gtest.h>

#include "BindTestCells.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CDataFile.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

using namespace bindtest;

namespace {

std::string TempFile(const std::string& name) { return plat::UniqueTempPath(name); }

std::string ReadAll(const std::string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return s;
}

TEST(GridTextFile, SaveWritesOneLinePerRow) {
  CGridModel g(2, 3, 1, 0);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) g.SetItemText(r, c, std::to_string(r * 3 + c));
  const std::string path = TempFile("grid.txt");
  ASSERT_EQ(g.Save(path, ","), 1);
  EXPECT_EQ(ReadAll(path), "0,1,2\r\n3,4,5\r\n");
}

TEST(GridTextFile, TextsWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
  CGridModel g(3, 3);
  // The line break inside a cell must not end its row: the file has more line ends than rows, yet
  // 3 rows have to come back. Separators and quotes must not split or shorten a text either.
  const std::vector<std::vector<std::string>> texts = {
      {"plain", "a,b", "say \"hi\""},
      {"two\nlines", "", "\"quoted\""},
      {std::string(5000, 'x'), "中文", "end"},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g.SetItemText(r, c, texts[r][c]);
  const std::string path = TempFile("quoted.csv");
  ASSERT_EQ(g.Save(path, ","), 1);

  CGridModel back;
  ASSERT_EQ(back.Load(path, ","), 1);
  ASSERT_EQ(back.GetRowCount(), 3);
  ASSERT_EQ(back.GetColumnCount(), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(back.GetItemText(r, c), texts[r][c]) << r << "," << c;
}

TEST(GridTextFile, LoadMakesColumnsFromTheFirstLine) {
  const std::string path = TempFile("plain.txt");
  // The first line sets 4 columns and still counts as row 0. The last line has two fields, so its
  // other cells stay empty.
  ASSERT_TRUE(plat::WriteFileAtomic(path, "a;b;c;d\n1;2;3;4\n5;6\n"));
  CGridModel g(1, 1);
  ASSERT_EQ(g.Load(path, ";"), 1);
  EXPECT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(0, 3), "d");
  EXPECT_EQ(g.GetItemText(1, 2), "3");
  EXPECT_EQ(g.GetItemText(2, 1), "6");
  EXPECT_EQ(g.GetItemText(2, 2), "");
}

TEST(GridTextFile, CodePage936FilesRead) {
  // Load is given no encoding and has to tell from the bytes: C3 FB is not a valid UTF-8 sequence.
  const std::string path = TempFile("gbk.txt");
  // "名称,数量" in code page 936.
  ASSERT_TRUE(plat::WriteFileAtomic(path, "\xC3\xFB\xB3\xC6,\xCA\xFD\xC1\xBF\r\n1,2\r\n"));
  CGridModel g;
  ASSERT_EQ(g.Load(path, ","), 1);
  EXPECT_EQ(g.GetItemText(0, 0), "名称");
  EXPECT_EQ(g.GetItemText(0, 1), "数量");
  EXPECT_EQ(g.GetItemText(1, 1), "2");
}

TEST(GridTextFile, FailuresLeaveTheGridAsItWas) {
  plat::UiRecorder ui;
  // Declared after the recorder, so the host is released before the recorder it points to is
  // destroyed.
  plat::ScopedUiHost host(&ui);
  CGridModel g(2, 2);
  g.SetItemText(1, 1, "keep");
  EXPECT_EQ(g.Load(TempFile("missing.txt"), ","), 0);
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetItemText(1, 1), "keep");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Unable to load grid data");

  EXPECT_EQ(g.Save("/proc/no/such/dir/x.txt", ","), 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Unable to save grid list");

  // The file written next is readable, so the 0 from Load comes from virtual mode alone.
  g.SetVirtualMode(true);
  const std::string path = TempFile("v.txt");
  ASSERT_TRUE(plat::WriteFileAtomic(path, "a\n"));
  EXPECT_EQ(g.Load(path, ","), 0);
}

class GridSizeStorage : public testing::Test {
 protected:
  void SetUp() override {
    for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, 40 + c);
    for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 20 + r);
  }
  CGridModel g{4, 3};
};

TEST_F(GridSizeStorage, SizesRoundTripThroughTheSettingsFile) {
  // The two flags choose widths and heights. Each list is stored under the key plus _COL or _ROW,
  // joined by colons.
  g.SaveRowColumSize("parts", 1, 1);
  CDataFile file(TableGlobeInfo()->GetSettFile());
  EXPECT_EQ(file.GetData("TABLESIZE", "parts_COL", ""), "40:41:42");
  EXPECT_EQ(file.GetData("TABLESIZE", "parts_ROW", ""), "20:21:22:23");

  CGridModel wide(5, 5);
  wide.LoadRowColumSize("parts", 1, 1);
  EXPECT_EQ(wide.GetColumnWidth(2), 42);
  EXPECT_EQ(wide.GetColumnWidth(3), CGridModel(5, 5).GetColumnWidth(3));  // fewer stored: kept
  EXPECT_EQ(wide.GetRowHeight(3), 23);
  // Three widths and four heights are stored for a 2 x 2 grid; the surplus values are ignored.
  CGridModel narrow(2, 2);
  narrow.LoadRowColumSize("parts", 1, 1);
  EXPECT_EQ(narrow.GetColumnWidth(1), 41);
  EXPECT_EQ(narrow.GetRowHeight(1), 21);

  g.ClearSaveRowColumSize("parts", 1, 1);
  CGridModel after(3, 3);
  const int before = after.GetColumnWidth(0);
  after.LoadRowColumSize("parts", 1, 1);
  EXPECT_EQ(after.GetColumnWidth(0), before);
}

TEST_F(GridSizeStorage, NoStoredWidthsRestoresNothing) {
  g.SaveRowColumSize("rowsonly", 0, 1);
  CGridModel other(4, 3);
  const int h = other.GetRowHeight(2);
  // Widths are asked for but none are stored, and the load then leaves the stored heights unused
  // too. Asking for heights alone restores row 2 to 20 + 2 = 22.
  other.LoadRowColumSize("rowsonly", 1, 1);
  EXPECT_EQ(other.GetRowHeight(2), h);
  other.LoadRowColumSize("rowsonly", 0, 1);
  EXPECT_EQ(other.GetRowHeight(2), 22);
}

TEST_F(GridSizeStorage, DamagedValuesAreSkipped) {
  CDataFile file(TableGlobeInfo()->GetSettFile());
  // A bad value is skipped without shifting the ones after it: column 0 takes 55, while -3 and
  // 1e300 leave columns 1 and 2 at their default width.
  file.SetData("TABLESIZE", "bad_COL", "55:-3:1e300:abc");
  CGridModel other(1, 4);
  const int w = other.GetColumnWidth(1);
  other.LoadRowColumSize("bad", 1, 0);
  EXPECT_EQ(other.GetColumnWidth(0), 55);
  EXPECT_EQ(other.GetColumnWidth(1), w);
  EXPECT_EQ(other.GetColumnWidth(2), w);
}

}  // namespace
