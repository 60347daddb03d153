/*
 * Checks how title templates, part lists and table lists are saved, read back, refused and split
 * into pages. The tests build tables with Grid and Template, write them into a directory from
 * FreshDir, and compare the stored bytes or a reloaded object. Loads and saves answer 1 or 0,
 * while the page splitter answers its page count. Tests that read damaged or foreign files install
 * a UiRecorder through ScopedUiHost first, so that messages land in a list the test can count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorGrid/CJTableArray.h"
#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/TablePartParamArray.h"
#include "QuorTestUtil.h"
#include "QuorView/ImageSetupArray.h"
#include "../TableTestUtil.h"
#include "UiRecorder.h"

namespace {

using quortest::Bytes;
using quortest::Le32;
using tabletest::Grid;
using tabletest::TextsOf;

CTableTitleParam Template(const std::string& name, const std::string& type) {
  CTableTitleParam t;
  // The cast assigns the table part alone; the title fields are set one by one below.
  static_cast<CTableParam&>(t) = Grid(2, 3);
  t.Merge(CCellID(0, 0), CCellID(0, 2));
  t.m_sTitleName = name;
  t.m_sType = type;
  t.m_sVersion = "2.1";
  t.m_nTitleData = 5;
  t.m_aTitleStr1 = {"a"};
  t.m_aTitleStr3 = {"b", "c"};
  return t;
}

TEST(CTableTitleParam, ResetCopyAndAssignmentFromATable) {
  CTableTitleParam t = Template("n", "k");
  t.m_sNote = "note";
  CTableTitleParam copy = t;
  EXPECT_EQ(copy.m_sNote, "note");
  EXPECT_EQ(copy.m_aTitleStr3, t.m_aTitleStr3);
  EXPECT_TRUE(copy == t);
  EXPECT_EQ(copy.m_aHorUnion.GetSize(), 1);

  copy = tabletest::TableOf({{"x"}});  // only the table part
  EXPECT_EQ(copy.m_sTitleName, "n");
  // GetSize counts rows: the copy had 2 and the assigned table has 1, so the table was replaced
  // while the title name stayed.
  EXPECT_EQ(copy.GetSize(), 1);

  EXPECT_EQ(copy.ResetParam(), 1);
  EXPECT_EQ(copy.m_sTitleName, "");
  EXPECT_EQ(copy.m_sVersion, "1.0");
  EXPECT_EQ(copy.m_nTitleData, 0);
  EXPECT_EQ(copy.GetSize(), 0);
  EXPECT_EQ(copy.m_aTitleStr1, std::vector<std::string>{"a"});  // the lists stay
}

TEST(CTableTitleParam, TemplateFileRoundTripAndHeader) {
  const std::string path = quortest::FreshDir("title-file") + "/t.qsf";
  CTableTitleParam src = Template("标题", "type");
  ASSERT_EQ(src.SaveFile(path), 1);
  const std::string bytes = quortest::ReadFile(path);
  // The header is the kind byte, five format bytes and 34 zeros, 6 + 34 = 40 bytes. The number 10
  // follows at offset 40.
  EXPECT_EQ(bytes.substr(0, 40), Bytes({'Q', 0x18, 0x18, 0x18, 0x18, 0x19}) + std::string(34, '\0'));
  EXPECT_EQ(bytes.substr(40, 4), Le32(10));

  CTableTitleParam back;
  back.m_sNote = "mine";
  ASSERT_EQ(back.ReadFile(path), 1);
  // Equality holds although back has the note "mine" and src was never given one, so the
  // comparison does not look at m_sNote.
  EXPECT_TRUE(back == src);
  EXPECT_EQ(back.m_sTitleName, "标题");
  EXPECT_EQ(back.m_sType, "type");
  EXPECT_EQ(back.m_sVersion, "2.1");
  EXPECT_EQ(back.m_nTitleData, 5);
  EXPECT_EQ(back.m_aTitleStr3, src.m_aTitleStr3);
  EXPECT_EQ(back.m_sNote, "mine");  // not stored
  EXPECT_EQ(back.m_aHorUnion.GetSize(), 1);
}

TEST(TableFiles, EachReaderTakesOnlyItsOwnKind) {
  // Templates, part lists and preview lists share the kind byte 'Q'; only the format
  // bytes tell them apart.
  plat::UiRecorder ui;
  // Locals are destroyed in reverse order, so the recorder outlives the host that was given its
  // address.
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("table-kinds");
  CTableParam table = Grid(2, 2);
  ASSERT_EQ(table.SaveFile(dir + "/table.tab"), 1);
  CTableTitleParam title = Template("t", "");
  ASSERT_EQ(title.SaveFile(dir + "/title.qsf"), 1);
  TablePartParamArray parts;
  parts.Add(CTablePartParam(Grid(1, 1)));
  ASSERT_EQ(parts.SaveFile(dir + "/parts.qpl"), 1);
  CJTableArray list;
  list.Add(title);
  ASSERT_EQ(list.SaveFile(dir + "/list.qtl"), 1);
  ImageSetupArray previews;
  previews.Add(ImageSetup());
  ASSERT_EQ(previews.SaveFile(dir + "/previews.dat"), 1);

  const std::vector<std::string> files = {"table.tab", "title.qsf", "parts.qpl", "list.qtl",
                                          "previews.dat"};
  // Each call starts with fresh targets, so one file's data cannot affect the next result. The
  // positions in the returned vector are table, template, part list, table list and preview list.
  auto readers = [&](const std::string& file) {
    const std::string path = dir + "/" + file;
    CTableParam t;
    CTableTitleParam tt;
    TablePartParamArray pl;
    CJTableArray tl;
    ImageSetupArray il;
    return std::vector<int>{t.LoadFile(path), tt.ReadFile(path), pl.ReadFile(path), tl.ReadFile(path),
                            il.ReadFile(path)};
  };
  // The title list also takes a table file or one template as a list of one.
  EXPECT_EQ(readers("table.tab"), (std::vector<int>{1, 0, 0, 1, 0}));
  EXPECT_EQ(readers("title.qsf"), (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_EQ(readers("parts.qpl"), (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(readers("list.qtl"), (std::vector<int>{0, 0, 0, 1, 0}));
  EXPECT_EQ(readers("previews.dat"), (std::vector<int>{0, 0, 0, 0, 1}));
  // A file of another kind is refused quietly, with 0 alone; a damaged file of the right kind also
  // reports a message, as the next test expects.
  EXPECT_TRUE(ui.messages.empty());

  CJTableArray one;
  ASSERT_EQ(one.ReadFile(dir + "/title.qsf"), 1);
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_EQ(TextsOf(one[0]), TextsOf(title));
  EXPECT_EQ(one[0].m_sTitleName, "");  // a template's own fields are not read this way
}

// Damages each good file in four ways. A failed read has to return 0, report one message and keep
// the target's earlier contents, so a caller can go on using what it had.
TEST(TableFiles, RefusedOldAndCutFilesFailAndLeaveTheTargetAsItWas) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("table-damage");
  CTableTitleParam title = Template("t", "k");
  ASSERT_EQ(title.SaveFile(dir + "/good.qsf"), 1);
  TablePartParamArray parts;
  parts.Add(CTablePartParam(Grid(2, 2)));
  parts.Add(CTablePartParam(Grid(3, 1)));
  ASSERT_EQ(parts.SaveFile(dir + "/good.qpl"), 1);
  CJTableArray list;
  list.Add(title);
  list.Add(title);
  ASSERT_EQ(list.SaveFile(dir + "/good.qtl"), 1);

  for (const char* name : {"good.qsf", "good.qpl", "good.qtl"}) {
    SCOPED_TRACE(name);
    const std::string good = quortest::ReadFile(dir + "/" + name);
    std::string old = good;
    old.replace(40, 4, Le32(9));
    std::string newer = good;
    newer.replace(44, 4, Le32(7));  // the first record's schema
    // The two cuts fail at different depths: dropping 5 bytes keeps the header and breaks the
    // tail, while 30 bytes end inside the 40 byte header.
    const std::vector<std::string> bad = {old, newer, good.substr(0, good.size() - 5), good.substr(0, 30)};
    for (std::size_t i = 0; i < bad.size(); ++i) {
      const std::string path = dir + "/bad" + std::to_string(i);
      quortest::WriteFile(path, bad[i]);
      // Cleared on each pass, so the count of one below belongs to this read alone.
      ui.messages.clear();
      // All three targets are filled although one is read per pass, which lets the same checks run
      // for each kind.
      CTableTitleParam tt = Template("kept", "");
      TablePartParamArray pl;
      pl.Add(CTablePartParam(Grid(1, 1)));
      CJTableArray tl;
      tl.Add(Template("kept", ""));
      const std::string kind(name);
      // The reader is picked by the good file's name, as the damaged copies bad0 to bad3 have no
      // extension.
      const int got = kind.ends_with("qsf") ? tt.ReadFile(path) : kind.ends_with("qpl") ? pl.ReadFile(path) : tl.ReadFile(path);
      EXPECT_EQ(got, 0) << i;
      EXPECT_EQ(tt.m_sTitleName, "kept");
      EXPECT_EQ(tt.GetSize(), 2);
      ASSERT_EQ(pl.GetSize(), 1);
      EXPECT_EQ(pl[0].GetSize(), 1);
      ASSERT_EQ(tl.GetSize(), 1);
      EXPECT_EQ(tl[0].m_sTitleName, "kept");
      EXPECT_EQ(ui.messages.size(), 1u) << i;
    }
  }
}

TEST(CTableTitleParam, FindsTemplatesOfAFolderByNameAndType) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("title-folder");
  ASSERT_EQ(Template("Road", "bill").SaveFile(dir + "/a.qsf"), 1);
  ASSERT_EQ(Template("", "bill").SaveFile(dir + "/b.qsf"), 1);
  ASSERT_EQ(Template("Road", "plan").SaveFile(dir + "/c.qsf"), 1);
  ASSERT_EQ(Template("Other", "").SaveFile(dir + "/d.qsf"), 1);
  // Two files must stay out of the results: this one has the right extension but no template in
  // it, and f.txt holds a template under the wrong extension.
  quortest::WriteFile(dir + "/e.qsf", "not a template");
  ASSERT_EQ(Template("Ignored", "bill").SaveFile(dir + "/f.txt"), 1);

  std::vector<std::string> names = {"stale"};
  EXPECT_EQ(CTableTitleParam::GetTitleName(names, "", dir + "/"), 1);
  // An empty type matches all templates. A template without a title name is listed by its file
  // name, equal names are kept twice, and the old entry "stale" is gone because the list is
  // replaced.
  EXPECT_EQ(names, (std::vector<std::string>{"Road", "b.qsf", "Road", "Other"}));
  CTableTitleParam::GetTitleName(names, "bill", dir);  // a folder without its separator
  EXPECT_EQ(names, (std::vector<std::string>{"Road", "b.qsf"}));

  std::vector<std::string> types;
  CTableTitleParam::GetTitleType(types, dir + "/");
  // Types are listed once each, so "bill" from a.qsf and b.qsf gives one entry, and the empty type
  // of d.qsf is left out.
  EXPECT_EQ(types, (std::vector<std::string>{"bill", "plan"}));

  CTableTitleParam found;
  std::string path = "stale";
  ASSERT_EQ(CTableTitleParam::GetTitleParam(found, path, "", "Road", dir + "/"), 1);
  EXPECT_EQ(path, dir + "/a.qsf");
  EXPECT_EQ(found.m_sType, "bill");  // the first in search order
  EXPECT_EQ(CTableTitleParam::GetTitleParam(found, path, "", "Nobody", dir + "/"), 0);
  // A miss also clears the path, so the earlier a.qsf cannot be mistaken for a result.
  EXPECT_EQ(path, "");
  // An empty name finds nothing, even though b.qsf has an empty title name.
  EXPECT_EQ(CTableTitleParam::GetTitleParam(found, path, "", "", dir + "/"), 0);
}

TEST(TablePartParamArray, RecordsNamesAndTheListFile) {
  TablePartParamArray parts;
  CTablePartParam p(Grid(2, 2));
  p.m_nOriginRow = 4;
  p.m_nOriginCol = 5;
  p.m_bWholeGrid = 1;
  p.m_sPartName = "first";
  p.m_dValue1 = 1.5;
  p.m_dValue2 = -2;
  p.m_nGridRows = 9;
  p.m_nGridCols = 8;
  parts.Add(p);
  CTablePartParam q(Grid(1, 3));
  q.m_sPartName = "second";
  parts.Add(q);

  std::vector<std::string> names = {"x"};
  parts.GetAllName(names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(parts.GetItemByName("second").GetSize(), 1);
  // A failed lookup hands back a part with origin -1, -1 and one grid row instead of signalling an
  // error.
  const CTablePartParam none = parts.GetItemByName("Second");  // exact names only
  EXPECT_EQ(none.m_nOriginRow, -1);
  EXPECT_EQ(none.m_nOriginCol, -1);
  EXPECT_EQ(none.m_nGridRows, 1);

  const std::string path = quortest::FreshDir("part-list") + "/p.qpl";
  ASSERT_EQ(parts.SaveFile(path), 1);
  // The third and fourth bytes after 'Q' are 0x19 here and 0x18 in a template, which separates the
  // two kinds.
  EXPECT_EQ(quortest::ReadFile(path).substr(0, 6), Bytes({'Q', 0x18, 0x18, 0x19, 0x19, 0x19}));
  TablePartParamArray back;
  ASSERT_EQ(back.ReadFile(path), 1);
  EXPECT_TRUE(back == parts);
  const CTablePartParam& r = back[0];
  EXPECT_EQ(r.m_nOriginRow, 4);
  EXPECT_EQ(r.m_nOriginCol, 5);
  EXPECT_EQ(r.m_bWholeGrid, 1);
  EXPECT_EQ(r.m_sPartName, "first");
  EXPECT_DOUBLE_EQ(r.m_dValue1, 1.5);
  EXPECT_DOUBLE_EQ(r.m_dValue2, -2);
  EXPECT_EQ(r.m_nGridRows, 9);
  EXPECT_EQ(r.m_nGridCols, 8);
  EXPECT_EQ(back.ReadFile(""), 0);
}

// With 10 rows per page and 2 title rows, each page has room for 8 data rows. The 25 - 2 = 23 data
// rows fall into 8 + 8 + 7, which gives pages of 10, 10 and 9 rows.
TEST(TablePartParamArray, SpliteTable2ArrayPagesWithTitleRows) {
  CTableParam table = Grid(25, 2);
  table.Merge(CCellID(0, 0), CCellID(0, 1));    // a title merge, repeated on every page
  table.Merge(CCellID(10, 0), CCellID(11, 0));  // straddles pages 1 and 2
  TablePartParamArray parts;
  ASSERT_EQ(parts.SpliteTable2Array(table, 10, 2), 3);
  ASSERT_EQ(parts.GetSize(), 3);
  const int sizes[] = {10, 10, 9};
  for (int k = 0; k < 3; ++k) {
    const CTablePartParam& page = parts[k];
    EXPECT_EQ(page.GetSize(), sizes[k]);
    EXPECT_EQ(page.m_nRow, sizes[k]);
    EXPECT_EQ(page.m_aRowHeight.size(), static_cast<std::size_t>(sizes[k]));
    EXPECT_EQ(page.GetItem(0, 0).m_sText, "0,0");
    EXPECT_EQ(page.GetItem(1, 1).m_sText, "1,1");
    // The first data row of page k is 2 + 8k in the source: 2, 10 and 18.
    EXPECT_EQ(page.GetItem(2, 0).m_sText, std::to_string(2 + 8 * k) + ",0");
    EXPECT_EQ(page.IsMerge(CCellID(0, 1)), 1);
    EXPECT_EQ(page.m_nOriginRow, -1);
  }
  // Rows 10..11 were merged: row 10 ends page 1 (its row 9), row 11 starts page 2 (its row 2).
  EXPECT_EQ(parts[1].IsMerge(CCellID(9, 0)), 0);
  EXPECT_EQ(parts[2].IsMerge(CCellID(2, 0)), 0);
  // The last page starts its data at source row 18 in its row 2, so its row 8 is 18 + 6 = 24, the
  // final row of the table.
  EXPECT_EQ(parts[2].GetItem(8, 1).m_sText, "24,1");

  // Without title rows; an exact fit makes no empty last page.
  ASSERT_EQ(parts.SpliteTable2Array(Grid(20, 1), 10, 0), 2);
  EXPECT_EQ(parts[1].GetItem(9, 0).m_sText, "19,0");
}

// A page must take at least one data row, so the rows per page have to exceed the title rows. With
// {2, 2} there are 2 - 2 = 0 left and the split would never reach the table's end. Negative title
// counts are refused too.
TEST(TablePartParamArray, SpliteTable2ArrayRefusesPagesThatCannotAdvance) {
  TablePartParamArray parts;
  // Seeds the list so that the first refused case shows the old parts being removed.
  parts.Add(CTablePartParam());
  struct Case {
    int perPart, titles;
  };
  for (const Case& c : {Case{2, 2}, Case{1, 3}, Case{0, 0}, Case{-1, 0}, Case{5, -1}}) {
    EXPECT_EQ(parts.SpliteTable2Array(Grid(6, 2), c.perPart, c.titles), 0) << c.perPart << "/" << c.titles;
    EXPECT_EQ(parts.GetSize(), 0);
  }
  // Only title rows, or a ragged table from text: no crash, pages of whole rows.
  EXPECT_EQ(parts.SpliteTable2Array(Grid(2, 2), 5, 2), 0);
  CTableParam ragged;
  // Here '|' separates rows and ',' cells, giving rows of 1, 2 and 1 cells. Two rows per page make
  // 2 pages, and the short first row comes out with 2 cells, the second one empty.
  ragged.LoadStringW("a|b,c|d", "|", ",");
  ASSERT_EQ(parts.SpliteTable2Array(ragged, 2, 0), 2);
  EXPECT_EQ(parts[0].GetItem(0, 1).m_sText, "");
  EXPECT_EQ(parts[0].GetAt(0).GetSize(), 2);
}

// The list's own file stores the title fields of each entry, unlike a single template read as a
// list of one, which brings in the table part alone.
TEST(CJTableArray, TitleListKeepsEveryTemplateField) {
  const std::string path = quortest::FreshDir("title-list") + "/l.qtl";
  CJTableArray list;
  list.m_sTag = "tag";
  list.Add(Template("one", "a"));
  list.Add(Template("two", "b"));
  ASSERT_EQ(list.SaveFile(path), 1);
  const std::string bytes = quortest::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 6), Bytes({'X', 0x18, 0x18, 0x18, 0x18, 0x18}));
  EXPECT_EQ(bytes.substr(40, 4), Le32(10));
  CJTableArray back;
  ASSERT_EQ(back.ReadFile(path), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.m_sTag, "tag");
  EXPECT_EQ(back[1].m_sTitleName, "two");
  EXPECT_EQ(back[1].m_aTitleStr3, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(back[1].m_aHorUnion.GetSize(), 1);
}

}  // namespace
