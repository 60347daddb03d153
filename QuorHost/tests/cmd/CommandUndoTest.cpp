// Every command the host runs is one undo step of its drawing, however it was started.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "QuorTestUtil.h"

namespace {

using cadhost::Host;

const AcGePoint3d kUndoSite(500000.0, 4000000.0, 0.0);

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId AddCircle(double dx, double r = 1) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* c = new AcDbCircle(kUndoSite + AcGeVector3d(dx, 0, 0), AcGeVector3d::kZAxis, r);
  c->setDatabaseDefaults(db);
  EXPECT_EQ(ms->appendAcDbEntity(id, c), Acad::eOk);
  c->close();
  ms->close();
  return id;
}

// The entities of model space that are not erased, as "LINE" and "CIRCLE r".
std::vector<std::string> Drawing() {
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, WorkingDb()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* c = AcDbCircle::cast(e)) out.push_back("CIRCLE " + std::to_string(static_cast<int>(c->radius())));
    else if (AcDbLine::cast(e)) out.push_back("LINE");
    e->close();
  }
  ms->close();
  return out;
}

int NothingToUndo(const Host& h) {
  int n = 0;
  for (size_t at = h.Output().find("Nothing to undo."); at != std::string::npos;
       at = h.Output().find("Nothing to undo.", at + 1))
    ++n;
  return n;
}

std::function<void()> g_body;
void CmdBody() { g_body(); }

class CommandUndo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    AddCircle(0, 9);  // drawn outside any command: no undo takes it
    host.Commands().addCommand("T", "BODY", "BODY", 0, CmdBody);
  }
  void TearDown() override { g_body = nullptr; }
  void Run(const std::vector<std::string>& lines) {
    host.Input().AddScriptLines(lines);
    host.RunUntilIdle();
  }
  Host host;
};

TEST_F(CommandUndo, UTakesBackTheLastCommandWholeThenTheOneBefore) {
  Run({"U"});
  EXPECT_EQ(NothingToUndo(host), 1);
  Run({"CIRCLE", "500010,4000000", "2", "LINE", "500000,4000000", "500005,4000000", "500005,4000005", "",
       "CIRCLE", "500020,4000000", "3"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2", "LINE", "LINE", "CIRCLE 3"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2", "LINE", "LINE"}));
  Run({"U"});  // both segments of the one LINE command
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2"}));
  Run({"ERASE", "ALL", "", "U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2"})) << "ERASE ALL taken back";
  Run({"U", "U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));
  EXPECT_EQ(NothingToUndo(host), 2);
  EXPECT_EQ(host.Failures(), 0);
}

TEST_F(CommandUndo, EveryWayOfStartingACommandMakesOneStep) {
  g_body = [] {
    AddCircle(1, 4);
    AddCircle(2, 5);
  };
  const struct {
    const char* way;
    std::function<void(Host&)> run;
  } kWays[] = {
      {"script", [](Host& h) { h.Input().AddScriptLines({"BODY"}); h.RunUntilIdle(); }},
      {"sent to the command line", [](Host& h) { h.SendString("BODY\n"); h.RunUntilIdle(); }},
      {"command list", [](Host&) { EXPECT_EQ(acedCommandS(RTSTR, "_.BODY", RTNONE), RTNORM); }},
      {"repeated by Enter", [](Host& h) { h.Input().AddScriptLines({"REGEN", "BODY", ""}); h.RunUntilIdle(); }},
  };
  for (const auto& w : kWays) {
    w.run(host);
    const size_t drawn = Drawing().size();
    EXPECT_GE(drawn, 3u) << w.way;
    EXPECT_EQ(acedCommandS(RTSTR, "_.U", RTNONE), RTNORM) << w.way;
    EXPECT_EQ(Drawing().size(), drawn - 2) << w.way << ": one U takes back the command's two circles";
    for (int i = 0; i < 8 && Drawing().size() > 1; ++i) Run({"U"});
  }
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));
  EXPECT_EQ(NothingToUndo(host), 0);
}

TEST_F(CommandUndo, CommandsACommandSendsAreInItsStep) {
  g_body = [] {
    acedCommandS(RTSTR, "_.CIRCLE", RTSTR, "500030,4000000", RTSTR, "6", RTNONE);
    acedCommandS(RTSTR, "_.LINE", RTSTR, "500000,4000000", RTSTR, "500001,4000001", RTSTR, "", RTNONE);
  };
  Run({"CIRCLE", "500010,4000000", "2", "BODY"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2", "CIRCLE 6", "LINE"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2"}));
}

TEST_F(CommandUndo, AGroupClosedInsideACommandIsUndoneThereTheRestAtTheEnd) {
  // As a plug-in takes back a temporary change: UNDO BEgin, change, UNDO End, U.
  static AcDbObjectId temp;
  temp = AddCircle(40, 7);
  g_body = [] {
    AddCircle(3, 3);
    ASSERT_EQ(acedCommandS(RTSTR, "_.UNDO", RTSTR, "BE", RTNONE), RTNORM);
    AcDbCircle* c = nullptr;
    ASSERT_EQ(acdbOpenObject(c, temp, AcDb::kForWrite), Acad::eOk);
    c->setRadius(70);
    c->close();
    ASSERT_EQ(acedCommandS(RTSTR, "_.UNDO", RTSTR, "E", RTNONE), RTNORM);
    EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 70", "CIRCLE 3"}));
    ASSERT_EQ(acedCommandS(RTSTR, "_.U", RTNONE), RTNORM);
    EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 7", "CIRCLE 3"}));
  };
  Run({"BODY"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 7", "CIRCLE 3"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 7"}));
  Run({"U"});
  EXPECT_EQ(NothingToUndo(host), 1);
}

TEST_F(CommandUndo, ExplicitGroupsHoldSeveralCommandsAndCommandsThatChangeNothingAreNoStep) {
  Run({"CIRCLE", "500010,4000000", "2", "UNDO", "BE", "CIRCLE", "500020,4000000", "3", "CIRCLE",
       "500030,4000000", "4", "UNDO", "E", "REGEN"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2", "CIRCLE 3", "CIRCLE 4"}));
  Run({"U"});  // REGEN left no step: the group goes
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));
}

TEST_F(CommandUndo, ACommandThatFailsOrIsCancelledIsStillOneStep) {
  g_body = [] {
    AddCircle(5, 5);
    throw std::runtime_error("broken plug-in");
  };
  Run({"BODY"});
  EXPECT_EQ(host.Failures(), 1);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 5"})) << "what it did stays";
  // Esc in LINE keeps the segments drawn; the next command is not inside its step.
  host.SendString("LINE 500000,4000000 500003,4000000 500003,4000003 \x1b" "CIRCLE 500050,4000000 8\n");
  host.RunUntilIdle();
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 5", "LINE", "LINE", "CIRCLE 8"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 5", "LINE", "LINE"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 5"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));
  EXPECT_EQ(NothingToUndo(host), 0);
}

TEST_F(CommandUndo, TransactionsInsideACommandBelongToItsStep) {
  g_body = [] {
    AcDbTransactionManager* tm = WorkingDb()->transactionManager();
    tm->startTransaction();
    AddCircle(1, 1);
    tm->abortTransaction();  // gone at once, nothing to undo of it
    tm->startTransaction();
    AddCircle(2, 2);
    tm->endTransaction();
    AddCircle(3, 3);
  };
  Run({"BODY"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 2", "CIRCLE 3"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));

  // A command that leaves its transaction open: once that ends, later commands are steps again.
  g_body = [] {
    WorkingDb()->transactionManager()->startTransaction();
    AddCircle(4, 4);
  };
  Run({"BODY"});
  ASSERT_EQ(WorkingDb()->transactionManager()->endTransaction(), Acad::eOk);
  Run({"CIRCLE", "500010,4000000", "5", "U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 4"}));
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));
  EXPECT_EQ(NothingToUndo(host), 0);
}

TEST_F(CommandUndo, EachDrawingKeepsItsOwnStepsAndADrawingReadInStartsWithNone) {
  AcApDocument* first = acDocManager->curDocument();
  Run({"CIRCLE", "500010,4000000", "2", "NEW", "U"});
  EXPECT_EQ(NothingToUndo(host), 1) << "the new drawing has no steps";
  ASSERT_NE(acDocManager->curDocument(), first);
  ASSERT_EQ(acDocManager->setCurDocument(first), Acad::eOk);
  Run({"U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9"}));

  // A command that reads a file into its own drawing: the steps before belong to no
  // object of the new contents.
  const std::string path = quortest::FreshDir("cmdundo") + "/read.dxf";
  AddCircle(6, 6);
  ASSERT_EQ(WorkingDb()->saveAs(path.c_str()), Acad::eOk);
  static std::string readPath;
  readPath = path;
  g_body = [] { EXPECT_EQ(WorkingDb()->readDxfFile(readPath.c_str()), Acad::eOk) << WorkingDb()->lastFileError(); };
  Run({"CIRCLE", "500010,4000000", "2", "BODY", "U"});
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 9", "CIRCLE 6"}));
  EXPECT_EQ(NothingToUndo(host), 2);
}

}  // namespace
