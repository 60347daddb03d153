// The editor's reactors: commands starting, ending and failing, and view changes from
// a program's view and from the window's pans and zooms.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

using cadhost::Host;

// Writes each notice as one line in the order it comes. The test's command function writes into
// the same list, which is how its run can be placed between the start and the end.
class EditorLog : public AcEditorReactor {
 public:
  std::vector<std::string> heard;
  void commandWillStart(const ACHAR* c) override { heard.push_back(std::string("start ") + c); }
  void commandEnded(const ACHAR* c) override { heard.push_back(std::string("end ") + c); }
  void commandFailed(const ACHAR* c) override { heard.push_back(std::string("failed ") + c); }
  void viewChanged() override { heard.push_back("view"); }
};

// Attached for one test; never left behind for the next.
struct Attached {
  EditorLog log;
  // The editor is given the address of the member log, so an Attached has to stay where it was
  // made. The destructor takes that address off before log itself is destroyed.
  Attached() { acedEditor->addReactor(&log); }
  ~Attached() { acedEditor->removeReactor(&log); }
};

// Command functions take no arguments, so they reach the test's log through this pointer. It
// points into a local object: it is set before a command runs and cleared before the test ends.
std::vector<std::string>* g_seen = nullptr;
void QuorStep() { g_seen->push_back("ran"); }
// The exception has to be caught by the host, which then tells commandFailed in place of
// commandEnded.
void QuorBroken() { throw std::runtime_error("broken on purpose"); }

TEST(EditorReactorTest, CommandsStartAndEndOrFailAroundTheirFunction) {
  Host host;
  Attached a;
  a.log.heard.clear();
  g_seen = &a.log.heard;
  ASSERT_EQ(acedRegCmds->addCommand("QUOR_TEST_ED", "QUORSTEP", "QSTEP", 0, QuorStep), Acad::eOk);
  ASSERT_EQ(acedRegCmds->addCommand("QUOR_TEST_ED", "QUORBROKEN", "QBROKEN", 0, QuorBroken), Acad::eOk);
  // Typed in lower case and by its second name, yet the reactor is told the first name, QUORSTEP.
  host.Input().AddScriptLines({"qstep"});
  host.RunUntilIdle();
  host.Input().AddScriptLines({"QUORBROKEN"});
  host.RunUntilIdle();
  EXPECT_EQ(a.log.heard, (std::vector<std::string>{"start QUORSTEP", "ran", "end QUORSTEP", "start QUORBROKEN",
                                                   "failed QUORBROKEN"}));
  // An unknown command runs nothing and tells nothing.
  a.log.heard.clear();
  host.Input().AddScriptLines({"NOSUCHCOMMAND"});
  host.RunUntilIdle();
  EXPECT_TRUE(a.log.heard.empty());
  // The command table outlives the test's own variables, so the group is taken out before g_seen
  // is cleared.
  EXPECT_EQ(acedRegCmds->removeGroup("QUOR_TEST_ED"), Acad::eOk);
  g_seen = nullptr;
}

TEST(EditorReactorTest, ViewChangesAreToldAndARefusedViewIsNot) {
  Host host;
  // The document is opened before the reactor is attached, so whatever opening it may tell stays
  // out of the counts below.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  Attached a;
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(512345.5, 4012345.25));
  view.setHeight(250);
  view.setWidth(400);
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  EXPECT_EQ(a.log.heard, std::vector<std::string>{"view"});
  // A view needs a height; zero is refused and the log stays at one entry.
  view.setHeight(0);
  EXPECT_EQ(acedSetCurrentView(&view, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(a.log.heard.size(), 1u) << "a refused view changes nothing";
  // The window's pan and zoom.
  cadhost::SetPlanView(512000, 4012000, 80);
  EXPECT_EQ(a.log.heard, (std::vector<std::string>{"view", "view"}));

  // Attached removes the log once more at the end of the test, which is harmless for the reason
  // tested on the next line.
  acedEditor->removeReactor(&a.log);
  acedEditor->removeReactor(&a.log);  // not attached: nothing happens
  cadhost::SetPlanView(512000, 4012000, 40);
  EXPECT_EQ(a.log.heard.size(), 2u);
}

// One reactor that takes the other off while the view change is told.
class Detacher : public AcEditorReactor {
 public:
  AcEditorReactor* other = nullptr;
  int views = 0;
  void viewChanged() override {
    ++views;
    acedEditor->removeReactor(other);
  }
};

TEST(EditorReactorTest, AReactorTakenOffDuringANoticeIsNotToldIt) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  Detacher first;
  EditorLog second;
  first.other = &second;
  // Declared after both reactors, so it is destroyed first and takes them off while they still
  // exist, even when a check fails early.
  struct Detach {
    AcEditorReactor *a, *b;
    ~Detach() { acedEditor->removeReactor(a), acedEditor->removeReactor(b); }
  } detach{&first, &second};
  // The order matters. first is told before second and takes it off in the middle of the notice;
  // the other way round, second would already have logged its view.
  acedEditor->addReactor(&first);
  acedEditor->addReactor(&second);
  acedEditor->addReactor(&first);  // attached once
  cadhost::SetPlanView(0, 0, 10);
  // Would be 2 if attaching first a second time had counted.
  EXPECT_EQ(first.views, 1);
  EXPECT_TRUE(second.heard.empty());
  acedEditor->removeReactor(&first);
  // After its removal first hears nothing either, so its count stays at 1.
  cadhost::SetPlanView(0, 0, 20);
  EXPECT_EQ(first.views, 1);
}

}  // namespace
