#include <gtest/gtest.h>

#include <string>

#include "QuorStd/CJButtonParam.h"
#include "platform/Encoding.h"

namespace {

CJButtonParam Sample() {
  // name, caption, command, second bitmap, bitmap, free text
  return CJButtonParam("N", "C", "M", "B2", "B", "");
}

}  // namespace

TEST(ButtonParam, TextFormPutsCommandBeforeCaptionAndBitmapBeforeSecond) {
  EXPECT_EQ(Sample().GetString("|"), "N|M|C|B|B2|");
  CJButtonParam b = Sample();
  b.m_sInfo = "I";
  EXPECT_EQ(b.GetString("##"), "N##M##C##B##B2##I");
  EXPECT_EQ(CJButtonParam().GetString("|"), "|||||");
}

TEST(ButtonParam, SetStringAssignsOnlyThePiecesPresent) {
  struct Case {
    const char* text;
    const char* name;
    const char* command;
    const char* caption;
    const char* bitmap;
    const char* bitmap2;
    const char* info;
  };
  // Every case starts from the button "old" with texts o1..o5.
  const Case cases[] = {
      {"n|m", "n", "m", "o1", "o2", "o3", "o4"},
      {"n|m  ", "n", "m", "o1", "o2", "o3", "o4"},          // trailing blanks go
      {"n|m\t", "n", "m\t", "o1", "o2", "o3", "o4"},        // a tab stays
      {"n| m \t |c", "n", " m \t", "c", "o2", "o3", "o4"},  // only blanks at the very end
      {"n|m|c|b|b2|i|x|y", "n", "m", "c", "b", "b2", "i"},  // pieces after the sixth ignored
      {"n", "n", "old-cmd", "o1", "o2", "o3", "o4"},
      {"", "old", "old-cmd  ", "o1", "o2", "o3", "o4"},  // no piece: nothing changes
      {"||||", "", "", "", "", "", "o4"},
  };
  for (const Case& c : cases) {
    CJButtonParam b("old", "o1", "old-cmd  ", "o3", "o2", "o4");
    b.m_sFile = "f.mns";
    b.SetString(c.text, "|");
    EXPECT_EQ(b.m_sName, c.name) << c.text;
    EXPECT_EQ(b.m_sCommand, c.command) << c.text;
    EXPECT_EQ(b.m_sCaption, c.caption) << c.text;
    EXPECT_EQ(b.m_sBitmap, c.bitmap) << c.text;
    EXPECT_EQ(b.m_sBitmap2, c.bitmap2) << c.text;
    EXPECT_EQ(b.m_sInfo, c.info) << c.text;
    EXPECT_EQ(b.m_sFile, "f.mns") << c.text;
  }
}

TEST(ButtonParam, EqualityIgnoresFreeTextAndSourceFile) {
  CJButtonParam a = Sample();
  CJButtonParam b = Sample();
  b.m_sInfo = "other";
  b.m_sFile = "x.mns";
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);

  std::string CJButtonParam::*compared[] = {&CJButtonParam::m_sName, &CJButtonParam::m_sCaption,
                                            &CJButtonParam::m_sCommand, &CJButtonParam::m_sBitmap,
                                            &CJButtonParam::m_sBitmap2};
  for (auto field : compared) {
    CJButtonParam c = Sample();
    c.*field = plat::AsciiLower(c.*field);  // letter case counts
    EXPECT_TRUE(a != c) << c.*field;
    EXPECT_FALSE(a == c) << c.*field;
  }
}

TEST(ButtonParam, TextHoldingTheSeparatorLosesItNotTheOtherTexts) {
  CJButtonParam b = Sample();
  b.m_sCaption = "a|b";
  EXPECT_EQ(b.GetString("|"), "N|M|ab|B|B2|");
  EXPECT_EQ(b.GetString(","), "N,M,a|b,B,B2,");

  // A longer separator can also form across the edge of a text.
  CJButtonParam edge = Sample();
  edge.m_sName = "x#";
  EXPECT_EQ(edge.GetString("##"), "x##M##C##B##B2##");
  edge.m_sName = "x#y";
  EXPECT_EQ(edge.GetString("##"), "x#y##M##C##B##B2##");

  // What is written reads back as the same button.
  CJButtonParam full("name", "caption text", "_QCMENU \"a b.qcf\"", "b2.bmp", "b.bmp", "info");
  CJButtonParam back;
  back.SetString(full.GetString("|"), "|");
  EXPECT_TRUE(back == full);
  EXPECT_EQ(back.m_sInfo, "info");
}
