// A table drawn as lines, texts and block references.
#include "QuorGrid/CDrawTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlock.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"

CDrawTableParam::~CDrawTableParam() = default;
CDrawTable::~CDrawTable() = default;

void CDrawTable::TurnDlgParamToPt(const CTableParam& table, CDrawTableParam& result) const {
  result.m_nRow = std::max(table.m_nRow, 0);
  result.m_nCol = std::max(table.m_nCol, 0);
  result.m_RowHeight.RemoveAll();
  result.m_ColWidth.RemoveAll();
  for (double h : table.m_aRowHeight) result.m_RowHeight.Add(h);
  for (double w : table.m_aColWidth) result.m_ColWidth.Add(w);
  const int rows = result.m_nRow, cols = result.m_nCol;
  auto size = [](const plat::CArray<double, double>& list, int i) {
    return i < list.GetSize() ? list[i] : 0.0;
  };

  result.m_PtArray.RemoveAll();
  result.m_PtArray.Reserve(rows + 1);
  double y = 0;
  for (int i = 0; i <= rows; ++i) {
    sPtArray line;
    line.Reserve(cols + 1);
    double x = 0;
    for (int j = 0; j <= cols; ++j) {
      sPt p;
      p.m_Pt = JPoint3d(x, y, 0);
      p.m_bUp = i != 0;
      p.m_bDown = i != rows;
      p.m_bLeft = j != 0;
      p.m_bRight = j != cols;
      line.Add(p);
      x += size(result.m_ColWidth, j);
    }
    result.m_PtArray.Add(line);
    y -= size(result.m_RowHeight, i);
  }

  auto corner = [&result, rows, cols](int i, int j) -> sPt* {
    if (i < 0 || i > rows || j < 0 || j > cols) return nullptr;
    return &result.m_PtArray[i][j];
  };
  for (const sUnion& u : table.m_aHorUnion)
    for (int k = std::max(u.m_nStart + 1, 0); k <= u.m_nEnd && k <= cols; ++k) {
      if (sPt* p = corner(u.m_nPlace, k)) p->m_bDown = 0;
      if (sPt* p = corner(u.m_nPlace + 1, k)) p->m_bUp = 0;
    }
  for (const sUnion& u : table.m_aVerUnion)
    for (int k = std::max(u.m_nStart + 1, 0); k <= u.m_nEnd && k <= rows; ++k) {
      if (sPt* p = corner(k, u.m_nPlace)) p->m_bRight = 0;
      if (sPt* p = corner(k, u.m_nPlace + 1)) p->m_bLeft = 0;
    }
}

JImageArray CDrawTable::DrawTable(CTableParam& table, JPoint3d ptInsert, int nNoText, int nDrawLine,
                                  int n1, int n2) {
  JImageArray none;
  return DrawTable(table, ptInsert, none, nNoText, nDrawLine, n1, n2);
}

JImageArray CDrawTable::DrawTable(CTableParam& table, JPoint3d ptInsert, JImageArray& extraArray,
                                  int nNoText, int nDrawLine, int, int) {
  JImageArray out;
  if (table.m_nRow <= 0 || table.m_nCol <= 0) return out;

  {
    // Bringing the table to size must not cost it its name or rectangle.
    std::string name = table.m_sName;
    JRect rect = table.m_rcData;
    table.ReviseParam();
    table.m_sName = std::move(name);
    table.m_rcData = rect;
  }
  const double s = m_dScale;
  CTableParam t = table;
  for (double& h : t.m_aRowHeight) h *= s;
  for (double& w : t.m_aColWidth) w *= s;
  for (RowCell& row : t)
    for (sCellText& cell : row) cell.m_dTextHeight *= s;

  CDrawTableParam grid;
  TurnDlgParamToPt(t, grid);
  const int rows = grid.m_nRow, cols = grid.m_nCol;
  auto at = [&grid](int i, int j) -> const sPt& { return grid.m_PtArray[i][j]; };
  auto place = [&ptInsert](const JPoint3d& p) { return JPoint3d(p.x + ptInsert.x, p.y + ptInsert.y, p.z + ptInsert.z); };

  if (nDrawLine) {
    auto addLine = [&](const JPoint3d& a, const JPoint3d& b, bool outer) {
      if (!(a != b)) return;
      out.Add(new JLine(place(a), place(b), outer ? m_OutLineLayer.Name : m_InLineLayer.Name));
    };
    for (int i = 0; i <= rows; ++i) {
      bool open = false;
      JPoint3d start;
      for (int j = 0; j <= cols; ++j) {
        const sPt& p = at(i, j);
        if (!open && !p.m_bLeft && p.m_bRight) {
          open = true;
          start = p.m_Pt;
        }
        if (open && !p.m_bRight && p.m_bLeft) {
          open = false;
          addLine(start, p.m_Pt, i == 0 || i == rows);
        }
      }
    }
    for (int j = 0; j <= cols; ++j) {
      bool open = false;
      JPoint3d start;
      for (int i = 0; i <= rows; ++i) {
        const sPt& p = at(i, j);
        if (!open && !p.m_bUp) {
          open = true;
          start = p.m_Pt;
        }
        if (open && !p.m_bDown) {
          open = false;
          addLine(start, p.m_Pt, j == 0 || j == cols);
        }
      }
    }
  }

  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const sPt& tl = at(r, c);
      if (!tl.m_bRight || !tl.m_bDown) continue;  // inside a merged block
      int k = r + 1;
      while (k < rows && !at(k, c).m_bRight) ++k;
      int m = c + 1;
      while (m < cols && !at(r, m).m_bDown) ++m;
      const double left = tl.m_Pt.x, top = tl.m_Pt.y;
      const double right = at(r, m).m_Pt.x, bottom = at(k, c).m_Pt.y;
      sCellText& cell = t[r][c];

      if (cell.m_nType == 1) {
        auto block = std::make_unique<JBlock>();
        block->m_sBlockName = cell.m_Param.m_sFormula;
        block->m_dAngle = 0;
        JRect ext = cell.Database().m_ImageArray.GetRect();
        const double W = ext.Width(), H = ext.Height();
        const double boxW = right - left - 2 * s, boxH = top - bottom - 2 * s;
        const double kScale = std::clamp(cell.m_dScale, 0.05, 1.0);
        double f = std::fabs(W) > 0.001 ? kScale * (boxW / W) : kScale;
        if (std::fabs(H) > 0.001 && kScale * (boxH / H) < f) f = kScale * (boxH / H);
        if (f < 1e-7) f = 1.0;
        const double iw = W * f, ih = H * f;
        JPoint3d P(left + s, bottom + s, 0);
        if (cell.HAlign() == 1)
          P.x += (boxW - iw) / 2;
        else if (cell.HAlign() != 0)
          P.x += boxW - iw;
        if (cell.VAlign() == 0)
          P.y += boxH - ih;
        else if (cell.VAlign() == 1)
          P.y += (boxH - ih) / 2;
        const JPoint3d low(ext.minPoint().x * f, ext.minPoint().y * f, 0);
        block->m_ptBase = place(JPoint3d(P.x - low.x, P.y - low.y, 0));
        block->m_ptInsert = place(low);
        block->m_ptScale = JPoint3d(f, f, f);
        out.Add(block.release());
        continue;
      }
      if (nNoText) continue;

      std::string text = cell.m_sText;
      if (cell.m_nType == 2) {
        const std::string& f = cell.m_Param.m_sFormula;
        const std::size_t a = f.find("<<<");
        const std::size_t b = a == std::string::npos ? a : f.find(">>>", a + 3);
        if (b != std::string::npos) text = f.substr(0, a) + text + f.substr(b + 3);
      }
      std::vector<std::string> lines;
      CStringOpr::SpliteStrToAry(text, "\r\n", lines);
      if (lines.empty()) continue;
      const int n = static_cast<int>(lines.size());
      const double x = cell.HAlign() == 0 ? left + s : cell.HAlign() == 2 ? right - s : (left + right) / 2;
      const double h = cell.m_dTextHeight;
      double y;
      if (cell.VAlign() == 0)
        y = top - s;
      else if (cell.VAlign() == 2)
        // The last line keeps the margin above the bottom border, inside the cell.
        y = bottom + s + (n - 1) * (h + s);
      else
        y = (top + bottom) / 2 + (n - 1) * (h + s) / 2;
      for (const std::string& line : lines) {
        // The text computes its extent as it is made; the layer set afterwards does
        // not change it.
        auto e = std::make_unique<JText>(place(JPoint3d(x, y, 0)), line, cell.HAlign(), cell.VAlign(),
                                         m_TextFont.StyleName, m_TextFont.Height * s, m_TextFont.WidthFactor);
        e->m_sLayer = m_TextLayer.Name;
        out.Add(e.release());
        y -= h + s;
      }
    }
  }

  out.Append(extraArray);
  return out;
}
