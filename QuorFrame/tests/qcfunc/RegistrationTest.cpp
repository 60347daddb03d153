#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JSolid.h"

namespace {

using qctest::ScriptRun;

// Test functions that answer what the point readers made of parameter 0.
void PointsOfParam0() {
  JPoint3dArray points;
  points.Add(JPoint3d(9, 9, 9));  // a list that already holds a point
  CRunJImage::GetParam0Points(points, 0, 0);
  STDGlobeInfo()->SetResult(points.GetDataToString(":", ""));
}

void TableOfParam0() {
  JPoint3dTable table;
  STDGlobeInfo()->SetResult("-");  // replaced only when a solid was read
  CRunJImage::GetParam0Points(table, 0, 0, STDGlobeInfo()->GetParameter(1));
  STDGlobeInfo()->AddResult(table.GetDataToString(";", ""));
  STDGlobeInfo()->AddResult(std::to_string(table.GetSize()));
}

class Registration : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    STDGlobeInfo()->AddFunction("QC_TestPoints", &PointsOfParam0);
    STDGlobeInfo()->AddFunction("QC_TestTable", &TableOfParam0);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("QC_TestPoints");
    STDGlobeInfo()->DelFunction("QC_TestTable");
    ScriptRun::TearDown();
  }
};

TEST_F(Registration, LibraryStartRegistersItsFunctionsByExactName) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::vector<std::string>& names = CRunJImage::RegisteredNames();
  for (const char* name : {"QC_RunCancel", "QC_Platform", "QC_HasFunction", "QC_GetClipBoard",
                           "QC_SetClipBoard", "QC_AcadGetVar", "QC_AcadSetVar",
                           "QC_EntityRunFun", "QC_ColorIndex", "QC_ExplodeEnt",
                           "QC_SetCustomEntProp", "QC_SetRunState", "QC_GetRunState",
                           "QC_DragStart", "QC_PointOpr", "QC_VectorOpr", "QC_ClothoidLcByPt",
                           "QC_Window", "QC_Dialog", "QC_DialogStyle", "QC_DialogGetStyle",
                           "QC_DoModalSubDlg", "QC_DoModalDlg", "QC_AcadTexture", "QC_MsgMap",
                           "QC_regEnum", "QC_regRead", "QC_regWrite", "QC_regDel"}) {
    EXPECT_TRUE(globe->HasFunction(name)) << name;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_FALSE(globe->HasFunction("qc_dialog"));
  EXPECT_FALSE(globe->HasFunction("QC_DIALOG"));
  // Every recorded name is registered, each once.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const std::string& n : names) EXPECT_TRUE(globe->HasFunction(n)) << n;
}

void OtherDialog() { STDGlobeInfo()->SetResult("other"); }

TEST_F(Registration, CloseRemovesEveryNameAlsoOneRegisteredAgainByAnother) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  globe->AddFunction("QC_Dialog", &OtherDialog);
  ASSERT_EQ(globe->RunFunction("QC_Dialog", std::vector<std::string>{}), 1);
  EXPECT_EQ(globe->GetResult(0), "other");
  const std::size_t before = CRunJImage::RegisteredNames().size();
  CRunJImage::close();
  EXPECT_FALSE(globe->HasFunction("QC_Dialog"));
  EXPECT_FALSE(globe->HasFunction("QC_regDel"));
  EXPECT_FALSE(globe->HasFunction("QC_RunCancel"));
  CRunJImage::init();  // the rest of the program needs them back
  EXPECT_TRUE(globe->HasFunction("QC_Dialog"));
  // Recorded once again, not twice.
  EXPECT_EQ(CRunJImage::RegisteredNames().size(), before);
}

// A function that sets no result of its own never hands back an earlier call's answer.
TEST_F(Registration, EveryCallAnswersForItselfNeverWithTheLastCallsResult) {
  const std::string printed = Run({
      "JCallFunction('HasFunction', 'Platform=|=1', 's')",
      "print(JCallFunction('Window', '', 's'))",
      "JCallFunction('HasFunction', 'Platform=|=1', 's')",
      "print(JCallFunction('PointOpr', '', 's'))",
      "JCallFunction('regWrite', 'HKEY_CURRENT_USER\\\\Software\\\\QcReg=|=v=|=5', 's')",
      "print(JCallFunction('regWrite', '=|=v=|=5', 's'))",
      "print(JCallFunction('Platform', '0', 's'))",
      "print(JCallFunction('RunCancel', '0', 's'))",
  });
  EXPECT_EQ(printed, "0\n0\n161\n1\n1");
}

TEST_F(Registration, PointListFromTextVariableOrFile) {
  const std::string dir = quortest::FreshDir("qc_points");
  quortest::WriteFile(dir + "/pts.txt", "1,2,3\n4 5 6\n7,,8,9\n1,2\n10 11 12 13\r\n");
  quortest::WriteFile(dir + "/pv", "100 100 100\n");
  JScript script = qctest::Script(
      dir + "/main.qcf",
      {"print(JCallFunction('TestPoints', '1,2,3:4,5', 's'))",
       "print(JCallFunction('TestPoints', 'pts.txt', 's'))",  // relative: beside the script
       "print(JCallFunction('TestPoints', pv, 's'))",          // text of the variable
       "print(JCallFunction('TestPoints', 'pv', 's'))",        // file beats the variable
       "print(JCallFunction('TestPoints', 'tv', 's'))",        // a variable's lines
       "print(JCallFunction('TestPoints', '', 's'))"});
  quortest::AddVariable(script, 1, "pv", "pv");
  quortest::AddVariable(script, 1, "tv", "1,1,1\n2,2,2");
  const std::string printed = Run(script);
  EXPECT_EQ(printed,
            "1,2,3:4,5,0\n"
            "9,9,9:1,2,3:4,5,6:7,8,9:10,11,12\n"
            "9,9,9:100,100,100\n"
            "9,9,9:100,100,100\n"
            "9,9,9:1,1,1:2,2,2\n"
            "9,9,9");
}

TEST_F(Registration, RelativePointFileIsNeverReadFromTheCurrentFolder) {
  const std::string dir = quortest::FreshDir("qc_cwd");
  quortest::WriteFile(dir + "/cwd/pts.txt", "5 5 5\n");
  std::filesystem::create_directories(dir + "/script");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir + "/cwd");
  const std::string printed =
      Run({"print(JCallFunction('TestPoints', 'pts.txt', 's'))"}, dir + "/script/main.qcf");
  std::filesystem::current_path(old);
  // Not a file beside the script: read as a point text, which "pts.txt" is not.
  EXPECT_EQ(printed, "0,0,0");
}

TEST_F(Registration, PointTableFromSolidFileOrTableVariable) {
  const std::string dir = quortest::FreshDir("qc_table");
  quortest::WriteFile(dir + "/rows.txt", "0 0 0\t1 0 0\t1 1 0\n5 5 5\n");
  JSolid* solid = new JSolid();
  for (int f = 0; f < 6; ++f)
    solid->AddFace(JPoint3d(f, 0, 0), JPoint3d(f, 1, 0), JPoint3d(f, 1, 1));
  Seed(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
  Seed(solid);
  JScript script = qctest::Script(
      dir + "/main.qcf", {"local function J(n, a, t) return table.concat({JCallFunction(n, a, t)}, '|') end",
                          "print(J('TestTable', '1', 's|s|s'))",
                          "print(J('TestTable', '0', 's|s|s'))",
                          "print(J('TestTable', 'rows.txt', 's|s|s'))",
                          "print(J('TestTable', 'nothing', 's|s|s'))"});
  const std::string printed = Run(script);
  std::vector<std::string> lines;
  CStringOpr::SpliteStrToAry(printed, "\n", lines);
  ASSERT_EQ(lines.size(), 4u) << printed;
  // Result 0 is the solid's id; a list of each face's vertices follows.
  EXPECT_EQ(lines[0], "1|0,0,0:0,1,0:0,1,1;1,0,0:1,1,0:1,1,1;2,0,0:2,1,0:2,1,1;3,0,0:3,1,0:3,1,1;"
                      "4,0,0:4,1,0:4,1,1;5,0,0:5,1,0:5,1,1|6");
  EXPECT_EQ(lines[1], "-||0");  // a line: nothing, result 0 untouched
  EXPECT_EQ(lines[2], "-|0,0,0:1,0,0:1,1,0;5,5,5|2");
  EXPECT_EQ(lines[3], "-||0");
}

}  // namespace
