/*
 * Covers splitting, joining, searching and trimming of UTF-8 text and string lists. Splitting at a
 * separator undoes a join that kept its empty items, and one test runs the two as a pair. Searches
 * given a list as text behave as if it were split first. Mixed Chinese and Latin samples tell
 * apart bytes, characters and a width in which a Chinese character weighs two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"

namespace {

using List = std::vector<std::string>;

TEST(SpliteStrToAry, SeparatorKeepsEmptyPieces) {
  // N separators give N+1 pieces, so "," yields two empty ones. "aaa" at "aa" matches once at 0
  // and leaves "a". An empty separator returns the text whole.
  const struct {
    const char* text;
    const char* sep;
    List expected;
  } cases[] = {
      {"a=|=b=|=", "=|=", {"a", "b", ""}},
      {"a|b", "=|=", {"a|b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a", ""}},
      {",", ",", {"", ""}},
      {"abc", "", {"abc"}},
      {"aaa", "aa", {"", "a"}},  // matches do not overlap
      {"中,文,字", ",", {"中", "文", "字"}},
      {"甲乙甲", "乙", {"甲", "甲"}},
  };
  for (const auto& c : cases) {
    // The old element must be gone afterwards: this form replaces the list, whereas the length
    // form below appends.
    List out{"old"};
    EXPECT_EQ(CStringOpr::SpliteStrToAry(c.text, c.sep, out), 1) << c.text;
    EXPECT_EQ(out, c.expected) << c.text << " at " << c.sep;
  }
}

TEST(SpliteStrToAry, EmptyTextLeavesTheArrayAsItWas) {
  List out{"x", "y"};
  // A caller reusing a list has to look at the 0, or it reads the previous pieces as new ones.
  EXPECT_EQ(CStringOpr::SpliteStrToAry("", ",", out), 0);
  EXPECT_EQ(out, (List{"x", "y"}));
}

TEST(SpliteStrToAry, TextMayBeAnElementOfTheOutputArray) {
  // Clearing the list before reading the text would destroy the source, since out[0] is both.
  List out{"a,b"};
  EXPECT_EQ(CStringOpr::SpliteStrToAry(out[0], ",", out), 1);
  EXPECT_EQ(out, (List{"a", "b"}));
}

TEST(SpliteStrToAryByLength, AppendsPiecesOfWholeCharacters) {
  const struct {
    const char* text;
    int length;
    List expected;
  } cases[] = {
      {"abcdef", 2, {"ab", "cd", "ef"}},
      {"abcde", 2, {"ab", "cd", "e"}},
      {"ab", 2, {"ab"}},
      {"", 2, {}},
      {"中文字", 2, {"中文", "字"}},
      {"a中b文", 1, {"a", "中", "b", "文"}},
  };
  for (const auto& c : cases) {
    List out{"keep"};
    EXPECT_EQ(CStringOpr::SpliteStrToAry(c.text, c.length, out), 1) << c.text;
    List expected{"keep"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << c.text << " by " << c.length;
  }
}

TEST(SpliteStrToAryByLength, LengthBelowOneAppendsTheWholeText) {
  List out{"keep"};
  // A length of 0 could never advance, so the text goes in as one piece; here a result of 0 does
  // not mean that nothing was appended.
  EXPECT_EQ(CStringOpr::SpliteStrToAry("abc", 0, out), 0);
  EXPECT_EQ(out, (List{"keep", "abc"}));
}

TEST(SpliteStrToAryByLength, CutsAtMost10001PiecesThenTheRest) {
  std::string text(10005, 'x');
  // The distinct ending makes the remainder recognisable: 10001 single pieces use offsets 0 to
  // 10000, and the rest starts at 10001, giving 10002 elements.
  text.replace(10001, 4, "wxyz");
  List out;
  ASSERT_EQ(CStringOpr::SpliteStrToAry(text, 1, out), 1);
  ASSERT_EQ(out.size(), 10002u);
  EXPECT_EQ(out[10000], "x");
  EXPECT_EQ(out.back(), "wxyz");
}

TEST(SpliteString, FirstPieceAndRest) {
  std::string rest = "stale";
  EXPECT_EQ(CStringOpr::SpliteString("a,b,c", ",", &rest), "a");
  EXPECT_EQ(rest, "b,c");
  EXPECT_EQ(CStringOpr::SpliteString("abc", ",", &rest), "abc");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(CStringOpr::SpliteString("a=>b", "=>", nullptr), "a");
  EXPECT_EQ(CStringOpr::SpliteString("a,b", "", &rest), "a,b");
  // Source and rest are one object here, so the text must be cut before the rest is overwritten.
  std::string same = "x|y|z";
  EXPECT_EQ(CStringOpr::SpliteString(same, "|", &same), "x");
  EXPECT_EQ(same, "y|z");
}

TEST(MergeAryToStr, KeepEmptyAndDropEmpty) {
  // With keep 0, separator characters are also stripped from the end of the result, even those
  // that belong to an item: "b;" ends as "b".
  const struct {
    List items;
    const char* sep;
    int keep;
    const char* expected;
  } cases[] = {
      {{"a", "", "b"}, ",", 1, "a,,b"},
      {{"a", "", "b"}, ",", 0, "a,b"},
      {{"a", "b", ""}, ",", 0, "a,b"},
      {{"a", "b;"}, ";", 0, "a;b"},
      {{"a", "b", ""}, ",", 1, "a,b,"},
      {{}, ",", 0, ""},
      {{}, ",", 1, ""},
      {{"x", "y"}, "=|=", 1, "x=|=y"},
      {{"x", "y|", ""}, "=|=", 0, "x=|=y"},  // the separator is a set of characters here
      {{"甲", "乙、"}, "、", 0, "甲、乙"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::MergeAryToStr(c.items, c.sep, c.keep), c.expected);
}

TEST(MergeAndSplit, RoundTripWithKeepEmpty) {
  const List items{"", "a", "", "中", ""};
  List back;
  // The round trip needs items that do not contain the separator, and at least one item: an empty
  // list joins to "", which the split answers with 0.
  ASSERT_EQ(CStringOpr::SpliteStrToAry(CStringOpr::MergeAryToStr(items, "=|=", 1), "=|=", back), 1);
  EXPECT_EQ(back, items);
}

TEST(FindArs, ArrayAndListText) {
  const List items{"x", "abc", "ABC"};
  EXPECT_EQ(CStringOpr::FindArs(items, "ABC", 0), 1);
  EXPECT_EQ(CStringOpr::FindArs(items, "ABC", 1), 2);
  EXPECT_EQ(CStringOpr::FindArs(items, "abcd", 0), -1);
  EXPECT_EQ(items[2], "ABC");  // compared as copies
  EXPECT_EQ(CStringOpr::FindArs("x,abc", ",", "ABC", 0), 1);
  EXPECT_EQ(CStringOpr::FindArs("x,abc", ",", "ABC", 1), -1);
  // Empty list text has no pieces, so even an empty item is not found, although "a,,b" has one at
  // 1.
  EXPECT_EQ(CStringOpr::FindArs("", ",", "", 1), -1);
  EXPECT_EQ(CStringOpr::FindArs("a,,b", ",", "", 1), 1);
}

TEST(Find, PartInTextCountsCharacters) {
  const std::string hello = "Hello";
  EXPECT_EQ(CStringOpr::Find(hello, "LL", 0, 0), 2);
  EXPECT_EQ(CStringOpr::Find(hello, "LL", 1, 0), -1);
  // The start limits where a match may begin, but the result still counts from the beginning of
  // the text. A start equal to the length, 5, is valid and fits an empty part.
  EXPECT_EQ(CStringOpr::Find(hello, "l", 1, 3), 3);
  EXPECT_EQ(CStringOpr::Find(hello, "l", 1, 4), -1);
  EXPECT_EQ(CStringOpr::Find(hello, "", 1, 5), 5);
  EXPECT_EQ(CStringOpr::Find(hello, "o", 1, 6), -1);
  EXPECT_EQ(CStringOpr::Find(hello, "H", 1, -1), -1);
  EXPECT_EQ(hello, "Hello");
  // Positions are characters, also after Chinese text.
  EXPECT_EQ(CStringOpr::Find("中文ab中文AB", "ab", 0, 0), 2);
  EXPECT_EQ(CStringOpr::Find("中文ab中文AB", "ab", 0, 3), 6);
  EXPECT_EQ(CStringOpr::Find("中文ab中文AB", "文", 1, 2), 5);
  EXPECT_EQ(CStringOpr::Find("中文", "x", 1, 3), -1);
}

TEST(Find, FirstArrayElementWinsNotEarliestPosition) {
  // "lo" is tried first and found at 3, so "He" at 0 does not count.
  EXPECT_EQ(CStringOpr::Find(List{"lo", "He"}, "Hello", 1, 0), 3);
  EXPECT_EQ(CStringOpr::Find(List{"zz", "HE"}, "Hello", 0, 0), 0);
  EXPECT_EQ(CStringOpr::Find(List{"zz", "HE"}, "Hello", 1, 0), -1);
  EXPECT_EQ(CStringOpr::Find(List{"He"}, "Hello", 1, 9), -1);
  EXPECT_EQ(CStringOpr::Find("lo,He", ",", "Hello", 1, 0), 3);
  EXPECT_EQ(CStringOpr::Find("", ",", "Hello", 1, 0), -1);
}

TEST(FindSubStr, ExactSearch) {
  EXPECT_EQ(CStringOpr::Find_Sub_Str("ab", "aab"), 1);
  EXPECT_EQ(CStringOpr::Find_Sub_Str("AB", "aab"), -1);
  EXPECT_EQ(CStringOpr::Find_Sub_Str("ab", ""), -1);
  EXPECT_EQ(CStringOpr::Find_Sub_Str("b", "中b"), 1);
  EXPECT_EQ(CStringOpr::Find_Sub_Str(nullptr, "x"), -1);
}

TEST(WildMatch, StarQuestionAndOptional) {
  CStringOpr opr;
  // "*" takes a run, "?" exactly one character, and "^" makes the next character optional. In "*b"
  // against "abb" the star stops at the first b, and the second b is left over, so the match
  // fails. The allowed set limits what the wildcards take, not the literals, which is why "P^-?"
  // accepts "P-5" with digits only.
  const struct {
    const char* pattern;
    const char* text;
    const char* allowed;
    int expected;
  } cases[] = {
      {"a*c", "abc", "", 1},
      {"a*c", "ac", "", 1},
      {"a^bc", "ac", "", 1},
      {"a^bc", "abc", "", 1},
      {"a?c", "ac", "", 0},
      {"a?c", "abc", "", 1},
      {"*b", "abb", "", 0},  // no backtracking
      {"*", "", "", 1},
      {"", "", "", 1},
      {"", "a", "", 0},
      {"a", "", "", 0},
      {"a*", "a", "", 1},
      {"a^b", "a", "", 1},
      {"ab*", "abxyz", "", 1},
      {"ab*", "abx-z", "xyz", 0},  // the final star may take only allowed characters
      {"a*c", "a12c", "0123456789", 1},
      {"a*c", "a1xc", "0123456789", 0},
      {"a?c", "axc", "0123456789", 0},
      {"P^-?", "P-5", "0123456789", 1},
      {"P^-?", "P5", "0123456789", 1},
      {"中?", "中文", "", 1},  // "?" takes one character, not one byte
      {"中*字", "中文文字", "", 1},
      {"abc", "ABC", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(opr.WildMatch(c.pattern, c.text, c.allowed), c.expected)
        << c.pattern << " vs " << c.text << " allowed " << c.allowed;
}

TEST(IsSame, ElementwiseExact) {
  EXPECT_EQ(CStringOpr::IsSame({}, {}), 1);
  EXPECT_EQ(CStringOpr::IsSame({"a", "b"}, {"a", "b"}), 1);
  EXPECT_EQ(CStringOpr::IsSame({"a", "b"}, {"a", "B"}), 0);
  EXPECT_EQ(CStringOpr::IsSame({"a"}, {"a", ""}), 0);
}

TEST(TrimSpace, EndsAndInnerBlanks) {
  // Flag 1 also removes blanks and tabs between words. The ends lose spaces, tabs, CR and LF in
  // both modes, but not vertical tabs.
  EXPECT_EQ(CStringOpr::TrimSpace(" \t a b \r\n", 1), "ab");
  EXPECT_EQ(CStringOpr::TrimSpace(" \t a b \r\n", 0), "a b");
  EXPECT_EQ(CStringOpr::TrimSpace("a\t\tb\nc", 1), "ab\nc");  // other inner white space stays
  EXPECT_EQ(CStringOpr::TrimSpace("  \r\n\t ", 0), "");
  EXPECT_EQ(CStringOpr::TrimSpace("\v x \v", 0), "\v x \v");
}

TEST(CharacterCounts, WordCountAndMultibyteLength) {
  EXPECT_EQ(CStringOpr::GetWordCount("中a"), 2);
  EXPECT_EQ(CStringOpr::GetWordCount(""), 0);
  // 中 weighs two here, so the sum is 2+1=3, neither the 2 characters nor the 4 bytes of UTF-8.
  EXPECT_EQ(CStringOpr::GetStringLength("中a"), 3);
  EXPECT_EQ(CStringOpr::GetStringLength("abc"), 3);
}

TEST(GetStringByLength, NeverSplitsACharacter) {
  // The count uses the same weights, and a character that crosses the limit is taken whole: "a中b"
  // with 2 gives 1+2=3. Zero or a negative count returns the entire text.
  const struct {
    const char* text;
    int count;
    const char* expected;
  } cases[] = {
      {"a中b", 2, "a中"}, {"a中b", 1, "a"},        {"中中", 2, "中"}, {"中中", 3, "中中"},
      {"中中", 1, "中"},  {"abc", 2, "ab"},        {"abc", 0, "abc"}, {"abc", 3, "abc"},
      {"abc", -4, "abc"}, {"ab中文cd", 4, "ab中"}, {"", 2, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::GetStringByLength(c.text, c.count), c.expected)
        << c.text << " / " << c.count;
}

}  // namespace
