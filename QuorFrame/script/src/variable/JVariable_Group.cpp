// Group tables read and written as tab-and-line text, point values, the point test
// and the projection of dragged points.
#include <cmath>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JVector.h"
#include "variable/VariableText.h"

using namespace quorframe_variable;

namespace {

// A parsed range text: r1, c1, r2, c2 (-1 = no limit) and how many numbers were given.
struct Range {
  int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
  int given = 0;
  // The number of values given matters apart from the values: fewer than three address a cell,
  // row, column or the whole table, while three or more describe a block with an end.
  explicit Range(const std::string& spec) {
    CIntArray nums(spec, ",");
    given = static_cast<int>(nums.size());
    r1 = given > 0 ? nums[0] : -1;
    c1 = given > 1 ? nums[1] : -1;
    r2 = given > 2 ? nums[2] : -1;
    c2 = given > 3 ? nums[3] : -1;
  }
  // Negative numbers other than -1 address nothing.
  bool Addresses() const { return r1 >= -1 && c1 >= -1 && r2 >= -1 && c2 >= -1; }
};

int RowCount(const CTableParam& table) { return table.GetSize(); }
// A row outside the table counts as having no cells, which lets the callers below pass any row
// number.
int CellCount(const CTableParam& table, int row) {
  return row >= 0 && row < table.GetSize() ? table[row].GetSize() : 0;
}
std::string CellText(const CTableParam& table, int row, int col) {
  if (col < 0 || col >= CellCount(table, row)) return std::string();
  return table[row][col].m_sText;
}

// Cells from..to (to clipped to the row and kept for the following rows) joined by tabs.
std::string RowText(const CTableParam& table, int row, int from, int& to) {
  const int cells = CellCount(table, row);
  // The clipped end goes back to the caller through the reference. With a row of three cells, both
  // -1 and 7 become 2.
  if (to == -1 || to >= cells) to = cells - 1;
  std::string out;
  for (int c = std::max(from, 0); c <= to && c < cells; ++c) {
    if (c > std::max(from, 0)) out += "\t";
    out += table[row][c].m_sText;
  }
  return out;
}

// With carry, an end clipped by one row stays in force for the rows after it.
std::string AllRowsText(const CTableParam& table, int firstRow, int lastRow, int from, int to,
                        bool carry) {
  std::string out;
  for (int r = firstRow; r <= lastRow; ++r) {
    if (r > firstRow) out += "\n";
    // A fresh copy for each row keeps the clipping local unless carry is set. With carry and to =
    // 4, rows of 5, 3 and 5 cells give 5, 3 and again 3 cells.
    int end = to;
    out += RowText(table, r, from, end);
    if (carry) to = end;
  }
  return out;
}

void WriteCell(CTableParam& table, int row, int col, const std::string& text) {
  table.InsertItem(row, col, sCellText(text));
}

// Existing cells from..to (clipped as in reading) of a row take the pieces in order.
void WriteRow(CTableParam& table, int row, int from, int& to, const std::vector<std::string>& pieces) {
  // Must clip exactly as RowText does, so that text read with a range goes back into the same
  // cells. Cells left over when the pieces run out keep their text.
  const int cells = CellCount(table, row);
  if (to == -1 || to >= cells) to = cells - 1;
  std::size_t k = 0;
  for (int c = std::max(from, 0); c <= to && c < cells && k < pieces.size(); ++c, ++k)
    WriteCell(table, row, c, pieces[k]);
}

void WriteRows(CTableParam& table, int firstRow, int lastRow, int from, int to,
               const std::vector<std::string>& lines, bool carry) {
  // Line k goes to row firstRow + k. The loop ends with the rows or the lines, whichever run out
  // first, and adds no rows.
  std::size_t line = 0;
  for (int r = firstRow; r <= lastRow && r < RowCount(table) && line < lines.size(); ++r, ++line) {
    int end = to;
    WriteRow(table, r, from, end, Split(lines[line], "\t"));
    if (carry) to = end;
  }
}

}  // namespace

// Returns cells joined by tabs and rows joined by line breaks. "1,0,2,1" gives columns 0 and 1 of
// rows 1 and 2. Variables that are not cell tables return their normal value and ignore the range.
std::string JVariable::GetGroupValue(const std::string& spec) const {
  if (m_nType != 2 || m_nStat == 2) return GetValue();
  if (!m_pVarArray) return std::string();
  const CTableParam& table = m_pVarArray->m_sets;
  Range rg(spec);
  if (!rg.Addresses()) return std::string();
  const int rows = RowCount(table);
  if (rg.given < 3) {
    if (rg.r1 == -1 && rg.c1 == -1) return AllRowsText(table, 0, rows - 1, 0, -1, false);
    if (rg.c1 == -1) {
      int to = -1;
      return RowText(table, rg.r1, 0, to);
    }
    if (rg.r1 == -1) {
      std::string out;
      for (int r = 0; r < rows; ++r) {
        // The break is written even when the cell is missing, so line r of the result always
        // belongs to row r.
        if (r > 0) out += "\n";
        out += CellText(table, r, rg.c1);
      }
      return out;
    }
    return CellText(table, rg.r1, rg.c1);
  }
  int r2 = rg.r2;
  // An end of -1 or past the table means the last row.
  if (r2 == -1 || r2 >= rows) r2 = rows - 1;
  // With both starts open the whole table is returned, and the end numbers have no effect.
  if (rg.r1 == -1 && rg.c1 == -1) return AllRowsText(table, 0, rows - 1, 0, -1, false);
  if (rg.c1 == -1) return AllRowsText(table, rg.r1, r2, 0, -1, false);
  if (rg.r1 == -1) return AllRowsText(table, 0, r2, rg.c1, rg.c2, true);
  return AllRowsText(table, rg.r1, r2, rg.c1, rg.c2, true);
}

// The counterpart of GetGroupValue. Its branches must choose the same cells, or a text that was
// read and written back would land elsewhere.
void JVariable::SetGroupValue(const std::string& value, const std::string& spec) {
  if (m_nType != 2 || m_nStat == 2) {
    SetValue(value);
    return;
  }
  CTableParam& table = GetVarArrayPtr()->m_sets;
  Range rg(spec);
  if (!rg.Addresses()) return;
  const std::vector<std::string> lines = Split(value, "\n");
  const int rows = RowCount(table);
  if (rg.given < 3) {
    if (rg.r1 == -1 && rg.c1 == -1) {
      WriteRows(table, 0, rows - 1, 0, -1, lines, false);
    } else if (rg.c1 == -1) {
      int to = -1;
      if (rg.r1 < rows) WriteRow(table, rg.r1, 0, to, Split(value, "\t"));
    } else if (rg.r1 == -1) {
      // Line r belongs to row r. A row too short for the column is skipped together with its line,
      // so later lines do not move up.
      for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r)
        if (rg.c1 < CellCount(table, r)) WriteCell(table, r, rg.c1, lines[static_cast<std::size_t>(r)]);
    } else {
      // Unlike the row and column forms, this one does not check the position against the table
      // first.
      WriteCell(table, rg.r1, rg.c1, value);
    }
    return;
  }
  int r2 = rg.r2;
  if (r2 == -1 || r2 >= rows) r2 = rows - 1;
  if (rg.r1 == -1 && rg.c1 == -1)
    WriteRows(table, 0, rows - 1, 0, -1, lines, false);
  else if (rg.c1 == -1)
    WriteRows(table, rg.r1, r2, 0, -1, lines, false);
  else if (rg.r1 == -1)
    WriteRows(table, 0, r2, rg.c1, rg.c2, lines, true);
  else
    WriteRows(table, rg.r1, r2, rg.c1, rg.c2, lines, true);
}

// Appends to points without clearing them. In a table with m_nStat 1 one cell holds a whole point
// text; with m_nStat 3 a point takes three cells.
void JVariable::GetValue(JPoint3dArray& points, int column) const {
  if (m_nType == 2 && m_pVarArray && (m_nStat == 1 || m_nStat == 3)) {
    const CTableParam& table = m_pVarArray->m_sets;
    if (column < 0) return;
    for (int r = 0; r < RowCount(table); ++r) {
      if (m_nStat == 1) {
        // The first row without this column ends the list, even if longer rows follow.
        if (column >= CellCount(table, r)) break;
        points.Add(JPoint3d(CellText(table, r, column)));
      } else {
        // Counts in points, not cells: column 1 starts at cell 3 and uses cells 3, 4 and 5.
        const int c = 3 * column;
        if (c >= CellCount(table, r)) break;
        points.Add(JPoint3d(ReadNumber(CellText(table, r, c)), ReadNumber(CellText(table, r, c + 1)),
                            ReadNumber(CellText(table, r, c + 2))));
      }
    }
    return;
  }
  if (m_nType == 1) {
    for (const std::string& line : Split(m_sValue, "\n")) points.Add(JPoint3d(line));
  }
}

void JVariable::SetValue(JPoint3dArray& points, int column) {
  if (m_nType == 2) {
    CTableParam& table = GetVarArrayPtr()->m_sets;
    if (column < 0 || (m_nStat != 1 && m_nStat != 3)) return;
    const int n = points.GetSize();
    for (int i = 0; i < n; ++i) {
      const JPoint3d& p = points[i];
      if (m_nStat == 1) {
        if (sCellText* cell = table.GetItemPtr(i, column)) cell->m_sText = p.GetDataToString(",", 0, "");
      } else {
        const double xyz[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
          if (sCellText* cell = table.GetItemPtr(i, 3 * column + k))
            cell->m_sText = CStringOpr::TrimZero(xyz[k], -1, 1);
      }
    }
    // The written list replaces the point list: rows beyond it would read back as points.
    if (table.GetSize() > n) table.SetSize(n);
    table.m_nRow = n;
    table.m_nCol = m_nStat == 1 ? 1 : 3;
    return;
  }
  if (m_nType == 1) {
    std::vector<std::string> texts;
    for (int i = 0; i < points.GetSize(); ++i) texts.push_back(points[i].GetDataToString(",", 0, ""));
    // One point per line, the form that GetValue splits again for type 1.
    SetValue(CStringOpr::MergeAryToStr(texts, "\n", 0));
  }
}

// Tells whether the variable counts as a point in the given mode. Value 2 of m_nCust rules it out
// altogether. For point tables mode 0 rejects 4 and mode 1 rejects 3.
int JVariable::IsPointVar(int mode) const {
  if (m_nCust == 2) return 0;
  if (m_nType == 2 && m_nStat == 3) {
    if (mode == 0) return m_nCust != 4;
    if (mode == 1) return m_nCust != 3;
    return 1;
  }
  if (m_nType == 1 && m_nStat == 1) {
    // Plain points follow other rules: 3, 4 and 5 are out in every mode, 6 just in mode 1 and 7
    // just in mode 0. A variable with 6 is therefore accepted in mode 0.
    if (m_nCust == 3 || m_nCust == 4 || m_nCust == 5) return 0;
    if (mode == 1 && m_nCust == 6) return 0;
    if (mode == 0 && m_nCust == 7) return 0;
    return 1;
  }
  return 0;
}

// The first letter of the text, in either case, picks the projection: P for a plane, L for a line.
// An empty text or another letter returns the point unchanged.
JPoint3d JVariable::MovePtByProject(const std::string& projection, const JPoint3d& point) {
  const std::string text = Upper(projection);
  if (text.empty()) return point;
  CDoubleArray nums;
  nums.SetDataByString(text.substr(1), ",");
  // Numbers missing from the text read as 0, so a short text does not index past the array.
  auto num = [&nums](std::size_t i) { return i < nums.size() ? nums[i] : 0.0; };
  if (text[0] == 'P') {
    JVector normal(num(0), num(1), num(2));
    JPoint3d origin;
    // With more than four numbers the last three are the origin. Otherwise the fourth is a
    // distance along the unit normal: "P0,0,2,5" gives the normal 0,0,1 and the origin 0,0,5.
    if (nums.size() > 4) {
      origin = JPoint3d(num(3), num(4), num(5));
    } else {
      normal.Normalize();
      origin = JPoint3d(normal.x * num(3), normal.y * num(3), normal.z * num(3));
    }
    JPoint3d out(point);
    // A zero normal names no plane: the point is only moved by the origin.
    if (normal.length() > 1e-12) {
      JMatrix rotation;
      // Turns the z axis onto the normal, so the x and y of the point run within the plane. The
      // origin has to be added after this, or it would be rotated too.
      rotation.Rotating(JVector(0, 0, 1), normal);
      rotation.Transform(point, out);
    }
    out.x += origin.x;
    out.y += origin.y;
    out.z += origin.z;
    return out;
  }
  if (text[0] == 'L') {
    // The direction runs from the second point of the text to the first. Coinciding points leave a
    // direction of almost zero length, which is not normalized.
    JVector u(num(0) - num(3), num(1) - num(4), num(2) - num(5));
    if (u.length() > 1e-12) u.Normalize();
    double z = point.z;
    // A point moved only in x and y would give no movement along z on a line that rises. Its
    // distance in the xy plane is used instead, with a minus sign when x + y is negative.
    if (std::fabs(z) < 1e-5 && std::fabs(u.z) > 1e-5) {
      z = std::hypot(point.x, point.y);
      if (point.x + point.y < 0) z = -z;
    }
    JPoint3d out(point);
    // Each coordinate is scaled by its own part of the direction. For "L3,4,0,0,0,0" the direction
    // is 0.6, 0.8, 0, and the point 10,10,0 becomes 6,8,0.
    out.x = u.x * point.x;
    out.y = u.y * point.y;
    out.z = u.z * z;
    return out;
  }
  return point;
}
