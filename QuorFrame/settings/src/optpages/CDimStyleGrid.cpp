/*
 * Shows a dimension style as a two-column grid of names and values and reads it back. Setup
 * prepares the columns, Fill writes the rows, and Read turns the cells into fields again. Titles,
 * Fill and Read share one fixed row order, so a new field must be put at the same place in all
 * three.
 */
#include "QuorFrame/CDimStyleGrid.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDimStyle.h"
#include "platform/NumText.h"
#include "optpages/OptionGridCells.h"

namespace {

// The arrow blocks the arrow row offers, by block name (empty: closed filled).
const char* const kArrowBlocks[] = {"_ARCHTICK", "_OBLIQUE", "", "_DOT"};
// Runs parallel to kArrowBlocks: the same index gives the block and its displayed name.
const char* const kArrowNames[] = {"建筑标记", "倾斜", "实心闭合", "点"};

using optgrid::kDropDownList;
using optgrid::ReadNumber;

std::string Num(double v) { return CStringOpr::TrimZero(v, -1, 1); }

int ReadInt(const std::string& text) { return static_cast<int>(ReadNumber(text)); }

// Both sides go through GetArrowBlockInfo, so different spellings that it maps to one result
// match. A block outside the four is shown by the name that call returns.
std::string ArrowName(const std::string& block) {
  for (int i = 0; i < 4; ++i)
    if (JDimStyle::GetArrowBlockInfo(block, 0, -1) ==
        JDimStyle::GetArrowBlockInfo(kArrowBlocks[i], 0, -1))
      return kArrowNames[i];
  return JDimStyle::GetArrowBlockInfo(block, 0, -1);
}

// A listed name gives its block by index, so "倾斜" gives "_OBLIQUE"; other text is left to
// GetArrowBlockInfo.
std::string ArrowBlock(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kArrowNames[i]) return kArrowBlocks[i];
  return JDimStyle::GetArrowBlockInfo(name, 1, -1);
}

}  // namespace

const std::vector<std::string>& CDimStyleGrid::Titles() {
  static const std::vector<std::string> titles{
      "文字颜色",           "箭头样式",           "箭头大小",           "替箭头的小斜线尺寸",
      "尺寸线超界线的距离", "界线超尺寸线的距离", "文字的垂直位置",     "界线偏离原点的距离",
      "线与文字的间距",     "公差的小数位",       "角度的小数位",       "尺寸线置于界线之间",
      "隐藏界线之外尺寸线", "水平放置尺寸界线内", "水平放置尺寸界线外", "文字置于尺寸界线内",
      "文字水平对齐",       "箭头文字自适应调整", "标注文字的移动规则", "控制消零处理",
      "文字置于尺寸线上方"};
  return titles;
}

std::vector<std::string> CDimStyleGrid::ArrowNames() {
  return std::vector<std::string>(std::begin(kArrowNames), std::end(kArrowNames));
}

void CDimStyleGrid::Setup(CGridModel& grid) {
  grid.SetEditable(true);
  grid.EnableDragAndDrop(true);
  grid.EnableTitleTips(false);
  grid.SetRowCount(1);
  grid.SetColumnCount(0);
  grid.InsertColumn("名称", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  grid.InsertColumn("值", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetColumnWidth(0, 160);
  grid.SetColumnWidth(1, 95);
}

void CDimStyleGrid::Fill(CGridModel& grid, const JDimStyle& s) {
  // Gives the value column a place even in a grid that has fewer than two columns.
  if (grid.GetColumnCount() < 2) grid.SetColumnCount(2);
  grid.SetRowCount(kRows);
  const std::vector<std::string>& titles = Titles();
  for (int r = 1; r < kRows; ++r) grid.SetItemText(r, 0, titles[r - 1]);

  grid.SetItemType(1, 1, 3);
  grid.SetItemText(1, 1, plat::CFormat("%d", s.m_nColor));
  grid.SetComboText(2, 1, ArrowName(s.m_sBlk), ArrowNames(), kDropDownList);
  const double doubles[] = {s.m_dAsz, s.m_dTsz, s.m_dDle, s.m_dExe, s.m_dTvp, s.m_dExo, s.m_dGap};
  // Row 1 is the colour and row 2 the arrow, so the seven doubles fill rows 3 to 9 and the twelve
  // integers rows 10 to 21.
  int r = 3;
  for (double v : doubles) grid.SetItemText(r++, 1, Num(v));
  const int ints[] = {s.m_nDec, s.m_nAdec, s.m_nTofl, s.m_nOxd,   s.m_nTih, s.m_nToh,
                      s.m_nTix, s.m_nJust, s.m_nTfit, s.m_nTmove, s.m_nZin, s.m_nTad};
  for (int v : ints) grid.SetItemText(r++, 1, plat::CFormat("%d", v));
}

// Returns 0 and leaves s untouched when the grid is too small. In a grid with more than four rows,
// missing later rows are read as empty text, so their fields are overwritten too.
int CDimStyleGrid::Read(const CGridModel& grid, JDimStyle& s) {
  if (grid.GetRowCount() <= 4 || grid.GetColumnCount() < 2) return 0;
  auto text = [&](int row) {
    return row < grid.GetRowCount() ? grid.GetItemText(row, 1) : std::string();
  };
  s.m_nColor = ReadInt(text(1));
  s.m_sBlk = ArrowBlock(text(2));
  double* doubles[] = {&s.m_dAsz, &s.m_dTsz, &s.m_dDle, &s.m_dExe, &s.m_dTvp, &s.m_dExo, &s.m_dGap};
  int r = 3;
  for (double* v : doubles) *v = ReadNumber(text(r++));
  int* ints[] = {&s.m_nDec, &s.m_nAdec, &s.m_nTofl, &s.m_nOxd,   &s.m_nTih, &s.m_nToh,
                 &s.m_nTix, &s.m_nJust, &s.m_nTfit, &s.m_nTmove, &s.m_nZin, &s.m_nTad};
  for (int* v : ints) *v = ReadInt(text(r++));
  return 1;
}

// The first three entries stand in the order of unit codes 0, 1 and 2 in CJDwgSet::GetUnitScale;
// the fourth shows the custom ratio.
std::vector<std::string> CDimStyleGrid::UnitList(double cadScale, double unitScale) {
  return {"毫米(mm)", "厘米(cm)", "米(m)",
          plat::CFormat("%s:%s毫米(mm)", Num(cadScale).c_str(), Num(unitScale).c_str())};
}

// A positive d steps down, a negative one up, by an amount that grows with v: 50 gives 45 or 55,
// and 200 gives 150 or 250. Between -1 and 5 the value jumps to 1 or 5.
double CDimStyleGrid::SpinStep(double v, int d) {
  // The sign of eps puts a boundary into the band being entered: from 100, d = 1 gives 95 and d =
  // -1 gives 150.
  const double eps = d * 0.00001;
  double out = v;
  if (v > -1 && v < 5 + eps)
    out = d > 0 ? 1 : 5;
  else if (v > 5 + eps && v < 100 + eps)
    out = v - 5.0 * d;
  else if (v > 100 + eps && v < 1000 + eps)
    out = v - 50.0 * d;
  else if (v > 1000 + eps)
    out = v - 500.0 * d;
  // A step that would reach zero or below is refused and v stays.
  if (out < 0.00001) return v;
  return out;
}
