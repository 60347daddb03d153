#include <gtest/gtest.h>

#include "QuorFrame/CDimStyleGrid.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorView/JDimStyle.h"

TEST(CDimStyleGrid, FillsTwentyOneRowsAndReadsThemBack) {
  CGridModel grid;
  CDimStyleGrid::Setup(grid);
  EXPECT_EQ(grid.GetColumnCount(), 2);
  EXPECT_EQ(grid.GetItemText(0, 0), "名称");
  EXPECT_EQ(grid.GetItemText(0, 1), "值");
  EXPECT_EQ(grid.GetColumnWidth(0), 160);
  EXPECT_EQ(grid.GetColumnWidth(1), 95);

  JDimStyle s;
  s.m_nColor = 3;
  s.m_sBlk = "_DOT";
  s.m_dAsz = 2.5;
  s.m_dTsz = 0.125;
  s.m_dDle = 1.5;
  s.m_dExe = 2;
  s.m_dTvp = 0.5;
  s.m_dExo = 0.75;
  s.m_dGap = 0.6;
  s.m_nDec = 4;
  s.m_nAdec = 1;
  s.m_nTofl = 0;
  s.m_nOxd = 1;
  s.m_nTih = 1;
  s.m_nToh = 1;
  s.m_nTix = 0;
  s.m_nJust = 2;
  s.m_nTfit = 1;
  s.m_nTmove = 0;
  s.m_nZin = 8;
  s.m_nTad = 0;
  CDimStyleGrid::Fill(grid, s);
  ASSERT_EQ(grid.GetRowCount(), 22);
  EXPECT_EQ(grid.GetItemText(1, 0), "文字颜色");
  EXPECT_EQ(grid.GetItemText(21, 0), "文字置于尺寸线上方");
  EXPECT_EQ(grid.GetItemText(1, 1), "3");
  EXPECT_EQ(grid.GetItemText(2, 1), "点");
  EXPECT_EQ(grid.GetItemText(4, 1), "0.125");
  EXPECT_EQ(grid.GetItemText(6, 1), "2");
  EXPECT_EQ(grid.GetItemText(19, 1), "0");
  EXPECT_EQ(grid.GetItemText(20, 1), "8");

  JDimStyle back;
  ASSERT_EQ(CDimStyleGrid::Read(grid, back), 1);
  EXPECT_EQ(back.m_nColor, 3);
  EXPECT_EQ(back.m_sBlk, "_DOT");
  EXPECT_EQ(back.m_dTsz, 0.125);
  EXPECT_EQ(back.m_dGap, 0.6);
  EXPECT_EQ(back.m_nJust, 2);
  EXPECT_EQ(back.m_nTfit, 1);
  EXPECT_EQ(back.m_nTmove, 0);
  EXPECT_EQ(back.m_nZin, 8);
  EXPECT_EQ(back.m_nTad, 0);
  EXPECT_EQ(back.m_dDle, 1.5);
}

TEST(CDimStyleGrid, ArrowNamesMapToBlocks) {
  CGridModel grid;
  CDimStyleGrid::Setup(grid);
  CDimStyleGrid::Fill(grid, JDimStyle());
  EXPECT_EQ(grid.GetItemText(2, 1), "倾斜");  // the default "_OBLIQUE"
  const std::pair<const char*, const char*> cases[] = {
      {"倾斜", "_OBLIQUE"}, {"实心闭合", ""}, {"建筑标记", "_ARCHTICK"}, {"点", "_DOT"}};
  for (const auto& [name, block] : cases) {
    grid.SetItemText(2, 1, name);
    JDimStyle s;
    CDimStyleGrid::Read(grid, s);
    EXPECT_EQ(s.m_sBlk, block) << name;
    CDimStyleGrid::Fill(grid, s);
    EXPECT_EQ(grid.GetItemText(2, 1), name);
  }
  grid.SetItemText(5, 1, "x");
  JDimStyle s;
  CDimStyleGrid::Read(grid, s);
  EXPECT_EQ(s.m_dDle, 0.0);
}

TEST(CDimStyleGrid, UnfilledGridIsNotRead) {
  CGridModel grid;
  CDimStyleGrid::Setup(grid);
  JDimStyle s;
  s.m_dAsz = 9;
  EXPECT_EQ(CDimStyleGrid::Read(grid, s), 0);
  EXPECT_EQ(s.m_dAsz, 9);
}

TEST(CDimStyleGrid, SpinSteps) {
  // (value, step, expected): upper arrow -1, lower +1.
  const struct {
    double v;
    int d;
    double want;
  } cases[] = {{100, -1, 150}, {2, -1, 5},    {5, 1, 1},        {1, 1, 1},       {5, -1, 10},
               {10, 1, 5},     {150, 1, 100}, {1000, -1, 1500}, {1500, 1, 1000}, {-5, 1, -5}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CDimStyleGrid::SpinStep(c.v, c.d), c.want) << c.v << " " << c.d;
}

TEST(CDimStyleGrid, UnitList) {
  EXPECT_EQ(CDimStyleGrid::UnitList(1, 2.5),
            (std::vector<std::string>{"毫米(mm)", "厘米(cm)", "米(m)", "1:2.5毫米(mm)"}));
}
