// Script instances gathered from run entities as a script asks for them, and script
// entities of a drawing replaced by their geometry for publishing.
#include <gtest/gtest.h>

#include <algorithm>

#include "FuncsTestUtil.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDbLine.h"

namespace {

using GroupRun = funcstest::DrawingRun;

// One run draws three lines and gathers them three ways, so ids simply count on: the lines take 0
// to 2 and the instances 3, 4 and 5. The first instance is checked through its id, its children,
// its script's path and values, and the run's list of erased ids.
TEST_F(GroupRun, AnInstanceHoldsCopiesAndItsSourcesGoWhenTheResultsAreShown) {
  script.m_actions.Add(quortest::MakeAction("first", {}));
  script.m_actions.Add(quortest::MakeAction("second", {}));
  quortest::AddVariable(script, 0, "w", "1");
  const std::string lines3 = "for i = 0, 2 do outputimage('LINE=|=' .. i .. ',0,0=|=' .. i .. ',5,0=|=0=|=3') end";
  // The ids are parted by colons, and 42 names nothing drawn, so the first call yields three
  // children out of four ids. The fourth argument picks the action ('1' is "second"), and the last
  // call leaves out everything after the ids.
  ASSERT_EQ(Run({lines3, "print(qc('AddQcGroup', '0:1:2:42', '', '', 'w=7', -1, 0))",
                 "print(qc('AddQcGroup', '1', '', '1', '', -1, 0))", "print(qc('AddQcGroup', '2'))"},
                "/scripts/group.qcf"),
            1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "3");
  auto* group = dynamic_cast<JQcGroup*>(out.m_db.OpenId(3));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->m_aChildren.GetSize(), 3);
  EXPECT_EQ(group->m_nAction, script.m_nCurAction) << "no action given: the script's current one";
  EXPECT_EQ(group->m_script.m_sFilePath, "/scripts/group.qcf");
  // The value may be held as text or as a number, so either form of 7 passes; the script's own w
  // stays "1" and would fail both.
  const JVariable w = group->m_script.m_variables.GetVariable(group->m_script.m_variables.FindVariableByName("w"));
  EXPECT_TRUE(w.m_sValue == "7" || w.m_dValue == 7) << w.m_sValue << " " << w.m_dValue;
  for (int id : {0, 1, 2})
    EXPECT_NE(std::find(out.m_aErasedIds.begin(), out.m_aErasedIds.end(), id), out.m_aErasedIds.end()) << id;
  // An id that matched no entity must not be reported as erased either.
  EXPECT_EQ(std::find(out.m_aErasedIds.begin(), out.m_aErasedIds.end(), 42), out.m_aErasedIds.end());

  auto* second = dynamic_cast<JQcGroup*>(out.m_db.OpenId(4));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_nAction, 1);
  // Without a script file or source id, the instance takes no script.
  auto* bare = dynamic_cast<JQcGroup*>(out.m_db.OpenId(5));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_script.m_actions.GetSize(), 0);
}

// The run's box takes in an instance where its members stand now, also for a member the
// script moved after drawing it; at the origin and at survey coordinates.
TEST_F(GroupRun, TheRunsBoxTakesInTheInstanceWhereItStands) {
  for (const double x0 : {0.0, 512345.5}) {
    SCOPED_TRACE(x0);
    const double y0 = x0 > 0 ? 4012345.25 : 0.0;
    const std::string at = std::to_string(x0) + "," + std::to_string(y0);
    // The line is 5 long and is moved by 100,200 before it is gathered, so a box taken from the
    // drawn text alone would be off by exactly that move.
    const std::string code =
        "outputimage('LINE=|=" + at + ",0=|=' .. (" + std::to_string(x0) + " + 5) .. '," + std::to_string(y0) +
        ",0=|=0=|=3') local m = qc('MatrixOpr', 'move', '0,0,0', '100,200,0') qc('TransformOpr', 'image', m, '0')"
        " print(qc('AddQcGroup', '0', '', '', '', -1, 0))";
    // Each pass starts from a blank script, so nothing the origin pass set is carried into the
    // survey pass.
    script = JScript();
    ASSERT_EQ(Run({code}, "/scripts/moved.qcf"), 1);
    ASSERT_EQ(lines.size(), 1u);
    auto* group = dynamic_cast<JQcGroup*>(out.m_db.OpenId(std::atoi(lines[0].c_str())));
    ASSERT_NE(group, nullptr);
    const JBoundingBox member = group->GetBox();
    ASSERT_TRUE(member.isValid(0.0));
    // The tolerance grows with the coordinates: 1e-9 at the origin, about 0.0045 at the survey
    // point, where the sum is 4524690.75. That stays far below the move being looked for.
    const double tol = 1e-9 * std::max(1.0, x0 + y0);
    EXPECT_NEAR(member.ptMin.x, x0 + 100, tol) << "the copy stands where the member was moved to";
    EXPECT_NEAR(member.ptMin.y, y0 + 200, tol);
    const JBoundingBox& run = out.m_db.m_ImageArray.m_Box;
    // The checks are one-sided: the run's box may be larger than the instance's, but must not cut
    // into it.
    EXPECT_GE(run.ptMax.x, member.ptMax.x - tol);
    EXPECT_GE(run.ptMax.y, member.ptMax.y - tol);
    EXPECT_LE(run.ptMin.x, member.ptMin.x + tol);
  }
}

// An instance's script run from inside the running script: its children become that
// run's output, the outer run goes on with its own collector, and a failing or missing
// instance answers 0 and keeps what it had.
TEST_F(GroupRun, AnInstanceRunsItsScriptInsideTheRunningOne) {
  for (const double x0 : {0.0, 512345.5}) {
    SCOPED_TRACE(x0);
    const double y0 = x0 > 0 ? 4012345.25 : 0.0;
    const std::string xs = std::to_string(x0), ys = std::to_string(y0);
    script = JScript();
    quortest::AddVariable(script, 0, "w", "1");
    // The inner line's length is w, which tells whose value was used: 7 from the instance, 1 from
    // the outer script.
    script.m_actions.Add(quortest::MakeAction(
        "inner", {"outputimage('LINE=|=" + xs + "," + ys + ",0=|=' .. (" + xs + " + w) .. '," + ys + ",0=|=0=|=3')"}));
    script.m_actions.Add(quortest::MakeAction("broken", {"error('inner failed')"}));
    // Heights in z tell the lines apart later: a gathered member reaches 9, the inner action's
    // line stays at 0, and the outer line drawn after the first nested run reaches 1.
    const std::string member = "outputimage('LINE=|=" + xs + "," + ys + ",0=|=" + xs + "," + ys + ",9=|=0=|=3')";
    // Ids 0 and 1 are the members, 2 and 3 the instances. The line drawn after the nested run must
    // become 4, which holds only if the inner line took no id in the outer run. The whole run
    // still answers 1 although one inner script raises an error.
    ASSERT_EQ(Run({member, member,
                   "local g = qc('AddQcGroup', '0', '', '0', 'w=7', -1, 0)",
                   "local b = qc('AddQcGroup', '1', '', '1', '', -1, 0)",
                   "print(g) print(qc('RunQcGroup', g))",
                   "outputimage('LINE=|=" + xs + "," + ys + ",0=|=" + xs + "," + ys + ",1=|=0=|=3')",
                   "print(qc('RunQcGroup', b)) print(qc('RunQcGroup', 99)) print('after')"},
                  "/scripts/nested.qcf"),
              1)
        << out.m_sError;
    ASSERT_GE(lines.size(), 5u) << out.m_sError;
    EXPECT_EQ(lines[0], "2");
    EXPECT_EQ(lines[1], "1") << out.m_sError;
    EXPECT_NE(out.m_sError.find("inner failed"), std::string::npos) << out.m_sError;
    EXPECT_EQ(lines.back(), "after");
    // Exactly two zeros: one for the instance whose action fails, one for id 99, which names
    // nothing.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0"), 2) << out.m_sError;

    auto* group = dynamic_cast<JQcGroup*>(out.m_db.OpenId(2));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_aChildren.GetSize(), 1);
    const JBoundingBox made = group->GetBox();
    const double tol = 1e-9 * std::max(1.0, x0 + y0);
    EXPECT_NEAR(made.ptMin.x, x0, tol);
    EXPECT_NEAR(made.ptMax.x, x0 + 7, tol) << "the instance's own values";
    EXPECT_NEAR(made.ptMin.y, y0, tol);
    // A copy left beside the new line would make this 9.
    EXPECT_NEAR(made.ptMax.z - made.ptMin.z, 0.0, tol) << "the member's copy is gone";

    auto* broken = dynamic_cast<JQcGroup*>(out.m_db.OpenId(3));
    ASSERT_NE(broken, nullptr);
    ASSERT_EQ(broken->m_aChildren.GetSize(), 1);
    EXPECT_NEAR(broken->GetBox().ptMax.z, 9.0, tol) << "a failed run keeps the copy it had";
    // The outer run went on drawing into its own output after the nested one.
    JImage* last = out.m_db.OpenId(4);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->GetBox().ptMax.z, 1.0, tol);
    // This flag is global, so it has to be back at 0 after the failed inner run as well as the
    // good one.
    EXPECT_EQ(FrameGlobeInfo()->m_bBuildScript, 0);
  }
}

// Two script entities are placed and one is erased before publishing, so the erased one must be
// neither reported nor turned into geometry.
TEST_F(GroupRun, PublishingReplacesTheScriptEntitiesThatAreThere) {
  // Places a script entity whose only action draws one line, and gives back its id; one line per
  // entity is what lets the final count tell how many were replaced.
  auto place = [&](double x) {
    auto* e = new AcDbJScript3D;
    e->setDatabaseDefaults(db());
    JScript s = quortest::MakeScript("/scripts/one.qcf", {{"outputimage('LINE=|=0,0,0=|=2,0,0=|=0=|=3')"}});
    s.m_actions[0].m_bGrips = 1;
    e->SetScript(s);
    e->SetCenter(AcGePoint3d(x, 0, 0));
    return cadstdtest::Append(db()->modelSpaceId(), e);
  };
  const AcDbObjectId kept = place(0), gone = place(10);
  AcDbEntity* e = nullptr;
  // Erasing needs the entity open for write, and it is closed again before publishing walks the
  // drawing.
  ASSERT_EQ(acdbOpenObject(e, gone, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  const AcArray<AcDbObjectId> replaced = AcJScript::ExplodeAcDbJScript3D(db());
  ASSERT_EQ(replaced.length(), 1);
  // The answer lists the ids of the script entities that were replaced, not those of the new
  // lines.
  EXPECT_EQ(replaced[0], kept);
  int lines = 0, scripts = 0;
  for (const AcDbObjectId& id : funcstest::ModelIds(db())) {
    AcDbEntity* x = nullptr;
    // Ids that no longer open are passed over; each entity that does open is closed at the end of
    // its turn.
    if (acdbOpenObject(x, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(x)) ++lines;
    if (AcDbJScript3D::cast(x)) ++scripts;
    x->close();
  }
  // Only the kept entity gives a line; had the erased one been exploded too, there would be 2.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(scripts, 0);
}

}  // namespace
