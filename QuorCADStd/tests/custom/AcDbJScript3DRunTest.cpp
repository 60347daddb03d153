// Running the kept script: the kept lists are what the script draws, a changed variable
// re-runs it, a failing run keeps the last drawing and says why, and a script that came
// with a drawing runs only under the host's trust rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "CustomTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/SysVars.h"

namespace {

using customtest::AppendToModel;
using customtest::RowOfLines;

const AcGePoint3d kCentres[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(500000, 4000000, 35)};

// The lines of a list, start and end, in list order.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> Lines(const AcArray<void*>& list) {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> out;
  for (int i = 0; i < list.length(); ++i)
    if (auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(list[i])))
      out.push_back({l->startPoint(), l->endPoint()});
  return out;
}

void ExpectRow(const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& got, int n, AcGePoint3d at) {
  ASSERT_EQ(got.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const AcGePoint3d a = at + AcGeVector3d(2.0 * i, 0, 0), b = at + AcGeVector3d(2.0 * i, 5, 0);
    EXPECT_LT(got[i].first.distanceTo(a), 1e-9 * (1 + at.asVector().length())) << i;
    EXPECT_LT(got[i].second.distanceTo(b), 1e-9 * (1 + at.asVector().length())) << i;
  }
}

class ScriptEntityRun : public customtest::Registered {
 protected:
  cadhost::Host host;
  AcDbDatabase db{true, true};
};

TEST_F(ScriptEntityRun, TheKeptListsAreWhatTheScriptDrawsShownAtTheCentre) {
  for (const AcGePoint3d& centre : kCentres) {
    SCOPED_TRACE(centre.x);
    auto* e = new AcDbJScript3D;
    e->SetScript(RowOfLines(3));
    e->SetCenter(centre);
    AppendToModel(&db, e);
    EXPECT_EQ(e->GetReDraw(), 1);
    ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
    EXPECT_EQ(e->GetReDraw(), 0);
    ExpectRow(Lines(e->PlanEntities()), 3, AcGePoint3d::kOrigin);
    EXPECT_EQ(static_cast<AcDbEntity*>(e->PlanEntities()[0])->colorIndex(), 3);
    EXPECT_EQ(e->Entities3D().length(), 0) << "the action is not a 2-D and 3-D one";
    // Shown: copies moved to the centre, in a plan view and (from the plan list) in 3-D.
    AcArray<void*> shown = e->ExplodeEntity(0, nullptr, nullptr, nullptr);
    ExpectRow(Lines(shown), 3, centre);
    CAcEntOpr::DeleteEntity(shown);
    EXPECT_EQ(e->ReDraw(1), 0) << "nothing asks for a run";
    e->close();
  }
}

TEST_F(ScriptEntityRun, AChangedVariableRunsTheScriptAgain) {
  auto* e = new AcDbJScript3D;
  e->SetScript(RowOfLines(2));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1);
  e->GetScriptPtr()->m_variables.SetValue("n", "5", 0);
  e->SetReDraw(1);
  ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
  ExpectRow(Lines(e->PlanEntities()), 5, AcGePoint3d::kOrigin);
  e->close();
}

// What the script leaves in its variables stays with the entity: assigned in Lua or set
// through JSetVar; a failed run leaves them as they were.
TEST_F(ScriptEntityRun, VariablesTheRunChangedStayWithTheEntity) {
  auto scriptWith = [](std::vector<std::string> code) {
    code.insert(code.end(), customtest::kRowOfLines.begin(), customtest::kRowOfLines.end());
    JScript s = RowOfLines(3, code);
    quortest::AddVariable(s, 0, "m", "1");
    quortest::AddVariable(s, 1, "label", "before");
    JVariable p(1, "0,0,0", "p", "");
    p.m_nStat = 1;
    s.m_variables.Add(p);
    quortest::AddVariable(s, 0, "kept", "2");
    return s;
  };
  struct Case {
    const char* what;
    std::vector<std::string> code;
    const char *n, *m, *label, *p;
  } cases[] = {
      {"assigned in Lua",
       {"m = 7.25", "label = 'after'", "p = point(500000.125, 4000000.5, 12)",
        "n = math.min(n, 2)"},
       "2",
       "7.25",
       "after",
       "500000.125,4000000.5,12"},
      {"set through JSetVar, its global untouched",
       {"JSetVar('m', '9')", "JSetVar('p', '1,2,3')"},
       "3",
       "9",
       "before",
       "1,2,3"},
      {"a value of another kind is not taken",
       {"m = 'seven'", "p = 5", "label = {}"},
       "3",
       "1",
       "before",
       "0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* e = new AcDbJScript3D;
    e->SetScript(scriptWith(c.code));
    AppendToModel(&db, e);
    ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
    const JVariableArray& v = e->GetScriptPtr()->m_variables;
    EXPECT_EQ(v.GetValue("n"), c.n);
    EXPECT_EQ(v.GetValue("m"), c.m);
    EXPECT_EQ(v.GetValue("label"), c.label);
    EXPECT_EQ(v.GetValue("p"), c.p);
    EXPECT_EQ(v.GetValue("kept"), "2");
    ExpectRow(Lines(e->PlanEntities()), std::stoi(c.n), AcGePoint3d::kOrigin);
    e->close();
  }
  // A run that fails after assigning keeps the variables it started with.
  auto* e = new AcDbJScript3D;
  e->SetScript(scriptWith({"m = 8", "label = 'half'"}));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1);
  *e->GetScriptPtr() = scriptWith({"m = 99", "error('no ground')"});
  e->SetReDraw(1);
  EXPECT_EQ(e->ReDraw(1), 0);
  EXPECT_EQ(e->GetScriptPtr()->m_variables.GetValue("m"), "1");
  e->close();
}

TEST_F(ScriptEntityRun, NoRebuildWhileAnotherScriptRuns) {
  auto* e = new AcDbJScript3D;
  e->SetScript(RowOfLines(2));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1);
  e->GetScriptPtr()->m_variables.SetValue("n", "4", 0);
  e->SetReDraw(1);
  RunningScript()->m_bActive = 1;  // a script of the user runs and draws
  EXPECT_EQ(e->ReDraw(1), 0);
  RunningScript()->m_bActive = 0;
  EXPECT_EQ(e->GetReDraw(), 1) << "it tries again at its next draw";
  ExpectRow(Lines(e->PlanEntities()), 2, AcGePoint3d::kOrigin);
  ASSERT_EQ(e->ReDraw(1), 1);
  ExpectRow(Lines(e->PlanEntities()), 4, AcGePoint3d::kOrigin);
  e->close();
}

TEST_F(ScriptEntityRun, TheScriptKnowsItRunsForACustomEntity) {
  auto* e = new AcDbJScript3D;
  // One line per flag that is 1: plan display run 1, 1, 0.
  e->SetScript(RowOfLines(
      0, {"n = nCustomEnt + nCustomDrag + nCustom3D", "for i = 0, n - 1 do",
          "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')", "end"}));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
  EXPECT_EQ(e->PlanEntities().length(), 2);
  e->close();
}

TEST_F(ScriptEntityRun, ATwoAndThreeDimensionalActionKeepsBothLists) {
  JScript s = RowOfLines(
      0, {"n = 1 + nCustom3D", "for i = 0, n - 1 do",
          "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')", "end"});
  s.m_actions[0].m_b2D3D = 1;
  auto* e = new AcDbJScript3D;
  e->SetScript(s);
  e->SetCenter(kCentres[1]);
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
  EXPECT_EQ(e->PlanEntities().length(), 1);
  EXPECT_EQ(e->Entities3D().length(), 2);
  // Seen in 3-D (the kind of the last draw), the 3-D list is shown.
  e->m_nViewKind = 1;
  AcArray<void*> shown = e->ExplodeEntity(0, nullptr, nullptr, nullptr);
  ExpectRow(Lines(shown), 2, kCentres[1]);
  CAcEntOpr::DeleteEntity(shown);
  e->close();
}

// Dimensions of the display lists come with their exploded lines and arrows, without
// texts; what an explode hands out is the script's own output only.
TEST_F(ScriptEntityRun, ShownDimensionsComeWithTheirLinesAndArrowsButNoTexts) {
  struct Kinds {
    int dims = 0, texts = 0, lines = 0, dimLines = 0, others = 0;
  };
  // dimLines: lines along the dimension line, 3 above the measured points.
  auto kinds = [](const AcArray<void*>& list, const AcGePoint3d& at) {
    Kinds k;
    for (int i = 0; i < list.length(); ++i) {
      auto* e = static_cast<AcDbEntity*>(list[i]);
      if (AcDbDimension::cast(e)) {
        ++k.dims;
      } else if (AcDbText::cast(e) || AcDbMText::cast(e)) {
        ++k.texts;
      } else if (auto* l = AcDbLine::cast(e)) {
        ++k.lines;
        const double tol = 1e-9 * (1 + at.asVector().length());
        if (std::abs(l->startPoint().y - (at.y + 3)) < tol &&
            std::abs(l->endPoint().y - (at.y + 3)) < tol)
          ++k.dimLines;
      } else {
        ++k.others;
      }
    }
    return k;
  };
  for (const AcGePoint3d& centre : kCentres) {
    SCOPED_TRACE(centre.x);
    auto* e = new AcDbJScript3D;
    e->SetScript(RowOfLines(
        0, {"outputimage('LINE=|=0,-5,0=|=10,-5,0=|=0=|=3')",
            "outputimage('DIM=|=1=|=0=|=0,0,0=|=10,0,0=|=5,3,0=|=0=|==|==|=5=|=Standard=|==|=0=|="
            "0,0,0=|=0,0,0=|=0=|=0,0,1')"}));
    e->SetCenter(centre);
    AppendToModel(&db, e);
    ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
    AcArray<void*> shown = e->ExplodeEntity(0, nullptr, nullptr, nullptr);
    const Kinds k = kinds(shown, centre);
    CAcEntOpr::DeleteEntity(shown);
    EXPECT_EQ(k.dims, 1);
    EXPECT_EQ(k.texts, 0) << "the dimension's text is the dimension's own";
    EXPECT_GE(k.dimLines, 1) << "its dimension line";
    EXPECT_GE(k.lines, 3) << "the script's line, the extension lines and the dimension line";

    AcArray<void*> exploded = e->ExplodeEntity(1, nullptr, nullptr, nullptr);
    const Kinds x = kinds(exploded, centre);
    CAcEntOpr::DeleteEntity(exploded);
    EXPECT_EQ(x.dims, 1);
    EXPECT_EQ(x.lines, 1) << "a fresh run for the drawing: the script's line alone";
    EXPECT_EQ(x.dimLines + x.texts + x.others, 0);
    e->close();
  }
}

// The dimension lines shown beside a dimension are drawn in the run's dimension style
// and at the plot scale its symbol names (1:2, 1:5; an unknown symbol the plain one): the
// extension lines reach past the dimension line by the style's extension times it.
TEST_F(ScriptEntityRun, ShownDimensionLinesTakeTheRunsStyleAndTheNamedScale) {
  // A run style of its own, told apart from a dimension's built-in one (the settings
  // loaded first, or the run would load them over it).
  FrameGlobeInfo()->InitDwgSetting();
  JDimStyle& runStyle = FrameGlobeInfo()->m_dimStyle;
  const JDimStyle saved = runStyle;
  const double exe = JDimStyle().m_dExe + 0.75;
  runStyle.m_dExe = exe;
  const struct {
    const char* symbol;
    double scale;
  } cases[] = {{"", 1.0}, {"P2", 2.0}, {"P5", 5.0}, {"NoSuch", 1.0}};
  for (const AcGePoint3d& centre : kCentres)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(centre.x) + " " + c.symbol);
      auto* e = new AcDbJScript3D;
      e->SetScript(RowOfLines(
          0, {"outputimage('dimScale=|=P2=|=Standard=|=1=|=2=|=1')", "outputimage('dimScale=|=P5=|=Standard=|=1=|=5=|=1')",
              "outputimage('DIM=|=1=|=0=|=0,0,0=|=10,0,0=|=5,3,0=|=0=|==|=" + std::string(c.symbol) +
                  "=|=5=|=Standard=|==|=0=|=0,0,0=|=0,0,0=|=0=|=0,0,1')"}));
      e->SetCenter(centre);
      AppendToModel(&db, e);
      ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
      const AcArray<void*>& plan = e->PlanEntities();
      double top = -1e300;
      int dims = 0;
      for (int i = 0; i < plan.length(); ++i) {
        auto* ent = static_cast<AcDbEntity*>(plan[i]);
        if (AcDbDimension::cast(ent)) ++dims;
        if (auto* l = AcDbLine::cast(ent)) top = std::max({top, l->startPoint().y, l->endPoint().y});
      }
      EXPECT_EQ(dims, 1);
      // The kept lists stand in the script's own coordinates.
      EXPECT_NEAR(top - 3.0, exe * c.scale, 1e-9 * (1 + exe)) << "exe " << exe << " got " << (top - 3.0);
      e->close();
    }
  runStyle = saved;
}

TEST_F(ScriptEntityRun, AFailingRunKeepsTheLastDrawingAndSaysWhy) {
  auto* e = new AcDbJScript3D;
  e->SetScript(RowOfLines(3));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1);
  host.ClearOutput();
  e->SetScript(RowOfLines(3, {"local x = nil", "x.y = 1"}));
  EXPECT_EQ(e->ReDraw(1), 0);
  ExpectRow(Lines(e->PlanEntities()), 3, AcGePoint3d::kOrigin);
  EXPECT_NE(e->LastRunError().find("Error at line 2"), std::string::npos) << e->LastRunError();
  EXPECT_NE(host.Output().find("Error at line 2"), std::string::npos) << host.Output();
  EXPECT_EQ(e->GetReDraw(), 0) << "a failing script is not run again at every draw";
  e->close();

  // With nothing drawn before, the error marker stands in: two red circles and "ERROR".
  const AcGePoint3d centre(500000, 4000000, 0);
  auto* fresh = new AcDbJScript3D;
  fresh->SetScript(RowOfLines(3, {"error('no ground here')"}));
  fresh->SetCenter(centre);
  AppendToModel(&db, fresh);
  EXPECT_EQ(fresh->ReDraw(1), 0);
  const AcArray<void*>& marker = fresh->PlanEntities();
  ASSERT_EQ(marker.length(), 3);
  std::vector<double> radii;
  for (int i = 0; i < marker.length(); ++i) {
    auto* ent = static_cast<AcDbEntity*>(marker[i]);
    EXPECT_EQ(ent->colorIndex(), 1);
    if (auto* c = AcDbCircle::cast(ent)) {
      radii.push_back(c->radius());
      EXPECT_EQ(c->center(), centre);
    }
    if (auto* t = AcDbText::cast(ent)) {
      EXPECT_STREQ(t->textStringConst(), "ERROR");
      EXPECT_NEAR(t->position().y, centre.y - 0.5, 1e-6);
      EXPECT_LT(t->position().x, centre.x);
    }
  }
  EXPECT_EQ(radii, (std::vector<double>{0.9, 1.0}));
  fresh->close();
}

// A script entity saved in a drawing and read back: its script is the drawing's.
class DrawingScriptTrust : public ScriptEntityRun {
 protected:
  void SetUp() override {
    ScriptEntityRun::SetUp();
    dir = quortest::FreshDir("jscripttrust");
    path = dir + "/received.dxf";
    auto* e = new AcDbJScript3D;
    e->SetScript(RowOfLines(3));
    AppendToModel(&db, e);
    EXPECT_EQ(e->ReDraw(1), 1);
    e->close();
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    ASSERT_EQ(received.readDxfFile(path.c_str()), Acad::eOk) << received.lastFileError();
  }
  void TearDown() override {
    host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text(""));
    ScriptEntityRun::TearDown();
  }
  AcDbJScript3D* OpenReceived() {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, received.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();
    for (const AcDbObjectId& id : ids) {
      AcDbJScript3D* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) return e;
    }
    ADD_FAILURE() << "no script entity in the drawing";
    return nullptr;
  }
  std::string dir, path;
  AcDbDatabase received{false, true};
};

TEST_F(DrawingScriptTrust, WithoutAWindowItIsNotRunAndTheRefusalIsSaidOnce) {
  plat::HeadlessUiHost headless;
  headless.echo = false;
  plat::ScopedUiHost scoped(&headless);
  AcDbJScript3D* e = OpenReceived();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ReDraw(1), 0) << "opening the drawing runs nothing";
  e->GetScriptPtr()->m_variables.SetValue("n", "6", 0);
  e->SetReDraw(1);
  EXPECT_EQ(e->ReDraw(1), 0);
  EXPECT_EQ(e->ReDraw(1), 0);
  AcArray<void*> exploded = e->ExplodeEntity(1, nullptr, nullptr, nullptr);
  ExpectRow(Lines(exploded), 3, AcGePoint3d::kOrigin);  // the kept entities, not a run
  CAcEntOpr::DeleteEntity(exploded);
  ExpectRow(Lines(e->PlanEntities()), 3, AcGePoint3d::kOrigin);
  // Moved, it moves as it is shown.
  const AcGePoint3d before = e->GetCenter();
  ASSERT_EQ(e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0))), Acad::eOk);
  EXPECT_EQ(e->GetCenter(), before + AcGeVector3d(3, 0, 0));
  ExpectRow(Lines(e->PlanEntities()), 3, AcGePoint3d::kOrigin);
  EXPECT_EQ(host.Failures(), 1) << "said once";
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_NE(host.Messages().back().find("was not run"), std::string::npos)
      << host.Messages().back();
  e->close();
}

TEST_F(DrawingScriptTrust, ItRunsForADrawingInATrustedFolderOrOnceConfirmed) {
  struct Case {
    const char* what;
    bool trustFolder;
    int answer;
    int runs;
  } cases[] = {{"trusted folder", true, plat::IDNO, 1},
               {"confirmed", false, plat::IDYES, 1},
               {"declined", false, plat::IDNO, 0}};
  int n = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::UiRecorder ui;
    ui.messageAnswers = {c.answer};
    plat::ScopedUiHost scoped(&ui);
    host.Vars().Set("TRUSTEDPATHS",
                    cadhost::SysVarValue::Text(c.trustFolder ? dir : std::string()));
    AcDbJScript3D* e = OpenReceived();
    ASSERT_NE(e, nullptr);
    // Each case its own script text, so no earlier answer applies.
    e->SetKeptEntities(AcArray<void*>(), AcArray<void*>());
    JScript changed = e->GetScript();
    changed.m_actions[0].m_asCode.push_back("-- case " + std::to_string(n));
    *e->GetScriptPtr() = changed;
    e->GetScriptPtr()->m_variables.SetValue("n", std::to_string(n), 0);
    e->SetReDraw(1);
    EXPECT_EQ(e->ReDraw(1), c.runs) << e->LastRunError();
    if (c.runs)
      ExpectRow(Lines(e->PlanEntities()), n, AcGePoint3d::kOrigin);
    else
      EXPECT_EQ(Lines(e->PlanEntities()).size(), 0u);
    EXPECT_EQ(ui.messages.size(), c.trustFolder ? 0u : 1u);
    e->close();
    ++n;
  }
  std::error_code ec;
  std::filesystem::remove(cadhost::ConfirmedScriptsFile(), ec);
}

}  // namespace
