// Boxes and face counts of output entities, and the hand-over to the run's 3-D preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityRun.h"
#include "QuorFrame/PreviewBridge.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"

namespace {

// Stands for the window library's preview: a view database and the calls it received.
JDatabase* g_viewDb = nullptr;
std::vector<std::string> g_calls;
void PreviewViewDb() {
  static_cast<PreviewRequest*>(STDGlobeInfo()->GetObject())->viewDb = g_viewDb;
}
// "QC_TestProgressState": the run's progress mode and window switch.
void ProgressState() {
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_nProgressMode));
  STDGlobeInfo()->AddResult(std::to_string(RunningScript()->m_bProgressWnd));
}
void PreviewRefresh() { g_calls.push_back("refresh"); }
void PreviewZoom() {
  g_calls.push_back("zoom " + STDGlobeInfo()->GetParameter(0) + " " +
                    STDGlobeInfo()->GetParameter(1));
}

class EntityViewRun : public qcentitytest::EntityRun {
 protected:
  static void SetUpTestSuite() {
    STDGlobeInfo()->AddFunction(kPreviewViewDb, &PreviewViewDb);
    STDGlobeInfo()->AddFunction(kPreviewRefresh, &PreviewRefresh);
    STDGlobeInfo()->AddFunction(kPreviewZoom, &PreviewZoom);
    STDGlobeInfo()->AddFunction("QC_TestProgressState", &ProgressState);
  }
  void SetUp() override {
    EntityRun::SetUp();
    g_calls.clear();
    g_viewDb = &view;
  }
  void TearDown() override {
    g_viewDb = nullptr;
    EntityRun::TearDown();
  }
  // Runs with a preview control; the pointer only identifies it, nothing reads through it.
  int RunWithPreview(std::vector<std::string> code) {
    return Run(std::move(code), std::string(), reinterpret_cast<CQuor3DCtrl*>(&ctrlTag));
  }
  int ctrlTag = 0;
  JDatabase view;
};

TEST_F(EntityViewRun, BoxAndFaceCountOverAnIdList) {
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 5, 0), "0"));
  Seed(new JLine(JPoint3d(100, 100, 1), JPoint3d(101, 102, 3), "0"));
  auto* solid = new JSolid(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0));
  solid->AddFace(JPoint3d(0, 0, 1), JPoint3d(1, 0, 1), JPoint3d(0, 1, 1));
  Seed(solid);
  ASSERT_EQ(Run({"show(qc('getBoundingBox', '0'))", "show(qc('getBoundingBox', '1'))",
                 "show(qc('getBoundingBox', '0:1'))", "show(qc('getBoundingBox', '7:x'))",
                 "show(qc('getFaceCount', '0-2', -1))", "show(qc('getFaceCount', '0-2', 0))",
                 "show(qc('getFaceCount', '2', 2))", "show(qc('getFaceCount', '2', -2))"}),
            1);
  EXPECT_EQ(out.m_db.OpenId(2)->GetFaceCount(), 2);
  int faces = 0;  // every entity's own count, whatever lines answer
  for (int id = 0; id < 3; ++id) faces += out.m_db.OpenId(id)->GetFaceCount();
  EXPECT_EQ(lines,
            (std::vector<std::string>{"0,0,0|10,5,0", "100,100,1|101,102,3", "0,0,0|101,102,3",
                                      "0,0,0|0,0,0", std::to_string(faces), "3", "0", "0"}));
}

TEST_F(EntityViewRun, UpdateKeepsOneCopyPerEntityAndSwitchesProgressOff) {
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), "0"));
  ASSERT_EQ(RunWithPreview(
                {"qc('AcadUpdateEnt', '0:1:9')", "outputimage('MOVEENT=|=0=|=0,0,0=|=0,3,0')",
                 "qc('AcadUpdateEnt', '0')", "qc('AcadSetViewRect', '10,10,0', '0,0,0')",
                 "qc('AcadSetView', '1')", "state = table.concat({qc('TestProgressState')}, '|')",
                 "assert(state == '-1|0', state)"}),
            1);
  ASSERT_EQ(view.m_ImageArray.GetSize(), 3);
  EXPECT_EQ(view.OpenId(0)->m_bErase, 1);  // the first copy of entity 0, retired
  EXPECT_EQ(view.OpenId(1)->m_bErase, 0);
  EXPECT_EQ(view.OpenId(2)->m_bErase, 0);
  EXPECT_NEAR(static_cast<JLine*>(view.OpenId(2))->m_StartPoint.y, 3, 1e-9);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"refresh", "refresh", "zoom 0,0,0 10,10,0",
                                               "zoom 0,0,0 2,0,0"}));
}

TEST_F(EntityViewRun, WithoutAPreviewNothingChanges) {
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  ASSERT_EQ(Run({"qc('AcadUpdateEnt', '0')", "qc('AcadSetView', '0')", "qc('AcadRadiEnt', '0', 5)",
                 "show(qc('TestProgressState'))"}),
            1);
  EXPECT_EQ(lines, (std::vector<std::string>{"0|1"}));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(view.m_ImageArray.GetSize(), 0);
}

}  // namespace
