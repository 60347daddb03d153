/*
 * Checks transition-curve and road-corner functions against numbers that can be worked out by
 * hand. Most tests send Lua lines through the fixture and compare the printed text with fixed
 * strings. Results of one call become parameters of the next: the element test packs what
 * ClothoidR2R returns into the list its lookups take, and the corner test reuses the texts from
 * ClothoidJD. The last test bypasses Lua and goes through the shared STDGlobeInfo object, so
 * parameters must be set before the call and results read after it.
 */
#include <sstream>

#include "CurveRun.h"
#include "QuorView/JGeoRR.h"

namespace {

using qccurvetest::CurveRun;
using Clothoid = CurveRun;

TEST_F(Clothoid, SeriesAndRelations) {
  // With length 100 and radius 300 the two-term series gives x = 100 - 100^5 / (40 * 300^2 *
  // 100^2) = 99.722222; term counts 0, 1 and empty print the same as 2. The relations follow A^2 =
  // R * L: ClothoidR(-50, 100) is 100^2 / -50 = -200 and keeps the sign, ClothoidLs(100, -200)
  // drops it. A zero divisor answers 0.
  Expect({"show(qc('ClothoidPtByLc', 100, 100, 300, 2))",
          "show(qc('ClothoidPtByLc', 0, 100, 300, 2))", "show(qc('ClothoidCirCen', 100, 300, 2))",
          "for _, n in ipairs({0, 1, ''}) do print(qc('ClothoidPtByLc', 100, 100, 300, n) == "
          "qc('ClothoidPtByLc', 100, 100, 300, 2)) end",
          "print(qc('ClothoidPtByLc', 250, 100, 300, 9) == qc('ClothoidPtByLc', 250, 100, 300, 6))",
          "print(qc('ClothoidPtByLc', 250, 100, 300, 6) ~= qc('ClothoidPtByLc', 250, 100, 300, 4))",
          "print(qc('ClothoidCirCen', 250, 300, 9) == qc('ClothoidCirCen', 250, 300, 5))",
          "show(qc('ClothoidR', -50, 100))", "show(qc('ClothoidLs', 100, -200))",
          "show(qc('ClothoidA', -200, 50))", "show(qc('ClothoidR', 0, 100))",
          "show(qc('ClothoidLs', 100, 0))"},
         {"99.722222,5.544533", "0,0", "49.953704,1.387511", "true", "true", "true", "true", "true",
          "true", "-200", "50", "100", "0", "0"});
}

TEST_F(Clothoid, NoParameterAnswersEmptyRatherThanInfinities) {
  // A zero length or radius would be a divisor in the series, and empty texts are treated alike.
  // For the circle centre only the radius divides, so length 0 gives 0,0 there.
  Expect({"show(qc('ClothoidPtByLc', 10, 0, 300, 2))", "show(qc('ClothoidPtByLc', 10, 100, 0, 2))",
          "show(qc('ClothoidPtByLc', 10, '', '', 2))", "show(qc('ClothoidCirCen', 100, 0, 2))",
          "show(qc('ClothoidCirCen', 0, 300, 2))"},
         {"(none)", "(none)", "(none)", "(none)", "0,0"});
}

TEST_F(Clothoid, ElementTypesAndTheGoverningRadius) {
  // The first result sorts the end radii: 0 both straight, 1 equal, 2 one end straight, 3 curved
  // the same way, 4 curved opposite ways. The second is the tighter radius without its sign, so
  // 300 and -600 give 300. A radius of 0.000001 sorts as straight, yet is still handed back.
  Expect({"show(qc('ClothoidR2RType', 0, 0))", "show(qc('ClothoidR2RType', 300, 300))",
          "show(qc('ClothoidR2RType', 0, 300))", "show(qc('ClothoidR2RType', 300, 0))",
          "show(qc('ClothoidR2RType', 600, 300))", "show(qc('ClothoidR2RType', 300, -600))",
          "show(qc('ClothoidR2RType', 0.000001, 0))"},
         {"0|0", "1|300", "2|300", "2|300", "3|300", "4|300", "0|0.000001"});
}

TEST_F(Clothoid, ElementComputedCarriedAndAsked) {
  ASSERT_EQ(
      Run({"local r = {qc('ClothoidR2R', '0,0', 0, 100, 0, 300, 1, 2, 3)}", "show(table.unpack(r))",
           // The twenty values a script carries: inputs and computed values.
           "local e = {0, r[12], '0,0', 0, 100, 0, 300, 1, r[1], r[2], r[3], r[4], r[5], r[6],"
           " r[7], r[8], r[9], r[10], r[11], 2}",
           "show(qc('ClothoidR2Rpt', 0, table.unpack(e)))",
           "show(qc('ClothoidR2Rpt', 100, table.unpack(e)))",
           "local _, p = qc('ClothoidR2Rpt', 40, table.unpack(e))",
           "local ok, s = qc('ClothoidR2RLc', p, table.unpack(e))", "show(ok, s)",
           // An element never computed has nothing to settle on.
           "print((qc('ClothoidR2RLc', '5,5', table.unpack({0, -1}))))",
           "local z = {qc('ClothoidR2R', '3,4', 0.5, 0, 0, 300, 1, 2, 3)}", "show(z[1], z[2])",
           "local w = {qc('ClothoidR2R', '0,0', 0, 100, 300, 0, 1, 2, 3)}", "show(w[11], w[12])"}),
      1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
  // The end heading is L / 2R = 100 / 600, and the tenth value is A = sqrt(100 * 300) =
  // 173.205081. The twelfth, the type, moves to second place in e, ahead of the inputs.
  EXPECT_EQ(lines[0],
            "99.722222,5.544533|0.166666|0,0|0|0|300|0|100|99.722222,5.544533|173.205081|1|2");
  EXPECT_EQ(lines[1], "1|0,0|0");
  EXPECT_EQ(lines[2].substr(0, 21), "1|99.722222,5.544533|");
  EXPECT_EQ(lines[3], "1|40");
  EXPECT_EQ(lines[4], "0");
  EXPECT_EQ(lines[5], "3,4|0.5");
  EXPECT_EQ(lines[6], "-1|2");
}

TEST_F(Clothoid, CornerWithoutTransitions) {
  ASSERT_EQ(Run({"local r = {qc('ClothoidJD', '0,0', '100,0', '100,100', 50, 0, 0, 0, 0, 3)}",
                 "show(r[1], r[2], r[3], r[4], r[5], r[6])", "print(r[9])",
                 "print((qc('ClothoidJD', '0,0', '100,0', '100,-100', 50, 0, 0, 0, 0, 3)))",
                 "local P = {'0,0', '100,0', '100,100', 50, 0, 0, 0, 0, 3}",
                 "show(qc('ClothoidJDpt', 0, table.unpack(P)))",
                 "show(qc('ClothoidJDpt', -20, table.unpack(P)))",
                 "show(qc('ClothoidJDpt', 128.539816, table.unpack(P)))",
                 // Beyond the end of the exit straight there is no point.
                 "show(qc('ClothoidJDpt', 128.55, table.unpack(P)))",
                 "show(qc('ClothoidJDCcPt', 0, r[9], r[7], r[8]))",
                 "show(qc('ClothoidJDCcPt', 400, r[9], r[7], r[8]))",
                 "local q = (50 + 50 * math.sqrt(0.5)) .. ',' .. (50 - 50 * math.sqrt(0.5))",
                 "show(qc('ClothoidJDLc', q, table.unpack(P)))",
                 "show(qc('ClothoidJDCcLc', q, r[9], r[7], r[8]))"}),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 11u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "1|50,50|50,0|100,50|50,0|100,50");
  // The literal is split after the degree sign because a hex escape takes in all hex digits that
  // follow, so the 0 of the minutes would become part of it.
  EXPECT_NE(lines[1].find("90\xC2\xB0"
                          "0'0\""),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[1].find(";78.540;20.711"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "-1");
  // ClothoidJDpt counts from the start of the curve at (50,0), so -20 lies on the entry straight
  // at (30,0), and the far end is 78.539816 of arc plus 50 of exit straight.
  EXPECT_EQ(lines[3], "0|50,0|0");
  EXPECT_EQ(lines[4], "0|30,0|0");
  EXPECT_EQ(lines[5].substr(0, 9), "4|100,100");
  EXPECT_EQ(lines[6], "-1|0,0|0");
  EXPECT_EQ(lines[7], "0|0,0|0");  // from the texts, chainage 0 is the previous point
  EXPECT_EQ(lines[8], "-1|0,0|0");
  EXPECT_EQ(lines[9], "1|89.269908|85.355339,14.644661|0.785398");
  EXPECT_EQ(lines[10].substr(0, 10), "1|89.26990");
}

}  // namespace

namespace {

using qccurvetest::CurveRun;
using Corner = CurveRun;

// Transitions far too long for the radius: the arc's ends lie more than a diameter
// apart, so there is no centre; the corner is refused rather than drawn around one
// made up.
TEST_F(Corner, RadiusShorterThanHalfTheChordIsRefused) {
  // Long transitions alone are no reason to refuse: a length of 80 with radius 20 still works in
  // the third corner.
  Expect({"show(qc('ClothoidJD', '0,0', '100,0', '200,10', 5, 50, 50, 0, 0, 3))",
          "show(qc('ClothoidJD', '0,0', '100,0', '200,10', 10, 60, 20, 0, 0, 3))",
          "print((qc('ClothoidJD', '0,0', '100,0', '200,10', 20, 80, 10, 0, 0, 3)))",
          "print((qc('ClothoidJD', '0,0', '100,0', '200,100', 300, 50, 50, 0, 0, 3)))"},
         {"(none)", "(none)", "1", "1"});
}

// The unregistered crossing of a trace line with an element: "1" and the crossing when
// there is one, "0" when the line misses the element.
TEST_F(Corner, ElementCrossingReportsWhetherFound) {
  JGeoRR rr(JPoint3d(0, 0, 0), 0, 100, 0, 300, 1, 2, 3);
  rr.Calc();
  CSTDGlobeInfo* g = STDGlobeInfo();
  auto cross = [&](const char* a, const char* b) {
    g->SetParameter();
    g->SetParameter(a, 0);
    g->SetParameter(b, 1);
    std::stringstream in(rr.GetDataString(";"));
    // The element's values follow the line's two points, so they start at index 2; an empty field
    // between separators still takes up an index.
    int i = 2;
    for (std::string v; std::getline(in, v, ';');) g->SetParameter(v, i++);
    CRunJImage::R2RInter();
    std::vector<std::string> r;
    for (int k = 0; k < 4; ++k) r.push_back(g->GetResult(k));
    return r;
  };
  const std::vector<std::string> hit = cross("50,-10", "50,10");
  EXPECT_EQ(hit[0], "1");
  // At length 50 the clothoid has reached x = 50 - 50^5 / (40 * 300^2 * 100^2) = 49.991, so the
  // line x = 50 is met near 50.009, just inside the tolerance.
  EXPECT_NEAR(std::stod(hit[1]), 50, 0.01);
  EXPECT_EQ(hit[2].substr(0, 3), "50,");
  const std::vector<std::string> miss = cross("-50,-10", "-50,-20");
  EXPECT_EQ(miss[0], "0");
  EXPECT_EQ(miss[2], "0,0");
}

}  // namespace
