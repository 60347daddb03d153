// Tables of the HTML drawer: the grid measured from cell contents, spans, spacing,
// borders, backgrounds and nested tables. Every grid access stays inside the grid and
// every end search moves forward, whatever the markup.
#include <algorithm>

#include "QuorCtrl/html/CPPHtmlDrawer.h"
#include "html/HtmlNum.h"
#include "platform/NumText.h"

using htmlnum::MulDiv;

namespace {
constexpr int kMaxSpan = 1000;
// Rows times columns of one table: past this the columns are cut.
constexpr long long kMaxGridCells = 1 << 22;

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

// Start of the matching "</table>"; always after the opening tag, at most the end.
int CPPHtmlDrawer::SearchEndOfTable(const QString& text, int pos) const {
  const int len = int(text.size());
  pos = Clamp(pos, 0, len);
  int openPos = std::min(pos + 7, len), closePos = openPos;
  int depth = 1;
  while (depth > 0) {
    int o = openPos, c = closePos;
    const bool fo = SearchTag(text, o, "table");
    const bool fc = SearchTag(text, c, "/table");
    if (!fo && !fc) break;
    if (fo && (!fc || o < c)) {
      ++depth;
      openPos = o + 7;
    } else {
      --depth;
      closePos = c + 8;
    }
  }
  int end = depth == 0 ? closePos - 8 : len - 8;
  if (end < std::min(pos + 6, len)) end = len;  // no room for a closing tag: to the end
  return Clamp(end, 0, len);
}

int CPPHtmlDrawer::SearchEndOfRow(const QString& text, int pos) const {
  const int len = int(text.size());
  const int start = Clamp(pos, 0, len);
  pos = std::min(start + 4, len);
  int depth = 1;
  while (depth > 0 && pos < len) {
    int t = pos, c = pos, tb = pos;
    const bool ft = SearchTag(text, t, "tr");
    const bool fc = SearchTag(text, c, "/tr");
    const bool ftb = SearchTag(text, tb, "table");
    if (!ft && !fc && !ftb) {
      pos = len;
      break;
    }
    if (ftb && (!ft || tb < t) && (!fc || tb < c)) {
      pos = std::max(SearchEndOfTable(text, tb) + 6, tb + 1);
    } else if (ft && (!fc || t < c)) {
      ++depth;
      pos = t + 4;
    } else {
      --depth;
      pos = c + 5;
    }
  }
  int end = depth == 0 ? pos - 5 : len;
  return Clamp(end, std::min(start + 3, len), len);
}

int CPPHtmlDrawer::SearchEndOfCell(const QString& text, int pos) const {
  const int len = int(text.size());
  const int start = Clamp(pos, 0, len);
  pos = std::min(start + 4, len);
  int end = len;
  while (pos < len) {
    int c = pos, tb = pos;
    const bool fc = SearchTag(text, c, "/td");
    const bool ftb = SearchTag(text, tb, "table");
    if (ftb && (!fc || tb < c)) {
      pos = std::max(SearchEndOfTable(text, tb) + 8, tb + 1);
      continue;
    }
    if (fc) end = c;
    break;
  }
  return Clamp(end, std::min(start + 3, len), len);
}

// Only the table's own rows and cells count: nested tables are skipped.
QSize CPPHtmlDrawer::GetTableDimensions(const QString& text) {
  const int len = int(text.size());
  int rows = 0, cols = 0;
  int pos = std::min(6, len);
  STRUCT_CHANGESTYLE scratch = m_defStyle;
  while (pos < len) {
    int t = pos, tb = pos;
    const bool ft = SearchTag(text, t, "tr");
    const bool ftb = SearchTag(text, tb, "table");
    if (!ft) break;
    if (ftb && tb < t) {
      pos = std::max(SearchEndOfTable(text, tb) + 8, tb + 1);
      continue;
    }
    ++rows;
    const int rowEnd = SearchEndOfRow(text, t);
    int sum = 0;
    int p = t + 3;
    while (p < rowEnd) {
      int d = p, tb2 = p;
      const bool fd = SearchTag(text, d, "td");
      const bool ftb2 = SearchTag(text, tb2, "table");
      if (ftb2 && tb2 < rowEnd && (!fd || tb2 < d)) {
        p = std::max(SearchEndOfTable(text, tb2) + 8, tb2 + 1);
        continue;
      }
      if (!fd || d >= rowEnd) break;
      int q = d + 1;
      QString tag;
      q = d;
      SearchNextTag(text, tag, q);
      const QString attrs = SplitTag(tag);
      sum += std::max(1, AnalyseCellParam(attrs, scratch, false).width());
      p = std::max(q, d + 1);
    }
    cols = std::max(cols, sum);
    pos = std::max(rowEnd + 5, t + 1);
  }
  if (rows > 0 && (long long)rows * cols > kMaxGridCells) cols = int(kMaxGridCells / rows);
  return QSize(cols, rows);
}

QSize CPPHtmlDrawer::AnalyseCellParam(const QString& attrs, STRUCT_CHANGESTYLE& cs, bool isTable) {
  QSize spans(1, 1);
  if (attrs.isEmpty()) return spans;
  int p = 0;
  QString name;
  while (p < attrs.size()) {
    const QString v = GetNextProperty(attrs, p, name);
    if (name.isEmpty()) break;
    if (isTable && name == "cellpadding") cs.nCellPadding = GetLengthUnit(v, cs.nCellPadding);
    else if (isTable && name == "cellspacing") cs.nCellSpacing = GetLengthUnit(v, cs.nCellSpacing);
    else if (isTable && name == "background") cs.sBkImage = v;
    else if (name == "rowspan") spans.setHeight(Clamp(GetLengthUnit(v, 1), 1, kMaxSpan));
    else if (name == "colspan") spans.setWidth(Clamp(GetLengthUnit(v, 1), 1, kMaxSpan));
    else if (name == "border") {
      cs.nBorderWidth = GetLengthUnit(v, cs.nBorderWidth);
      if (cs.nBorderWidth == 0) cs.nBorderStyle = 0;
      else if (cs.nBorderStyle == 0) cs.nBorderStyle = 1;
    } else if (name == "borderstyle") {
      cs.nBorderStyle = StyleBorder(v, cs.nBorderStyle);
      if (cs.nBorderStyle != 0 && cs.nBorderWidth == 0) cs.nBorderWidth = 1;
    } else if (name == "bordercolor") {
      cs.crBorderLight = m_bIsEnable ? GetStyleColor(v, cs.crBorderLight) : m_crDisabled;
      cs.crBorderDark = m_bIsEnable ? GetStyleColor(v, cs.crBorderDark) : m_crDisabled;
    } else if (name == "bordercolorlight") {
      cs.crBorderLight = m_bIsEnable ? GetStyleColor(v, cs.crBorderLight) : m_crDisabled;
    } else if (name == "bordercolordark") {
      cs.crBorderDark = m_bIsEnable ? GetStyleColor(v, cs.crBorderDark) : m_crDisabled;
    } else if (name == "bgcolor") {
      if (m_bIsEnable) {
        cs.crBkgnd = GetStyleColor(v, cs.crBkgnd);
        if (cs.nBkEffect == -1) cs.nBkEffect = 0;
      }
    } else if (name == "bgmidcolor") {
      if (m_bIsEnable) cs.crMidBkgnd = GetStyleColor(v, cs.crMidBkgnd);
    } else if (name == "bgendcolor") {
      if (m_bIsEnable) cs.crEndBkgnd = GetStyleColor(v, cs.crEndBkgnd);
    } else if (name == "bgeffect") {
      if (m_bIsEnable) cs.nBkEffect = GetStyleBkgndEffect(v, cs.nBkEffect);
    } else if (name == "align") cs.nHorzAlign = GetStyleHorzAlign(v, cs.nHorzAlign);
    else if (name == "valign") cs.nVertAlign = GetStyleVertAlign(v, cs.nVertAlign);
    else if (name == "width") cs.nCellWidth = GetLengthUnit(v, cs.nCellWidth);
    else if (name == "height") cs.nCellHeight = GetLengthUnit(v, cs.nCellHeight);
  }
  if (cs.nBorderStyle == 0 || cs.nBorderWidth == 0) cs.nBorderStyle = cs.nBorderWidth = 0;
  else if (cs.nBorderStyle != 1) cs.nBorderWidth = 1;
  if (!isTable && cs.nBorderWidth) cs.nBorderWidth = 1;
  return spans;
}

QSize CPPHtmlDrawer::DrawHtmlTable(const QString& text, const QRect& rect) {
  ++m_nCurTable;
  if (m_bIsPrepareOutput) {
    const QSize dims = GetTableDimensions(text);
    STRUCT_TABLE t;
    t.cells.assign(size_t(dims.height()), std::vector<STRUCT_CELL>(size_t(dims.width())));
    t.width.assign(size_t(dims.width()), 0);
    t.height.assign(size_t(dims.height()), 0);
    t.fixed_width.assign(size_t(dims.width()), false);
    m_arrTables.push_back(std::move(t));
  }
  // Nested tables move the counter on: this table keeps its own index.
  const int index = m_nCurTable;
  if (index < 0 || size_t(index) >= m_arrTables.size()) return QSize(0, 0);
  STRUCT_TABLE st = m_arrTables[size_t(index)];
  const int rows = int(st.height.size()), cols = int(st.width.size());

  m_defStyle.strTag = "table";
  StoreRestoreStyle(false);
  SelectNewHtmlStyle("table", m_defStyle);
  int p = 0;
  QString tag;
  SearchNextTag(text, tag, p);
  AnalyseCellParam(SplitTag(tag), m_defStyle, true);
  UpdateContext();

  const int S = m_defStyle.nCellSpacing;
  const int bw = m_defStyle.nBorderWidth;
  const bool dbl = m_defStyle.nBorderStyle == 6;
  QRect table = rect;
  if (Drawing()) {
    int width = S - 1 + cols, height = S - 1 + rows;
    for (int w : st.width) width += w + S;
    for (int h : st.height) height += h + S;
    width += dbl ? 6 : 2 * bw;
    height += dbl ? 6 : 2 * bw;
    const int avail = rect.width();
    if (width < avail) {
      int diff = avail - width;
      int freeCols = int(std::count(st.fixed_width.begin(), st.fixed_width.end(), false));
      for (int c = 0; c < cols && freeCols > 0; ++c) {
        if (st.fixed_width[size_t(c)]) continue;
        const int give = diff / freeCols;
        st.width[size_t(c)] += give;
        diff -= give;
        width += give;
        --freeCols;
      }
    }
    int left = rect.left();
    if (width < avail) {
      if (m_defStyle.nHorzAlign == 1) left += (avail - width) / 2;
      else if (m_defStyle.nHorzAlign == 2) left = rect.left() + avail - width;
    }
    table = QRect(left, rect.top(), width, height);
    if (m_defStyle.nBkEffect == -1) {
      if (!m_defStyle.sBkImage.isEmpty())
        DrawBackgroundImage(m_hDC, table.x(), table.y(), table.width(), table.height(), m_defStyle.sBkImage);
    } else if (m_bIsEnable) {
      m_drawmanager.FillEffect(m_hDC, m_defStyle.nBkEffect, table, m_defStyle.crBkgnd, m_defStyle.crMidBkgnd,
                               m_defStyle.crEndBkgnd);
    }
    if (bw > 0) {
      const COLORREF light = m_bIsEnable ? m_defStyle.crBorderLight : m_crDisabled;
      const COLORREF dark = m_bIsEnable ? m_defStyle.crBorderDark : m_crDisabled;
      m_drawmanager.DrawRectangle(m_hDC, table, light, dark, m_defStyle.nBorderStyle, bw);
    }
  }
  const int inset = dbl ? 3 : bw;
  const QRect inner = table.adjusted(inset, inset, -inset, -inset);

  if (rows > 0 && cols > 0) {
    int pos = std::min(6, int(text.size()));
    for (int r = 0; r < rows && pos < text.size(); ++r) {
      if (!m_bIsPrepareOutput && m_bPastStore) break;
      int t = pos;
      if (!SearchTag(text, t, "tr")) break;
      // A nested table between rows belongs to no row: step over it.
      int tb = pos;
      if (SearchTag(text, tb, "table") && tb < t) {
        pos = std::max(SearchEndOfTable(text, tb) + 8, tb + 1);
        --r;
        continue;
      }
      const int end = SearchEndOfRow(text, t);
      DrawHtmlTableRow(text.mid(t, end - t), inner, st, r);
      pos = std::max(end + 5, t + 1);
    }
  }

  QSize size;
  if (m_bIsPrepareOutput) {
    // Column widths from spans 1 upwards, then row heights.
    for (int s = 1; s <= cols; ++s)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const STRUCT_CELL& cell = st.cells[size_t(r)][size_t(c)];
          if (cell.nColSpan != s) continue;
          if (s == 1) {
            st.width[size_t(c)] = std::max(st.width[size_t(c)], cell.nFullWidth);
            if (cell.bFixedWidth) st.fixed_width[size_t(c)] = true;
            continue;
          }
          const int last = std::min(c + s, cols);
          int sum = 0;
          for (int i = c; i < last; ++i) {
            sum += st.width[size_t(i)];
            if (cell.bFixedWidth) st.fixed_width[size_t(i)] = true;
          }
          if (sum < cell.nFullWidth) {
            const int shortfall = cell.nFullWidth - sum, n = last - c;
            for (int i = c; i < last; ++i) st.width[size_t(i)] += shortfall / n;
            st.width[size_t(last - 1)] += shortfall % n;
          }
        }
    for (int s = 1; s <= rows; ++s)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const STRUCT_CELL& cell = st.cells[size_t(r)][size_t(c)];
          if (cell.nRowSpan != s) continue;
          if (s == 1) {
            st.height[size_t(r)] = std::max(st.height[size_t(r)], cell.nFullHeight);
            continue;
          }
          const int last = std::min(r + s, rows);
          int sum = 0;
          for (int i = r; i < last; ++i) sum += st.height[size_t(i)];
          if (sum < cell.nFullHeight) {
            const int shortfall = cell.nFullHeight - sum, n = last - r;
            for (int i = r; i < last; ++i) st.height[size_t(i)] += shortfall / n;
            st.height[size_t(r)] += shortfall % n;
          }
        }
    int width = S - 1 + cols, height = S - 1 + rows;
    for (int w : st.width) width += w + S;
    for (int h : st.height) height += h + S;
    width += dbl ? 6 * bw : 2 * bw;
    height += dbl ? 6 * bw : 2 * bw;
    size = QSize(width, height);
    // The drawing pass reads the measured grid; stretching is per drawing.
    m_arrTables[size_t(index)] = std::move(st);
  } else {
    size = table.size();
  }

  m_defStyle.strTag = "table";
  if (StoreRestoreStyle(true)) UpdateContext();
  return size;
}

void CPPHtmlDrawer::DrawHtmlTableRow(const QString& text, const QRect& rect, STRUCT_TABLE& table, int row) {
  m_defStyle.strTag = "tr";
  StoreRestoreStyle(false);
  SelectNewHtmlStyle("tr", m_defStyle);
  int p = 0;
  QString tag;
  SearchNextTag(text, tag, p);
  AnalyseCellParam(SplitTag(tag), m_defStyle, false);
  UpdateContext();

  const int rows = int(table.cells.size());
  const int cols = row >= 0 && row < rows ? int(table.cells[size_t(row)].size()) : 0;
  const int len = int(text.size());
  int col = 0;
  int pos = std::min(3, len);
  while (pos < len) {
    if (!m_bIsPrepareOutput && m_bPastStore) break;
    int c = pos, d = pos;
    const bool fc = SearchTag(text, c, "/tr");
    const bool fd = SearchTag(text, d, "td");
    if (!fd || (fc && c < d)) break;
    const int end = SearchEndOfCell(text, d);
    const QString cellText = text.mid(d, end - d);
    pos = std::max(end, d + 1);
    while (col < cols && table.cells[size_t(row)][size_t(col)].nColSpan < 0) ++col;
    if (col >= cols) continue;  // pushed past the grid: not laid out

    STRUCT_CELL& cell = table.cells[size_t(row)][size_t(col)];
    QRect cr;
    if (!m_bIsPrepareOutput) {
      const int S = m_defStyle.nCellSpacing;
      const int cs = Clamp(cell.nColSpan, 1, cols - col), rs = Clamp(cell.nRowSpan, 1, rows - row);
      int left = rect.left() + S, top = rect.top() + S, w = (cs - 1) * (S + 1), h = (rs - 1) * (S + 1);
      for (int i = 0; i < col; ++i) left += table.width[size_t(i)] + S + 1;
      for (int i = col; i < col + cs; ++i) w += table.width[size_t(i)];
      for (int j = 0; j < row; ++j) top += table.height[size_t(j)] + S + 1;
      for (int j = row; j < row + rs; ++j) h += table.height[size_t(j)];
      cr = QRect(left, top, w, h);
    }
    DrawHtmlTableCell(cellText, cr, cell);
    if (m_bIsPrepareOutput) {
      // Spans past the grid's edge are cut at the edge.
      cell.nColSpan = Clamp(cell.nColSpan, 1, cols - col);
      cell.nRowSpan = Clamp(cell.nRowSpan, 1, rows - row);
      for (int i = 1; i < cell.nColSpan; ++i) {
        STRUCT_CELL& covered = table.cells[size_t(row)][size_t(col + i)];
        covered.nColSpan = covered.nRowSpan = -1;
      }
      for (int j = 1; j < cell.nRowSpan; ++j) {
        STRUCT_CELL& covered = table.cells[size_t(row + j)][size_t(col)];
        covered.nColSpan = covered.nRowSpan = -1;
      }
    }
    col += std::max(1, cell.nColSpan);
  }

  m_defStyle.strTag = "tr";
  if (StoreRestoreStyle(true)) UpdateContext();
}

QSize CPPHtmlDrawer::DrawHtmlTableCell(const QString& text, const QRect& rect, STRUCT_CELL& cell) {
  if (m_bIsPrepareOutput) cell.nWidth = cell.nHeight = 0;
  m_defStyle.strTag = "td";
  StoreRestoreStyle(false);
  SelectNewHtmlStyle("td", m_defStyle);
  m_defStyle.nCellWidth = m_defStyle.nCellHeight = 0;
  int pos = 0;
  QString tag;
  SearchNextTag(text, tag, pos);
  const QSize spans = AnalyseCellParam(SplitTag(tag), m_defStyle, false);
  UpdateContext();

  const int boxW = std::max(0, m_defStyle.nCellWidth), boxH = std::max(0, m_defStyle.nCellHeight);
  const int edge = m_defStyle.nBorderWidth + m_defStyle.nCellPadding;
  QRect content;
  if (m_bIsPrepareOutput) {
    cell.nColSpan = spans.width();
    cell.nRowSpan = spans.height();
    cell.nWidth = boxW;
    cell.nHeight = 0;
    cell.bFixedWidth = boxW > 0;
    content = QRect(rect.left(), rect.top(), boxW, 0);
  } else {
    content = rect;
    if (Drawing()) {
      if (m_defStyle.nBkEffect >= 0 && m_bIsEnable)
        m_drawmanager.FillEffect(m_hDC, m_defStyle.nBkEffect, rect, m_defStyle.crBkgnd, m_defStyle.crMidBkgnd,
                                 m_defStyle.crEndBkgnd);
      const COLORREF dark = m_bIsEnable ? m_defStyle.crBorderDark : m_crDisabled;
      const COLORREF light = m_bIsEnable ? m_defStyle.crBorderLight : m_crDisabled;
      m_drawmanager.DrawRectangle(m_hDC, rect, dark, light, m_defStyle.nBorderStyle, 1);
    }
    content = content.adjusted(edge, edge, -edge, -edge);
    if (m_defStyle.nVertAlign == 1) content.setTop(content.top() + (content.height() - cell.nHeight) / 2);
    else if (m_defStyle.nVertAlign == 2) content.setTop(content.top() + content.height() - cell.nHeight);
  }

  const int len = int(text.size());
  auto advance = [&](const QSize& block) {
    if (m_bIsPrepareOutput) {
      cell.nWidth = std::max(cell.nWidth, block.width());
      cell.nHeight += block.height();
    }
    content.setTop(content.top() + block.height());
  };
  while (pos < len) {
    if (!m_bIsPrepareOutput && m_bPastStore) break;
    int c = pos, t = pos;
    const bool fc = SearchTag(text, c, "/td");
    const bool ft = SearchTag(text, t, "table");
    const int stop = fc ? c : len;
    if (ft && t < stop) {
      if (t > pos) advance(DrawHtmlString(text.mid(pos, t - pos), content));
      const int end = SearchEndOfTable(text, t);
      advance(DrawHtmlTable(text.mid(t, end - t), content));
      pos = std::max(end, t + 1);
      continue;
    }
    if (stop > pos) advance(DrawHtmlString(text.mid(pos, stop - pos), content));
    break;
  }

  if (m_bIsPrepareOutput) {
    cell.nFullWidth = std::max(cell.nWidth, boxW) + 2 * edge;
    cell.nFullHeight = std::max(cell.nHeight, boxH) + 2 * edge;
  }
  m_defStyle.strTag = "td";
  if (StoreRestoreStyle(true)) UpdateContext();
  return QSize(cell.nFullWidth, cell.nFullHeight);
}

int CPPHtmlDrawer::GetTableWidth(const QString& attrs, int width, int def, int mode) {
  int p = 0;
  QString name;
  while (p < attrs.size()) {
    const QString v = GetNextProperty(attrs, p, name);
    if (name.isEmpty()) break;
    if (name != "width") continue;
    int result;
    if (IsPercentableValue(v)) {
      const int pct = plat::CLeadingInt(v.toStdString());
      if (mode == 0) result = pct < 100 ? MulDiv(width, pct, 100) : width;
      else result = pct <= 100 ? MulDiv(def, 100, pct) : MulDiv(def, pct, 100);
    } else {
      result = GetLengthUnit(v, def);
    }
    return std::max(result, def);
  }
  return std::max(width, def);
}
