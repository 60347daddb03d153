#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "../TableTestUtil.h"
#include "platform/Encoding.h"

namespace {

using tabletest::TableOf;
using tabletest::TextsOf;

using Texts = std::vector<std::vector<std::string>>;

TEST(CTableParamTextForms, TextsWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
  const Texts texts = {{"a,b", "plain", "\"quoted\""}, {"two\r\nlines", "", "say \"hi\""}, {"x|y"}};
  const CTableParam src = TableOf(texts);

  std::string s;
  src.SaveString(s, "|", ",");
  CTableParam fromString;
  fromString.LoadStringW(s, "|", ",");
  EXPECT_EQ(TextsOf(fromString), TextsOf(src)) << s;

  const std::string path = quortest::FreshDir("tabletext") + "/t.txt";
  ASSERT_EQ(src.SaveTxtFile(path, ","), 1);
  CTableParam fromFile;
  ASSERT_EQ(fromFile.LoadTxtFile(path, ","), 1);
  EXPECT_EQ(TextsOf(fromFile), TextsOf(src));
  EXPECT_EQ(fromFile.m_nRow, 3);
  EXPECT_EQ(fromFile.m_nCol, 3);
}

TEST(CTableParamTextForms, PlainTablesKeepThePlainForm) {
  // Texts without separators are written bare, so other readers see the same bytes.
  std::string s;
  TableOf({{"a", "b"}, {"c", "", "d"}}).SaveString(s, "\n", "\t");
  EXPECT_EQ(s, "a\tb\nc\t\td");
  const std::string path = quortest::FreshDir("tabletext-plain") + "/t.txt";
  TableOf({{"中文", "1"}, {"2"}}).SaveTxtFile(path, ";");
  EXPECT_EQ(quortest::ReadFile(path), "中文;1\r\n2\r\n");
}

TEST(CTableParamTextForms, ForeignTextReadsAsWritten) {
  struct Case {
    const char* what;
    std::string text;
    Texts rows;
  };
  const Case cases[] = {
      {"rows of different lengths", "a,b|c,d,e", {{"a", "b"}, {"c", "d", "e"}}},
      {"quote inside a text", "a\"b,c", {{"a\"b", "c"}}},
      {"unclosed quote", "\"ab,c", {{"\"ab", "c"}}},
      {"quote not followed by a separator", "\"a\"b,c", {{"\"a\"b", "c"}}},
      {"quotes around a text that needs none (an older writer's text)", "\"abc\",\"\",x",
       {{"\"abc\"", "\"\"", "x"}}},
      {"quoted separator", "\"a,b\",\"\"\"q\"\"\"", {{"a,b", "\"q\""}}},
      {"doubled quotes inside a quoted text", "\"say \"\"hi\"\"\",x|\"a\"\"\"", {{"say \"hi\"", "x"}, {"a\""}}},
      {"empty row pieces", "|a", {{""}, {"a"}}},
  };
  for (const Case& c : cases) {
    CTableParam t;
    t.LoadStringW(c.text, "|", ",");
    EXPECT_EQ(TextsOf(t), c.rows) << c.what;
  }
  CTableParam t;
  t.LoadStringW("", "|", ",");
  EXPECT_EQ(t.GetSize(), 0);
}

TEST(CTableParamTextForms, TextFilesOfOtherEncodingsAndLongLines) {
  const std::string dir = quortest::FreshDir("tabletext-enc");
  const std::string longText(5000, 'x');  // far past any fixed line buffer
  struct Case {
    const char* what;
    std::string bytes;
    Texts rows;
  };
  std::u16string wide = plat::Utf8ToUtf16("中,文\r\n" + longText + ",b\r\n");
  std::string utf16("\xFF\xFE", 2);
  for (char16_t ch : wide) utf16 += std::string{static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
  const Case cases[] = {
      {"code page 936", plat::Utf8ToGbk("中文,1\n2"), {{"中文", "1"}, {"2"}}},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "a,b\n", {{"a", "b"}}},
      {"UTF-16 with a mark", utf16, {{"中", "文"}, {longText, "b"}}},
  };
  for (const Case& c : cases) {
    quortest::WriteFile(dir + "/f.txt", c.bytes);
    CTableParam t;
    ASSERT_EQ(t.LoadTxtFile(dir + "/f.txt", ","), 1);
    EXPECT_EQ(TextsOf(t), c.rows) << c.what;
  }
  CTableParam t = TableOf({{"kept"}});
  EXPECT_EQ(t.LoadTxtFile(dir + "/missing.txt", ","), 1);
  EXPECT_EQ(t.GetSize(), 0);
}

TEST(CTableParamTextForms, FirstTextsThatLookLikeAByteOrderMarkSurviveTheFile) {
  struct Case {
    std::string file;  // hand-laid input
    Texts texts;       // what it reads as
  };
  const std::vector<Case> cases = {
      // UTF-16 mark, then U+FEFF as the text of the only cell.
      {std::string("\xFF\xFE\xFF\xFE", 4), {{"\xEF\xBB\xBF"}}},
      // UTF-8 mark, then bytes FF FE (no text of any encoding) and an empty cell.
      {"\xEF\xBB\xBF\xFF\xFE\xDF\t", {{"\xFF\xFE\xDF", ""}}},
      {"\xEF\xBB\xBF\xFE\xFF!", {{"\xFE\xFF!"}}},
  };
  const std::string dir = quortest::FreshDir("tablebom");
  for (const Case& c : cases) {
    quortest::WriteFile(dir + "/in.txt", c.file);
    CTableParam in;
    ASSERT_EQ(in.LoadTxtFile(dir + "/in.txt", "\t"), 1);
    ASSERT_EQ(TextsOf(in), c.texts);
    ASSERT_EQ(in.SaveTxtFile(dir + "/out.txt", "\t"), 1);
    EXPECT_EQ(quortest::ReadFile(dir + "/out.txt").substr(0, 3), "\xEF\xBB\xBF");
    CTableParam back;
    ASSERT_EQ(back.LoadTxtFile(dir + "/out.txt", "\t"), 1);
    EXPECT_EQ(TextsOf(back), c.texts);
  }
}

TEST(CTableParamTextForms, TextsBeyondWhatATableHoldsAreRefused) {
  // Columns, rows and cells are bounded while the text is split: a megabyte line of tabs
  // makes no million columns. A table at the column limit still reads.
  const int cellsCap = CTableParam::kMaxRecordCells;
  struct Case {
    const char* what;
    std::string text;
    int rows, cols;  // what reads, or -1 for a refusal
  };
  const Case cases[] = {
      {"a megabyte of tabs", std::string(1000000, '\t'), -1, -1},
      {"one column past the limit", std::string(CTableParam::kMaxCols, '\t'), -1, -1},
      {"at the column limit", std::string(CTableParam::kMaxCols - 1, '\t'), 1, CTableParam::kMaxCols},
      {"rows past the cells a table holds", std::string(static_cast<std::size_t>(cellsCap), '\n'), -1, -1},
      {"rows within them", std::string(1000, '\n'), 1001, 1},
  };
  const std::string dir = quortest::FreshDir("tabletext-limits");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTableParam fromString = TableOf({{"kept"}});
    EXPECT_EQ(fromString.LoadString(c.text, "\n", "\t"), c.rows < 0 ? 0 : 1);
    EXPECT_EQ(fromString.GetSize(), c.rows < 0 ? 0 : c.rows);
    EXPECT_EQ(fromString.m_nCol, c.cols < 0 ? 0 : c.cols);
    // The file reader drops one line end at the end: give it one to drop.
    quortest::WriteFile(dir + "/f.txt", c.text + "\n");
    CTableParam fromFile;
    EXPECT_EQ(fromFile.LoadTxtFile(dir + "/f.txt", "\t"), c.rows < 0 ? 0 : 1);
    EXPECT_EQ(fromFile.GetSize(), c.rows < 0 ? 0 : c.rows);
  }
}

TEST(sUnionTextForms, SettingsFileAndXmlKeepMissingKeys) {
  const std::string dir = quortest::FreshDir("union-forms");
  const std::string ini = dir + "/u.ini";
  sUnion(3, 4, 9).SaveAllData("S", "Merge", ini);
  EXPECT_NE(quortest::ReadFile(ini).find("Mergem_nStart=4"), std::string::npos);
  sUnion back;
  back.LoadAllData("S", "Merge", ini);
  EXPECT_EQ(back, sUnion(3, 4, 9));
  sUnion kept(1, 2, 3);
  kept.LoadAllData("S", "Other", ini);
  EXPECT_EQ(kept, sUnion(1, 2, 3));

  CXMLFile xml(dir + "/u.xml");
  sUnion(5, 6, 7).SaveAllDataToXML("Table", "U", xml);  // the document is shared by copies
  EXPECT_EQ(xml.GetData("Table", "Um_nEnd", 0), 7);
  sUnion fromXml;
  fromXml.LoadAllDataToXML("Table", "U", xml);
  EXPECT_EQ(fromXml, sUnion(5, 6, 7));
  sUnion keptXml(8, 8, 9);
  keptXml.LoadAllDataToXML("Table", "None", xml);
  EXPECT_EQ(keptXml, sUnion(8, 8, 9));
}

}  // namespace
