#include <gtest/gtest.h>

#include "QuorGrid/grid/CGridClipboard.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// What a paste cannot show: it trims fields and writes no cell for a missing field, so
// the exact fields are checked on the text form itself.
TEST(GridClipboardText, SplitGivesTheExactFields) {
  struct Case {
    const char* text;
    Lines expect;
  };
  const Case cases[] = {
      {"a\tb\t", {{"a", "b"}}},                              // a trailing tab adds no field
      {"a\t\tb", {{"a", "", "b"}}},                          // an empty field between tabs stays
      {"", {{""}}},                                          // no text is one empty field
      {"x\r\ny", {{"x"}, {"y"}}},                            // other programs' line ends
      {"x\ry", {{"x\ry"}}},                                  // a lone carriage return is text
      {"\"  sp  \"\tz", {{"  sp  ", "z"}}},                  // quoted blanks are kept
      {"\"a\tb\"\n\"c\nd\"", {{"a\tb"}, {"c\nd"}}},          // quotes hold tabs and breaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(CGridClipboard::Split(c.text), c.expect);
  }
}

TEST(GridClipboardText, EveryFieldReadsBackWhole) {
  for (const std::string text : {"plain", "", "t\tx", "say \"hi\"", "l\r\n", "\"", "a\"\tb\nc"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(CGridClipboard::Split(CGridClipboard::Field(text)), Lines{{text}});
  }
  EXPECT_NE(CGridClipboard::NextMark(), CGridClipboard::NextMark());
}

}  // namespace
