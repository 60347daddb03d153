/*
 * Pins how CExcelSetup converts row and column sizes between Excel and the drawing, how its four
 * settings survive a settings file, and how JOfficeSet maps alignment codes. The conversions
 * depend on the setup's mode, scale and row height, so the cases change one field of a fresh
 * object at a time. The settings cases run in sequence on one file, each relying on what the
 * previous step stored.
 */
#include <gtest/gtest.h>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/CExcelSetup.h"
#include "QuorView/JOfficeSet.h"

TEST(CExcelSetup, SizesByScaleAndByRowHeight) {
  CExcelSetup scale;  // mode 0, scale 4
  // Mode 0 divides by the scale: 20 / 4 = 5 and 48 / 4 = 12.
  EXPECT_DOUBLE_EQ(scale.GetJHeight(20), 5);
  EXPECT_DOUBLE_EQ(scale.GetJWidth(48, 20), 12);
  EXPECT_EQ(scale.GetEHeight(5), 20);
  EXPECT_EQ(scale.GetEWidth(100, 20), 16);
  EXPECT_EQ(scale.GetEWidth(100, 0), 16);  // the height plays no part

  CExcelSetup rows;
  rows.m_nMode = 1;
  // Every row takes the default height 10, whatever its Excel height. Widths keep the row's
  // proportion: 60 * 10 / 20 = 30.
  EXPECT_DOUBLE_EQ(rows.GetJHeight(30), 10);
  EXPECT_DOUBLE_EQ(rows.GetJWidth(60, 20), 30);
  EXPECT_EQ(rows.GetEWidth(100, 20), 65);
  // No row height to relate to: the width goes by the scale instead of dividing by 0.
  EXPECT_DOUBLE_EQ(rows.GetJWidth(60, 0), 15);

  // A zero scale leaves sizes unchanged, as a scale of 1 would.
  CExcelSetup zero;
  zero.m_dScale = 0;
  EXPECT_DOUBLE_EQ(zero.GetJHeight(20), 20);
  EXPECT_DOUBLE_EQ(zero.GetJWidth(48, 20), 48);
}

TEST(CExcelSetup, SettingsFile) {
  const std::string file = quortest::FreshDir("excel") + "/cfg.ini";
  CExcelSetup setup;
  setup.LoadAllData(file, "S");  // no file: defaults stay
  EXPECT_EQ(setup.m_nRowHeight, 10);
  EXPECT_EQ(setup.m_dScale, 4);
  EXPECT_EQ(setup.m_dFontHeight, 3);
  EXPECT_EQ(setup.m_nMode, 0);

  setup.m_nRowHeight = 12;
  setup.m_dScale = 2.5;
  setup.m_dFontHeight = 3.5;
  setup.m_nMode = 1;
  ASSERT_EQ(setup.SaveAllData(file, "S"), 1);
  const CDataFile data(file);
  EXPECT_EQ(data.GetData("S", "DWG_D_EXCEL_ROW_HEIGHT", std::string()), "12");
  EXPECT_EQ(data.GetData("S", "DWG_D_EXCEL_SCALE", std::string()), "2.5");
  EXPECT_EQ(data.GetData("S", "DWG_D_EXCEL_FONT_HEIGHT", std::string()), "3.5");
  EXPECT_EQ(data.GetData("S", "DWG_N_EXCEL_TYPE", std::string()), "1");
  CExcelSetup back;
  back.LoadAllData(file, "S");
  EXPECT_EQ(back.m_nRowHeight, 12);
  EXPECT_EQ(back.m_dScale, 2.5);
  EXPECT_EQ(back.m_dFontHeight, 3.5);
  EXPECT_EQ(back.m_nMode, 1);
  CExcelSetup other;
  other.LoadAllData(file, "OTHER");
  EXPECT_EQ(other.m_nRowHeight, 10);

  // A scale of 0 in the file would divide every size by zero: the current one stays.
  data.SetData("S", "DWG_D_EXCEL_SCALE", "0");
  // 3 is neither the default 4 nor the 2.5 saved earlier, so finding it afterwards shows that the
  // load left the field alone.
  back.m_dScale = 3;
  back.LoadAllData(file, "S");
  EXPECT_EQ(back.m_dScale, 3);

  CDataFile cfg(STDGlobeInfo()->GetCfgsFile());
  cfg.SetData("FKEY_EXCEL_CFG", "DWG_D_EXCEL_SCALE", 8.0);
  EXPECT_EQ(JOfficeSet::GetExcelSetup().m_dScale, 8);
  EXPECT_EQ(JOfficeSet::GetExcelSetup().m_nRowHeight, 10);
}

TEST(JOfficeSet, Alignments) {
  // Each code goes to both functions; one that an axis does not recognise gives 1 there, so -4160
  // yields h 1 but v 0.
  struct {
    long excel;
    int h, v;
  } fromExcel[] = {{-4131, 0, 1}, {1, 0, 1}, {-4152, 2, 1}, {-4108, 1, 1},
                   {0, 1, 1},     {-4160, 1, 0}, {-4107, 1, 2}, {77, 1, 1}};
  for (const auto& c : fromExcel) {
    EXPECT_EQ(JOfficeSet::GetJHAlign(c.excel), c.h) << c.excel;
    EXPECT_EQ(JOfficeSet::GetJVAlign(c.excel), c.v) << c.excel;
  }
  // Codes 0 to 2 convert back to themselves through the table above; others give 1 on both axes.
  struct {
    int code;
    long h, v;
  } toExcel[] = {{0, -4131, -4160}, {1, -4108, -4108}, {2, -4152, -4107}, {5, 1, 1}, {-1, 1, 1}};
  for (const auto& c : toExcel) {
    EXPECT_EQ(JOfficeSet::GetEHAlign(c.code), c.h) << c.code;
    EXPECT_EQ(JOfficeSet::GetEVAlign(c.code), c.v) << c.code;
  }
}
