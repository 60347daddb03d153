/*
 * Checks the byte layout of a CTableParam, first as a bare archive record and then as a table
 * file. Store and Load run ESerialize over a memory file in mode 0, the full record, or mode 1, a
 * compact one. The layout tests compare with strings built by hand from Bytes, Le32 and F64Bits,
 * while the round trips start from RichTable. SaveFile puts a 40-byte header and a format number
 * before the full record. The two ways of loading fail differently: a refused ESerialize may leave
 * a partly read table, whereas a failed LoadFile must leave its table as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorArchiveTest.h"
#include "QuorGrid/CTableParam.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorTestUtil.h"
#include "../TableTestUtil.h"
#include "platform/ArchiveFile.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

using quortest::Bytes;
using quortest::F64Bits;
using quortest::Le32;

// The bit patterns of the row height and column width a new table gives a cell nobody has sized;
// the compact record test expects both.
constexpr uint64_t k10 = 0x4024000000000000ULL;  // 10.0
constexpr uint64_t k30 = 0x403E000000000000ULL;  // 30.0

// An empty wide text and the wide text "ab" as the archive writes them.
const std::string kEmptyText = Bytes({0xFF, 0xFE, 0xFF, 0x00});
// The byte after the FF FE FF mark counts characters, not bytes: 2 here, followed by four bytes of
// little-endian UTF-16.
const std::string kAb = Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0});
const std::string kEmptyNumbers = Le32(0) + Le32(0);  // schema, count
const std::string kEmptyUnions = Le32(0) + Le32(0);

// Uses EXPECT because a gtest ASSERT can't be used in a function that returns a value. The archive
// is closed before the bytes are taken, so the string holds the finished record.
std::string Store(CTableParam& t, int mode) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(t.ESerialize(ar, mode), 1);
  ar.Close();
  return file.ToString();
}

// Hands back the result of ESerialize unchecked and lets its exceptions through, since the tests
// tell a refusal (0) from a thrown CArchiveException.
int Load(CTableParam& t, const std::string& bytes, int mode) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  return t.ESerialize(ar, mode);
}

// Gives a 2 x 2 table in which fields of nearly every kind differ from their defaults, so that a
// field lost on the way shows up. m_aStr1 is the exception: it is filled because the record must
// not carry it.
CTableParam RichTable() {
  CTableParam t;
  sCellText* a = t.GetItemPtr(0, 0);
  a->m_sText = "ab";
  a->m_dTextHeight = 4.5;
  a->m_nType = 6;
  a->m_aOption = {"0", "1"};
  a->m_Param.m_sFormula = "=B1";
  a->m_Param.AddID(CCellID(1, 1));
  a->m_bColor = 2;
  a->m_sExtra2 = "255,0,0";
  // Asking for cell (1, 1) grows the table to two rows and two columns. The writes through a are
  // finished by then, so that pointer need not survive the growth.
  t.GetItemPtr(1, 1)->m_sText = "中文";
  t.m_aRowHeight = {5.0, 6.0};
  t.m_aHorUnion.Add(sUnion(0, 0, 1));
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  t.m_sName = "name";
  t.m_nData = 42;
  t.m_ptData = JPoint3d(1, 2, 3);
  t.m_rcData = JRect(0, 0, 4, 4);
  t.m_aData = {1, 2, 3};
  t.m_aStr1 = {"not archived"};
  return t;
}

// Pins the order of the fields with nothing in the lists: schema, rows stored, declared rows,
// declared columns, then name, number, point and rectangle, then the lists and the byte count.
// That makes 124 bytes in full.
TEST(CTableParamArchive, EmptyTableRecordBytes) {
  CTableParam t;
  const std::string point = Le32(1) + F64Bits(0) + F64Bits(0) + F64Bits(0);
  const std::string rect = Le32(0) + F64Bits(0) + F64Bits(0) + F64Bits(0) + F64Bits(0);
  const std::string lists = kEmptyNumbers + kEmptyNumbers + kEmptyUnions + kEmptyUnions + Le32(0);
  EXPECT_EQ(Store(t, 0), Le32(1) + Le32(0) + Le32(0) + Le32(0) + kEmptyText + Le32(0) + point + rect + lists);
  // The compact form drops the 72 bytes between the declared counts and the lists (4 + 4 + 28 +
  // 36), which leaves 52.
  EXPECT_EQ(Store(t, 1), Le32(1) + Le32(0) + Le32(0) + Le32(0) + lists);
}

TEST(CTableParamArchive, CompactRecordHoldsTextsCountsSizesMergesAndBytes) {
  CTableParam t;
  t.GetItemPtr(0, 0)->m_sText = "ab";
  t.GetItemPtr(0, 0)->m_dTextHeight = 9.0;  // not in the compact form
  // A union takes 16 bytes in the record: a leading 0 and then its three numbers, here 0, 0 and 1.
  // The list puts its own schema and count before them.
  t.m_aHorUnion.Add(sUnion(0, 0, 1));
  t.m_aData = {0xAB};
  t.m_sName = "left out";
  const std::string expected = Le32(1) + Le32(1) +                              // schema, rows
                               Le32(0) + Le32(1) + Le32(1) + kAb +              // row: one cell
                               Le32(1) + Le32(1) +                              // counts
                               Le32(0) + Le32(1) + F64Bits(k10) +               // heights
                               Le32(0) + Le32(1) + F64Bits(k30) +               // widths
                               Le32(0) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(1) +  // hor
                               kEmptyUnions +                                   // ver
                               Le32(1) + Bytes({0xAB});                         // byte data
  EXPECT_EQ(Store(t, 1), expected);
}

// The target's own name, number, point and rectangle are set to values unlike the source's, so a
// reader that overwrote or reset them would be caught.
TEST(CTableParamArchive, CompactRoundTripKeepsOnlyWhatItCarries) {
  CTableParam src = RichTable();
  CTableParam dst;
  dst.m_sName = "mine";
  dst.m_nData = 7;
  dst.m_ptData = JPoint3d(9, 9, 9);
  dst.m_rcData = JRect(1, 1, 2, 2);
  ASSERT_EQ(Load(dst, Store(src, 1), 1), 1);
  EXPECT_EQ(dst.GetItem(0, 0).m_sText, "ab");
  EXPECT_EQ(dst.GetItem(1, 1).m_sText, "中文");
  EXPECT_EQ(dst.m_nRow, 2);
  EXPECT_EQ(dst.m_nCol, 2);
  EXPECT_EQ(dst.m_aRowHeight, src.m_aRowHeight);
  EXPECT_EQ(dst.m_aColWidth, src.m_aColWidth);
  EXPECT_EQ(dst.m_aHorUnion.Vector(), src.m_aHorUnion.Vector());
  EXPECT_EQ(dst.m_aVerUnion.Vector(), src.m_aVerUnion.Vector());
  EXPECT_EQ(dst.m_aData, src.m_aData);
  // What the compact form leaves out stays as the loading table had it.
  EXPECT_EQ(dst.m_sName, "mine");
  EXPECT_EQ(dst.m_nData, 7);
  EXPECT_EQ(dst.m_ptData, JPoint3d(9, 9, 9));
  EXPECT_DOUBLE_EQ(dst.m_rcData.right, 2.0);
  // Cells behave differently from the table's fields: the target had no cells before, so whatever
  // the compact form omits has the default of a new cell. The text height is 3.0, not the 4.5 of
  // the source.
  const sCellText cell = dst.GetItem(0, 0);
  EXPECT_DOUBLE_EQ(cell.m_dTextHeight, 3.0);
  EXPECT_EQ(cell.m_nType, 0);
  EXPECT_TRUE(cell.m_aOption.empty());
  EXPECT_EQ(cell.m_Param.m_sFormula, "");
  EXPECT_EQ(cell.m_bColor, 1);
  EXPECT_EQ(cell.m_sExtra2, "");
}

TEST(CTableParamArchive, FullRoundTripKeepsEveryArchivedField) {
  CTableParam src = RichTable();
  CTableParam dst;
  ASSERT_EQ(Load(dst, Store(src, 0), 0), 1);
  // Equality holds although m_aStr1 differs between the two tables, so == does not cover every
  // field. The checks below look at the fields one by one for that reason.
  EXPECT_TRUE(dst == src);
  EXPECT_EQ(dst.m_sName, "name");
  EXPECT_EQ(dst.m_nData, 42);
  EXPECT_EQ(dst.m_ptData, JPoint3d(1, 2, 3));
  EXPECT_DOUBLE_EQ(dst.m_rcData.right, 4.0);
  EXPECT_TRUE(dst.m_aStr1.empty());
  const sCellText cell = dst.GetItem(0, 0);
  EXPECT_DOUBLE_EQ(cell.m_dTextHeight, 4.5);
  EXPECT_EQ(cell.m_nType, 6);
  EXPECT_EQ(cell.m_aOption, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(cell.m_Param.m_sFormula, "=B1");
  EXPECT_EQ(cell.m_Param.HasID(CCellID(1, 1)), 1);
  EXPECT_EQ(cell.m_bColor, 2);
  EXPECT_EQ(cell.m_sExtra2, "255,0,0");
  // Storing again gives the same bytes.
  EXPECT_EQ(Store(dst, 0), Store(src, 0));
}

// Text cells carry no drawing: none is made for them, written or read back, while a
// drawing cell keeps its own; the table writes the same bytes again, and so does a copy.
TEST(CTableParamArchive, OnlyDrawingCellsCarryADrawing) {
  CTableParam src = RichTable();
  sCellText* drawing = src.GetItemPtr(1, 0);
  drawing->m_nType = 1;
  drawing->Database().AddImgToDb(new JLine(JPoint3d(512000, 4012000, 0), JPoint3d(512010, 4012005, 0), "0"));
  const std::string bytes = Store(src, 0);
  // Storing twice shows that writing a table does not alter it, for instance by creating a drawing
  // in a text cell on the way.
  EXPECT_EQ(Store(src, 0), bytes);
  CTableParam copy(src);
  EXPECT_EQ(Store(copy, 0), bytes);
  CTableParam dst;
  ASSERT_EQ(Load(dst, bytes, 0), 1);
  EXPECT_EQ(Store(dst, 0), bytes);
  int made = 0;
  for (const CTableParam* t : {&src, &copy, &dst})
    for (int r = 0; r < t->GetSize(); ++r)
      for (int c = 0; c < (*t)[r].GetSize(); ++c) {
        // HasDatabase is asked before Database is called on any loaded cell, so the question
        // itself doesn't bring a drawing into being.
        const sCellText& cell = (*t)[r][c];
        EXPECT_EQ(cell.HasDatabase(), r == 1 && c == 0) << r << "," << c;
        made += cell.HasDatabase();
      }
  // One drawing cell in each of the three tables. The total also fails if the loops above found no
  // cells to look at.
  EXPECT_EQ(made, 3);
  ASSERT_EQ(dst.GetItem(1, 0).Database().m_ImageArray.GetSize(), 1);
  EXPECT_EQ(dst.GetItem(1, 0).Database().m_ImageArray[0]->IsA(), "LINE");
}

// A cell schema above 1 ends the read with 0. Row 1 is dropped whole and row 2 is never reached,
// which leaves row 0.
TEST(CTableParamArchive, RefusedCellKeepsTheRowsReadBeforeIt) {
  const std::string bytes = Le32(1) + Le32(3) +                  // schema, three rows
                            Le32(0) + Le32(1) + Le32(1) + kAb +  // row 0
                            Le32(0) + Le32(1) + Le32(2) + kAb +  // row 1: a cell of schema 2
                            Le32(0) + Le32(0);                   // row 2 (not reached)
  CTableParam t = CTableParam();
  // Gives the table six rows beforehand, so the size of 1 below also proves that the old rows are
  // gone even though the load failed.
  t.GetItemPtr(5, 5);
  EXPECT_EQ(Load(t, bytes, 1), 0);
  ASSERT_EQ(t.GetSize(), 1);
  EXPECT_EQ(t.GetItem(0, 0).m_sText, "ab");
}

// A schema number outside the known range, or an impossible declared count, makes ESerialize
// return 0 rather than throw. The numbers run in record order: table schema, rows stored, the rows
// themselves, declared rows, declared columns, lists.
TEST(CTableParamArchive, NewerOrDamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case refused[] = {
      {"table schema 2", Le32(2) + Le32(0)},
      {"negative table schema", Le32(-1) + Le32(0)},
      {"row schema 1", Le32(1) + Le32(1) + Le32(1) + Le32(0)},
      {"negative declared rows", Le32(1) + Le32(0) + Le32(-5) + Le32(0) + kEmptyNumbers},
      {"declared columns past the limit", Le32(1) + Le32(0) + Le32(1) + Le32(16385) + kEmptyNumbers},
      {"number list schema 1", Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(0)},
  };
  for (const Case& c : refused) {
    CTableParam t;
    EXPECT_EQ(Load(t, c.bytes, 1), 0) << c.what;
  }
}

TEST(CTableParamArchive, DeclaredSizeIsBoundByTheRowsRead) {
  // The declared counts size the table later: they may not claim more rows than the
  // record brought, nor more columns than its longest row, whatever the limits allow.
  struct Case {
    std::vector<int> rowLengths;
    // The counts written after the rows. They may be smaller than what was read, as in three rows
    // of two cells declared as 1 x 1, and the short row in {3, 1} is no obstacle to three columns
    // because the longest row decides.
    int32_t rows, cols;
    bool accepted;
  };
  const Case cases[] = {
      {{3, 3}, 2, 3, true},   {{3, 1}, 2, 3, true},      {{2, 2, 2}, 1, 1, true},
      {{}, 0, 0, true},       {{2, 2}, 3, 2, false},     {{2, 2}, 2, 3, false},
      {{}, 0, 16384, false},  {{}, 1048576, 1, false},   {{1}, 512, 256, false},
  };
  const std::string lists = kEmptyNumbers + kEmptyNumbers + kEmptyUnions + kEmptyUnions + Le32(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rowLengths.size()) + " rows read, " + std::to_string(c.rows) + " x " +
                 std::to_string(c.cols) + " declared");
    std::string bytes = Le32(1) + Le32(static_cast<int32_t>(c.rowLengths.size()));
    for (int n : c.rowLengths) {
      // Each row is a schema 0 and its cell count; each cell in the compact form is a schema 1 and
      // its text.
      bytes += Le32(0) + Le32(n);
      for (int i = 0; i < n; ++i) bytes += Le32(1) + kEmptyText;  // a cell's text only
    }
    CTableParam t;
    EXPECT_EQ(Load(t, bytes + Le32(c.rows) + Le32(c.cols) + lists, 1), c.accepted ? 1 : 0);
    if (c.accepted) {
      // The declared count is what the table takes over, not the number of rows read: 1 for the
      // case with three rows.
      EXPECT_EQ(t.m_nRow, c.rows);
      EXPECT_EQ(t.m_nCol, c.cols);
    }
  }
  // A table whose declared counts ran past its arrays is written so that it reads back.
  CTableParam grown = tabletest::TableOf({{"a", "b"}});
  // The arrays hold one row of two cells while the counts claim 5 x 7. Writing the claim as it
  // stands would produce a record that the rule above refuses, so the writer has to put down 1 x
  // 2.
  grown.m_nRow = 5;
  grown.m_nCol = 7;
  const std::string stored = Store(grown, 1);
  CTableParam back;
  ASSERT_EQ(Load(back, stored, 1), 1);
  EXPECT_EQ(back.m_nRow, 1);
  EXPECT_EQ(back.m_nCol, 2);
}

// Counts that the remaining bytes cannot possibly fill raise CArchiveException, unlike the
// refusals that return 0, so a caller of ESerialize has to handle both. The union count needs
// care: 0x10000000 unions of 16 bytes are 2^32 bytes, which a 32-bit product would turn into 0.
TEST(CTableParamArchive, CountsAreCheckedBeforeAnythingIsAllocated) {
  const std::string tooMany[] = {
      Le32(1) + Le32(0x7FFFFFFF) + Le32(0) + Le32(0),                // rows
      Le32(1) + Le32(1) + Le32(0) + Le32(0x40000000) + Le32(1),      // cells in a row
      Le32(1) + Le32(0) + Le32(0) + Le32(0) + kEmptyNumbers + kEmptyNumbers + Le32(0) +
          Le32(0x10000000),                                          // unions
      Le32(1) + Le32(1) + Le32(0) + Le32(-1),                        // negative cell count
  };
  for (const std::string& bytes : tooMany) {
    CTableParam t;
    EXPECT_THROW(Load(t, bytes, 1), plat::CArchiveException);
  }
}

TEST(CTableParamArchive, OldCellRecordIsRead) {
  // Cells of schema 0 kept their alignment codes, names, view rectangle, entity list,
  // options and picture bytes in the cell record itself.
  struct EntityList {  // StoreRecord wants a one-argument ESerialize
    JImageArray list;
    int ESerialize(plat::CArchive& ar) { return list.ESerialize(ar, nullptr); }
  } noEntities;
  // These bytes come from the library's own writer, so the test fixes where the entity list stands
  // in the old record but not how the list itself is laid out.
  const std::string entityList = quortest::StoreRecord(noEntities);
  // Wide and narrow texts are mixed on purpose in one record. The reader tells them apart by their
  // first bytes: FF FE FF opens a wide text, while a narrow one starts directly with its length,
  // as in 01 'd'.
  const std::string bytes = Le32(0) + Le32(2) + Le32(0) + kAb +          // codes, text
                            F64Bits(0x4010000000000000ULL) + Le32(5) +   // height 4.0, type
                            F64Bits(0x4000000000000000ULL) +             // scale 2.0
                            Bytes({0xFF, 0xFE, 0xFF, 0x01, 'i', 0}) +    // image name
                            Bytes({0x01, 'd'}) +                         // drawing name (narrow)
                            Le32(0) + kEmptyText + Le32(3) + Le32(4) +   // cell parameters
                            Le32(0) + Le32(0) + Le32(0) + Le32(0) +      //   (schema 0)
                            Le32(0) + F64Bits(0) + F64Bits(0) + F64Bits(0x4024000000000000ULL) +
                            F64Bits(0) +                                 // view rectangle
                            entityList + Le32(1) + Bytes({0x01, 'o'}) +  // entities, options
                            Le32(2) + Bytes({0xBE, 0xEF});               // picture bytes
  sCellText cell;
  cell.m_Param.m_Font.Height = 8.0;  // a schema 0 parameter record keeps the font
  ASSERT_EQ(quortest::LoadRecord(cell, bytes), 1);
  EXPECT_EQ(cell.m_sText, "ab");
  EXPECT_EQ(cell.m_bColor, 2);
  EXPECT_EQ(cell.m_bBlack, 0);
  EXPECT_DOUBLE_EQ(cell.m_dTextHeight, 4.0);
  EXPECT_EQ(cell.m_nType, 5);
  EXPECT_DOUBLE_EQ(cell.m_dScale, 2.0);
  EXPECT_EQ(cell.m_sImgName, "i");
  EXPECT_EQ(cell.m_sDwgName, "d");
  EXPECT_EQ(cell.m_Param.m_nData1, 3);
  EXPECT_EQ(cell.m_Param.m_nData2, 4);
  EXPECT_DOUBLE_EQ(cell.m_Param.m_Font.Height, 8.0);
  EXPECT_DOUBLE_EQ(cell.m_rcView.right, 10.0);
  EXPECT_EQ(cell.m_aOption, std::vector<std::string>{"o"});
  EXPECT_EQ(cell.m_arImage, (std::vector<uint8_t>{0xBE, 0xEF}));

  // The compact form of an old cell stops after its text.
  sCellText compact;
  // The file ends right after the text: 4 bytes of schema, 8 of codes and the text. Reading one
  // field further would run out of data. The codes come before the text, so m_bColor is still
  // read.
  plat::CMemFile file(bytes.data(), 4 + 8 + kAb.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  EXPECT_EQ(compact.ESerialize(ar, 1), 1);
  EXPECT_EQ(compact.m_sText, "ab");
  EXPECT_EQ(compact.m_bColor, 2);
}

// The file is a 40-byte header (six marking bytes and zeros), the number 10 in four bytes, and
// from byte 44 on exactly what Store gives in mode 0.
TEST(CTableParamFile, SavesAndLoadsTheTableFile) {
  const std::string dir = quortest::FreshDir("tablefile");
  const std::string path = dir + "/t.tab";
  CTableParam src = RichTable();
  ASSERT_EQ(src.SaveFile(path), 1);
  const std::string bytes = quortest::ReadFile(path);
  // Must stop the test on a short file, because substr throws when its start lies past the end.
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 40), Bytes({0x50, 0x18, 0x18, 0x18, 0x18, 0x18}) + std::string(34, '\0'));
  EXPECT_EQ(bytes.substr(40, 4), Le32(10));
  EXPECT_EQ(bytes.substr(44), Store(src, 0));

  CTableParam dst;
  EXPECT_EQ(dst.LoadFile(path), 1);
  EXPECT_TRUE(dst == src);
  EXPECT_EQ(dst.m_sName, "name");
}

TEST(CTableParamFile, RefusedOldAndDamagedFilesFailAndLeaveTheTableUnchanged) {
  plat::UiRecorder ui;
  // Declared after the recorder it points to, so it is destroyed first and never refers to a dead
  // object.
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("tablefile-bad");
  CTableParam src = RichTable();
  ASSERT_EQ(src.SaveFile(dir + "/good.tab"), 1);
  const std::string good = quortest::ReadFile(dir + "/good.tab");

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t messages;  // a file of another kind is no damage and says nothing
  };
  std::string kindQ = good;
  kindQ[0] = 'Q';
  std::string otherFormat = good;
  otherFormat[5] = 0x19;  // 'P' with the format bytes of another file
  std::string version9 = good;
  version9.replace(40, 4, Le32(9));
  std::string newerCell = good;
  // Byte 60: the header (40), the format number, the table schema, the row count, the row schema
  // and the cell count (4 each) come before the first cell.
  newerCell.replace(40 + 4 + 4 + 4 + 4 + 4, 4, Le32(2));  // schema of cell (0, 0)
  // The first bytes decide whether a message is due. An empty file cannot be recognised as a table
  // file and stays silent, while 20 bytes of a good one still carry the six marking bytes and
  // count as damaged.
  const Case cases[] = {
      {"kind Q", kindQ, 0},
      {"other format bytes", otherFormat, 0},
      {"empty", "", 0},
      {"version 9", version9, 1},
      {"newer cell record", newerCell, 1},
      {"cut inside the record", good.substr(0, good.size() - 3), 1},
      {"cut inside the header", good.substr(0, 20), 1},
  };
  CTableParam t;
  EXPECT_EQ(t.LoadFile(dir + "/missing.tab"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each file, so the count below belongs to this load and not to the missing file
    // or an earlier case.
    ui.messages.clear();
    const std::string path = dir + "/bad.tab";
    quortest::WriteFile(path, c.bytes);
    CTableParam kept = tabletest::Grid(2, 2);
    kept.m_sName = "kept";
    kept.m_nData = 4;
    kept.m_Title.m_nFixedCol = 3;
    EXPECT_EQ(kept.LoadFile(path), 0);
    EXPECT_EQ(kept.m_sName, "kept");
    // Compares with a fresh grid to show that the cells are untouched. The name and the number
    // were changed after the grid was made and have checks of their own.
    EXPECT_TRUE(kept == tabletest::Grid(2, 2));
    EXPECT_EQ(kept.m_nData, 4);
    EXPECT_EQ(ui.messages.size(), c.messages);
    EXPECT_EQ(quortest::ReadFile(path), c.bytes);  // the file is left alone
  }
}

// Together with the rule that a failed load changes nothing, this limits how a loader may work:
// reading into a new table and assigning it over the target would wipe m_aStr2 and the titles.
TEST(CTableParamFile, FieldsOutsideTheRecordKeepTheirValues) {
  const std::string path = quortest::FreshDir("tablefile-keep") + "/t.tab";
  CTableParam src = RichTable();
  ASSERT_EQ(src.SaveFile(path), 1);
  CTableParam dst;
  dst.m_aStr2 = {"mine"};
  dst.m_Title.m_sRowTitle = "r";
  ASSERT_EQ(dst.LoadFile(path), 1);
  EXPECT_EQ(dst.m_aStr2, std::vector<std::string>{"mine"});
  EXPECT_EQ(dst.m_Title.m_sRowTitle, "r");
  EXPECT_EQ(dst.m_nData, 42);
}

TEST(CTableParamFile, MergeListsOfAnyLengthSurvive) {
  const std::string path = quortest::FreshDir("tablefile-merges") + "/m.tab";
  CTableParam src = tabletest::Grid(300, 40);
  // Covers the grid with 2 x 2 blocks, 150 down and 20 across. Each of the 3000 merges adds one
  // horizontal union for each of its two rows, hence 6000.
  for (int r = 0; r + 1 < 300; r += 2)
    for (int c = 0; c + 1 < 40; c += 2) src.Merge(CCellID(r, c), CCellID(r + 1, c + 1));
  ASSERT_EQ(src.m_aHorUnion.GetSize(), 6000);
  ASSERT_EQ(src.SaveFile(path), 1);
  CTableParam dst;
  ASSERT_EQ(dst.LoadFile(path), 1);
  EXPECT_EQ(dst.m_aHorUnion.Vector(), src.m_aHorUnion.Vector());
  EXPECT_EQ(dst.m_aVerUnion.Vector(), src.m_aVerUnion.Vector());
  CCellID tl, br;
  // The last cell belongs to the block that starts at (298, 38), so the lists still answer lookups
  // at the far end after loading.
  ASSERT_EQ(dst.IsMerge(CCellID(299, 39), &tl, &br), 1);
  EXPECT_EQ(tl, CCellID(298, 38));
}

TEST(CTableParamFile, HostileDeclaredSizeIsRefused) {
  // 168 bytes that declare a table of 1,048,576 x 16,384 cells.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string point = Le32(1) + F64Bits(0) + F64Bits(0) + F64Bits(0);
  const std::string rect = Le32(0) + F64Bits(0) + F64Bits(0) + F64Bits(0) + F64Bits(0);
  const std::string hostile = Bytes({0x50, 0x18, 0x18, 0x18, 0x18, 0x18}) + std::string(34, '\0') +
                              Le32(10) + Le32(1) + Le32(0) + Le32(1048576) + Le32(16384) +
                              kEmptyText + Le32(0) + point + rect + kEmptyNumbers + kEmptyNumbers +
                              kEmptyUnions + kEmptyUnions + Le32(0);
  // 44 bytes before the record and the 124 of an empty full record. Just the two declared counts
  // differ from a harmless file.
  ASSERT_EQ(hostile.size(), 168u);
  const std::string path = quortest::FreshDir("tablefile-hostile") + "/big.tab";
  quortest::WriteFile(path, hostile);
  CTableParam t;
  EXPECT_EQ(t.LoadFile(path), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
  // The product is taken in 64 bits because the declared size is 2^34 cells, too many for an int.
  // An ASSERT is needed here: it ends the test before ReviseParam could try to build a table of
  // that size.
  ASSERT_LE(int64_t{t.m_nRow} * t.m_nCol, CTableParam::kMaxRecordCells);
  t.ReviseParam();  // what a caller does next must stay small
  EXPECT_LE(int64_t{t.GetSize()} * t.GetMaxCol(), CTableParam::kMaxRecordCells);
}

// SaveFile does not make missing folders; with no directory to write into it returns 0.
TEST(CTableParamFile, SaveFailureLeavesNoFile) {
  CTableParam t = RichTable();
  EXPECT_EQ(t.SaveFile(quortest::FreshDir("tablefile-nodir") + "/no/such/dir/t.tab"), 0);
}

}  // namespace

namespace {

TEST(CTableParamArchive, NestedRecordsWriteWideTextsAndReadBothForms) {
  // A cell's font and bill record come from the base library, whose own files write
  // code-page-936 texts; inside a table every text is wide.
  CTableParam t;
  sCellText* cell = t.GetItemPtr(0, 0);
  cell->m_sText = "ab";
  cell->m_Param.m_Font.FontName = "宋体";
  cell->m_Param.m_Font.StyleName = "Std";
  cell->m_Param.m_Bill.m_sName = "bill";
  // Stored through an archive on which the test sets no text form, so wide texts here are the
  // table's own doing.
  const std::string stored = Store(t, 0);
  // What the table writes equals what an archive set to wide texts writes: no nested
  // record (fonts, bills, the cell database's dimension style) falls back to narrow.
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    // Here the caller asks for wide texts before the table is written. Equal bytes then mean that
    // the form reaches down into the nested records.
    ar.SetStringForm(plat::ArchiveStrings::Wide);
    ASSERT_EQ(t.ESerialize(ar, 0), 1);
    ar.Close();
  }
  EXPECT_EQ(stored, file.ToString());
  const std::string wideFont = Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x8B, 0x5B, 0x53, 0x4F});  // 宋体
  // The narrow length counts bytes, not characters: 4 for two characters of two bytes each in code
  // page 936.
  const std::string narrowFont = Bytes({0x04, 0xCB, 0xCE, 0xCC, 0xE5});
  const std::string wideBill = Bytes({0xFF, 0xFE, 0xFF, 0x04, 'b', 0, 'i', 0, 'l', 0, 'l', 0});
  // Must hold before the replacement below, since replace throws when find has found nothing.
  ASSERT_NE(stored.find(wideFont), std::string::npos);
  EXPECT_NE(stored.find(wideBill), std::string::npos);
  EXPECT_EQ(stored.find(narrowFont), std::string::npos);
  // The narrow form older files hold reads the same.
  std::string older = stored;
  // Shortens the record by three bytes (8 to 5) and leaves the other texts wide. It still loads,
  // so the form is decided text by text and no stored length has to be adjusted.
  older.replace(older.find(wideFont), wideFont.size(), narrowFont);
  CTableParam back;
  ASSERT_EQ(Load(back, older, 0), 1);
  EXPECT_EQ(back.GetItemPtr(0, 0)->m_Param.m_Font.FontName, "宋体");
  EXPECT_EQ(back.GetItemPtr(0, 0)->m_Param.m_Bill.m_sName, "bill");
}

}  // namespace
