#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../QuorView/tests/gltf/GltfTestSupport.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorTestUtil.h"
#include "TerrainRun.h"

namespace {

using qcterraintest::TerrainRun;
namespace fs = std::filesystem;

// "QC_TestMesh": a solid of one triangle in the run's output; its id.
void AddMesh() {
  auto* s = new JSolid();
  JFace3d f;
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
    JVertex v;
    v.m_ptPos = JPoint3d(x, y, 0);
    f.m_aVertex.Add(v);
  }
  s->m_Faces.Add(f);
  STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_pOut->m_db.AddImgToDb(s)));
}

class ModelFiles : public TerrainRun {
 protected:
  static void SetUpTestSuite() {
    TerrainRun::SetUpTestSuite();
    STDGlobeInfo()->AddFunction("QC_TestMesh", &AddMesh);
  }
};

TEST_F(ModelFiles, ObjSplitsSolidsFromOtherEntitiesAndReadsBack) {
  const std::string dir = quortest::FreshDir("qcterrain_obj");
  ASSERT_EQ(
      Run({"qc('TestMesh')", "qc('TestLine', '0,0,0', '5,0,0')", "qc('TestLine', '0,0,0', '0,5,0')",
           "qc('EntSaveFile', 'Scene.OBJ', '0:1:2')", "qc('EntSaveFile', 'lines.obj', '1:2:77')",
           // The missing file answers "", not the answer of the call before.
           "show(tostring(qc('EntLoadFile', 'Scene.OBJ') ~= ''), qc('EntLoadFile', 'missing.obj'))",
           "show(qc('EntLoadFile', 'Scene2D.OBJ'))"},
          dir + "/script.qcf"),
      1)
      << out.m_sError;
  EXPECT_TRUE(fs::exists(dir + "/Scene.OBJ"));
  EXPECT_TRUE(fs::exists(dir + "/Scene2D.OBJ"));
  EXPECT_TRUE(fs::exists(dir + "/lines.obj"));
  EXPECT_FALSE(fs::exists(dir + "/lines2D.obj"));
  const std::string lines2 = quortest::ReadFile(dir + "/lines.obj");
  EXPECT_NE(lines2.find("\nl "), std::string::npos) << lines2;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "true|");
  // The second file holds the lines, which OBJ import (meshes only) leaves out.
  EXPECT_EQ(lines[1], "");
}

TEST_F(ModelFiles, DxfDropsIdsWithoutEntityAndRoundTrips) {
  const std::string dir = quortest::FreshDir("qcterrain_dxf");
  ASSERT_EQ(Run({"qc('TestLine', '0,0,0', '5,0,0')", "qc('TestLine', '1,1,0', '2,2,0')",
                 "qc('EntSaveFile', 'two.dxf', '0:99:x:1')", "show(qc('EntLoadFile', 'two.dxf'))",
                 "qc('EntSaveFile', 'Temp.txt')", "show(qc('EntLoadFile', 'x.b3dm'))"},
                dir + "/script.qcf"),
            1)
      << out.m_sError;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "");
  EXPECT_FALSE(fs::exists(dir + "/Temp.txt"));
  // The two lines come back (beside whatever block records the reader makes).
  int loadedLines = 0;
  for (int id : quor::ReadIdList(lines[0]))
    if (out.m_db.OpenId(id) && out.m_db.OpenId(id)->IsA() == "LINE") ++loadedLines;
  EXPECT_EQ(loadedLines, 2) << lines[0];
  // A peer reader sees the same two lines.
  const std::string cmd =
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
      "print(len(d.modelspace().query('LINE')))\" " +
      dir + "/two.dxf > " + dir + "/peer.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "ezdxf is installed by scripts/setup";
  EXPECT_EQ(quortest::ReadFile(dir + "/peer.txt"), "2\n");
}

TEST_F(ModelFiles, GltfFileWrittenAndReadBack) {
  const std::string dir = quortest::FreshDir("qcterrain_glb");
  ASSERT_EQ(
      Run({"qc('TestMesh')", "qc('EntSaveFile', 'm.glb', '')", "show(qc('EntLoadFile', 'm.glb'))"},
          dir + "/script.qcf"),
      1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
  std::string report;
  EXPECT_EQ(gltftest::Validate(dir + "/m.glb", &report), 0) << report;
  ASSERT_NE(SolidAt(1), nullptr);
  EXPECT_EQ(SolidAt(1)->m_Faces.GetSize(), 1);
}

// The answer says whether the file was written, so a script can stop before it hands on
// a partial set of results.
TEST_F(ModelFiles, AnswersWhetherTheFileWasWritten) {
  const std::string dir = quortest::FreshDir("qcterrain_status");
  // A folder where a file is asked for cannot be replaced by the file.
  for (const char* taken : {"taken.dxf", "taken.glb", "taken.obj", "taken.b3dm"})
    fs::create_directories(dir + "/" + taken);
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"ok.dxf", "1"},       {"ok.glb", "1"},        {"ok.obj", "1"},
      {"taken.dxf", "0"},    {"taken.glb", "0"},     {"taken.obj", "0"},
      {"taken.b3dm", "0"},   {"nofolder/a.dxf", "0"}, {"unknown.xyz", "0"},
      {"", "0"},  // the default "Temp.txt" is no model format
  };
  std::vector<std::string> script = {"qc('TestMesh')", "qc('TestLine', '500000,4000000,0', '500005,4000000,0')"};
  for (const Case& c : cases)
    script.push_back(std::string("show(qc('EntSaveFile', '") + c.path + "', ''))");
  ASSERT_EQ(Run(script, dir + "/script.qcf"), 1) << out.m_sError;
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(lines[i], cases[i].expected) << cases[i].path;
  EXPECT_TRUE(fs::is_regular_file(dir + "/ok.dxf"));
  EXPECT_TRUE(fs::is_directory(dir + "/taken.dxf"));
  EXPECT_FALSE(fs::exists(dir + "/unknown.xyz"));
}

// Documents handed out stay where they are while later files are read, and one file is
// read once per run.
TEST_F(ModelFiles, LoadedScriptsKeepTheirAddress) {
  const std::string dir = quortest::FreshDir("qcterrain_mem");
  for (int i = 0; i < 40; ++i) {
    JScript s;
    s.m_sText1 = "s" + std::to_string(i);
    ASSERT_TRUE(s.SaveFile(dir + "/s" + std::to_string(i) + ".qcf", 0));
  }
  JScript main;
  main.m_sFilePath = dir + "/main.qcf";
  CRunningScript* rs = RunningScript();
  rs->m_pScript = &main;
  rs->m_sCurPath = main.m_sFilePath;
  int loaded = -1;
  JScript* first = CRunJImage::GetMemeryFile("s0.qcf", &loaded);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(loaded, 1);
  for (int i = 1; i < 40; ++i)
    ASSERT_NE(CRunJImage::GetMemeryFile("s" + std::to_string(i) + ".qcf"), nullptr);
  EXPECT_EQ(first->m_sText1, "s0");
  EXPECT_EQ(CRunJImage::GetMemeryFile("s0.qcf", &loaded), first);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(CRunJImage::GetMemeryFile("", &loaded), &main);
  EXPECT_EQ(CRunJImage::GetMemeryFile("nope.qcf", &loaded), nullptr);
  EXPECT_EQ(loaded, 0);
}

}  // namespace
