/*
 * Checks JQcGroup, a group whose children are drawn by a script it carries: its text keys, its
 * records, its runs and the refilling of a whole model. Small builders make scripts of one drawing
 * action whose line has known ends, so the child's start point tells whether stored geometry or a
 * fresh run is showing. A successful run replaces the children and places them by the group's
 * accumulated matrix; a failed one leaves them alone. Refilling goes through every scripted
 * instance at the top level or inside plain groups, with UiRecorder supplying the answers and
 * keeping the messages.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GroupTestUtil.h"
#include "QuorArchiveTest.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "UiRecorder.h"
#include "platform/Archive.h"

using grouptest::ExpectBox;
using grouptest::LineAt;
using quortest::Le32;

namespace {

class JQcGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grouptest::RegisterGroupTypes();
    ResetRunState();
  }
  void TearDown() override { ResetRunState(); }
  // The running script and the frame settings are shared by the whole process. They are cleared
  // before and after each test, so a run that ended in an error cannot colour the next one.
  static void ResetRunState() {
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    RunningScript()->m_pOut = nullptr;
    FrameGlobeInfo()->m_bBuildScript = 0;
  }
};

JScript ScriptOf(const std::vector<std::string>& code) {
  JScript s;
  JAction act;
  act.m_sName = "draw";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = code;
  s.m_actions.Add(act);
  // The action must be in the list before it can be made current.
  s.SetCurrentAction(0);
  return s;
}

// Three decimals: (500000, 4000000, 120) becomes "500000.000,4000000.000,120.000". Points used
// with it must need no finer digits, because tests compare the drawn line with the original point
// exactly.
std::string Pt(const JPoint3d& p) {
  char text[128];
  std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", p.x, p.y, p.z);
  return text;
}

// A script whose one action draws the line a-b.
JScript LineScript(const JPoint3d& a, const JPoint3d& b) {
  return ScriptOf({"outputimage('LINE=|=" + Pt(a) + "=|=" + Pt(b) + "=|=0=|=1')"});
}

// Null when there is not exactly one child or when it is not a JLine. The line still belongs to
// the group, and a successful RunScript replaces it, so fetch it again after each run.
JLine* OnlyLine(JGroup& g) {
  if (g.m_aChildren.GetSize() != 1) return nullptr;
  return dynamic_cast<JLine*>(g.m_aChildren.GetAt(0));
}

TEST_F(JQcGroupTest, ValueKeysReachVariablesValueSetsBillAndPlacement) {
  JQcGroup g;
  JVariableArray& vars = g.m_script.m_variables;
  vars.SetValue("width", "3", 1);
  vars.SetValue("depth", "7", 1);
  vars.ElementAt(0).m_sInfo = "宽度";
  // Takes a copy of the values as they are now: "DefaultValue,0,depth" keeps answering 7 after the
  // next line sets depth to 9.
  vars.AddDefaultValueByName("set A");
  vars.SetValue("depth", "9", 0);
  g.m_billRecord.SetValueByName("材料", "C30", 0);
  g.m_nId = 12;

  // Keys of the form ",i,j" pick variable i and then its name (0), value (1) or info (2). An index
  // out of range gives empty text, not an error. Under DefaultValue the second index 0 is the name
  // of the set and 2 reaches depth. Plain keys are looked up among properties, bill entries and
  // variables.
  const struct {
    const char* key;
    std::string expected;
  } cases[] = {
      {",Count", "2"},
      {",0,0", "width"},
      {",0,1", "3"},
      {",0,2", "宽度"},
      {",0,3", ""},
      {",2,0", ""},
      {"DefaultValue,Count", "1"},
      {"DefaultValue,0,0", "set A"},
      {"DefaultValue,0,depth", "7"},
      {"defaultvalue,0,2", "7"},
      {"DefaultValue", ""},
      {"ID", "12"},
      {"guid", g.m_sGUID},
      {"材料", "C30"},
      {"depth", "9"},
      {"nothing", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(g.GetValue(c.key), c.expected) << c.key;

  // Cleared so that the 1 after SetValue shows the change was noted.
  g.m_nWork1 = 0;
  EXPECT_EQ(g.SetValue("Ins", "500000.125,4000000.5,12"), 1);
  EXPECT_EQ(g.m_nWork1, 1);
  EXPECT_TRUE(g.m_ptPos == JPoint3d(500000.125, 4000000.5, 12));
  EXPECT_EQ(g.GetValue("INS"), "500000.125,4000000.5,12");
  // An existing variable takes the value and the answer is 1.
  EXPECT_EQ(g.SetValue("width", "5"), 1);
  EXPECT_EQ(vars.GetValue("width"), "5");
  // No variable has this name: the text is kept in the bill, yet the answer is 0, so 0 does not
  // mean the value was dropped.
  EXPECT_EQ(g.SetValue("remark", "east side"), 0);
  EXPECT_EQ(g.m_billRecord.GetValueByName("remark", 1, ""), "east side");
  EXPECT_EQ(g.GetEnt("remark"), "east side");
  EXPECT_EQ(g.SetEnt("", "x"), 0);
  // A base property key lands in the bill and sets the property; it makes no variable.
  EXPECT_EQ(g.SetEnt("COLOR", "3"), 1);
  EXPECT_EQ(g.m_nColor, 3);
  EXPECT_EQ(vars.FindVariableByName("COLOR"), -1);
  EXPECT_EQ(g.m_billRecord.GetValueByName("COLOR", 1, ""), "3");
  // No child was ever added, whatever the variables and bill hold.
  EXPECT_EQ(g.GetValue("validImage"), "0");
}

TEST_F(JQcGroupTest, RotationKeysReadBackAngleFirst) {
  JQcGroup g;
  // Without a rotation only the angle is compared, as an axis has no meaning at angle 0.
  EXPECT_DOUBLE_EQ(std::atof(g.GetValue("Rot").c_str()), 0.0);
  // Angle first, then the axis: half a radian about z.
  ASSERT_EQ(g.SetValue("Rot", "0.5,0,0,1"), 1);
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(g.GetValue("Rot"), ",", parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_NEAR(std::atof(parts[0].c_str()), 0.5, 1e-6);
  EXPECT_NEAR(std::atof(parts[1].c_str()), 0.0, 1e-6);
  EXPECT_NEAR(std::atof(parts[3].c_str()), 1.0, 1e-6);
  ASSERT_EQ(g.SetValue("So", "1.25,1,0,0"), 1);
  // parts still holds the four pieces from before; a size of 4 again shows that splitting replaces
  // them instead of appending.
  CStringOpr::SpliteStrToAry(g.GetValue("so"), ",", parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_NEAR(std::atof(parts[0].c_str()), 1.25, 1e-6);
  EXPECT_NEAR(std::atof(parts[1].c_str()), 1.0, 1e-6);
}

TEST_F(JQcGroupTest, NameAndKindComeFromVariablesOrTheScriptFile) {
  struct Case {
    const char* name;
    const char* kind;
    const char* path;
    std::string expectName, expectKind;
  };
  JQcGroup probe;
  // A missing name falls back to the file name without folder and extension, for both kinds of
  // slash, and a missing kind to a fixed text. A name without a kind is taken as the kind:
  // "Bridge" alone gives kind "Bridge" and an empty name, even though a path is there.
  const Case cases[] = {
      {"", "", "/data/scripts/road.qcf", "road", "Quorcode组"},
      {"", "", "", "", "Quorcode组"},  // the GUID stands in for the name
      {"Bridge", "", "/x/a.qcf", "", "Bridge"},
      {"B1", "桥", "/x/a.qcf", "B1", "桥"},
      {"", "管线", "C:\\work\\pipe.qcf", "pipe", "管线"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    JQcGroup g;
    // An empty entry creates no variable at all, so these cases test an absent variable, not an
    // empty one.
    if (*c.name) g.m_script.m_variables.SetValue("name", c.name, 1);
    if (*c.kind) g.m_script.m_variables.SetValue("kind", c.kind, 1);
    g.m_script.m_sFilePath = c.path;
    // The GUID is expected only where both the expected name and the path are empty; the "Bridge"
    // case has a path and must stay empty.
    EXPECT_EQ(g.GetValue("name"), c.expectName.empty() && !*c.path ? g.m_sGUID : c.expectName);
    EXPECT_EQ(g.GetValue("kind"), c.expectKind);
  }
}

// "validImage" and the box follow the children: after a move the box is where the
// children went (once), and an instance whose children are gone has no box.
TEST_F(JQcGroupTest, BoxAndValidImageFollowMovesAndChildren) {
  for (const auto& site : grouptest::kSites) {
    SCOPED_TRACE(site.name);
    const JPoint3d o = site.origin;
    JQcGroup g;
    EXPECT_EQ(g.GetValue("validImage"), "0");
    // Goes straight into the list without telling the group, yet both the key and the box must
    // notice it.
    g.m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(8, 6, 1)));
    EXPECT_EQ(g.GetValue("validImage"), "1");
    ExpectBox(g.GetBox(), o, o + JPoint3d(8, 6, 1));
    g.transformBy(JMatrix().Translation(-3, 40, 0.5));
    ExpectBox(g.GetBox(), o + JPoint3d(-3, 40, 0.5), o + JPoint3d(5, 46, 1.5));
    // Moves add up: from the low corner (-3, 40, 0.5), one more unit each way gives (-2, 41, 1.5).
    // A shift applied twice to the box would show here.
    g.transformBy(JMatrix().Translation(1, 1, 1));
    ExpectBox(g.GetBox(), o + JPoint3d(-2, 41, 1.5), o + JPoint3d(6, 47, 2.5));
    g.m_aChildren.Reset();
    EXPECT_EQ(g.GetValue("validImage"), "0");
  }
}

TEST_F(JQcGroupTest, DrawingFileKeepsScriptPlacementAndCachedGeometry) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JDatabase db;
  auto* g = new JQcGroup;
  g->SetScript(LineScript(o, o + JPoint3d(5, 5, 0)));
  // Variables and path are set on m_script after SetScript, which puts in a whole new script.
  g->m_script.m_variables.SetValue("name", "W1", 1);
  g->m_script.m_variables.SetValue("kind", "挡墙", 1);
  // The test never assigns m_sName or m_sKind; the texts expected in them after reading start out
  // as these variables.
  g->ReadVarInfo();
  g->m_script.m_sFilePath = "/designs/wall.qcf";
  g->m_nAction = 0;
  g->m_ptPos = o;
  g->m_ptCenter = o + JPoint3d(2.5, 2.5, 0);
  g->m_qRotate = JQuat(0, 0, 1, 0);
  g->m_billRecord.SetValueByName("材料", "C30", 0);
  g->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(5, 5, 0)));
  g->transformBy(JMatrix().Translation(0, 10, 0));
  const JMatrix moved = g->m_matTransform;
  // The drawing holds this same object, so g may still be read below while db lives.
  db.AddImgToDb(g);

  const std::string path = quortest::FreshDir("qcgroup") + "/model.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(path, std::string(), 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 1);
  auto* r = dynamic_cast<JQcGroup*>(back.m_ImageArray.GetAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_sName, "W1");
  EXPECT_EQ(r->m_sKind, "挡墙");
  EXPECT_EQ(r->m_script.m_sFilePath, "/designs/wall.qcf");
  EXPECT_EQ(r->m_nAction, 0);
  ASSERT_EQ(r->m_script.m_actions.GetSize(), 1);
  // Compared with the original's own code, so the script text has to come through the file
  // unchanged.
  EXPECT_EQ(r->m_script.m_actions.GetAt(0).m_asCode, g->m_script.m_actions.GetAt(0).m_asCode);
  EXPECT_EQ(r->m_script.m_variables.GetValue("kind"), "挡墙");
  EXPECT_TRUE(r->m_ptCenter == o + JPoint3d(2.5, 2.5, 0));
  EXPECT_DOUBLE_EQ(r->m_qRotate.z(), 1.0);
  EXPECT_EQ(r->m_billRecord.GetValueByName("材料", 1, ""), "C30");
  EXPECT_TRUE(r->m_matTransform == moved);
  // The geometry it had is back without running anything.
  JLine* line = OnlyLine(*r);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->m_StartPoint == o + JPoint3d(0, 10, 0));
}

TEST_F(JQcGroupTest, RecordsOfOtherVersions) {
  // Version 0: no action number; the instance keeps its own.
  JGroup plain;
  plat::CMemFile groupFile;
  {
    plat::CArchive ar(&groupFile, plat::CArchive::store);
    ASSERT_EQ(plain.ESerialize(ar, 0), 1);
    // Closing flushes the archive; only then is groupFile complete enough to be embedded.
    ar.Close();
  }
  // Layout of version 0: version word, group record, script text (empty here), script path. The
  // sentinel behind it shows that reading stopped at the right byte.
  const std::string bytes = Le32(0) + groupFile.ToString() + quortest::Wide("") +
                            quortest::Wide("/old/a.qcf") + Le32(0x33);
  JQcGroup g;
  // Not in the record, so it must still be 4 after reading.
  g.m_nAction = 4;
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  ASSERT_EQ(g.ESerialize(ar), 1);
  int32_t sentinel = 0;
  ar >> sentinel;
  EXPECT_EQ(sentinel, 0x33);
  EXPECT_EQ(g.m_nAction, 4);
  EXPECT_EQ(g.m_script.m_sFilePath, "/old/a.qcf");
  EXPECT_EQ(g.m_aChildren.GetSize(), 0);

  JQcGroup newer;
  // Versions above and below the known range are refused, the second one with nothing behind the
  // version word.
  EXPECT_EQ(quortest::LoadRecord(newer, Le32(2) + groupFile.ToString()), 0);
  EXPECT_EQ(quortest::LoadRecord(newer, Le32(-1)), 0);
}

TEST_F(JQcGroupTest, RunScriptMakesTheChildrenWhereTheInstanceWasMoved) {
  for (const auto& site : grouptest::kSites) {
    SCOPED_TRACE(site.name);
    const JPoint3d o = site.origin;
    JQcGroup g;
    g.SetScript(LineScript(o + JPoint3d(1, 2, 0), o + JPoint3d(4, 6, 0)));
    std::string why;
    ASSERT_EQ(g.RunScript(&why), 1) << why;
    JLine* line = OnlyLine(g);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->m_StartPoint == o + JPoint3d(1, 2, 0));
    ExpectBox(g.GetBox(), o + JPoint3d(1, 2, 0), o + JPoint3d(4, 6, 0));

    // The script still names the old coordinates, so the second run must apply this move to what
    // it draws: x 1 + 100 = 101, y 6 - 20 = -14, z 0 + 3 = 3.
    g.transformBy(JMatrix().Translation(100, -20, 3));
    ASSERT_EQ(g.RunScript(&why), 1) << why;
    // The run replaced the child, so the earlier pointer must not be used any more.
    line = OnlyLine(g);
    ASSERT_NE(line, nullptr);
    // The line runs 3 by 4 and is 5 long, so the tolerance follows its size, not its distance from
    // the origin. At eastings near 39500000 neighbouring doubles lie about 7e-9 apart, which
    // leaves 5e-8 a few steps of room.
    const double tol = 1e-8 * 5;
    EXPECT_NEAR(line->m_StartPoint.x, o.x + 101, tol);
    EXPECT_NEAR(line->m_EndPoint.y, o.y - 14, tol);
    EXPECT_NEAR(line->m_EndPoint.z, o.z + 3, tol);
    ExpectBox(g.GetBox(), o + JPoint3d(101, -18, 3), o + JPoint3d(104, -14, 3));
  }
}

TEST_F(JQcGroupTest, FailingScriptSaysWhyAndKeepsTheGeometry) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JQcGroup g;
  // The first line runs without trouble, so the reported number has to point to the second.
  g.SetScript(ScriptOf({"local a = 1", "error('wall height missing')"}));
  g.m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(1, 1, 0)));
  std::string why;
  EXPECT_EQ(g.RunScript(&why), 0);
  EXPECT_NE(why.find("wall height missing"), std::string::npos) << why;
  EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  JLine* line = OnlyLine(g);
  // The child added by hand must outlast the failed run.
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->m_StartPoint == o);

  JQcGroup none;
  EXPECT_EQ(none.RunScript(&why), 0);
  EXPECT_EQ(why, "没有可运行的动作");
  g.SetScript(LineScript(o, o + JPoint3d(1, 0, 0)));
  // The script has one action, number 0, so 3 points past the end and is answered like a script
  // without actions.
  g.m_nAction = 3;
  // The same text is expected again, so the old one has to go first.
  why.clear();
  EXPECT_EQ(g.RunScript(&why), 0);
  EXPECT_EQ(why, "没有可运行的动作");
  EXPECT_TRUE(OnlyLine(g)->m_StartPoint == o);
}

// A model as a file would bring it: instance A draws at a, but its stored geometry is
// at cachedA; instance B (inside a plain group) fails, its stored geometry at cachedB.
struct Model {
  // Holds the instances; a and b point into it and are good only as long as the Model lives.
  JDatabase db;
  JQcGroup* a = nullptr;
  JQcGroup* b = nullptr;
  // drawnA lies 50 units from cachedA in x, so the start point alone tells whether A's script ran.
  JPoint3d drawnA, cachedA, cachedB;

  explicit Model(const JPoint3d& o)
      : drawnA(o + JPoint3d(50, 0, 0)), cachedA(o), cachedB(o + JPoint3d(0, 30, 0)) {
    a = new JQcGroup;
    a->SetScript(LineScript(drawnA, drawnA + JPoint3d(2, 0, 0)));
    a->m_aChildren.Add(new JLine(cachedA, cachedA + JPoint3d(2, 0, 0), "0"));
    db.AddImgToDb(a);
    auto* holder = new JGroup;
    b = new JQcGroup;
    b->SetScript(ScriptOf({"error('bad input')"}));
    b->m_script.m_variables.SetValue("name", "Culvert", 1);
    b->m_script.m_variables.SetValue("kind", "涵洞", 1);
    b->m_aChildren.Add(new JLine(cachedB, cachedB + JPoint3d(2, 0, 0), "0"));
    // Puts B one level down, so refilling has to look inside plain groups to find it.
    holder->m_aChildren.Add(b);
    db.AddImgToDb(holder);
    // An instance without a script has nothing to run: it is neither counted nor run.
    db.AddImgToDb(new JQcGroup);
  }
  // The fallback point is none of those the tests compare with, so an instance with no line fails
  // the check instead of crashing it.
  JPoint3d StartOf(JQcGroup* g) const {
    JLine* line = OnlyLine(*g);
    return line ? line->m_StartPoint : JPoint3d(-1, -1, -1);
  }
};

// The count is 2 because A and the nested B have scripts; the empty instance is left out.
constexpr const char* kQuestion =
    "此模型包含 2 个Quorcode组，它们的脚本随模型文件而来。\n"
    "运行这些脚本将重新生成它们的几何；只应运行可信文件中的脚本。\n"
    "是否运行？";
constexpr const char* kNotRun = "未运行模型中 2 个Quorcode组的脚本，它们保留模型文件中存的几何。";

// Opening a model never runs the scripts it carries unless the person agrees; without
// a window the answer is no and the instances show what the file stored.
TEST_F(JQcGroupTest, RefillingAModelAsksFirstAndHeadlessRunsNothing) {
  const JPoint3d o = grouptest::kSites[1].origin;
  Model m(o);
  const std::string path = quortest::FreshDir("refill") + "/model.jif";
  // Saved and read again, so the instances tested are those a file brings, not the ones built in
  // memory.
  ASSERT_EQ(m.db.SaveFile(path, 0), 1);
  JDatabase opened;
  ASSERT_EQ(opened.ReadFile(path, std::string(), 0), 1);
  // Entities keep the order in which they were added, so A is at index 0.
  auto* a = dynamic_cast<JQcGroup*>(opened.m_ImageArray.GetAt(0));
  ASSERT_NE(a, nullptr);

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  // No answer is queued, so the question counts as declined: nothing runs and the result is 0.
  EXPECT_EQ(JQcGroup::RefillModel(opened, JQcGroup::kAskFirst), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kQuestion);
  EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
  // The low four bits hold the set of buttons; icon and default-button flags lie above them.
  EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_YESNO);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(ui.diagnostics[0], kNotRun);
  EXPECT_TRUE(m.StartOf(a) == m.cachedA);

  // Both lists only grow, so they are emptied before the next call is judged.
  ui.messages.clear();
  ui.diagnostics.clear();
  // kNeverRun skips the question but still leaves the diagnostic saying that the scripts were not
  // run.
  EXPECT_EQ(JQcGroup::RefillModel(opened, JQcGroup::kNeverRun), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_TRUE(m.StartOf(a) == m.cachedA);
}

TEST_F(JQcGroupTest, RefillingRunsWhenAgreedOrTrustedAndReportsFailuresOnce) {
  const JPoint3d o = grouptest::kSites[2].origin;
  for (JQcGroup::Trust trust : {JQcGroup::kAskFirst, JQcGroup::kTrusted}) {
    SCOPED_TRACE(trust);
    // Built anew for each mode, because a run overwrites A's stored geometry and the second pass
    // would start from drawnA.
    Model m(o);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    ui.messageAnswers = {plat::IDYES};
    // The result is 1 although B fails; the failure shows in the report and in B keeping cachedB.
    EXPECT_EQ(JQcGroup::RefillModel(m.db, trust), 1);
    // kAskFirst gives a question and then the report, two messages; kTrusted gives the report
    // alone.
    const std::size_t asked = trust == JQcGroup::kAskFirst ? 1 : 0;
    ASSERT_EQ(ui.messages.size(), asked + 1);
    EXPECT_TRUE(m.StartOf(m.a) == m.drawnA);
    EXPECT_TRUE(m.StartOf(m.b) == m.cachedB);
    const auto& report = ui.messages.back();
    // rfind with position 0 can only match at the very start, so this tests how the report begins.
    // It names B by its "name" variable.
    EXPECT_EQ(report.text.rfind(
                  "1 个Quorcode组的脚本运行失败，它们保留模型文件中存的几何：\nCulvert: ", 0),
              0u)
        << report.text;
    EXPECT_NE(report.text.find("bad input"), std::string::npos);
    EXPECT_EQ(report.caption, "Quorvid软件");
  }
}

// An instance's run replaces its children; an instance among them is not run on its own
// (it would be gone by the time its turn came).
TEST_F(JQcGroupTest, InstancesInsideAnInstanceGoWithItsRun) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JDatabase db;
  auto* outer = new JQcGroup;
  outer->SetScript(LineScript(o, o + JPoint3d(1, 0, 0)));
  auto* inner = new JQcGroup;
  // Would fail if it were run, and the failure would show up as a message.
  inner->SetScript(ScriptOf({"error('inner ran')"}));
  outer->m_aChildren.Add(inner);
  db.AddImgToDb(outer);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EXPECT_EQ(JQcGroup::RefillModel(db, JQcGroup::kTrusted), 1);
  EXPECT_TRUE(ui.messages.empty());
  // Outer's own run left just its line. The pointer inner is dead from here on, as that run
  // replaced the children.
  ASSERT_NE(OnlyLine(*outer), nullptr);
}

}  // namespace
