/*
 * Covers the table inside a group variable and the points a variable can hold. GetGroupValue and
 * SetGroupValue move text with tabs between columns and newlines between rows, within a range
 * given as first row, first column, last row, last column, where -1 leaves a bound open. The point
 * tests then store and read JPoint3d lists in the three shapes a variable offers, pick out point
 * variables from a list, and map dragged points onto a plane or a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cells live in the m_sets table of the nested list. Rows may differ in length and are stored
// that way, which the range tests depend on.
JVariable Group(int stat, const Rows& rows) {
  JVariable g(2, "", "tb", "");
  g.m_nStat = stat;
  CTableParam& table = g.GetVarArrayPtr()->m_sets;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.InsertItem(static_cast<int>(r), static_cast<int>(c), sCellText(rows[r][c]));
  return g;
}

TEST(GroupTable, ReadingRanges) {
  const JVariable g = Group(1, {{"a", "b", "c"}, {"d", "e", "f", "g", "h"}, {"i"}});
  struct Case {
    const char* spec;
    const char* text;
  } cases[] = {
      {"", "a\tb\tc\nd\te\tf\tg\th\ni"},
      {"-1,-1", "a\tb\tc\nd\te\tf\tg\th\ni"},
      {"1", "d\te\tf\tg\th"},
      {"5", ""},
      {"-1,1", "b\ne\n"},
      {"1,3", "g"},
      {"2,3", ""},
      {"-1,-1,0", "a\tb\tc\nd\te\tf\tg\th\ni"},
      {"0,-1,1", "a\tb\tc\nd\te\tf\tg\th"},
      {"1,-1", "d\te\tf\tg\th"},
      {"0,1,1,-1", "b\tc\ne\tf"},  // the end clipped at row 0 stays for row 1
      {"-1,1,-1,-1", "b\tc\ne\tf\n"},
      {"1,0,1,1", "d\te"},
      {"1,3,9,9", "g\th\n"},
      {"2,0,1,-1", ""},
      {"-3,0", ""},
  };
  // A row too short for the asked column gives an empty piece but keeps its line, so "-1,1" ends
  // in a newline. Ends past the table are clipped: "1,3,9,9" covers rows 1 and 2. A first row
  // beyond the last, or a negative other than -1, gives nothing.
  for (const Case& c : cases) EXPECT_EQ(g.GetGroupValue(c.spec), c.text) << "range '" << c.spec << "'";

  // This group never got a nested list, and reading it must still give an empty text.
  JVariable bare(2, "", "tb", "");
  bare.m_nStat = 0;
  EXPECT_EQ(bare.GetGroupValue(""), "");
  JVariable text(1, "plain", "t", "");
  EXPECT_EQ(text.GetGroupValue("0,0"), "plain");
}

TEST(GroupTable, WritingRanges) {
  struct Case {
    const char* value;
    const char* spec;
    const char* after;
  } cases[] = {
      {"1\t2\t3", "", "1\t2\nc\td"},  // the third piece has no cell
      {"1\t2\n3", "", "1\t2\n3\td"},
      {"x\ty\tz", "1", "a\tb\nx\ty"},
      {"x\ty", "5", "a\tb\nc\td"},
      {"p\nq\nr", "-1,1", "a\tp\nc\tq"},
      {"m\tn\no", "0,-1,1", "m\tn\no\td"},
      {"m\tn\no\tp", "-1,1,-1,-1", "a\tm\nc\to"},
      {"z", "1,1,1,1", "a\tb\nc\tz"},
      {"k\tl", "1,0,0,1", "a\tb\nc\td"},  // r1 beyond r2 writes nothing
  };
  for (const Case& c : cases) {
    // A fresh table for every case, so letters left from a to d mark the cells that a write did
    // not touch.
    JVariable g = Group(1, {{"a", "b"}, {"c", "d"}});
    g.SetGroupValue(c.value, c.spec);
    EXPECT_EQ(g.GetGroupValue(""), c.after) << "range '" << c.spec << "'";
  }

  // Ragged rows: a clipped end carries over only where a column range was asked for.
  JVariable ragged = Group(1, {{"a", "b"}, {"c", "d", "e"}});
  // Row 0 ends at column 1, and that end also holds for row 1. So w finds no cell and e survives.
  ragged.SetGroupValue("x\ty\nz\tw", "0,1,-1,-1");
  EXPECT_EQ(ragged.GetGroupValue(""), "a\tx\nc\tz\te");
  // With no range each row is filled to its own length: 3 is dropped, but 6 reaches the third cell
  // of row 1.
  ragged.SetGroupValue("1\t2\t3\n4\t5\t6", "");
  EXPECT_EQ(ragged.GetGroupValue(""), "1\t2\n4\t5\t6");

  JVariable g = Group(0, {{"a", "b"}});
  // Unlike a range, a single cell address may lie outside the table, which grows to rows 0 to 3.
  g.SetGroupValue("far", "3,4");
  EXPECT_EQ(g.GetGroupValue("3,4"), "far");
  EXPECT_EQ(g.GetVarArrayPtr()->m_sets.GetSize(), 4);

  // No nested list exists yet; the first write has to create it.
  JVariable fresh(2, "", "n", "");
  fresh.m_nStat = 0;
  fresh.SetGroupValue("1", "0,0");
  EXPECT_EQ(fresh.GetGroupValue("0,0"), "1");
}

std::vector<JPoint3d> Points(const JVariable& v, int column) {
  JPoint3dArray pts;
  v.GetValue(pts, column);
  return std::vector<JPoint3d>(pts.begin(), pts.end());
}

JPoint3dArray List(std::initializer_list<JPoint3d> pts) {
  JPoint3dArray out;
  for (const JPoint3d& p : pts) out.Add(p);
  return out;
}

void ExpectPoint(const JPoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(PointValues, PointGroupsAndTextPointsRoundTrip) {
  JVariable pg = Group(3, {{"9", "9", "9"}, {"9", "9", "9"}, {"9", "9", "9"}});
  JPoint3dArray two = List({JPoint3d(1, 2, 3), JPoint3d(4.5, 5, -6)});
  // Two points replace the three old rows completely, with x, y and z in a column each. A leftover
  // row would read back as a third point.
  pg.SetValue(two, 0);
  const CTableParam& table = pg.GetVarArrayPtr()->m_sets;
  EXPECT_EQ(table.m_nRow, 2);
  EXPECT_EQ(table.m_nCol, 3);
  std::vector<JPoint3d> back = Points(pg, 0);
  ASSERT_EQ(back.size(), 2u);
  ExpectPoint(back[1], 4.5, 5, -6);

  // A text table keeps a whole point in one cell, so one column is enough and column 1 yields no
  // points.
  JVariable tg(2, "", "tg", "");
  tg.m_nStat = 1;
  tg.SetValue(two, 0);
  EXPECT_EQ(tg.GetVarArrayPtr()->m_sets.m_nCol, 1);
  back = Points(tg, 0);
  ASSERT_EQ(back.size(), 2u);
  ExpectPoint(back[0], 1, 2, 3);
  EXPECT_TRUE(Points(tg, 1).empty());

  JVariable tp(1, "", "p", "");
  tp.m_nStat = 1;
  tp.SetValue(two, 0);
  // A text variable holds several points as one line each.
  EXPECT_EQ(tp.m_sValue, "1,2,3\n4.5,5,-6");
  back = Points(tp, 0);
  ASSERT_EQ(back.size(), 2u);
  ExpectPoint(back[1], 4.5, 5, -6);
}

TEST(PointValues, PointTestByKindCustAndMode) {
  struct Case {
    int type, stat, cust, mode0, mode1, mode2;
  } cases[] = {
      {2, 3, 0, 1, 1, 1}, {2, 3, 4, 0, 1, 1}, {2, 3, 3, 1, 0, 1}, {2, 3, 2, 0, 0, 0},
      {1, 1, 0, 1, 1, 1}, {1, 1, 5, 0, 0, 0}, {1, 1, 6, 1, 0, 1}, {1, 1, 7, 0, 1, 1},
      {1, 0, 0, 0, 0, 0}, {0, -1, 0, 0, 0, 0},
  };
  // Cust 0 passes in all three modes. Mode 0 rejects codes 4 (group) and 7 (text), mode 1 rejects
  // 3 and 6, and mode 2 accepts all four. Group code 2 and text code 5 never pass.
  for (const Case& c : cases) {
    JVariable v;
    v.m_nType = c.type;
    v.m_nStat = c.stat;
    v.m_nCust = c.cust;
    EXPECT_EQ(v.IsPointVar(0), c.mode0) << c.type << "," << c.stat << "," << c.cust;
    EXPECT_EQ(v.IsPointVar(1), c.mode1) << c.type << "," << c.stat << "," << c.cust;
    EXPECT_EQ(v.IsPointVar(2), c.mode2) << c.type << "," << c.stat << "," << c.cust;
  }
}

TEST(PointValues, ListPointVariables) {
  JVariableArray list;
  JVariable p1(1, "0,0,0", "p1", "");
  p1.m_nStat = 1;
  JVariable n(0, "1", "n", "");
  JVariable pg = Group(3, {{"0", "0", "0"}, {"1", "1", "1"}});
  JVariable p2 = p1;
  p2.m_sName = "p2";
  list.Add(p1);
  list.Add(n);
  list.Add(pg);
  list.Add(p2);
  EXPECT_EQ(list.GetPointVarCount(), 2);
  EXPECT_EQ(list.FindPointVar(0, 1), 2);

  CIntArray vars, items;
  // The two arrays run in parallel with one entry per point. A single point has item -1, while the
  // group at index 2 appears twice, with its rows 0 and 1.
  EXPECT_EQ(list.GetPointVar(1, vars, items, -1), 1);
  EXPECT_EQ(std::vector<int>(vars.begin(), vars.end()), (std::vector<int>{0, 2, 2, 3}));
  EXPECT_EQ(std::vector<int>(items.begin(), items.end()), (std::vector<int>{-1, 0, 1, -1}));
  vars.clear();
  items.clear();
  list.GetPointVar(1, vars, items, 1);
  EXPECT_EQ(vars.size(), 2u);

  JPoint3dArray one = List({JPoint3d(7, 8, 9)});
  list.SetPointVarValue(one);
  EXPECT_EQ(list.GetValue("p1"), "7,8,9");
  EXPECT_EQ(list.GetValue("p2"), "7,8,9");  // the last point repeats
  JPoint3dArray none;
  // An empty list has no last point to repeat, so the variables are set to the origin.
  list.SetPointVarValue(none);
  EXPECT_EQ(list.GetValue("p2"), "0,0,0");

  JPoint3dArray moved = List({JPoint3d(5, 6, 7), JPoint3d(1, 2, 3)});
  // The second argument limits the write to the variable at that index. Row 1 of the group gets
  // the second point, and the query reads it back whole.
  list.SetPointVarValue(moved, 2);
  EXPECT_EQ(list.GetValue("tb,1,0"), "1,2,3");
  list.SetPointVarValue(moved, 1);  // not a point group: nothing
  EXPECT_EQ(list.GetValue("n"), "1");
}

TEST(PointValues, ProjectionOfDraggedPoints) {
  struct Case {
    const char* projection;
    JPoint3d in;
    JPoint3d out;
  } cases[] = {
      {"P0,0,1,0,0,0", JPoint3d(1, 2, 3), JPoint3d(1, 2, 3)},
      {"X1,2,3", JPoint3d(1, 2, 3), JPoint3d(1, 2, 3)},
      {"", JPoint3d(1, 2, 3), JPoint3d(1, 2, 3)},
      {"p0,0,1,5", JPoint3d(1, 2, 0), JPoint3d(1, 2, 5)},  // origin = unit normal * d
      {"P0,0,2,1,2,3", JPoint3d(1, 1, 1), JPoint3d(2, 3, 4)},
      {"P1,0,0", JPoint3d(0, 0, 2), JPoint3d(2, 0, 0)},
      {"P", JPoint3d(1, 2, 3), JPoint3d(1, 2, 3)},  // no normal: no plane
      {"L0,0,0,1,0,0", JPoint3d(2, 3, 0), JPoint3d(-2, 0, 0)},
      {"L0,0,1,0,0,0", JPoint3d(3, 4, 0), JPoint3d(0, 0, 5)},
      {"L0,0,1,0,0,0", JPoint3d(-3, -4, 0), JPoint3d(0, 0, -5)},
      {"l0,0,1", JPoint3d(3, 4, 2), JPoint3d(0, 0, 2)},
  };
  for (const Case& c : cases) {
    // ExpectPoint checks in a helper, so a failure would not tell which case it belongs to without
    // this trace.
    SCOPED_TRACE(c.projection);
    // For a plane the point is taken as local coordinates: with normal 0,0,2 and origin 1,2,3 the
    // point 1,1,1 lands on 2,3,4. For a line along z, 3,4,2 gives its z of 2, but 3,4,0 has no
    // part along the line and its length 5 is used, negative for -3,-4,0.
    JPoint3d p = JVariable::MovePtByProject(c.projection, c.in);
    ExpectPoint(p, c.out.x, c.out.y, c.out.z);
  }
}

}  // namespace
