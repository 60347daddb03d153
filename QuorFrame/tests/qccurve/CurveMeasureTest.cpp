/*
 * Checks measuring along curves and finding crossings, both by entity id and from plain numbers.
 * Answers start with a flag or a count; when that is 0, the values after it may be zeros, empty or
 * a clamped place, so the first text must be read before the rest. Most measuring calls take a
 * mode that switches between distance and curve parameter. One test calls the functions directly,
 * after a run has created the entities, and reads the shared result list.
 */
#include "CurveRun.h"

namespace {

using qccurvetest::CurveRun;
using Measure = CurveRun;

TEST_F(Measure, LineLengthParameterAndPoints) {
  // On a line, CurvePointAtDist clamps places beyond the ends and still flags them 1.
  // CurveDistAtPoint does not clamp: (5,0,0) gives 5 on a line of length 3. CurveClosestPoint also
  // measures to the endless line, but flags 0 when the foot lies off the segment.
  Expect({"local l = qc('TLine', '0,0,0', '3,0,0')", "show(qc('CurveEndDist', l, 0))",
          // A line's parameter runs 0..1: its end parameter is 1, not left unset.
          "show(qc('CurveEndDist', l, 1))", "show(qc('CurvePointAtDist', l, 0.5, 1))",
          "show(qc('CurvePointAtDist', l, 2, 1))", "show(qc('CurvePointAtDist', l, -1, 0))",
          "show(qc('CurvePointAtDist', l, 5, 0))", "show(qc('CurveDistAtPoint', l, '5,0,0', 0))",
          "show(qc('CurveDistAtPoint', l, '1.5,2,0', 1))",
          "show(qc('CurveClosestPoint', l, '5,1,0'))", "show(qc('CurveClosestPoint', l, '1,1,0'))"},
         {"1|3", "1|1", "1|1.5,0,0", "1|3,0,0", "1|0,0,0", "1|3,0,0", "1|5|0,0,0|0",
          "1|0.5|0,0,0|0", "0|5,0,0", "1|1,0,0"});
}

TEST_F(Measure, ModeTextsSelectDistanceOrParameter) {
  std::vector<std::string> code{"local l = qc('TLine', '0,0,0', '4,0,0')"};
  // Texts that do not read as a positive number select distance. The line is 4 long so that its
  // length cannot be mistaken for its end parameter 1.
  for (const char* mode : {"0", "-1", "'x'", "''"})
    code.push_back(std::string("show(qc('CurveEndDist', l, ") + mode + "))");
  for (const char* mode : {"1", "7"})
    code.push_back(std::string("show(qc('CurveEndDist', l, ") + mode + "))");
  Expect(code, {"1|4", "1|4", "1|4", "1|4", "1|1", "1|1"});
}

TEST_F(Measure, ArcsAndCircles) {
  // An arc clamps as a line does but flags it 0: distance -1 gives the start (2,0,0). A point is
  // matched by its direction from the centre, so (0,5,0) lands on the arc's end at 2 * pi / 2 =
  // 3.141593, while (0,-5,0) is outside the sweep.
  Expect({"local a = qc('TArc', '0,0,0', 2, 0, math.pi / 2)", "show(qc('CurveEndDist', a, 0))",
          "show(qc('CurveEndDist', a, 1))", "show(qc('CurvePointAtDist', a, -1, 0))",
          "show(qc('CurvePointAtDist', a, 9, 0))", "show(qc('CurvePointAtDist', a, 0.5, 1))",
          "show(qc('CurveDistAtPoint', a, '0,5,0', 0))",
          "show(qc('CurveDistAtPoint', a, '0,-5,0', 0))", "local c = qc('TCircle', '0,0,0', 1)",
          "show(qc('CurveEndDist', c, 0))",
          // No length, no parameter: refused rather than "1" with an unset value.
          "show(qc('CurveEndDist', c, 1))", "show(qc('CurvePointAtDist', c, 1, 0))",
          "show(qc('CurveClosestPoint', c, '3,0,0'))"},
         {"1|3.141593", "1|1", "0|2,0,0", "0|0,2,0", "1|1.414214,1.414214,0", "1|3.141593|0,0,0|0",
          "0|0|0,0,0|0", "0|0", "0|0", "0|0,0,0", "0|0,0,0"});
}

TEST_F(Measure, PolylineCountsSegments) {
  // Parameter 1.5 is halfway along the second segment, at (10,5,0), and closing the polyline adds
  // a third segment. In distance mode the parameter follows as the last value; in parameter mode
  // it takes the second place and the last is 0. For (12,-2,0) the flag is 0, though the vertex
  // and its distance 10 are filled in.
  Expect({"local p = qc('TPline', '0,0,0:10,0,0:10,10,0', 0)", "show(qc('CurveEndDist', p, 0))",
          // End parameter: two segments, not three vertices.
          "show(qc('CurveEndDist', p, 1))", "show(qc('CurvePointAtDist', p, 1.5, 1))",
          "show(qc('CurveDistAtPoint', p, '10,5,0', 0))",
          "show(qc('CurveDistAtPoint', p, '10,5,0', 1))",
          // Beyond the outer side of the corner no segment has a foot: the vertex.
          "show(qc('CurveDistAtPoint', p, '12,-2,0', 0))",
          "local c = qc('TPline', '0,0,0:10,0,0:10,10,0', 1)", "show(qc('CurveEndDist', c, 1))"},
         {"1|20", "1|2", "1|10,5,0", "1|15|10,5,0|1.5", "1|1.5|10,5,0|0", "0|10|10,0,0|1", "1|3"});
}

// Called directly, as the CAD plug-in calls them: no entity or no curve writes nothing,
// so the caller still reads what the call before left.
TEST_F(Measure, UnknownIdsAndNonCurvesLeaveTheResultsAlone) {
  ASSERT_EQ(Run({"qc('TLine', '0,0,0', '3,0,0')", "qc('TText')"}), 1) << out.m_sError;
  // These calls happen outside a run, so the running script's output is pointed at the fixture's,
  // where the line and the text were stored.
  RunningScript()->m_pOut = &out;
  CSTDGlobeInfo* g = STDGlobeInfo();
  void (*fns[])() = {&CRunJImage::CurveEndDist, &CRunJImage::CurveDistAtPoint,
                     &CRunJImage::CurveClosestPoint, &CRunJImage::CurvePointAtDist,
                     &CRunJImage::CurveIntersect};
  // Ids -1 and 2 name no entity, and 1 is the text.
  for (const char* id : {"-1", "2", "1"}) {
    for (auto fn : fns) {
      g->SetParameter();
      g->SetParameter(id, 0);
      // CurveIntersect takes two ids, so the same id also fills the second place.
      g->SetParameter(id, 1);
      g->SetParameter("1,0,0", 2);
      g->SetResult("keep");
      g->AddResult("these");
      fn();
      EXPECT_EQ(g->GetResult(0), "keep") << id;
      EXPECT_EQ(g->GetResult(1), "these") << id;
    }
  }
}

using Inter = CurveRun;

TEST_F(Inter, LineAndCircleNumbers) {
  Expect({"show(qc('InterLineCir', '-10,3,0', '10,3,0', '0,0,0', 5, 0))",
          // Touching: the one contact point, as two circles touching give.
          "show(qc('InterLineCir', '-10,3,0', '10,3,0', '0,0,0', 3, 0))",
          "show(qc('InterLineCir', '-10,3.000001,0', '10,3.000001,0', '0,0,0', 3, 0))",
          // The crossing due east of the centre counts like any other.
          "show(qc('InterLineCir', '0,0,0', '10,0,0', '0,0,0', 5, 0))",
          "show(qc('InterLineCir', '0,0,0', '10,0,0', '0,0,0', 5, 1))",
          "show(qc('InterLineCir', '5,-10,0', '5,10,0', '0,0,0', 5, 0))",
          "show(qc('InterLineCir', '-10,6,0', '10,6,0', '0,0,0', 5, 0))",
          "show(qc('InterLineCir', '-10,3,0', '10,3,0', '0,0,0', '', 0))"},
         {"2|-4,3,0|4,3,0", "1|0,3,0|0,0,0", "1|0,3.000001,0|0,0,0", "1|5,0,0|0,0,0",
          "2|5,0,0|-5,0,0", "1|5,0,0|0,0,0", "0|0,0,0|0,0,0", "0|0,0,0|0,0,0"});
}

TEST_F(Inter, ArcsAndCirclesNumbers) {
  // Crossings outside an arc's sweep are dropped: the quarter arc keeps (4,3,0) and loses
  // (-4,3,0). Circles 8 apart meet at (4,3) and (4,-3); the lower half of one and the upper half
  // of the other share neither.
  Expect(
      {// The segment ends before the arc; extended, the endless line crosses twice.
       "show(qc('InterLineArc', '-10,3,0', '-8,3,0', '0,0,0', 5, 0, math.pi, 0))",
       "show(qc('InterLineArc', '-10,3,0', '-8,3,0', '0,0,0', 5, 0, math.pi, 1))",
       "show(qc('InterLineArc', '-10,3,0', '10,3,0', '0,0,0', 5, 0, math.pi / 2, 0))",
       "show(qc('InterCirCir', '0,0,0', 5, '8,0,0', 5))",
       "show(qc('InterCirCir', '0,0,0', 5, '10,0,0', 5))",
       "show(qc('InterCirCir', '0,0,0', 5, '11,0,0', 5))",
       "show(qc('InterArcCir', '0,0,0', 5, 0, math.pi, '8,0,0', 5))",
       "show(qc('InterArcArc', '0,0,0', 5, math.pi, 2 * math.pi, '8,0,0', 5, 0, math.pi))"},
      {"0|0,0,0|0,0,0", "2|-4,3,0|4,3,0", "1|4,3,0|0,0,0", "2|4,3,0:4,-3,0", "1|5,0,0", "0|",
       "1|4,3,0", "0|"});
}

TEST_F(Inter, EntitiesOfEveryKind) {
  // The crossing at the polyline's corner lies on two segments but is reported once. Lines a and b
  // would meet at (4,20,0) if extended, outside both, so the count is 0. That differs from (none),
  // which comes back when an id names no curve, as with the text and 99.
  Expect(
      {"local p = qc('TPline', '0,0,0:10,0,0:10,10,0', 0)",
       "local l = qc('TLine', '5,-5,0', '15,5,0')",  // through the corner (10,0)
       "show(qc('CurveIntersect', p, l, 0))", "local a = qc('TLine', '0,20,0', '1,20,0')",
       "local b = qc('TLine', '5,21,0', '6,22,0')", "show(qc('CurveIntersect', a, b, 0))",
       "local c1 = qc('TLine', '0,30,0', '4,30,0')", "local c2 = qc('TLine', '4,30,0', '9,30,0')",
       "show(qc('CurveIntersect', c1, c2, 0))",
       // Collinear overlap: the shared stretch by its two ends.
       "local o1 = qc('TLine', '0,40,0', '6,40,0')", "local o2 = qc('TLine', '9,40,0', '2,40,0')",
       "show(qc('CurveIntersect', o1, o2, 0))", "local ci = qc('TCircle', '0,50,0', 5)",
       "local e = qc('TLine', '0,50,0', '10,50,0')", "show(qc('CurveIntersect', e, ci, 0))",
       "show(qc('CurveIntersect', ci, e, 0))", "local tg = qc('TLine', '-10,55,0', '10,55,0')",
       "show(qc('CurveIntersect', tg, ci, 0))", "local t = qc('TText')",
       "show(qc('CurveIntersect', p, t, 0))", "show(qc('CurveIntersect', 99, p, 0))"},
      {"1|10,0,0", "0|", "1|4,30,0", "2|2,40,0:6,40,0", "1|5,50,0", "1|5,50,0", "1|0,55,0",
       "(none)", "(none)"});
}

}  // namespace
