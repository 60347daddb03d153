#include "QuorStd/CTokenizer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::vector<std::string> Fields(CTokenizer& t) {
  std::vector<std::string> out;
  while (t.HasMoreTokens()) out.push_back(t.Next());
  return out;
}

}  // namespace

TEST(CTokenizerTest, SplitsAtAnyDelimiterCharacter) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text, delimiters;
    V fields;
  };
  const Case cases[] = {
      {"1,2;;3", ",;", V{"1", "2", "", "3"}},
      {"a,", ",", V{"a"}},
      {",a", ",", V{"", "a"}},
      {"a,b", "", V{"a,b"}},
      {"", ",", V{}},
      // Multibyte delimiters match whole characters: U+FF10 shares its first two bytes
      // with the full-width comma.
      {"\xE7\x94\xB2\xEF\xBC\x8C\xE4\xB9\x99\xEF\xBC\x90\xE4\xB8\x99", "\xEF\xBC\x8C",
       V{"\xE7\x94\xB2", "\xE4\xB9\x99\xEF\xBC\x90\xE4\xB8\x99"}},
      // Characters whose code page 936 trail bytes are "@" and "|" stay whole.
      {"\xE4\xB8\x82@x|\xE7\x93\x83", "@|", V{"\xE4\xB8\x82", "x", "\xE7\x93\x83"}},
  };
  for (const Case& c : cases) {
    CTokenizer t(c.text, c.delimiters);
    EXPECT_EQ(Fields(t), c.fields) << c.text << " / " << c.delimiters;
  }
}

TEST(CTokenizerTest, EmptyTextGivesDefaults) {
  CTokenizer t("", ",");
  EXPECT_EQ(t.HasMoreTokens(), 0);
  EXPECT_EQ(t.Next(), "");
  EXPECT_EQ(t.NextInt(7), 7);
  EXPECT_EQ(t.NextString(0, "d"), "d");
  EXPECT_EQ(t.NextString(1, "d"), "d");
  EXPECT_DOUBLE_EQ(t.NextDouble(2.5), 2.5);
  EXPECT_EQ(t.NextBool(-1), -1);
  EXPECT_EQ(CTokenizer().HasMoreTokens(), 0);
}

TEST(CTokenizerTest, TypedReadersConvertFromTheFieldStart) {
  CTokenizer t("1,,3, 12abc,abc,2.5e2x,-7,99999999999", ",");
  EXPECT_EQ(t.NextInt(-1), 1);
  EXPECT_EQ(t.NextInt(-1), -1);  // empty field
  EXPECT_EQ(t.NextInt(-1), 3);
  EXPECT_EQ(t.NextInt(-1), 12);
  EXPECT_EQ(t.NextLong(-1), -1);  // "abc"
  EXPECT_FLOAT_EQ(t.NextFloat(0), 250.0f);
  EXPECT_DOUBLE_EQ(t.NextDouble(0), -7.0);
  EXPECT_EQ(t.NextLong(0), INT32_MAX);  // too large for 32 bits: the nearest value
  EXPECT_EQ(t.HasMoreTokens(), 0);
  EXPECT_EQ(t.NextInt(5), 5);

  t.SetString("x;0.125;1e-3");
  t.SetDelimiter(";");
  EXPECT_DOUBLE_EQ(t.NextDouble(9), 9);
  EXPECT_DOUBLE_EQ(t.NextDouble(9), 0.125);
  EXPECT_DOUBLE_EQ(t.NextDouble(9), 0.001);
}

TEST(CTokenizerTest, NextBoolReadsNumbersAndWords) {
  struct Case {
    const char* field;
    int result;
  };
  const Case cases[] = {{"TRUE", 1}, {"true", 1}, {"False", 0}, {"0", 0},   {"2", 1},
                        {"-1", 1},   {"yes", 9},  {"", 9},      {" 1", 1}, {"truex", 9}};
  for (const Case& c : cases) {
    CTokenizer t(c.field, ",");
    EXPECT_EQ(t.NextBool(9), c.result) << '"' << c.field << '"';
  }
}

TEST(CTokenizerTest, QuotedFieldsKeepDelimiters) {
  CTokenizer t("\"a,b\",c", ",");
  EXPECT_EQ(t.NextString(1, "d"), "a,b");
  EXPECT_EQ(t.Next(), "c");

  CTokenizer open("\"abc", ",");
  EXPECT_EQ(open.NextString(1, "d"), "abc");
  EXPECT_EQ(open.HasMoreTokens(), 0);

  CTokenizer junk("x\"a\"junk,b", ",");
  EXPECT_EQ(junk.NextString(1, "d"), "a");
  EXPECT_EQ(junk.Next(), "b");

  CTokenizer bare("x,y", ",");
  EXPECT_EQ(bare.NextString(1, "d"), "");
  EXPECT_EQ(bare.HasMoreTokens(), 0);

  CTokenizer plain("a,,b", ",");
  EXPECT_EQ(plain.NextString(0, "d"), "a");
  EXPECT_EQ(plain.NextString(0, "d"), "");  // an empty field is not the default
  EXPECT_EQ(plain.NextString(0, "d"), "b");
  EXPECT_EQ(plain.NextString(0, "d"), "d");
}

TEST(CTokenizerTest, StateChangesAndCopies) {
  CTokenizer t("a,b|c,d", ",");
  EXPECT_EQ(t.Next(), "a");
  t.SetDelimiter("|");  // the position stays
  EXPECT_EQ(t.Next(), "b");

  CTokenizer copy(t);  // the position travels with the copy
  EXPECT_EQ(copy.Next(), "c,d");
  EXPECT_EQ(t.Next(), "c,d");

  CTokenizer assigned;
  assigned = copy;
  EXPECT_EQ(assigned.HasMoreTokens(), 0);

  t.SetString("x|y");
  EXPECT_EQ(t.Next(), "x");
}
