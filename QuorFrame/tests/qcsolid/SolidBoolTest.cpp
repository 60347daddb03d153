#include <string>
#include <vector>

#include "SolidRun.h"

namespace {

using qcsolidtest::SolidRun;
using qcsolidtest::Volume;

// Boxes of edge 2 centred at x = 0, 1, 10 and 0.5 (ids 0 to 3), a polyline (id 4).
const std::vector<std::string> kBoxes = {
    "draw('AcDbBox=|=0,0,0=|=2=|=2=|=2=|=L=|=1')",   "draw('AcDbBox=|=1,0,0=|=2=|=2=|=2=|=L=|=1')",
    "draw('AcDbBox=|=10,0,0=|=2=|=2=|=2=|=L=|=1')",  "draw('AcDbBox=|=0.5,0,0=|=2=|=2=|=2=|=L=|=1')",
    "qc('TestPline', '0,0,0:1,0,0:1,1,0', 1)"};

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> code = kBoxes;
  code.insert(code.end(), more.begin(), more.end());
  return code;
}

TEST_F(SolidRun, UnionReplacesTheTargetAndErasesTheTool) {
  ASSERT_EQ(Run(With({"show(qc('AcadBoolOper', 0, 0, 1))"})), 1) << out.m_sError;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "1");
  EXPECT_NEAR(Volume(*SolidAt(0)), 12, 1e-6);
  EXPECT_EQ(SolidAt(1)->m_bErase, 1);
  EXPECT_EQ(SolidAt(0)->m_bErase, 0);
  EXPECT_NEAR(SolidAt(0)->GetBox().XMax(), 2, 1e-9);
}

TEST_F(SolidRun, SubtractionSkipsToolsThatAreNoSolids) {
  // The list names a polyline, an id past the end, a junk piece and a run "1-3" that
  // must reach boxes 1, 2 and 3, not only box 1.
  ASSERT_EQ(Run(With({"qc('AcadBoolOper', 2, 0, '4:99:x:1-3')"})), 1) << out.m_sError;
  EXPECT_NEAR(Volume(*SolidAt(0)), 2, 1e-6);  // x from -1 to -0.5 is left
  EXPECT_NEAR(SolidAt(0)->GetBox().XMin(), -1, 1e-9);
  EXPECT_NEAR(SolidAt(0)->GetBox().XMax(), -0.5, 1e-9);
  EXPECT_EQ(At(4)->m_bErase, 0);
  EXPECT_EQ(SolidAt(1)->m_bErase, 1);
}

TEST_F(SolidRun, ARefusedOperationAnswersWhyAndLeavesBothSolids) {
  // Id 5 is a box of no height: it encloses nothing. The union with it is refused and
  // the one with box 1 after it in the same list is still done.
  ASSERT_EQ(Run(With({"draw('AcDbBox=|=0,0,0=|=2=|=2=|=0=|=L=|=1')",
                      "show(qc('AcadBoolOper', 0, 0, '5:1'))", "show(qc('AcadBoolOper', 2, 3, 5))"})),
            1)
      << out.m_sError;
  ASSERT_GE(lines.size(), 2u);
  const std::string both = lines[lines.size() - 2], alone = lines.back();
  EXPECT_EQ(both.rfind("0|5: the second solid ", 0), 0u) << both;
  EXPECT_EQ(alone.rfind("0|5: the second solid ", 0), 0u) << alone;
  EXPECT_EQ(both.find('|', 2), std::string::npos) << "only the refused tool is reported: " << both;
  EXPECT_NEAR(Volume(*SolidAt(0)), 12, 1e-6);
  EXPECT_NEAR(Volume(*SolidAt(3)), 8, 1e-9);
  EXPECT_EQ(SolidAt(1)->m_bErase, 1);
  EXPECT_EQ(SolidAt(5)->m_bErase, 0);
}

TEST_F(SolidRun, BadMethodTargetOrListChangesNothing) {
  ASSERT_EQ(Run(With({"qc('AcadBoolOper', 3, 0, 1)", "qc('AcadBoolOper', -1, 0, 1)",
                      "qc('AcadBoolOper', 0, 4, 1)", "qc('AcadBoolOper', 0, 99, 1)",
                      "qc('AcadBoolOper', 0, 0, '')", "qc('AcadBoolOper', 0, 0, 0)",
                      "qc('AcadBoolSlice', 0, 1, 2)",
                      "show(qc('AcadBoolOper', 3, 0, 1))", "show(qc('AcadBoolOper', 0, 4, 1))"})),
            1)
      << out.m_sError;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "0|the method is not 0, 1 or 2");
  EXPECT_EQ(lines.back(), "0|the target is not a solid");
  for (int id = 0; id < 4; ++id) {
    EXPECT_NEAR(Volume(*SolidAt(id)), 8, 1e-9) << id;
    EXPECT_EQ(SolidAt(id)->m_bErase, 0) << id;
    EXPECT_EQ(SolidAt(id)->GetFaceCount(), 12) << id;  // two triangles a side
  }
}

}  // namespace
