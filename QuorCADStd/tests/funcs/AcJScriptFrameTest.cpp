// The frame of the drawing's script functions: they take the frame library's names while
// registered and give them back, the run gets the drawing's settings, and a run's output
// reaches the drawing as plain entities or as one script entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "FuncsTestUtil.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CJSysVar.h"
#include "cadhost/AcDbLine.h"

namespace {

using funcstest::DrawingRun;


// Does nothing; its address alone matters, as a function that belongs neither to the frame library
// nor to the module.
void FrameOtherFunction() {}

TEST(FuncsRegistration, TakesTheFrameNamesWhileRegisteredAndGivesThemBack) {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  // Read before Init, so the later checks can compare with what was really registered and not just
  // with a name that exists.
  const auto frameOp = reg->FindFunction("AcDbEntityOperation");
  const auto frameCreate = reg->FindFunction("AcDbEntityCreate");
  ASSERT_EQ(frameOp, &CRunJImage::EntityOperation) << "the frame library registers its own first";
  ASSERT_EQ(frameCreate, &CRunJImage::EntityCreate);
  ASSERT_FALSE(reg->HasFunction("QC_AcadCommand"));

  AcJScript::Init();
  AcJScript::Init();  // a second start takes nothing twice
  EXPECT_EQ(reg->FindFunction("AcDbEntityOperation"), &AcJScript::EntityOperation);
  EXPECT_EQ(reg->FindFunction("AcDbEntityCreate"), &AcJScript::EntityCreate);
  EXPECT_EQ(reg->FindFunction("QC_AcadCommand"), &AcJScript::Command);
  // The second Init must not list a name again. It also must not take the module's own function
  // for the one to give back, which the checks after Close would show.
  const std::vector<std::string> names = AcJScript::RegisteredNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "AcDbEntityOperation"), 1);

  // A name another module took since is that module's.
  reg->AddFunction("QC_AcadFileNew", &FrameOtherFunction);
  // Three outcomes are checked: a name the frame library had goes back to it, a name that had no
  // owner before disappears, and a name taken over by another function in the meantime is left
  // with that function.
  AcJScript::Close();
  EXPECT_EQ(reg->FindFunction("AcDbEntityOperation"), frameOp);
  EXPECT_EQ(reg->FindFunction("AcDbEntityCreate"), frameCreate);
  EXPECT_FALSE(reg->HasFunction("QC_AcadCommand"));
  EXPECT_FALSE(reg->HasFunction("AcDbBulidScriptEnd"));
  EXPECT_EQ(reg->FindFunction("QC_AcadFileNew"), &FrameOtherFunction);
  EXPECT_TRUE(AcJScript::RegisteredNames().empty());
  // Close leaves this entry alone, so the test removes it; the registry is shared by the tests
  // that follow.
  reg->DelFunction("QC_AcadFileNew");

  // Registered again after an unload, as a reloaded module is.
  AcJScript::Init();
  // Close must clear its own records fully, or this second round would take nothing or give back
  // the wrong function.
  EXPECT_EQ(reg->FindFunction("AcDbEntityOperation"), &AcJScript::EntityOperation);
  AcJScript::Close();
  EXPECT_EQ(reg->FindFunction("AcDbEntityOperation"), frameOp);
}

// The frame library's functions of the drawing's names are the module's while it is
// loaded and the frame library's again afterwards.
TEST(FuncsRegistration, TheFrameLibrarysDrawingNamesAreTakenAndGivenBack) {
  CSTDGlobeInfo* reg = STDGlobeInfo();
  // Pairs each registered name with the module's function for it. A name added here is checked in
  // both directions without further code.
  const struct {
    const char* name;
    CSTDGlobeInfo::Function mine;
  } names[] = {{"QC_AcadGetVar", &AcJScript::GetVar},       {"QC_AcadSetVar", &AcJScript::SetVar},
               {"QC_Triangle", &AcJScript::Triangle},       {"QC_Contour", &AcJScript::JContour},
               {"QC_AcadSetView", &AcJScript::SetView},     {"QC_AcadSetViewRect", &AcJScript::SetViewRect},
               {"QC_AcadRadiEnt", &AcJScript::RadiEnt},     {"QC_AcadSelectPoint", &AcJScript::GetPoint},
               {"QC_AcadPrintf", &AcJScript::Printf},       {"QC_AcadGetViewRect", &AcJScript::GetViewRect},
               {"QC_AcadGetLayer", &AcJScript::GetLayer},   {"QC_AcadSetLayer", &AcJScript::SetLayer},
               {"QC_SetDoc", &AcJScript::SetDoc},           {"QC_AcViewMove", &AcJScript::MoveAcadDwgView},
               {"QC_GetTextWidth", &AcJScript::GetTextWidth}, {"QC_SearchAlt", &AcJScript::SearchAlt},
               {"QC_AcadUpdateEnt", &AcJScript::UpdateEnt}};
  // Filled in the order of names, so the same index serves both lists: 0 is QC_AcadGetVar and 2 is
  // QC_Triangle.
  std::vector<CSTDGlobeInfo::Function> before;
  for (const auto& n : names) before.push_back(reg->FindFunction(n.name));
  EXPECT_EQ(before[0], &CRunJImage::GetVar) << "the frame library's, before the module";
  // The cast picks the overload without arguments, since the bare name would be ambiguous here.
  EXPECT_EQ(before[2], static_cast<void (*)()>(&CRunJImage::Triangle));
  AcJScript::Init();
  for (const auto& n : names) EXPECT_EQ(reg->FindFunction(n.name), n.mine) << n.name;
  AcJScript::Close();
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(reg->FindFunction(names[i].name), before[i]) << names[i].name;
}

TEST(FuncsParameters, IntegersNumbersAndTextsAsScriptsGiveThem) {
  // Called without arguments, this empties the parameter list, so the four texts added next have
  // the indexes 0 to 3.
  STDGlobeInfo()->SetParameter();
  for (const char* p : {"12abc", "abc", "  -7.9", "2.5e1x"}) STDGlobeInfo()->AddParameter(p);
  // The number at the front counts and the rest is dropped: "12abc" gives 12 and "abc" gives 0. "
  // -7.9" gives -7, cut towards zero and not rounded down to -8, and "2.5e1x" gives 25, as the
  // exponent is read too.
  EXPECT_EQ(AcJScript::ParamInt(0), 12);
  EXPECT_EQ(AcJScript::ParamInt(1), 0);
  EXPECT_EQ(AcJScript::ParamInt(2), -7);
  EXPECT_DOUBLE_EQ(AcJScript::ParamNumber(3), 25.0);
  // Index 9 lies past the four parameters and reads as 0 or an empty text, so a script may leave
  // out trailing parameters.
  EXPECT_EQ(AcJScript::ParamInt(9), 0);
  EXPECT_EQ(AcJScript::ParamText(9), "");
  // Numbers go back to scripts without trailing zeros or a needless decimal point.
  EXPECT_EQ(AcJScript::NumberText(7), "7");
  EXPECT_EQ(AcJScript::NumberText(2.50), "2.5");
  // The list is shared by the registered functions, so it is emptied again for whatever runs next.
  STDGlobeInfo()->SetParameter();
}

TEST_F(DrawingRun, TheDrawingsSettingsFollowTheScriptsLines) {
  ASSERT_TRUE(CAcDwgSet::SetDrawScale(2.5, db()));
  ASSERT_TRUE(CAcDwgSet::SetPlotScale(500, db()));
  std::vector<std::string> lines = {"a = 1", "b = 2"};
  AcJScript::AddOnlyACADScript(lines);
  // The script's two lines plus five settings. The settings come after the script's lines, so the
  // indexes from 2 on are the host's.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "a = 1");
  // The values set above appear as assignments with six decimals. For the unit scale and the line
  // width the name alone is checked, because the test does not set them.
  EXPECT_EQ(lines[2], "dPlotScale = 500.000000");
  EXPECT_EQ(lines[3], "dDrawScale = 2.500000");
  EXPECT_EQ(lines[4].rfind("dUnitScale = ", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5], "nDecPlaces = " + std::to_string(CJDwgSet::GetDecPlaces()));
  EXPECT_EQ(lines[6].rfind("dLineWidth = ", 0), 0u) << lines[6];
}

// Lines as long as the drawing's scale, from the origin or the site.
JScript FrameScaledLines(const AcGePoint3d& at, int kind = JAction::kDrawing) {
  const std::string x = std::to_string(at.x), y = std::to_string(at.y);
  // The script computes the end point itself from dDrawScale. With x = 0 and a scale of 2.5 the
  // line runs from 0 to 2.5, so its length shows whether the setting reached the run.
  JScript s = quortest::MakeScript(
      "/scripts/scaled.qcf",
      {{"outputimage('LINE=|=" + x + "," + y + ",0=|=' .. (" + x + " + dDrawScale) .. '," + y + ",0=|=0=|=3')"}});
  // The kind decides whether the output is drawn at all; the report test passes kWord here.
  s.m_actions[0].m_nKind = kind;
  return s;
}

// Runs the drawing tests at the origin and at the site, on the base that provides the drawing,
// Execute and the run's output.
class DrawScript : public DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {};

TEST_P(DrawScript, TheRunSeesTheDrawingsScaleAndTheCallersScriptStaysAsGiven) {
  const AcGePoint3d at = GetParam();
  ASSERT_TRUE(CAcDwgSet::SetDrawScale(2.5, db()));
  JScript s = FrameScaledLines(at);
  // Two calls with the same script: settings left in it by the first would be found by the second,
  // and each call must still draw exactly one line.
  for (int call = 1; call <= 2; ++call) {
    const AcArray<AcDbObjectId> ids = AcJScript::DrawScriptImage(s);
    ASSERT_EQ(ids.length(), 1) << "call " << call;
    // The host lines go to the run's copy, never into the caller's (filed) script.
    EXPECT_TRUE(s.m_asRunLines1.empty()) << "call " << call << ": " << s.m_asRunLines1.size();
  }
  const std::string dxf = quortest::FreshDir("funcs-draw") + "/drawn.dxf";
  ASSERT_EQ(db()->saveAs(dxf.c_str()), Acad::eOk);
  const std::string peer = funcstest::RunPeer(
      "import sys, ezdxf\n"
      "for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
      "    print('%.4f %.4f %.4f %d' % (l.dxf.start.x - float(sys.argv[2]), l.dxf.end.x - l.dxf.start.x,"
      " l.dxf.end.y - l.dxf.start.y, l.dxf.color))\n",
      {dxf, std::to_string(at.x)});
  // One row for each call: the start less the given x is 0, the length along x is the scale 2.5,
  // the line is level and the colour is 3.
  EXPECT_EQ(peer, "0.0000 2.5000 0.0000 3\n0.0000 2.5000 0.0000 3\n");
}

TEST_P(DrawScript, AReportActionDrawsNothing) {
  JScript s = FrameScaledLines(GetParam(), JAction::kWord);
  // Both ways of drawing are tried: from a script that is run on the spot, and below from the
  // output of a run already made by Execute.
  EXPECT_EQ(AcJScript::DrawScriptImage(s).length(), 0);
  ASSERT_EQ(Execute(s), 1);
  AcArray<AcDbObjectId> none;
  EXPECT_EQ(AcJScript::DrawScriptImage(out, none, 1, nullptr).length(), 0);
  // Checked in the drawing itself, since an empty list of ids does not prove that nothing was
  // added.
  EXPECT_TRUE(funcstest::ModelIds(db()).empty());
}

TEST_P(DrawScript, WithGripsOneScriptEntityOnTheOutputsLayerNewOrUpdated) {
  const AcGePoint3d at = GetParam();
  int created = 0;
  // The layer must exist in the drawing before the entity can be put on it; the script's own layer
  // entry below is a separate thing.
  ASSERT_FALSE(CAcLayerOpr::AddLayer("A", 1, "", db(), 0, &created).isNull());
  JScript s = quortest::MakeScript("/scripts/grips.qcf", {{"outputimage('LINE=|=0,0,0=|=4,0,0=|=A=|=3')"}});
  // This flag turns the output into a single script entity instead of plain lines.
  s.m_actions[0].m_bGrips = 1;
  s.m_layers.push_back(JLayer("A", "A", 3));
  ASSERT_EQ(Execute(s), 1);
  AcGePoint3d where = at;
  AcArray<AcDbObjectId> none;
  // The third argument 0 asks for a new entity, and the last one gives the insertion point. The
  // script draws from 0,0,0, so the site's position comes from where alone.
  const AcArray<AcDbObjectId> first = AcJScript::DrawScriptImage(out, none, 0, &where);
  ASSERT_EQ(first.length(), 1);
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, first[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(e->layer()), "A");
  EXPECT_EQ(e->colorIndex(), 3);
  EXPECT_TRUE(e->GetCenter().isEqualTo(at)) << e->GetCenter().x;
  EXPECT_EQ(e->PlanEntities().length(), 1);
  // Closed before the calls below, as an update could not open the entity for writing while it is
  // still open here.
  e->close();

  // Without reuse every call makes another; with it the earlier one is run again.
  AcArray<AcDbObjectId> given = first;
  // With 0 the given id is ignored and a second entity appears. With 1 the entity given is
  // updated, so no new id is returned and the count stays at 2.
  EXPECT_EQ(AcJScript::DrawScriptImage(out, given, 0, &where).length(), 1);
  EXPECT_EQ(funcstest::ModelIds(db()).size(), 2u);
  EXPECT_EQ(AcJScript::DrawScriptImage(out, given, 1, &where).length(), 0);
  EXPECT_EQ(funcstest::ModelIds(db()).size(), 2u);
}

TEST_F(DrawingRun, WithGripsTheBillNamesTheLayerColourAndAction) {
  int created = 0;
  for (const char* name : {"A", "B"}) ASSERT_FALSE(CAcLayerOpr::AddLayer(name, 1, "", db(), 0, &created).isNull());
  // Three actions, so that the 2 named by the bill below is one the script has. The output itself
  // says layer A and colour 3, which the bill must override.
  JScript s = quortest::MakeScript("/scripts/bill.qcf", {{"outputimage('LINE=|=0,0,0=|=4,0,0=|=A=|=3')"}, {}, {}});
  s.m_actions[0].m_bGrips = 1;
  s.m_layers.push_back(JLayer("A", "A", 3));
  // These three entries win over the output: layer B instead of A, colour 5 instead of 3, and
  // action 2 as the current one.
  s.m_bill.SetValueByName("layername", "B", 1);
  s.m_bill.SetValueByName("color", "5", 1);
  s.m_bill.SetValueByName("act", "2", 1);
  ASSERT_EQ(Execute(s), 1);
  AcArray<AcDbObjectId> none;
  // No insertion point is given here; a null pointer is allowed.
  const AcArray<AcDbObjectId> ids = AcJScript::DrawScriptImage(out, none, 0, nullptr);
  ASSERT_EQ(ids.length(), 1);
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(e->layer()), "B");
  EXPECT_EQ(e->colorIndex(), 5);
  EXPECT_EQ(e->GetScriptPtr()->m_nCurAction, 2);
  e->close();
}

// The suite's settings file as it was, put back when the test ends.
class FrameSettingsKept {
 public:
  // Reads the file whole and unconverted, and notes whether it was there at all, so that the end
  // state can be exactly the first one.
  FrameSettingsKept() : path_(CJSysVar::GetSettingFile()), had_(std::filesystem::exists(path_)) {
    if (had_) {
      std::ifstream in(path_, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      bytes_ = text.str();
    }
  }
  ~FrameSettingsKept() {
    if (had_) {
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes_;
    } else {
      // A file that did not exist before is removed again. The error code keeps the destructor
      // from throwing when that fails.
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
  }

 private:
  // Has to stay declared before had_, because members are set up in this order and had_ is worked
  // out from the path.
  std::string path_;
  bool had_;
  std::string bytes_;
};

// Plain drawn entities carry their script and run path on the first; grouped unless the
// suite's switch says not, and found again from any member of the group.
TEST_P(DrawScript, PlainEntitiesAreMarkedWithTheirScriptAndGroupedAsTheSwitchSays) {
  const AcGePoint3d at = GetParam();
  // Must stand before the first SetVar, which changes the settings; its destructor then puts them
  // back even when an ASSERT leaves the test early.
  FrameSettingsKept settings;
  const std::string x = std::to_string(at.x), y = std::to_string(at.y);
  // Two lines from the same point, 3 along x and 4 along y, so there is a first entity to carry
  // the mark and a second one without it. The ending of the path is that of a temporary copy and
  // must not appear in the run path.
  JScript s = quortest::MakeScript(
      "/scripts/marked.qcf.~~tmp",
      {{"outputimage('LINE=|=" + x + "," + y + ",0=|=' .. (" + x + " + 3) .. '," + y + ",0=|=0=|=3')",
        "outputimage('LINE=|=" + x + "," + y + ",0=|=" + x + ",' .. (" + y + " + 4) .. ',0=|=0=|=3')"}});
  const std::string dir = quortest::FreshDir("funcs-marks");
  // -1 leaves the switch as it is and expects the default, grouped; 0 turns grouping off. Below,
  // group is used as a condition, where -1 counts as true and 0 as false.
  for (const int group : {-1, 0}) {
    SCOPED_TRACE(group);
    if (group >= 0) {
      ASSERT_EQ(CJSysVar::SetVar("SYS_QC_DRAW_GROUP", group), 1);
    }
    const AcArray<AcDbObjectId> ids = AcJScript::DrawScriptImage(s);
    ASSERT_EQ(ids.length(), 2);
    AcDbObjectId found;
    // The answer tells how the script was found: 2 through a group, 1 by the entity's own mark, 0
    // not at all. The second argument receives the marked entity.
    EXPECT_EQ(AcJScript::GetScriptXData(ids, found), group ? 2 : 1);
    EXPECT_EQ(found, ids[0]);
    AcArray<AcDbObjectId> second;
    second.append(ids[1]);
    // Emptied first, so that the earlier answer is not taken for a new one.
    found = AcDbObjectId::kNull;
    EXPECT_EQ(AcJScript::GetScriptXData(second, found), group ? 2 : 0) << "through the group only";
    AcArray<AcDbObjectId> related;
    std::string head;
    CAcOpr::ObjectIdToHandleStr(ids[0], head);
    // Starting from the unmarked line, the key is the handle of the marked one, and related
    // receives both members of the group. Without a group there is no way from the second line to
    // the first, so both come back empty.
    EXPECT_EQ(AcJScript::GetScriptEntKey(second, &related), group ? head : "");
    EXPECT_EQ(related.length(), group ? 2 : 0);

    std::string text, runPath;
    ASSERT_EQ(CAcOpr::GetXDict(ids[0], "QuorcodeXDict", text), 1);
    // The stored text must read back as a script with the same code, not merely be present.
    JScript back;
    ASSERT_TRUE(back.ReadString(text, 0, 0));
    EXPECT_EQ(back.m_actions[0].m_asCode, s.m_actions[0].m_asCode);
    ASSERT_EQ(CAcOpr::GetXDict(ids[0], "QuorcodeXDictRunPath", runPath), 1);
    EXPECT_EQ(runPath, "/scripts/marked.qcf") << "the file the temporary copy stands for";
    EXPECT_EQ(CAcOpr::GetXDict(ids[1], "QuorcodeXDict", text), 0) << "only the first is marked";

    // The peer sees the group of the two lines and the script on the first.
    const std::string dxf = dir + "/marked" + std::to_string(group + 1) + ".dxf";
    ASSERT_EQ(db()->saveAs(dxf.c_str()), Acad::eOk);
    const std::string peer = funcstest::RunPeer(
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "first = doc.entitydb[sys.argv[2]]\n"
        "rec = first.get_extension_dict()['QuorcodeXDictRunPath']\n"
        "print(len(first.get_extension_dict()['QuorcodeXDict'].tags) > 0, [v for c, v in rec.tags])\n"
        "print(sorted(len(g) for n, g in doc.groups if sys.argv[2] in [e.dxf.handle for e in g]))\n",
        {dxf, head});
    // The reader finds one group of two that contains the marked line, or none when the switch is
    // off.
    EXPECT_EQ(peer, std::string("True ['/scripts/marked.qcf']\n") + (group ? "[2]\n" : "[]\n"));
    // The lines are removed so that the second round is not mixed with the first one's.
    CAcEntOpr::ClearEntity(ids);
  }
}

// Drawings marked before the marks moved here read the same: the entries written by hand as
// the script plug-in wrote them, a script entity among the ids found first.
TEST_F(DrawingRun, EarlierDrawingsAreFoundByTheirEntries) {
  auto line = [&](double y) {
    return cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(4, y, 0)));
  };
  // Four cases in one drawing: head is marked and grouped, member is grouped without a mark, loose
  // is marked without a group, and plain has neither.
  const AcDbObjectId head = line(0), member = line(1), loose = line(2), plain = line(3);
  ASSERT_EQ(CAcOpr::SetXDict(head, "QuorcodeXDict", std::string("script text")), 1);
  ASSERT_EQ(CAcOpr::SetXDict(loose, "QuorcodeXDict", std::string("other script")), 1);
  AcArray<AcDbObjectId> grouped;
  grouped.append(head);
  grouped.append(member);
  ASSERT_FALSE(CAcEntAdd::AddGroup(grouped, db(), "*a").isNull());
  auto* script = new AcDbJScript3D;
  script->setDatabaseDefaults(db());
  const AcDbObjectId entity = cadstdtest::Append(db()->modelSpaceId(), script);
  // Each case lists the ids given, the kind expected and the entity found. In {plain, loose,
  // entity} the script entity wins with kind 3 although the marked line comes before it. A list
  // without any script, or an empty one, gives 0 and a null id.
  const struct {
    std::vector<AcDbObjectId> ids;
    int kind;
    AcDbObjectId found;
  } cases[] = {{{member}, 2, head}, {{head}, 2, head}, {{loose}, 1, loose}, {{plain}, 0, AcDbObjectId::kNull},
               {{plain, loose, entity}, 3, entity}, {{}, 0, AcDbObjectId::kNull}};
  for (const auto& c : cases) {
    AcArray<AcDbObjectId> ids;
    for (const AcDbObjectId& id : c.ids) ids.append(id);
    AcDbObjectId found;
    EXPECT_EQ(AcJScript::GetScriptXData(ids, found), c.kind) << c.ids.size();
    EXPECT_EQ(found, c.found) << c.kind;
  }
}

// A script entity that keeps an option set names itself in the drawing's current
// options: by the script's name when new, renamed when it is drawn again.
TEST_F(DrawingRun, AScriptEntityWithAnOptionSetNamesItsHandleInTheCurrentOptions) {
  int created = 0;
  ASSERT_FALSE(CAcLayerOpr::AddLayer("A", 1, "", db(), 0, &created).isNull());
  // The line's bill (its layer's symbol) has as many items as the script's: merged into
  // it, never put in its place.
  JScript s = quortest::MakeScript("/scripts/option.qcf", {{"outputimage('LINE=|=0,0,0=|=4,0,0=|=A=|=3')"}});
  s.m_layers.push_back(JLayer("A", "A", 3));
  s.m_actions[0].m_bGrips = 1;
  // This entry makes the script one that keeps an option set; the variables "name" and "handle"
  // are the two sides of what is written to the drawing's options.
  s.m_bill.SetValueByName("CURRENT_OPTION", "1", 1);
  // Starts empty, because the handle exists only once the entity is in the drawing; it is filled
  // in while drawing.
  quortest::AddVariable(s, 1, "handle", "");
  quortest::AddVariable(s, 1, "name", "Row");
  ASSERT_EQ(Execute(s), 1);
  AcArray<AcDbObjectId> none;
  const AcArray<AcDbObjectId> ids = AcJScript::DrawScriptImage(out, none, 0, nullptr);
  ASSERT_EQ(ids.length(), 1);
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(ids[0], handle);
  BillRecord options;
  ASSERT_GT(CAcDwgSet::GetCurrentOptions(options, db()), 0);
  // The option is filed under the script's name, Row, and its value is the entity's handle, so the
  // entity can be found from the options.
  EXPECT_EQ(options.GetValueByName("Row", 1, "?"), handle);
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ids[0], AcDb::kForRead), Acad::eOk);
  // The entity's own copy of the script must hold the handle as well. A later drawing under
  // another name can then still find the entry that belongs to it.
  EXPECT_EQ(e->GetScriptPtr()->m_variables.GetValue("handle"), handle);
  e->close();

  // Changed in the finished run's script, which the next call draws from; the entity in the
  // drawing still has the old name until then.
  out.m_script.m_variables.SetValue("name", "Row 2", 0);
  AcArray<AcDbObjectId> given = ids;
  EXPECT_EQ(AcJScript::DrawScriptImage(out, given, 1, nullptr).length(), 0);
  BillRecord renamed;
  ASSERT_GT(CAcDwgSet::GetCurrentOptions(renamed, db()), 0);
  // The same handle now stands under the new name and the old entry is gone, so one entity never
  // has two entries here.
  EXPECT_EQ(renamed.GetValueByName("Row 2", 1, "?"), handle);
  EXPECT_EQ(renamed.FindByName("Row"), -1);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawScript, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
