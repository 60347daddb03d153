// Text files of the default-value editor against hand-laid bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CDefVarTextFile.h"
#include "QuorGrid/CTableParam.h"
#include "QuorTestUtil.h"

namespace {

CTableParam TableOf(const std::vector<std::vector<std::string>>& rows) {
  CTableParam t;
  for (const auto& texts : rows) {
    RowCell row;
    for (const std::string& s : texts) row.Vector().emplace_back(s);
    t.Vector().push_back(std::move(row));
  }
  t.ReviseItemRC();
  return t;
}

std::vector<std::vector<std::string>> TextsOf(const CTableParam& t) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < t.GetSize(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < t.GetAt(r).GetSize(); ++c) rows.back().push_back(t.GetAt(r)[c].m_sText);
  }
  return rows;
}

TEST(DefVarTextFile, ChineseCellsAreWrittenInCodePage936AndReadBack) {
  const std::string dir = quortest::FreshDir("defvar_text_cp936");
  const std::string path = dir + "/v.txt";
  const std::vector<std::vector<std::string>> rows = {{"中文", "1"}, {"", "文"}};
  ASSERT_EQ(CDefVarTextFile::Save(path, TableOf(rows)), 1);
  // 中 D6D0, 文 CEC4: the bytes a Windows installation writes.
  EXPECT_EQ(quortest::ReadFile(path), "\xD6\xD0\xCE\xC4\t1\r\n\t\xCE\xC4\r\n");
  CTableParam back;
  ASSERT_EQ(CDefVarTextFile::Load(path, back), 1);
  EXPECT_EQ(TextsOf(back), rows);
}

TEST(DefVarTextFile, FilesOfEitherInstallationRead) {
  const std::string dir = quortest::FreshDir("defvar_text_read");
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      // Written by a Windows installation: code page 936, CRLF.
      {"cp936", "\xB8\xDF\xB6\xC8\t3.5\r\n\xBF\xED\t2\r\n", {{"高度", "3.5"}, {"宽", "2"}}},
      // UTF-8 without and with a byte-order mark, LF line ends.
      {"utf8", "高度\t3.5\n", {{"高度", "3.5"}}},
      {"bom", "\xEF\xBB\xBF\xC2\xA1\t1\n", {{"¡", "1"}}},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name + ".txt";
    quortest::WriteFile(path, c.bytes);
    CTableParam t;
    ASSERT_EQ(CDefVarTextFile::Load(path, t), 1) << c.name;
    EXPECT_EQ(TextsOf(t), c.rows) << c.name;
  }
  CTableParam missing = TableOf({{"x"}});
  EXPECT_EQ(CDefVarTextFile::Load(dir + "/none.txt", missing), 0);
  EXPECT_EQ(missing.GetSize(), 0);
}

// Texts that code page 936 cannot hold, or whose 936 bytes read as UTF-8 (隆 is C2 A1,
// which is also UTF-8 for ¡), go out as UTF-8 behind a byte-order mark.
TEST(DefVarTextFile, TextsThatWouldNotSurviveCodePage936RoundTripWhole) {
  const std::string dir = quortest::FreshDir("defvar_text_utf8");
  const std::vector<std::vector<std::vector<std::string>>> tables = {
      {{"隆"}}, {{"a😀", "中"}}, {{"tab\there", "\"q\"", "line\nbreak"}}};
  for (const auto& rows : tables) {
    const std::string path = dir + "/t.txt";
    ASSERT_EQ(CDefVarTextFile::Save(path, TableOf(rows)), 1);
    CTableParam back;
    ASSERT_EQ(CDefVarTextFile::Load(path, back), 1);
    EXPECT_EQ(TextsOf(back), rows) << rows[0][0];
  }
  EXPECT_EQ(CDefVarTextFile::Encode(TableOf({{"隆"}})), "\xEF\xBB\xBF\xE9\x9A\x86\r\n");
  EXPECT_EQ(CDefVarTextFile::Encode(TableOf({{"a\tb", "c"}})), "\"a\tb\"\tc\r\n");
}

}  // namespace
