// The window framework's way to the CAD host, with QuorHost as the host: started as a
// process, found through its mutex, sent command lines through the framework's own
// call, and ended by a command.
#include <gtest/gtest.h>

#include <QRect>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/starter/HostStarter.h"

namespace {

namespace fs = std::filesystem;

std::string Program() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

// Polls about every 20 ms until done() holds or the time is up. The last call after the loop
// counts a condition that came true during the final sleep.
template <class F>
bool WaitFor(F done, int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

TEST(HostStarterTest, ArgumentsForTheHostProgram) {
  cadhost::HostStarter starter(Program());
  EXPECT_TRUE(starter.IsRegistered());
  EXPECT_FALSE(cadhost::HostStarter("/nonexistent/QuorHost").IsRegistered());
  EXPECT_FALSE(cadhost::HostStarter("/nonexistent/QuorHost").StartProcess({"acad.exe"}));
  // "/p" takes "Quorvid" with it as the profile, "/nologo" is dropped as a switch, and "/work/site
  // a.dxf" stays because its second slash marks it as a path.
  EXPECT_EQ(starter.HostArguments({"C:/Program Files/CAD/acad.exe", "/p", "Quorvid", "/nologo", "/work/site a.dxf"}),
            (std::vector<std::string>{Program(), "--profile", "Quorvid", "/work/site a.dxf"}));
  EXPECT_FALSE(starter.ProcessRunning()) << "nothing started yet";
}

TEST(HostStarterTest, TheFrameworksCommandsReachAStartedQuorHost) {
  cadhost::HostStarter starter(Program());
  // A host already running would receive the commands below in place of the one started here.
  ASSERT_FALSE(starter.Attach()) << "no host runs in this test's session";
  // Set before the start, since a failed ASSERT returns at once and HostStarter's destructor
  // leaves a started process running.
  const quortest::EndAtScopeExit<cadhost::HostStarter> endHost(starter);
  ASSERT_TRUE(starter.StartProcess({"/opt/cad/acad.exe", "/p", "Quorvid"}));
  // A host that dies early ends the wait too, instead of using up the 30 seconds; the next check
  // tells the two outcomes apart.
  ASSERT_TRUE(WaitFor([&] { return starter.Attach() || !starter.ProcessRunning(); }));
  ASSERT_TRUE(starter.ProcessRunning()) << "QuorHost ended before it could be reached";
  EXPECT_EQ(starter.DocumentCount(), 1);
  QRect window;
  EXPECT_TRUE(starter.MainWindowRect(window));
  EXPECT_GT(window.width(), 0);
  starter.Detach();

  // The framework's call: attach, show, use the drawing, send, detach.
  SetCadHost(&starter);
  // The first trailing blank ends the second point, the second one answers the prompt for a
  // further point and so ends LINE.
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("LINE 500000,4000000 500010.5,4000020.25  "), 1);
  const std::string saved = quortest::FreshDir("starter") + "/sent.dxf";
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("SAVEAS " + saved + " "), 1);
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("LINE 0,0\n1,1 "), 0) << "a line break would start another input";
  // The starter is a local of this test, so the framework must not keep its address.
  SetCadHost(nullptr);

  ASSERT_TRUE(WaitFor([&] { return fs::exists(saved); }));
  AcDbDatabase db(false, true);
  // The file can exist before the other process has finished writing it, so the read is repeated
  // until it succeeds.
  ASSERT_TRUE(WaitFor([&] { return db.readDxfFile(saved.c_str()) == Acad::eOk; }));
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(ms->newIterator(it), Acad::eOk);
  int lines = 0;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    if (auto* l = AcDbLine::cast(e)) {
      ++lines;
      EXPECT_NEAR(l->endPoint().x, 500010.5, 1e-6);
      EXPECT_NEAR(l->endPoint().y, 4000020.25, 1e-6);
    }
    e->close();
  }
  // The iterator belongs to the caller and goes before the record it walks is closed.
  delete it;
  ms->close();
  EXPECT_EQ(lines, 1);

  ASSERT_TRUE(starter.Attach());
  // An empty line is refused by the client, which SendCommand reports as an exception; the session
  // stays usable for QUIT.
  EXPECT_THROW(starter.SendCommand(""), std::runtime_error);
  starter.SendCommand("QUIT ");
  starter.Detach();
  // ProcessRunning also reaps the ended child, so a true result here means its exit was collected.
  EXPECT_TRUE(WaitFor([&] { return !starter.ProcessRunning(); })) << "QUIT ends the host";
}

}  // namespace
