/*
 * Tests how option pages are bound to a standard file and how that choice is stored. A master
 * switch, m_bBindingFile, and a value per page together decide IsOpsBinding. Loading updates the
 * values of pages the list already has, so the tests start from a list of six known pages. Saving
 * and loading share a section and a key prefix, which the tests check against hand-written text.
 */
#include <gtest/gtest.h>

#include "QuorFrame/COptionBinding.h"
#include "QuorTestUtil.h"

namespace {

// The order matters, since the tests address pages by index: 1 is "系统图层", 3 is "系统文字样式" and 4 is
// "标注样式".
COptionBinding SixPages() {
  COptionBinding b;
  b.m_arPage.Add(BillItem("用户图层", "TRUE", "OPTION_FRAME_ADD_LAYER"));
  b.m_arPage.Add(BillItem("系统图层", "TRUE", ""));
  b.m_arPage.Add(BillItem("用户文字样式", "TRUE", "OPTION_FRAME_ADD_FONT"));
  b.m_arPage.Add(BillItem("系统文字样式", "TRUE", ""));
  b.m_arPage.Add(BillItem("标注样式", "TRUE", "OPTION_FRAME_ADD_DIMSTYLE"));
  b.m_arPage.Add(BillItem("其它设置", "TRUE", "OPTION_FRAME_ADD_OTHER"));
  return b;
}

}  // namespace

TEST(COptionBindingTest, SwitchOffBindsNothingAndValuesCompareWithoutCase) {
  COptionBinding b = SixPages();
  // All six values are "TRUE", yet nothing is bound, because a fresh binding has the master switch
  // off.
  for (const BillItem& page : b.m_arPage)
    EXPECT_EQ(b.IsOpsBinding(page.m_sName), 0) << page.m_sName;
  b.m_bBindingFile = 1;
  b.m_arPage.SetValue(0, "true");
  b.m_arPage.SetValue(1, "FALSE");
  // A word other than "true" in some letter case does not bind, so "yes" counts as off.
  b.m_arPage.SetValue(2, "yes");
  EXPECT_EQ(b.IsOpsBinding("用户图层"), 1);
  EXPECT_EQ(b.m_arPage.GetAt(0).m_sValue, "TRUE");  // kept upper-cased
  EXPECT_EQ(b.IsOpsBinding("系统图层"), 0);
  EXPECT_EQ(b.IsOpsBinding("用户文字样式"), 0);
  EXPECT_EQ(b.IsOpsBinding("标注样式"), 1);
  EXPECT_EQ(b.IsOpsBinding("没有的页"), 0);
  // A later record of the same name still counts when the first is not bound.
  b.m_arPage.Add(BillItem("系统图层", "True", ""));
  EXPECT_EQ(b.IsOpsBinding("系统图层"), 1);
}

TEST(COptionBindingTest, LoadTakesValuesOfKnownPagesOnlyAndKeepsAbsentKeys) {
  const std::string file = quortest::FreshDir("binding") + "/Frame.ini";
  // Hand-laid stored form: the page list under SYSOPTIONSLOAD and the four members.
  quortest::WriteFile(file,
                      "[FRAMEOPTIONS]\n"
                      "SYSOPTIONSLOADm_sName=\n"
                      "SYSOPTIONSLOADnCount=3\n"
                      "SYSOPTIONSLOADItem0m_sName=系统图层\n"
                      "SYSOPTIONSLOADItem0m_sValue=FALSE\n"
                      "SYSOPTIONSLOADItem0m_sInfo=changed\n"
                      "SYSOPTIONSLOADItem1m_sName=陌生页\n"
                      "SYSOPTIONSLOADItem1m_sValue=TRUE\n"
                      "SYSOPTIONSLOADItem2m_sName=标注样式\n"
                      "SYSOPTIONSLOADItem2m_sValue=false\n"
                      "SYSm_bBindingFile=1\n"
                      "SYSm_sBindingFile=/std/院标.ini\n");
  // Item1 names a page the list does not have and must be dropped, so the size stays 6. The file
  // has no keys for the system and default paths, so the two values set here must survive.
  COptionBinding b = SixPages();
  b.m_sSystemFile = "keep-system";
  b.m_sDefaultFile = "keep-default";
  b.LoadDataToINI("FRAMEOPTIONS", "SYS", file);
  ASSERT_EQ(b.m_arPage.GetSize(), 6);
  EXPECT_EQ(b.m_arPage.GetAt(1).m_sValue, "FALSE");
  EXPECT_EQ(b.m_arPage.GetAt(1).m_sInfo, "");  // names and information never change
  // Loading keeps the letter case of the file, unlike SetValue, which stores upper case; the
  // comparison ignores case, so both forms work.
  EXPECT_EQ(b.m_arPage.GetAt(4).m_sValue, "false");
  EXPECT_EQ(b.m_arPage.GetAt(0).m_sValue, "TRUE");
  EXPECT_EQ(b.m_arPage.FindByName("陌生页"), -1);
  EXPECT_EQ(b.m_bBindingFile, 1);
  EXPECT_EQ(b.m_sBindingFile, "/std/院标.ini");
  EXPECT_EQ(b.m_sSystemFile, "keep-system");
  EXPECT_EQ(b.m_sDefaultFile, "keep-default");
  EXPECT_EQ(b.IsOpsBinding("系统图层"), 0);
  EXPECT_EQ(b.IsOpsBinding("用户图层"), 1);
}

TEST(COptionBindingTest, SavedStateReadsBackIntoAFreshList) {
  const std::string file = quortest::FreshDir("binding") + "/Frame.ini";
  COptionBinding b = SixPages();
  // One value is changed from the starting state; otherwise the comparison after loading would
  // hold even if no page had been read.
  b.m_arPage.SetValue(3, "FALSE");
  b.m_bBindingFile = 1;
  b.m_sBindingFile = "/srv/std.ini";
  b.m_sSystemFile = "/u/QuorCADCfg.ini";
  b.m_sDefaultFile = "/u/QRDefaultCfg.ini";
  ASSERT_EQ(b.SaveDataToINI("FRAMEOPTIONS", "SYS", file), 1);
  const std::string text = quortest::ReadFile(file);
  EXPECT_NE(text.find("SYSm_bBindingFile=1"), std::string::npos) << text;
  EXPECT_NE(text.find("SYSOPTIONSLOADnCount=6"), std::string::npos) << text;

  // The target needs its six pages before loading, as an empty list would know none of the stored
  // names.
  COptionBinding back = SixPages();
  back.LoadDataToINI("FRAMEOPTIONS", "SYS", file);
  EXPECT_EQ(back.m_arPage, b.m_arPage);
  EXPECT_EQ(back.m_bBindingFile, 1);
  EXPECT_EQ(back.m_sBindingFile, "/srv/std.ini");
  EXPECT_EQ(back.m_sSystemFile, "/u/QuorCADCfg.ini");
  EXPECT_EQ(back.m_sDefaultFile, "/u/QRDefaultCfg.ini");

  COptionBinding copy;
  copy = back;
  // Assigning an object to itself must not lose the page list, which would happen if the target
  // were cleared before copying.
  copy = copy;
  EXPECT_EQ(copy.m_arPage, b.m_arPage);
  EXPECT_EQ(copy.m_sDefaultFile, back.m_sDefaultFile);
}
