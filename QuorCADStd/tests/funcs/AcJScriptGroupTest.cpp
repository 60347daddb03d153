// Script instances gathered from run entities as a script asks for them, and script
// entities of a drawing replaced by their geometry for publishing.
#include <gtest/gtest.h>

#include <algorithm>

#include "FuncsTestUtil.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "cadhost/AcDbLine.h"

namespace {

using GroupRun = funcstest::DrawingRun;

TEST_F(GroupRun, AnInstanceHoldsCopiesAndItsSourcesGoWhenTheResultsAreShown) {
  script.m_actions.Add(quortest::MakeAction("first", {}));
  script.m_actions.Add(quortest::MakeAction("second", {}));
  quortest::AddVariable(script, 0, "w", "1");
  const std::string lines3 = "for i = 0, 2 do outputimage('LINE=|=' .. i .. ',0,0=|=' .. i .. ',5,0=|=0=|=3') end";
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
  const JVariable w = group->m_script.m_variables.GetVariable(group->m_script.m_variables.FindVariableByName("w"));
  EXPECT_TRUE(w.m_sValue == "7" || w.m_dValue == 7) << w.m_sValue << " " << w.m_dValue;
  for (int id : {0, 1, 2})
    EXPECT_NE(std::find(out.m_aErasedIds.begin(), out.m_aErasedIds.end(), id), out.m_aErasedIds.end()) << id;
  EXPECT_EQ(std::find(out.m_aErasedIds.begin(), out.m_aErasedIds.end(), 42), out.m_aErasedIds.end());

  auto* second = dynamic_cast<JQcGroup*>(out.m_db.OpenId(4));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_nAction, 1);
  // Without a script file or source id, the instance takes no script.
  auto* bare = dynamic_cast<JQcGroup*>(out.m_db.OpenId(5));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_script.m_actions.GetSize(), 0);
}

TEST_F(GroupRun, PublishingReplacesTheScriptEntitiesThatAreThere) {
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
  ASSERT_EQ(acdbOpenObject(e, gone, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  const AcArray<AcDbObjectId> replaced = AcJScript::ExplodeAcDbJScript3D(db());
  ASSERT_EQ(replaced.length(), 1);
  EXPECT_EQ(replaced[0], kept);
  int lines = 0, scripts = 0;
  for (const AcDbObjectId& id : funcstest::ModelIds(db())) {
    AcDbEntity* x = nullptr;
    if (acdbOpenObject(x, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(x)) ++lines;
    if (AcDbJScript3D::cast(x)) ++scripts;
    x->close();
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(scripts, 0);
}

}  // namespace
