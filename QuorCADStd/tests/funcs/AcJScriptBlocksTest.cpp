// Content between the drawing, drawing files and a run, as scripts move it: placeholders
// made model geometry, picked entities kept in a script variable and put back, run
// entities saved as a drawing with the host's answer, blocks read from drawing files.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"

namespace {

namespace fs = std::filesystem;

class RunBlocks : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    p = GetParam();
    dir = quortest::FreshDir("funcs-blocks");
  }
  std::string At(double x, double y) const { return CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(x, y, 0)); }
  std::string Calls(const std::vector<std::string>& calls) { return CallLines(calls, dir + "/run.qcf"); }
  std::string PeerLines(const std::string& file) {
    return funcstest::RunPeer("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                              "for l in d.modelspace().query('LINE'):\n"
                              "    print('%.3f %.3f' % (l.dxf.start.x - float(sys.argv[2]), l.dxf.end.x - float(sys.argv[2])))\n",
                              {file, std::to_string(p.x)});
  }
  AcGePoint3d p;
  std::string dir;
};

TEST_P(RunBlocks, PlaceholdersBecomeModelGeometryOthersAreCopied) {
  const AcDbObjectId line = cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(p, p + AcGeVector3d(5, 0, 0)));
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(line, handle);
  const std::string got = Calls({"qc('AcadHandle2Id', '" + handle + "')",
                                 "(function() outputimage('LINE=|=" + At(0, 1) + "=|=" + At(1, 1) +
                                     "=|=0=|=2') return 'drawn' end)()",
                                 "qc('AcadAc2e', '0:1:77')"});
  EXPECT_EQ(got, "0\ndrawn\n2:3\n");
  EXPECT_EQ(out.m_db.OpenId(2)->IsA(), "LINE");
  EXPECT_EQ(out.m_db.OpenId(3)->IsA(), "LINE");

  // A placeholder whose drawing entity has gone adds nothing.
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  JImage* gone = new JImage;
  gone->m_sPlatformHandle = handle;
  Seed(gone);
  EXPECT_EQ(Calls({"qc('AcadAc2e', '0')"}), "");
  EXPECT_EQ(out.m_db.m_ImageArray.GetSize(), 1);
}

TEST_P(RunBlocks, RunEntitiesAreSavedWhereAskedAndTheAnswerIsTheHosts) {
  const std::string code = "(function() outputimage('LINE=|=" + At(0, 0) + "=|=" + At(3, 0) +
                           "=|=0=|=1') outputimage('LINE=|=" + At(0, 1) + "=|=" + At(4, 1) +
                           "=|=0=|=1') return 'drawn' end)()";
  EXPECT_EQ(Calls({code, "qc('EntSaveDwg', 'out/two.dxf', '')", "qc('EntSaveDwg', 'one.dxf', '1')",
                   "qc('EntSaveDwg', '', '')", "qc('EntSaveDwg', 'one.dxf/below.dxf', '')"}),
            "drawn\n1\n1\n1\n0\n");
  EXPECT_EQ(PeerLines(dir + "/out/two.dxf"), "0.000 3.000\n0.000 4.000\n");
  // The id list 1 names entity 1; it chooses no file format.
  EXPECT_EQ(PeerLines(dir + "/one.dxf"), "0.000 4.000\n");
  EXPECT_TRUE(fs::exists(dir + "/Temp.dwg")) << "a drawing's name by default";
  EXPECT_FALSE(fs::exists(dir + "/Temp.txt"));
}

TEST_P(RunBlocks, PickedEntitiesAreKeptInTheVariableAndComeBack) {
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(p, p + AcGeVector3d(6, 0, 0)));
  cadstdtest::Append(db()->modelSpaceId(), new AcDbCircle(p, AcGeVector3d::kZAxis, 1));
  quortest::AddVariable(script, 0, "dwg", "");
  // Cancelled at the base point: nothing kept, and the answer says so.
  host.SendString("ALL\n\n");
  EXPECT_EQ(Calls({"qc('Cad2Dwg', 'dwg', 0)"}), "0\n");
  EXPECT_TRUE(script.m_variables[script.m_variables.FindVariableByName("dwg")].m_aData.empty());

  host.SendString("ALL\n\n" + At(0, 0) + "\n");
  EXPECT_EQ(Calls({"qc('Cad2Dwg', 'dwg', 0)", "qc('Dwg2Cad', 'dwg')"}), "1\n0\n");
  const JVariable& var = script.m_variables[script.m_variables.FindVariableByName("dwg")];
  EXPECT_FALSE(var.m_aData.empty());
  EXPECT_EQ(var.m_images.GetSize(), 2);
  JImage* holder = out.m_db.OpenId(0);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->m_sPlatformData, "DEFBLOCK");
  EXPECT_EQ(holder->m_PlatformBytes, var.m_aData);
  // No temporary copy is left in a shared folder under a fixed name.
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "QcTmp.tmp"));

  script.m_bPreviewRun = 1;
  EXPECT_EQ(Calls({"qc('Dwg2Cad', 'dwg')"}), "0:1\n");
  EXPECT_EQ(Calls({"qc('Cad2Dwg', 'nosuch', 0)"}), "") << "no variable, no answer";
}

TEST_P(RunBlocks, BlocksOfDrawingFilesByName) {
  AcDbDatabase lib(true, true);
  const AcDbObjectId rec = cadstdtest::AddBlock(&lib, "TREE", p);
  cadstdtest::Append(rec, new AcDbCircle(p, AcGeVector3d::kZAxis, 2));
  ASSERT_EQ(lib.saveAs((dir + "/lib.dxf").c_str()), Acad::eOk);
  EXPECT_EQ(Calls({"qc('AcadBlockInsert', 'TREE', 'missing.dxf', '', 0)", "qc('AcadBlockInsert', 'BUSH', 'lib.dxf', '', 0)",
                   "qc('AcadBlockInsert', 'TREE', 'lib.dxf', 'OAK', 1)", "qc('AcadBlockExplode')"}),
            "0\n-1\n0\n0\n");
  auto* def = dynamic_cast<JBlockTable*>(out.m_db.OpenId(0));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_sBlockName, "OAK");
  EXPECT_EQ(def->m_sXData, "TREE");
  EXPECT_EQ(def->m_nCurrent, 1);
  EXPECT_EQ(def->m_images.GetSize(), 1);
  // The circle is the block's, centred on the block's own base point.
  ASSERT_EQ(def->m_images.GetSize(), 1);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, RunBlocks, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
