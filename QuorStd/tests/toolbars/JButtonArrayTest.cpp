#include <gtest/gtest.h>

#include <string>

#include "QuorStd/JButtonArray.h"

namespace {

JButtonArray Bar(std::initializer_list<const char*> forms) {
  JButtonArray bar;
  for (const char* f : forms) {
    CJButtonParam b;
    b.SetString(f, "|");
    bar.push_back(b);
  }
  return bar;
}

}  // namespace

TEST(ButtonArray, HeaderFormAndItsReading) {
  JButtonArray bar;
  bar.m_sName = "Main";
  bar.m_sGroup = "G";
  bar.m_sModule = "Quorcode.arx";
  bar.m_sTitle = "G - Main";
  bar.m_sBitmap = "QC_MAIN.bmp";
  bar.m_sInfo = "0";
  EXPECT_EQ(bar.GetString(), "***Main|G|Quorcode.arx|G - Main|QC_MAIN.bmp|0");

  JButtonArray read = bar;
  EXPECT_EQ(read.GetNameByCString(" n\t|g |m"), 3);
  EXPECT_EQ(read.m_sName, "n");
  EXPECT_EQ(read.m_sGroup, "g");
  EXPECT_EQ(read.m_sModule, "m");
  EXPECT_EQ(read.m_sTitle, "G - Main");
  EXPECT_EQ(read.m_sBitmap, "QC_MAIN.bmp");
  EXPECT_EQ(read.m_sInfo, "0");

  EXPECT_EQ(read.GetNameByCString("a|b|c|d|e|f|g|h"), 8);
  EXPECT_EQ(read.m_sInfo, "f");
  EXPECT_EQ(read.GetNameByCString(""), 0);
  EXPECT_EQ(read.m_sName, "a");

  bar.m_sTitle = "a|b";
  int lost = 0;
  std::string header = bar.GetString(&lost);
  EXPECT_EQ(lost, 1);
  JButtonArray back;
  EXPECT_EQ(back.GetNameByCString(header.substr(3)), 6);
  EXPECT_EQ(back.m_sTitle, "ab");
  EXPECT_EQ(back.m_sBitmap, bar.m_sBitmap);
  EXPECT_EQ(back.m_sInfo, bar.m_sInfo);
}

TEST(ButtonArray, OneLineFormOfTheButtons) {
  JButtonArray bar;
  bar.m_sName = "kept";
  bar.push_back(CJButtonParam("old", "", "", "", "", ""));
  EXPECT_EQ(bar.GetArrayByCString("a|b##c|d"), 2);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar.m_sName, "kept");
  EXPECT_EQ(bar[0].m_sName, "a");
  EXPECT_EQ(bar[0].m_sCommand, "b");
  EXPECT_EQ(bar[1].m_sName, "c");
  EXPECT_EQ(bar[1].m_sCommand, "d");
  for (const CJButtonParam& b : bar) {
    EXPECT_EQ(b.m_sCaption + b.m_sBitmap + b.m_sBitmap2 + b.m_sInfo + b.m_sFile, "");
  }

  EXPECT_EQ(bar.GetArrayString(), "a|b||||##c|d||||");
  JButtonArray one = Bar({"x|y|z"});
  EXPECT_EQ(one.GetArrayString(), "x|y|z|||");

  EXPECT_EQ(bar.GetArrayByCString("a|b####c|d"), 3);  // an empty piece is an empty button
  EXPECT_EQ(bar[1], CJButtonParam());
  EXPECT_EQ(bar.GetArrayByCString(""), 0);
  EXPECT_TRUE(bar.empty());
  EXPECT_EQ(JButtonArray().GetArrayString(), "");
}

TEST(ButtonArray, OneLineFormKeepsEveryButton) {
  const char* bad[][2] = {
      {"a|b|c##d", "x|y"},    // "##" inside a text
      {"a|b|||x|i#", "c|d"},  // "#" at the end joins the next "##"
  };
  for (const auto& forms : bad) {
    JButtonArray bar = Bar({forms[0], forms[1]});
    int lost = 0;
    JButtonArray back;
    EXPECT_EQ(back.GetArrayByCString(bar.GetArrayString(&lost)), 2) << forms[0];
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(back[1], bar[1]) << forms[0];
  }
  JButtonArray pipe = Bar({"a|b|c|d", "x|y"});
  pipe[0].m_sCaption = "c|x";
  EXPECT_EQ(pipe.GetArrayString(), "a|b|cx|d||##x|y||||");

  // A "#" at the start of a form, or at the end of the last one, is harmless.
  JButtonArray edge = Bar({"a|b", "#a|b", "c|d||||x#"});
  JButtonArray back;
  back.GetArrayByCString(edge.GetArrayString());
  EXPECT_TRUE(back == edge);
  EXPECT_EQ(back[1].m_sName, "#a");
  EXPECT_EQ(back[2].m_sInfo, "x#");
}

TEST(ButtonArray, ButtonsByName) {
  JButtonArray bar = Bar({"a|1", "B|2", "a|3"});
  EXPECT_EQ(bar.GetValueByName("a").m_sCommand, "1");
  EXPECT_EQ(bar.GetValueByName("b"), CJButtonParam());  // letter case counts

  JButtonArray before = bar;
  EXPECT_EQ(bar.SetValueByName("b", CJButtonParam("b", "", "9", "", "", "")), 0);
  ASSERT_EQ(bar.size(), 3u);
  for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_EQ(bar[i], before[i]);

  EXPECT_EQ(bar.SetValueByName("a", CJButtonParam("z", "", "9", "", "", "")), 1);
  EXPECT_EQ(bar[0].m_sName, "z");
  EXPECT_EQ(bar[2].m_sCommand, "3");  // only the first match
}

TEST(ButtonArray, EqualityByButtonsOnlyAndReset) {
  JButtonArray a = Bar({"a|1", "b|2"});
  JButtonArray b = a;
  b.m_sName = "other";
  b.m_sGroup = "other";
  EXPECT_TRUE(a == b);
  b.pop_back();
  EXPECT_TRUE(a != b);
  b.push_back(CJButtonParam("b", "", "2 ", "", "", ""));
  EXPECT_TRUE(a != b);

  b.Reset();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.m_sName + b.m_sGroup + b.m_sModule + b.m_sTitle + b.m_sBitmap + b.m_sInfo, "");
}
