/*
 * Exercises text conversion between UTF-8, code page 936 and UTF-16, the GUID generator and the
 * JSetlocale guard. The conversion tests compare results with literals, many written as raw byte
 * escapes. The GUID tests draw on the random source, which one of them fixes to a seed and then
 * releases. The locale tests change process-wide state, so their fixture sets it back to "C"
 * before and after each one.
 */
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <set>
#include <string>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CharToWChar.h"
#include "QuorStd/JSetlocale.h"
#include "platform/Entropy.h"

namespace {

const std::string kZhongUtf8 = "\xE4\xB8\xAD";  // 中
const std::string kZhongGbk = "\xD6\xD0";

// Passing nullptr only queries the category; the copy into std::string matters because a later
// setlocale call may overwrite the returned buffer.
std::string Category(int category) { return std::setlocale(category, nullptr); }

TEST(Encodings, WideConversions) {
  EXPECT_EQ(CStringOpr::ANSIToUnicode(""), u"");
  EXPECT_EQ(CStringOpr::ANSIToUnicode(kZhongUtf8 + "a"), u"中a");
  EXPECT_EQ(CStringOpr::ANSIToUnicode(kZhongGbk + "a"), u"中a");  // code page 936 text still reads
  EXPECT_EQ(CStringOpr::UnicodeToANSI(u"中a"), kZhongUtf8 + "a");
  EXPECT_EQ(CStringOpr::UnicodeToUTF8(u"中"), kZhongUtf8);
  EXPECT_EQ(CStringOpr::UTF8ToUnicode(kZhongUtf8), u"中");
  // Characters outside the basic plane travel as surrogate pairs and come back whole.
  const std::string clef = "\xF0\x9D\x84\x9E";
  // The four bytes encode U+1D11E, which UTF-16 stores as D834 DD1E, hence a size of 2 for one
  // character.
  EXPECT_EQ(CStringOpr::UTF8ToUnicode(clef).size(), 2u);
  EXPECT_EQ(CStringOpr::UnicodeToUTF8(CStringOpr::UTF8ToUnicode(clef)), clef);
}

TEST(Encodings, SourcesEndAtTheFirstZeroCharacter) {
  // The explicit length 5 keeps the zero inside the string; built from the literal alone it would
  // already end at "ab".
  EXPECT_EQ(CStringOpr::UTF8ToUnicode(std::string("ab\0cd", 5)), u"ab");
  EXPECT_EQ(CStringOpr::ANSIToUnicode(std::string("\0x", 2)), u"");
  EXPECT_EQ(CStringOpr::UnicodeToUTF8(std::u16string(u"x\0y", 3)), "x");
  EXPECT_EQ(CStringOpr::UnicodeToANSI(std::u16string(u"x\0y", 3)), "x");
  EXPECT_EQ(CStringOpr::ToUTF8(std::string("a\0b", 3)), "a");
}

TEST(Encodings, ToUtf8AcceptsCodePage936AndUtf8) {
  EXPECT_EQ(CStringOpr::ToUTF8(kZhongGbk), kZhongUtf8);
  EXPECT_EQ(CStringOpr::ToUTF8(kZhongUtf8), kZhongUtf8);
  EXPECT_EQ(CStringOpr::ToUTF8("plain"), "plain");
}

TEST(Encodings, CharToWCharAndBackKeepTheText) {
  EXPECT_EQ(CharToWChar(kZhongUtf8 + "x"), kZhongUtf8 + "x");
  EXPECT_EQ(WCharToChar(kZhongUtf8 + "x"), kZhongUtf8 + "x");
}

bool IsGuidText(const std::string& g) {
  if (g.size() != 36) return false;
  for (std::size_t i = 0; i < g.size(); ++i) {
    const char c = g[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

TEST(GetGUID, UpperCaseRandomVersion4Text) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string g = CStringOpr::GetGUID();
    ASSERT_TRUE(IsGuidText(g)) << g;
    // Position 14 opens the third group and holds the version; position 19 opens the fourth, where
    // variant bits 10xx allow only 8, 9, A or B.
    EXPECT_EQ(g[14], '4') << g;
    EXPECT_NE(std::string("89AB").find(g[19]), std::string::npos) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(GetGUID, FixedSeedRepeatsTheSequence) {
  plat::FixRandomSeed(42);
  std::string a1 = CStringOpr::GetGUID(), a2 = CStringOpr::GetGUID();
  // Fixing the same seed again restarts the sequence, so b1 pairs with a1 and b2 with a2.
  plat::FixRandomSeed(42);
  std::string b1 = CStringOpr::GetGUID(), b2 = CStringOpr::GetGUID();
  plat::UnfixRandom();
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  EXPECT_NE(a1, a2);
}

class LocaleScope : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(LocaleScope, ChineseNameSelectsAUtf8CtypeAndKeepsNumbersC) {
  {
    JSetlocale scope;  // "chs"
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    EXPECT_EQ(Category(LC_NUMERIC), "C");
    // printf takes its decimal point from LC_NUMERIC; a comma locale there would give "1,5".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
  }
  EXPECT_EQ(Category(LC_CTYPE), "C");
}

TEST_F(LocaleScope, NestedScopesRestoreInReverseOrder) {
  {
    JSetlocale outer("C.UTF-8");
    EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
    {
      JSetlocale inner("C");
      EXPECT_EQ(Category(LC_CTYPE), "C");
      {
        JSetlocale innermost("chs");
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
      }
      EXPECT_EQ(Category(LC_CTYPE), "C");
    }
    EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
    EXPECT_EQ(Category(LC_NUMERIC), "C");
  }
  EXPECT_EQ(Category(LC_CTYPE), "C");
}

TEST_F(LocaleScope, UnknownNameLeavesTheLocaleAndStillRestores) {
  // The scope hands back what was current when it was built, so LC_CTYPE returns to C.UTF-8
  // although the code inside sets "C".
  std::setlocale(LC_CTYPE, "C.UTF-8");
  {
    JSetlocale scope("no-such-locale");
    EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
    std::setlocale(LC_ALL, "C");  // code inside the scope changes it
  }
  EXPECT_EQ(Category(LC_CTYPE), "C.UTF-8");
  EXPECT_EQ(Category(LC_NUMERIC), "C");
}

TEST_F(LocaleScope, NumericCategoryComesBackToCEvenIfItWasChanged) {
  // The earlier numeric setting is not brought back: it starts as C.UTF-8 and ends as "C".
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  {
    JSetlocale scope("C.UTF-8");
    EXPECT_EQ(Category(LC_NUMERIC), "C");
  }
  EXPECT_EQ(Category(LC_NUMERIC), "C");
}

}  // namespace
