#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/CStdioFileEx.h"
#include "QuorTestUtil.h"

using plat::CFile;

namespace {

std::string Utf16Le(const std::u16string& s, bool mark = true) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char16_t u : s) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

std::vector<std::string> ReadAll(const std::string& path, unsigned flags, bool* unicode = nullptr) {
  CStdioFileEx f;
  EXPECT_TRUE(f.Open(path, flags));
  if (unicode) *unicode = f.IsFileUnicodeText();
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(CStdioFileEx, RecognisesUtf16OnlyForTextModeReads) {
  std::string path = quortest::FreshDir("stdioex") + "/u.txt";
  quortest::WriteFile(path, Utf16Le(u"第一\r\nsecond\r\n"));
  EXPECT_TRUE(CStdioFileEx::IsFileUnicode(path));
  bool unicode = false;
  EXPECT_EQ(ReadAll(path, CFile::modeRead | CFile::typeText, &unicode),
            (std::vector<std::string>{"第一", "second"}));
  EXPECT_TRUE(unicode);
  // Without the text flag the bytes are read as they are: no recognition.
  auto raw = ReadAll(path, CFile::modeRead, &unicode);
  EXPECT_FALSE(unicode);
  ASSERT_FALSE(raw.empty());
  EXPECT_NE(raw[0], "第一");
}

TEST(CStdioFileEx, LongUtf16LinesArriveWholeAndNeverStale) {
  // A line far longer than any fixed buffer, with multibyte characters, after a short one.
  std::u16string longLine(9000, u'长');
  std::string path = quortest::FreshDir("stdioex") + "/long.txt";
  quortest::WriteFile(path, Utf16Le(u"short\n" + longLine + u"\nend"));
  auto lines = ReadAll(path, CFile::modeRead | CFile::typeText);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "short");
  EXPECT_EQ(lines[1].size(), 9000u * 3);
  EXPECT_EQ(lines[1].substr(0, 3), "长");
  EXPECT_EQ(lines[2], "end");
}

TEST(CStdioFileEx, MultibyteLinesAndEncodings) {
  std::string dir = quortest::FreshDir("stdioex");
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"utf-8 without final line end", "a\r\n中文\r\nlast", {"a", "中文", "last"}},
      {"lone carriage return at the end", "x\r", {"x"}},
      {"utf-8 mark dropped", "\xEF\xBB\xBFhead\nb", {"head", "b"}},
      // "中文" in 936 on one line, and a line that alone is valid UTF-8 (C3 A9):
      // the whole file is not UTF-8, so both lines are 936.
      {"code page 936", "\xD6\xD0\xCE\xC4\r\n\xC3\xA9\r\n", {"中文", "茅"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quortest::WriteFile(dir + "/m.txt", c.bytes);
    EXPECT_EQ(ReadAll(dir + "/m.txt", CFile::modeRead | CFile::typeText), c.lines);
  }
}

TEST(CStdioFileEx, WritesBytesUnchangedOrUtf16WithOneMark) {
  std::string dir = quortest::FreshDir("stdioex");
  {
    CStdioFileEx f(dir + "/plain.txt", CFile::modeCreate | CFile::modeWrite);
    f.WriteString("a\nb");
  }
  EXPECT_EQ(quortest::ReadFile(dir + "/plain.txt"), "a\nb");
  {
    CStdioFileEx f(dir + "/wide.txt",
                   CFile::modeCreate | CFile::modeWrite | CStdioFileEx::modeUtf16Write);
    f.WriteString("中\n");
    f.WriteString("b");
  }
  EXPECT_EQ(quortest::ReadFile(dir + "/wide.txt"), Utf16Le(u"中\nb"));
}

TEST(CStdioFileEx, CharCountByForm) {
  std::string dir = quortest::FreshDir("stdioex");
  quortest::WriteFile(dir + "/u.txt", Utf16Le(u"abcd"));
  quortest::WriteFile(dir + "/m.txt", "0123456789");
  CStdioFileEx u(dir + "/u.txt", CFile::modeRead | CFile::typeText);
  CStdioFileEx m(dir + "/m.txt", CFile::modeRead | CFile::typeText);
  EXPECT_EQ(u.GetCharCount(), 4u);
  EXPECT_EQ(m.GetCharCount(), 10u);
  CStdioFileEx closed;
  EXPECT_EQ(closed.GetCharCount(), 0u);
  plat::CFileException e;
  EXPECT_FALSE(closed.Open(dir + "/missing.txt", CFile::modeRead | CFile::typeText, &e));
  EXPECT_EQ(e.m_cause, plat::CFileException::fileNotFound);
}

TEST(CStdioFileEx, BufferConversions) {
  char16_t wide[8];
  EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("a中", wide, 8), 2);
  EXPECT_EQ(std::u16string(wide), u"a中");
  EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("\xD6\xD0", wide, 8, 936), 1);
  EXPECT_EQ(wide[0], u'中');
  EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("abc", wide, 3),
            0);  // no room for the terminator
  EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString(nullptr, wide, 8), 0);

  char text[16];
  EXPECT_EQ(CStdioFileEx::GetMultiByteStringFromUnicodeString(u"中é", text, sizeof text), 5);
  EXPECT_STREQ(text, "中é");
  // 936 lacks the Hangul syllable and the emoji: each becomes "#".
  EXPECT_EQ(CStdioFileEx::GetMultiByteStringFromUnicodeString(u"中\uAC00\U0001F600x", text,
                                                              sizeof text, 936),
            5);
  EXPECT_STREQ(text, "\xD6\xD0##x");
  EXPECT_EQ(CStdioFileEx::GetMultiByteStringFromUnicodeString(u"abcd", text, 4), 0);
}
