// A table rebuilt from drawn lines and texts.
#include "QuorGrid/CPickTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "QuorStd/CJSysVar.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"

namespace {

// The corner that horizontal line h makes with vertical line v of group g (see
// AnalyseLineAndArr); false when the lines cannot meet.
bool MakeCorner(const sLine& h, const sLine& v, int g, double t, sPt& p) {
  const JPoint3d A(h.m_dStart, h.m_dPos, 0), B(h.m_dEnd, h.m_dPos, 0);
  const JPoint3d C(v.m_dPos, v.m_dStart, 0), D(v.m_dPos, v.m_dEnd, 0);
  JPoint3d X;
  const int kind = CGeometry3D::GetLineIntersect(A, B, C, D, X);
  if (kind != 0 && kind != 1 && kind != 3 && kind != 4) return false;
  p = sPt();
  p.m_Pt = X;
  p.m_nRowLine = h.m_nIndex;
  p.m_nColLine = g;
  p.m_bUp = p.m_bDown = p.m_bLeft = p.m_bRight = 1;
  auto leftRight = [&] {
    if (std::fabs(X.x - A.x) < t) p.m_bLeft = 0;
    if (std::fabs(X.x - B.x) < t) p.m_bRight = 0;
  };
  auto upDown = [&] {
    if (std::fabs(X.y - C.y) < t) p.m_bUp = 0;
    if (std::fabs(X.y - D.y) < t) p.m_bDown = 0;
  };
  const bool nearEnd = CGeometry3D::GetLength(X, A, 0) < t || CGeometry3D::GetLength(X, B, 0) < t ||
                       CGeometry3D::GetLength(X, C, 0) < t || CGeometry3D::GetLength(X, D, 0) < t;
  if (kind == 1 || (kind == 0 && nearEnd)) {
    leftRight();
    upDown();
  } else if (kind == 3) {
    p.m_bUp = p.m_bDown = 0;
    leftRight();
  } else if (kind == 4) {
    p.m_bLeft = p.m_bRight = 0;
    upDown();
  } else {
    p.m_bUp = p.m_bDown = p.m_bLeft = p.m_bRight = 0;
  }
  return true;
}

void OrFlags(sPt& to, const sPt& from) {
  to.m_bUp |= from.m_bUp;
  to.m_bDown |= from.m_bDown;
  to.m_bLeft |= from.m_bLeft;
  to.m_bRight |= from.m_bRight;
}

// Index of the first corner of the sorted row within t of x, or -1.
int FindNear(const sPtArray& row, double x, double t) {
  const auto& v = row.Vector();
  auto it = std::upper_bound(v.begin(), v.end(), x - t, [](double a, const sPt& p) { return a < p.m_Pt.x; });
  // upper_bound gives the first corner with x > x - t; one exactly at x - t is not
  // within t either.
  if (it != v.end() && std::fabs(it->m_Pt.x - x) < t) return static_cast<int>(it - v.begin());
  return -1;
}

bool Usable(const sLine& l) {
  return std::isfinite(l.m_dPos) && std::isfinite(l.m_dStart) && std::isfinite(l.m_dEnd) &&
         std::fabs(l.m_dStart - l.m_dEnd) > 2e-6;
}

}  // namespace

CPickTable::CPickTable() {
  double d = 0.01;
  CJSysVar::GetVar("SYS_QS_PRECISON", d);
  m_dPrecision = d;
}

CPickTable::~CPickTable() = default;

int CPickTable::PickTable(CTableParam& table, JImageArray& entities) {
  const double t = m_dPrecision;
  sLineArray hor, ver;
  sPickTextArray texts;
  for (int i = 0; i < entities.GetSize(); ++i) {
    JImage* e = entities[i];
    if (!e) continue;
    const std::string kind = e->IsA();
    if (kind == "LINE") {
      auto* line = dynamic_cast<JLine*>(e);
      if (!line) continue;
      const JPoint3d p1 = line->startPoint(), p2 = line->endPoint();
      const double dx = std::fabs(p1.x - p2.x), dy = std::fabs(p1.y - p2.y);
      sLine l;
      if (dx < t && dy > t) {
        l.m_dPos = p1.x;
        l.m_dStart = std::max(p1.y, p2.y);
        l.m_dEnd = std::min(p1.y, p2.y);
        ver.Add(l);
      } else if (dx > t && dy < t) {
        l.m_dPos = p1.y;
        l.m_dStart = std::min(p1.x, p2.x);
        l.m_dEnd = std::max(p1.x, p2.x);
        hor.Add(l);
      }
    } else if (kind == "TEXT") {
      auto* text = dynamic_cast<JText*>(e);
      if (!text) continue;
      sPickText p;
      p.m_Pt = text->m_InsertPoint;
      // The extent the text computed when it was made or last changed.
      p.m_MinPt = text->m_Rect.minPoint();
      p.m_MaxPt = text->m_Rect.maxPoint();
      p.m_nHAlign = text->m_nHorzAlign;
      p.m_nVAlign = text->m_nVertAlign;
      p.m_sText = text->m_sText;
      p.m_dHeight = text->m_dHeight;
      texts.Add(p);
    }
  }
  return PickTable(table, hor, ver, texts);
}

int CPickTable::PickTable(CTableParam& table, sLineArray& horLines, sLineArray& verLines,
                          sPickTextArray& texts) {
  m_dScale = 1.0;
  if (horLines.IsEmpty() || verLines.IsEmpty()) {
    horLines.RemoveAll();
    verLines.RemoveAll();
    return 0;
  }
  // Built aside, so that a refused drawing leaves the caller's table as it was.
  CTableParam built = table;
  built.ResetParam(0);
  if (!AnalyseLineAndText(verLines, horLines, texts, built)) return 0;
  table = std::move(built);
  return 1;
}

int CPickTable::CompositorLine(sLineArray& lines, sLineGroups& groups, std::vector<double>& gaps,
                               int nAscending) {
  const double t = m_dPrecision;
  std::vector<sLine> sorted(lines.begin(), lines.end());
  lines.RemoveAll();
  if (nAscending)
    std::stable_sort(sorted.begin(), sorted.end(), [](const sLine& a, const sLine& b) { return a.m_dPos < b.m_dPos; });
  else
    std::stable_sort(sorted.begin(), sorted.end(), [](const sLine& a, const sLine& b) { return a.m_dPos > b.m_dPos; });
  groups.clear();
  gaps.clear();
  sLineArray current;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && !(std::fabs(sorted[i].m_dPos - sorted[i - 1].m_dPos) < t)) {
      groups.push_back(std::move(current));
      current = sLineArray();
    }
    current.Add(sorted[i]);
  }
  if (!current.IsEmpty()) groups.push_back(std::move(current));
  for (std::size_t g = 1; g < groups.size(); ++g)
    gaps.push_back(std::fabs(groups[g][0].m_dPos - groups[g - 1][0].m_dPos));
  return 1;
}

int CPickTable::PtArrToPtArr(sPtArray& target, const sPtArray& source) {
  const double t = m_dPrecision;
  for (const sPt& p : source) {
    const int at = FindNear(target, p.m_Pt.x, t);
    if (at >= 0) {
      OrFlags(target[at], p);
      continue;
    }
    auto& v = target.Vector();
    auto it = std::upper_bound(v.begin(), v.end(), p.m_Pt.x, [](double x, const sPt& q) { return x < q.m_Pt.x; });
    v.insert(it, p);
  }
  return 1;
}

int CPickTable::AnalyseLineAndArr(sLine line, const sLineGroups& verGroups, sPtArray& result) {
  for (std::size_t g = 0; g < verGroups.size(); ++g)
    for (const sLine& v : verGroups[g]) {
      sPt p;
      if (!MakeCorner(line, v, static_cast<int>(g), m_dPrecision, p)) continue;
      sPtArray one;
      one.Add(p);
      PtArrToPtArr(result, one);
    }
  return result.GetSize() > 1 ? 1 : 0;
}

std::vector<sPtArray> CPickTable::CornerRows(sLineGroups& horGroups, const sLineGroups& verGroups) {
  std::vector<sPtArray> rows;
  rows.reserve(horGroups.size());
  bool usable = true;
  for (const sLineArray& g : horGroups)
    for (const sLine& l : g) usable = usable && Usable(l);
  for (const sLineArray& g : verGroups)
    for (const sLine& l : g) usable = usable && Usable(l);

  if (!usable) {
    // Lines without length meet others only at single points: every pair is tried.
    for (std::size_t i = 0; i < horGroups.size(); ++i) {
      sPtArray row;
      for (sLine& l : horGroups[i]) {
        l.m_nIndex = static_cast<int>(i);
        sPtArray res;
        if (AnalyseLineAndArr(l, verGroups, res)) PtArrToPtArr(row, res);
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // Every vertical line gives each horizontal line a corner at its x, so the corners of
  // every line sit at the same places; a pair far from both lines' extents only adds a
  // corner without segments. Only the pairs near one of the extents are worked out.
  const double t = m_dPrecision;
  const double reach = std::max(t, 0.001) * 1.5 + 1e-9;
  struct Vert {
    const sLine* line;
    int group;
    int slot;
  };
  std::vector<Vert> verts;  // by x, as the groups are
  for (std::size_t g = 0; g < verGroups.size(); ++g)
    for (const sLine& l : verGroups[g]) verts.push_back({&l, static_cast<int>(g), -1});
  sPtArray slots;
  for (Vert& v : verts) {
    int at = FindNear(slots, v.line->m_dPos, t);
    if (at < 0) {
      sPt p;
      p.m_Pt = JPoint3d(v.line->m_dPos, 0, 0);
      p.m_nColLine = v.group;
      sPtArray one;
      one.Add(p);
      PtArrToPtArr(slots, one);
      at = FindNear(slots, v.line->m_dPos, t);
    }
    v.slot = at;
  }
  // Slots were appended in x order, so the indexes taken stay valid.
  std::vector<double> xs;
  xs.reserve(verts.size());
  for (const Vert& v : verts) xs.push_back(v.line->m_dPos);
  std::vector<int> byTop(verts.size());
  for (std::size_t i = 0; i < byTop.size(); ++i) byTop[i] = static_cast<int>(i);
  std::sort(byTop.begin(), byTop.end(),
            [&verts](int a, int b) { return verts[a].line->m_dStart > verts[b].line->m_dStart; });
  std::size_t nextTop = 0;
  std::vector<int> active;
  std::vector<char> seen(verts.size(), 0);
  std::vector<int> touched;
  std::vector<int> doneGroup(verts.size(), -1);
  std::vector<double> doneY(verts.size(), 0.0);

  for (std::size_t i = 0; i < horGroups.size(); ++i) {
    sPtArray row;
    for (sLine& h : horGroups[i]) {
      h.m_nIndex = static_cast<int>(i);
      const double y = h.m_dPos;
      // Lines are met from the top down: vertical lines whose extent reaches this
      // line's height join the active set, those wholly above it leave.
      while (nextTop < byTop.size() && verts[byTop[nextTop]].line->m_dStart + reach >= y)
        active.push_back(byTop[nextTop++]);
      active.erase(std::remove_if(active.begin(), active.end(),
                                  [&](int k) { return verts[k].line->m_dEnd - reach > y; }),
                   active.end());

      sPtArray corners = slots;
      for (sPt& p : corners) {
        p.m_Pt.y = y;
        p.m_nRowLine = static_cast<int>(i);
      }
      auto visit = [&](int k) {
        if (seen[k]) return;
        seen[k] = 1;
        touched.push_back(k);
        sPt p;
        if (MakeCorner(h, *verts[k].line, verts[k].group, t, p)) OrFlags(corners[verts[k].slot], p);
      };
      const auto lo = std::lower_bound(xs.begin(), xs.end(), h.m_dStart - reach);
      const auto hi = std::upper_bound(xs.begin(), xs.end(), h.m_dEnd + reach);
      // A vertical line whose extent stays clear of this line's height gives a corner
      // that depends on its x alone: of several at one x, one is enough.
      bool farSeen = false;
      double farX = 0;
      for (auto it = lo; it != hi; ++it) {
        const int k = static_cast<int>(it - xs.begin());
        const sLine& v = *verts[k].line;
        if (v.m_dEnd - reach > y || v.m_dStart + reach < y) {
          if (farSeen && farX == v.m_dPos) continue;
          farSeen = true;
          farX = v.m_dPos;
        }
        visit(k);
      }
      for (int k : active) {
        // A pair far apart along this line gives a corner that depends on the vertical
        // line and the height alone: lines of one group at one height need it once.
        const double x = verts[k].line->m_dPos;
        if (x < h.m_dStart - reach || x > h.m_dEnd + reach) {
          if (doneGroup[k] == static_cast<int>(i) && doneY[k] == y) continue;
          doneGroup[k] = static_cast<int>(i);
          doneY[k] = y;
        }
        visit(k);
      }
      for (int k : touched) seen[k] = 0;
      touched.clear();
      if (corners.GetSize() > 1) PtArrToPtArr(row, corners);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void CPickTable::FillCell(const std::vector<int>& insideIn, const sPickTextArray& texts, sCellText& cell) const {
  cell.m_sText.clear();
  cell.m_nType = 0;
  cell.HAlign() = 1;
  cell.VAlign() = 1;
  if (insideIn.empty()) {
    cell.m_dTextHeight = 3.0;
    return;
  }
  std::vector<int> inside = insideIn;
  // Lines from the top; a text within half a text height of a line's first text
  // belongs to that line. Within a line, left to right; ties keep the drawing's order.
  std::sort(inside.begin(), inside.end(), [&texts](int a, int b) {
    if (texts[a].m_Pt.y != texts[b].m_Pt.y) return texts[a].m_Pt.y > texts[b].m_Pt.y;
    return a < b;
  });
  std::vector<std::vector<int>> lines;
  double top = 0, tol = 0;
  for (int k : inside) {
    const sPickText& p = texts[k];
    if (lines.empty() || !(top - p.m_Pt.y < tol)) {
      lines.emplace_back();
      top = p.m_Pt.y;
      tol = std::max(m_dPrecision, 0.5 * std::fabs(p.m_dHeight));
    }
    lines.back().push_back(k);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<int>& line = lines[i];
    std::stable_sort(line.begin(), line.end(), [&texts](int a, int b) {
      if (texts[a].m_Pt.x != texts[b].m_Pt.x) return texts[a].m_Pt.x < texts[b].m_Pt.x;
      return a < b;
    });
    if (i) cell.m_sText += "\r\n";
    for (std::size_t j = 0; j < line.size(); ++j) {
      if (j) cell.m_sText += ' ';
      cell.m_sText += texts[line[j]].m_sText;
    }
  }
  cell.m_dTextHeight = texts[lines[0][0]].m_dHeight;
}

int CPickTable::AnalyseText(JPoint3d topLeft, JPoint3d bottomRight, const sPickTextArray& texts,
                            sCellText& cell, CTableParam&) {
  std::vector<int> inside;
  for (int i = 0; i < texts.GetSize(); ++i) {
    const JPoint3d& p = texts[i].m_Pt;
    if (topLeft.x < p.x && p.x < bottomRight.x && bottomRight.y < p.y && p.y < topLeft.y) inside.push_back(i);
  }
  FillCell(inside, texts, cell);
  return 1;
}

int CPickTable::AnalyseLineAndText(sLineArray& verLines, sLineArray& horLines, const sPickTextArray& texts,
                                   CTableParam& table) {
  const double t = m_dPrecision;
  sLineGroups horGroups, verGroups;
  std::vector<double> heights, widths;
  CompositorLine(horLines, horGroups, heights, 0);
  CompositorLine(verLines, verGroups, widths, 1);
  const long long nRows = static_cast<long long>(heights.size());
  const long long nCols = static_cast<long long>(widths.size());
  if (nRows > CTableParam::kMaxRows || nCols > CTableParam::kMaxCols || nRows * nCols > kMaxCells) return 0;

  std::vector<sPtArray> rows = CornerRows(horGroups, verGroups);
  horGroups.clear();
  verGroups.clear();

  JPoint3d topLeft, bottomRight;
  if (!rows.empty() && !rows.front().IsEmpty()) topLeft = rows.front()[0].m_Pt;
  JPoint3d bottomLeft = topLeft, topRight = topLeft;
  if (rows.size() >= 2) {
    if (!rows.front().IsEmpty()) topRight = rows.front()[rows.front().GetSize() - 1].m_Pt;
    if (rows.back().GetSize() >= 2) {
      bottomLeft = rows.back()[0].m_Pt;
      bottomRight = rows.back()[rows.back().GetSize() - 1].m_Pt;
    }
  }

  // Stray corners: at most one per inner row, then inner rows left without corners.
  for (std::size_t r = 1; r + 1 < rows.size(); ++r) {
    sPtArray& row = rows[r];
    for (int k = row.GetSize() - 2; k >= 1; --k) {
      const sPt& p = row[k];
      const int n = p.SegmentCount();
      const bool corner = n == 2 && (p.m_bUp || p.m_bDown) && (p.m_bLeft || p.m_bRight);
      if (n == 1 || corner) {
        row.RemoveAt(k);
        break;
      }
    }
  }
  for (std::size_t r = rows.size() >= 2 ? rows.size() - 2 : 0; r >= 1 && r + 1 < rows.size(); --r)
    if (rows[r].IsEmpty()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));

  m_bOutlineMatch = 1;
  if (m_RefImage.GetSize() > 0) {
    const JRect ext = m_RefImage.GetRect();
    if (std::fabs(ext.left - bottomLeft.x) > t || std::fabs(ext.bottom - bottomLeft.y) > t ||
        std::fabs(ext.right - topRight.x) > t || std::fabs(ext.top - topRight.y) > t)
      m_bOutlineMatch = 0;
  }
  m_InsertPt = topLeft;

  table.m_nRow = static_cast<int>(nRows);
  table.m_nCol = static_cast<int>(nCols);
  table.m_aRowHeight.insert(table.m_aRowHeight.end(), heights.begin(), heights.end());
  table.m_aColWidth.insert(table.m_aColWidth.end(), widths.begin(), widths.end());

  // Merges where segments between neighbouring corners are missing. The frame's own
  // corners (first and last) take no part, so a merge never reaches outside the table.
  const int nR = table.m_nRow, nC = table.m_nCol;
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const sPtArray &a = rows[r], &b = rows[r + 1];
    const int n = std::min(a.GetSize(), b.GetSize()) - 1;
    for (int k = 1; k < n; ++k) {
      auto open = [&](int j) { return !a[j].m_bDown || !b[j].m_bUp; };
      if (!open(k)) continue;
      const int k0 = k;
      while (k + 1 < n && open(k + 1)) ++k;
      if (static_cast<int>(r) < nR && k < nC) table.m_aHorUnion.Add(sUnion(static_cast<int>(r), k0 - 1, k));
    }
  }
  if (!rows.empty()) {
    const int last = static_cast<int>(rows.size()) - 1;
    for (int c = 1; c < rows.front().GetSize(); ++c) {
      for (int r = 1; r < last; ++r) {
        auto open = [&](int q) {
          return rows[q].GetSize() > c && (!rows[q][c - 1].m_bRight || !rows[q][c].m_bLeft);
        };
        if (rows[r].GetSize() <= c) break;
        if (!open(r)) continue;
        const int r0 = r;
        while (r + 1 < last && open(r + 1)) ++r;
        if (c - 1 < nC && r < nR) table.m_aVerUnion.Add(sUnion(c - 1, r0 - 1, r));
      }
    }
  }

  // The cells, on the ideal grid of the sizes found.
  CDrawTableParam grid;
  TurnDlgParamToPt(table, grid);
  auto at = [&grid](int i, int j) -> const sPt& { return grid.m_PtArray[i][j]; };
  // Texts by height in the drawing, so that a cell looks only at texts of its rows.
  std::vector<int> byY(static_cast<std::size_t>(texts.GetSize()));
  for (std::size_t i = 0; i < byY.size(); ++i) byY[i] = static_cast<int>(i);
  std::sort(byY.begin(), byY.end(), [&texts](int a, int b) { return texts[a].m_Pt.y > texts[b].m_Pt.y; });
  std::map<std::pair<int, int>, std::vector<int>> bandByX;  // rows r..k: texts by x
  auto band = [&](int r, int k, double yTop, double yBottom) -> const std::vector<int>& {
    auto found = bandByX.find({r, k});
    if (found != bandByX.end()) return found->second;
    std::vector<int> in;
    auto first = std::partition_point(byY.begin(), byY.end(), [&](int i) { return !(texts[i].m_Pt.y < yTop); });
    for (auto it = first; it != byY.end() && texts[*it].m_Pt.y > yBottom; ++it) in.push_back(*it);
    std::sort(in.begin(), in.end(), [&texts](int a, int b) { return texts[a].m_Pt.x < texts[b].m_Pt.x; });
    return bandByX.emplace(std::make_pair(r, k), std::move(in)).first->second;
  };

  table.Reserve(nR);
  for (int r = 0; r < nR; ++r) {
    RowCell row;
    row.Reserve(nC);
    for (int c = 0; c < nC; ++c) {
      sCellText cell;
      const sPt& tl = at(r, c);
      if (!tl.m_bRight || !tl.m_bDown) {
        cell.m_sText.clear();
        cell.m_dTextHeight = 3.0;
        cell.HAlign() = 1;
        cell.VAlign() = 1;
        row.Add(cell);
        continue;
      }
      int k = r + 1;
      while (k < nR && !at(k, c).m_bRight) ++k;
      int m = c + 1;
      while (m < nC && !at(r, m).m_bDown) ++m;
      const double left = tl.m_Pt.x + m_InsertPt.x, top = tl.m_Pt.y + m_InsertPt.y;
      const double right = at(r, m).m_Pt.x + m_InsertPt.x, bottom = at(k, c).m_Pt.y + m_InsertPt.y;
      const std::vector<int>& candidates = band(r, k, top, bottom);
      std::vector<int> inside;
      auto from = std::partition_point(candidates.begin(), candidates.end(),
                                       [&](int i) { return !(texts[i].m_Pt.x > left); });
      for (auto it = from; it != candidates.end() && texts[*it].m_Pt.x < right; ++it) inside.push_back(*it);
      FillCell(inside, texts, cell);
      row.Add(cell);
    }
    table.Add(row);
  }
  return 1;
}
