/*
 * Checks the functions that make or change curves: offset, break, merge, thinning, smoothing,
 * sorting, outlines from faces and selection by kind. The expected answers rest on ids being
 * handed out from 0 in order of creation, so an extra entity in a script shifts the numbers after
 * it. Id lists shorten three or more neighbours to a run such as 5-7, while a pair stays 1:2.
 * Where geometry matters, it is read back from the run's database through PlineAt.
 */
#include <cmath>

#include "CurveRun.h"

namespace {

using qccurvetest::CurveRun;
using Edit = CurveRun;

TEST_F(Edit, OffsetToEitherSideAndRangesOfIds) {
  // A positive distance goes to the left of the line's direction, a negative one to the right. The
  // three lines and first two offsets take ids 0 to 4, so the list call makes 5-7 and its repeat
  // 8-10. Entity 10 comes from y = 20, moved by 1 twice.
  ASSERT_EQ(Run({"local l = qc('TLine', '0,0,0', '10,0,0')", "show(qc('CurveOffset', l, 2))",
                 "show(qc('CurveOffset', l, -2))", "local a = qc('TLine', '0,10,0', '10,10,0')",
                 "local b = qc('TLine', '0,20,0', '10,20,0')",
                 "local ids = qc('CurveOffset', l .. ':' .. a .. ':' .. b, 1)", "show(ids)",
                 // The answer passed straight back names all three.
                 "show(qc('CurveOffset', ids, 1))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "5-7", "8-10"}));
  ASSERT_NE(PlineAt(1), nullptr);
  EXPECT_EQ(PlineAt(1)->m_Points.GetDataToString(":", ""), "0,2,0:10,2,0");
  EXPECT_EQ(PlineAt(2)->m_Points.GetDataToString(":", ""), "0,-2,0:10,-2,0");
  EXPECT_EQ(PlineAt(10)->m_Points.GetDataToString(":", ""), "0,22,0:10,22,0");
}

TEST_F(Edit, FailedOffsetsAddNothing) {
  // A line without length has no direction to offset along.
  ASSERT_EQ(Run({"local z = qc('TLine', '1,1,0', '1,1,0')", "local t = qc('TText')",
                 "show(qc('CurveOffset', z .. ':' .. t .. ':99', 2))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"(none)"}));
  // The zero-length line, the text and the unknown id 99 are each passed over, so the database
  // still holds just the two entities the script made.
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 2);
}

TEST_F(Edit, BreakAtPointsInAnyOrder) {
  // Break points move to the nearest place on the polyline and are taken in order along it: (11,6)
  // becomes (10,6) at distance 16, (5,-1) becomes (5,0) at distance 5. The repeated point adds no
  // cut, so two breaks give three pieces.
  ASSERT_EQ(Run({"local p = qc('TPline', '0,0,0:10,0,0:10,10,0', 0)",
                 "show(qc('CurveBreak', p, '10,4,0'))",
                 // Beside the polyline, twice, out of order: two breaks.
                 "show(qc('CurveBreak', p, '11,6,0:5,-1,0:11,6,0'))",
                 "show(qc('CurveBreak', 99, '1,0,0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1:2", "3-5", "(none)"}));
  EXPECT_EQ(PlineAt(1)->m_Points.GetDataToString(":", ""), "0,0,0:10,0,0:10,4,0");
  EXPECT_EQ(PlineAt(2)->m_Points.GetDataToString(":", ""), "10,4,0:10,10,0");
  EXPECT_EQ(PlineAt(3)->m_Points.GetDataToString(":", ""), "0,0,0:5,0,0");
  EXPECT_EQ(PlineAt(5)->m_Points.GetDataToString(":", ""), "10,6,0:10,10,0");
  EXPECT_EQ(PlineAt(0)->m_Points.GetSize(), 3);  // the original stays
}

TEST_F(Edit, MergeJoinsEndsAndClosesRings) {
  ASSERT_EQ(
      Run({"local a = qc('TLine', '0,0,0', '5,0,0')", "local b = qc('TLine', '5,0,0', '5,5,0')",
           "local t = qc('TText')", "show(qc('CurveMerge', a .. ':' .. t .. ':' .. b, 0))",
           "local s1 = qc('TLine', '0,10,0', '4,10,0')",
           "local s2 = qc('TLine', '4,14,0', '4,10,0')",
           "local s3 = qc('TLine', '4,14,0', '0,14,0')",
           "local s4 = qc('TLine', '0,14,0', '0,10.001,0')",
           "show(qc('CurveMerge', s1 .. '-' .. s4, 0.01))"}),
      1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"3", "8"}));
  ASSERT_NE(PlineAt(3), nullptr);
  EXPECT_EQ(PlineAt(3)->m_Points.GetSize(), 3);
  EXPECT_EQ(PlineAt(3)->m_bClosed, 0);
  ASSERT_NE(PlineAt(8), nullptr);
  // The ends (0,10) and (0,10.001) lie within the 0.01 tolerance, so the closed flag joins them
  // and the doubled corner is dropped. s2 runs against the direction of the others and still
  // joins.
  EXPECT_EQ(PlineAt(8)->m_Points.GetSize(), 4);
  EXPECT_EQ(PlineAt(8)->m_bClosed, 1);
}

TEST_F(Edit, MergePointCountsEveryPolyline) {
  std::string a, b;
  for (int i = 0; i <= 100; ++i) {
    // Appending e-2 to a whole number writes 101 points 0.01 apart, far closer than the tolerance
    // of 0.5.
    a += (i ? ":" : "") + std::to_string(i) + "e-2,0,0";
    b += (i ? ":" : "") + std::to_string(i) + "e-2,5,0";
  }
  ASSERT_EQ(Run({"local a = qc('TPline', '" + a + "', 0)", "local b = qc('TPline', '" + b + "', 0)",
                 "show(qc('CurveMergePoint', a .. ':' .. b, 0.5))"}),
            1)
      << out.m_sError;
  // CurveMergePoint thins the polylines in place, so the original ids are read again.
  ASSERT_NE(PlineAt(0), nullptr);
  const int kept = PlineAt(0)->m_Points.GetSize();
  EXPECT_GE(kept, 2);
  EXPECT_LT(kept, 10);
  EXPECT_EQ(PlineAt(1)->m_Points.GetSize(), kept);
  // The total over both polylines, not the last one's share.
  EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(2 * (101 - kept))}));
}

TEST_F(Edit, SmoothProjectAndSort) {
  // A circle in 24 steps yields 25 points because the first is repeated at the end. The projection
  // at pi / 4 through (2,7,9) gives z = x - 2, so x = 10 becomes 8. References replace the points'
  // own places when sorting: (8,0,0) keyed by (1,0,0) precedes (2,0,0) keyed by (9,0,0). An
  // unknown curve hands the list back unchanged.
  Expect(
      {"local l = qc('TLine', '0,0,0', '10,0,0')", "local c = qc('TCircle', '0,0,0', 1)",
       "show(qc('CurveSmooth', l, 24, 0))",
       "local _, colons = string.gsub(qc('CurveSmooth', c, 24, 0), ':', '') print(colons + 1)",
       "local pts = qc('CurveSmooth', c, 24, 0)",
       "print(pts:match('^[^:]*') == pts:match('[^:]*$'))",
       "show(qc('CurveProjection', l, '0,0,0', 0, 24, 0))",
       "show(qc('CurveProjection', l, '2,7,9', math.pi / 4, 24, 0))",
       "show(qc('CurveSortByDist', l, '8,0,0:2,0,0:5,0,0', ''))",
       "show(qc('CurveSortByDist', l, '8,0,0:2,0,0', '1,0,0:9,0,0'))",
       // More references than points: each point keyed by its own reference.
       "show(qc('CurveSortByDist', l, '8,0,0:2,0,0', '9,0,0:1,0,0:5,0,0'))",
       "show(qc('CurveSortByDist', 99, '8,0,0:2,0,0', ''))", "show(qc('CurveSmooth', 99, 24, 0))"},
      {"0,0,0:10,0,0", "25", "true", "0,0,0:10,0,0", "0,0,-2:10,0,8", "2,0,0:5,0,0:8,0,0",
       "8,0,0:2,0,0", "2,0,0:8,0,0", "8,0,0:2,0,0", "(none)"});
}

TEST_F(Edit, FacesBecomeClosedFilledOutlines) {
  // Each face becomes its own polyline in the solid's colour, entity 2 from the triangle and 3
  // from the four-point face; the line and the unknown 77 give nothing.
  ASSERT_EQ(Run({"local l = qc('TLine', '0,0,0', '1,0,0')",
                 "local s = qc('TSolid', '0,0,0:1,0,0:1,1,0;0,0,1:1,0,1:1,1,1:0,1,1', 3)",
                 "show(qc('Face2Hatch', l .. ':' .. s .. ':77'))", "show(qc('Face2Hatch', l))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"2:3", "(none)"}));
  for (int id : {2, 3}) {
    JPolyLine* p = PlineAt(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_bFill, 1);
    EXPECT_EQ(p->m_bClosed, 1);
    EXPECT_EQ(p->m_sHatch, "");
    EXPECT_EQ(p->m_nColor, 3);
  }
  EXPECT_EQ(PlineAt(2)->m_Points.GetDataToString(":", ""), "0,0,0:1,0,0:1,1,0");
  EXPECT_EQ(PlineAt(3)->m_Points.GetSize(), 4);
}

TEST_F(Edit, SelectByKindAndErased) {
  // An empty filter means all entities not erased. The word erase adds erased ones to the kinds
  // beside it and selects nothing alone. Kinds ignore case and spaces but need the whole word, and
  // ids come out ascending whatever the order of the words.
  Expect(
      {"for i = 0, 4 do qc('TLine', '0,0,0', i .. ',1,0') end", "qc('TCircle', '0,0,0', 1)",
       "qc('TText')", "qc('TErase', 2)", "show(qc('SelectDb', ''))", "show(qc('SelectDb', 'all'))",
       "show(qc('SelectDb', 'all,erase'))", "show(qc('SelectDb', 'erase'))",
       "show(qc('SelectDb', 'line, circle'))", "show(qc('SelectDb', 'LINE'))",
       "show(qc('SelectDb', 'lin'))", "show(qc('SelectDb', 'text,erase,line'))"},
      {"0:1:3-6", "0:1:3-6", "0-6", "(none)", "0:1:3-5", "0:1:3:4", "(none)", "0-4:6"});
}

}  // namespace
