#include <gtest/gtest.h>

#include "QuorStd/CStringOpr.h"

namespace {

struct Split {
  std::vector<std::string> pieces;
  std::vector<int> classes;
};

Split SplitText(const std::string& text, int oneChar) {
  Split s;
  EXPECT_EQ(CStringOpr::SpliteByType(text, s.pieces, s.classes, oneChar), 1);
  return s;
}

}  // namespace

TEST(SpliteByTypeTest, RunsOfOneClass) {
  using V = std::vector<std::string>;
  using I = std::vector<int>;
  struct Case {
    std::string text;
    int oneChar;
    V pieces;
    I classes;
  };
  const Case cases[] = {
      {"ab12.5 \xE4\xB8\xAD", 0, V{"ab", "12.5", " ", "\xE4\xB8\xAD"}, I{1, 0, 2, 3}},
      {"ab12.5 \xE4\xB8\xAD", 1, V{"a", "b", "1", "2", ".", "5", " ", "\xE4\xB8\xAD"},
       I{1, 1, 0, 0, 0, 0, 2, 3}},
      {"-12.5kg", 0, V{"-", "12.5", "kg"}, I{2, 0, 1}},
      // blanks and punctuation share class 2 and so one run
      {"a, b", 0, V{"a", ", ", "b"}, I{1, 2, 1}},
      // consecutive CJK characters form one run of whole characters
      {"\xE4\xB8\xAD\xE5\x9B\xBD" "1", 0, V{"\xE4\xB8\xAD\xE5\x9B\xBD", "1"}, I{3, 0}},
      {"\xE4\xB8\xAD\xE5\x9B\xBD", 1, V{"\xE4\xB8\xAD", "\xE5\x9B\xBD"}, I{3, 3}},
      // a control character is class 3 by itself and does not swallow its neighbour
      {"a\x01" "b", 1, V{"a", "\x01", "b"}, I{1, 3, 1}},
      {"\t\n", 0, V{"\t\n"}, I{2}},
      {"", 0, V{}, I{}},
  };
  for (const Case& c : cases) {
    const Split s = SplitText(c.text, c.oneChar);
    EXPECT_EQ(s.pieces, c.pieces) << c.text;
    EXPECT_EQ(s.classes, c.classes) << c.text;
  }
}

TEST(SpliteByTypeTest, AppendsToWhatTheArraysHold) {
  std::vector<std::string> pieces{"old"};
  std::vector<int> classes{9};
  EXPECT_EQ(CStringOpr::SpliteByType("x1", pieces, classes, 0), 1);
  EXPECT_EQ(pieces, (std::vector<std::string>{"old", "x", "1"}));
  EXPECT_EQ(classes, (std::vector<int>{9, 1, 0}));
  EXPECT_EQ(CStringOpr::SpliteByType("", pieces, classes, 0), 1);
  EXPECT_EQ(pieces.size(), 3u);
  EXPECT_EQ(classes.size(), 3u);
}
