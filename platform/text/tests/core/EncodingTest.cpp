/*
 * Checks the conversions against fixed byte sequences and through round trips, with two Chinese
 * characters as the common sample and U+1F600 as the character code page 936 lacks. Broken input
 * is covered too: a cut-off lead byte, overlong forms and surrogates out of place.
 */
#include "platform/Encoding.h"

#include <gtest/gtest.h>

namespace {

// "中文" in code page 936 and UTF-8.
const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(Encoding, Gbk936RoundTrip) {
  EXPECT_EQ(plat::GbkToUtf8(kGbk), kUtf8);
  bool ok = false;
  EXPECT_EQ(plat::Utf8ToGbk(kUtf8, &ok), kGbk);
  EXPECT_TRUE(ok);
  EXPECT_EQ(plat::GbkToUtf8("abc"), "abc");
}

TEST(Encoding, UnrepresentableInGbkIsReported) {
  bool ok = true;
  // U+1F600 has no code page 936 form.
  std::string out = plat::Utf8ToGbk("a\xF0\x9F\x98\x80" "b", &ok);
  EXPECT_FALSE(ok);
  // One '?' for the four UTF-8 bytes, and the text after them is kept.
  EXPECT_EQ(out, "a?b");
  EXPECT_FALSE(plat::CanEncodeGbk("\xF0\x9F\x98\x80"));
  EXPECT_TRUE(plat::CanEncodeGbk(kUtf8));
}

TEST(Encoding, BrokenGbkKeepsTheRest) {
  // A lone lead byte at the end cannot be decoded.
  std::string s = plat::GbkToUtf8(kGbk + "\xD6");
  EXPECT_EQ(s, kUtf8 + "\xEF\xBF\xBD");
}

TEST(Encoding, Utf16WithSurrogates) {
  std::string text = "x" + kUtf8 + "\xF0\x9F\x98\x80";
  std::u16string w = plat::Utf8ToUtf16(text);
  // One unit for x, one for each Chinese character and two for the surrogate pair.
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[1], 0x4E2D);
  EXPECT_EQ(w[3], 0xD83D);
  EXPECT_EQ(w[4], 0xDE00);
  EXPECT_EQ(plat::Utf16ToUtf8(w), text);
  // A lone surrogate becomes the replacement character.
  EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");

  // Each length boundary of the UTF-8 form, and surrogates out of place.
  const struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"\x7F\x80", "\x7F\xC2\x80"},
      {u"\x7FF\x800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\xFFFF", "\xEF\xBF\xBF"},
      {u"\xD800\xDC00\xDBFF\xDFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {u"a\xDC00"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},
      {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {u"x\xDBFF", "x\xEF\xBF\xBD"},
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Utf16ToUtf8(c.in), c.out);
  // Runs of ASCII of every length up to past a word, broken by wider characters.
  for (int before = 0; before < 10; ++before) {
    for (int after = 0; after < 6; ++after) {
      // Shifting the wide character through ten positions makes it fall on each place within a
      // four-unit word, and the varying run after it does the same for the main loop's ASCII path.
      const std::string mixed = std::string(before, 'a') + "\xE4\xB8\xAD" +
                                std::string(after, 'b') + "\xF0\x9F\x98\x80" + "z";
      EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(mixed)), mixed) << before << " " << after;
    }
  }
}

TEST(Encoding, MultibyteGuessesUtf8ThenCodePage936) {
  EXPECT_EQ(plat::MultibyteToUtf8(kUtf8), kUtf8);
  EXPECT_EQ(plat::MultibyteToUtf8(kGbk), kUtf8);
  // A real U+FFFD in the text must not be mistaken for a decoding failure.
  EXPECT_TRUE(plat::IsValidUtf8("\xEF\xBF\xBD"));
  EXPECT_FALSE(plat::IsValidUtf8("\xC0\x80"));   // overlong
  EXPECT_FALSE(plat::IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(Encoding, CodePointCountingAndWidths) {
  std::string s = "a" + kUtf8 + "b";
  EXPECT_EQ(plat::CodePointCount(s), 4u);
  EXPECT_EQ(plat::Utf8Substr(s, 1, 2), kUtf8);
  EXPECT_EQ(plat::Utf8Substr(s, 2), "\xE6\x96\x87" "b");
  // A start past the end gives an empty string and does not throw.
  EXPECT_EQ(plat::Utf8Substr(s, 10), "");
  // 1 + 2 + 2 + 1 columns; the byte length in code page 936 happens to be the same sum.
  EXPECT_EQ(plat::DisplayWidth(s), 6u);
  EXPECT_EQ(plat::GbkByteLength(s), 6u);
}

TEST(Encoding, AsciiCaseOnly) {
  EXPECT_TRUE(plat::EqualsNoCase("Section" + kUtf8, "sECTION" + kUtf8));
  EXPECT_FALSE(plat::EqualsNoCase("abc", "abd"));
  // Letters differing only in case compare equal, so c against D decides.
  EXPECT_LT(plat::CompareNoCase("abc", "ABD"), 0);
  EXPECT_EQ(plat::AsciiUpper("a" + kUtf8), "A" + kUtf8);
}

}  // namespace
