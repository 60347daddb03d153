#include <gtest/gtest.h>

#include "../../src/text/Pinyin.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/stdstring.h"

TEST(PinyinTest, FindLetterReadsBothLevelsOfTheTable) {
  struct Case {
    int code;
    const char* syllable;
  };
  const Case cases[] = {
      // level 1: each syllable runs up to the next one's first code
      {1601, "A"}, {1602, "A"}, {1603, "AI"}, {1615, "AI"}, {1616, "AN"}, {3444, "LU"},
      {5448, "ZHONG"}, {5582, "ZUO"}, {5589, "ZUO"},
      // level 2: one entry per character
      {5601, "CHU"}, {5603, "WU"}, {5604, "GAI"}, {5605, "NIAN"}, {6246, "GA"}, {8794, "ZHA"},
      {6744, "L\xC3\xBC"}, {7704, "N\xC7\x96"},
      // nothing there
      {5602, "?"}, {5590, "?"}, {5600, "?"}, {101, "?"}, {1600, "?"}, {1695, "?"}, {8795, "?"},
      {9494, "?"}, {0, "?"}, {-1601, "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(quorpinyin::FindLetter(c.code), c.syllable) << c.code;
}

TEST(PinyinTest, Cn2PinYinFlags) {
  const std::string zhongguo = "\xE4\xB8\xAD\xE5\x9B\xBD";  // 中国
  struct Case {
    std::string text;
    int initials, firstCap, otherCaps, separator;
    const char* result;
  };
  const Case cases[] = {
      {zhongguo, 0, 1, 1, 0, "ZHONGGUO"},
      {zhongguo, 1, 1, 1, 0, "ZG"},
      {zhongguo, 1, 0, 0, 0, "zg"},
      {zhongguo, 0, 1, 0, 1, "Zhong'Guo'"},
      {zhongguo, 0, 0, 0, 0, "zhongguo"},
      {"a\xE4\xB8\xAD", 1, 1, 1, 1, "a'Z'"},
      {"Ab1.", 0, 1, 1, 1, "A'b'1'.'"},
      {"Ab1.", 0, 0, 0, 0, "Ab1."},
      {"\xEF\xBC\x8C", 0, 1, 1, 0, "?"},  // full-width comma, a symbol of area 3
      {"\xEF\xBC\x8C", 0, 0, 1, 0, "_"},
      {"\xE7\xBB\xBF", 1, 1, 1, 0, "L"},  // 绿, a lü of level 1
      {"\xE9\x97\xBE", 0, 1, 0, 0, "L\xC3\xBC"},  // 闾: the umlaut letter keeps its form
      {"\xE9\x97\xBE", 0, 0, 0, 0, "l\xC3\xBC"},
      {"\xE6\x81\xA7", 0, 1, 1, 1, "N\xC7\x96'"},  // 恧
      {"\xE5\xBC\xA0\xE4\xB8\x89", 0, 1, 0, 0, "ZhangSan"},  // 张三
      {"\xE4\xBA\x8D", 0, 1, 1, 0, "CHU"},                    // 亍, first of level 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStringOpr::Cn2PinYin(c.text, c.initials, c.firstCap, c.otherCaps, c.separator),
              c.result)
        << c.text << " " << c.initials << c.firstCap << c.otherCaps << c.separator;
}

TEST(PinyinTest, CharactersOutsideGb2312VanishWithoutSeparator) {
  // 國 is code page 936 but outside GB2312 and the emoji has no such form at all: both
  // vanish. é is a GB2312 symbol (the pinyin letters), so it gives "?". A lone lead byte
  // at the end is malformed.
  const std::string text =
      "\xE4\xB8\xAD\xE5\x9C\x8B\xE4\xBA\xBA"  // 中國人
      "\xF0\x9F\x98\x80"                      // emoji
      "\xC3\xA9" "x\xE4";
  EXPECT_EQ(CStringOpr::Cn2PinYin(text, 0, 1, 1, 1), "ZHONG'REN'?'x'");
  EXPECT_EQ(CStringOpr::Cn2PinYin("", 0, 1, 1, 1), "");
  // 丂 is code page 936 with a trail byte of "@"; it must not leak an "@".
  EXPECT_EQ(CStringOpr::Cn2PinYin("\xE4\xB8\x82", 0, 1, 1, 0), "");
}

TEST(PinyinTest, StandardStringHelpersGiveTheSameLookUp) {
  EXPECT_EQ(stdstring::findLetter(5448), "ZHONG");
  EXPECT_EQ(stdstring::findLetter(5602), "?");
  EXPECT_EQ(stdstring::getLetter("a\xE4\xB8\xAD\xE5\x9B\xBD", false, true, false, true),
            "a'Zhong'Guo'");
  EXPECT_EQ(stdstring::getLetter("\xE4\xB8\xAD\xE5\x9B\xBD", true, false, false, false), "zg");
}
