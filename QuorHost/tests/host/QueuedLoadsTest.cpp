// Loads a plug-in queued as expressions (LISP, .NET), which this host refuses by name:
// each one is said and counted, and what was queued after it still runs, while an
// unknown command still drops the input after it (its answers would go astray).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

int QueuedLoadsEntities() {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead) !=
      Acad::eOk)
    return -1;
  const int n = ms->numEntities();
  ms->close();
  return n;
}

TEST(QueuedLoads, ARefusedLoadIsSaidAndTheRestOfTheQueueRuns) {
  struct Case {
    const char* what;
    std::vector<const char*> queued;  // expressions first, then the typed text
    const char* typed;
    std::size_t refused;
    int lines;
  };
  const Case cases[] = {
      {"two refused loads, then a line", {"(load \"C:\\\\Quorvid\\\\QuorCAD.lsp\")", "(command \"netload\" \"QuorNet.dll\")"},
       "LINE\n500000,4000000\n500010,4000005\n\n", 2, 1},
      {"an unknown command drops its answers and the line after them", {},
       "NOSUCHCOMMAND\n500000,4000000\nLINE\n500000,4000000\n500010,4000005\n\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cadhost::Host host;
    std::vector<std::string> said;
    host.SetMessageSink([&said](const std::string& s) { said.push_back(s); });
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    for (const char* e : c.queued) ASSERT_EQ(ads_queueexpr(e), RTNORM);
    host.SendString(c.typed);
    host.RunUntilIdle();
    EXPECT_EQ(host.RefusedLoads().size(), c.refused);
    EXPECT_EQ(QueuedLoadsEntities(), c.lines) << host.Output();
    EXPECT_TRUE(host.Input().Empty());
    EXPECT_EQ(host.Failures(), c.refused ? static_cast<int>(c.refused) : 1) << "each refusal counts for the run";
    ASSERT_GE(said.size(), c.refused);
    for (std::size_t i = 0; i < c.refused; ++i)
      EXPECT_NE(said.at(i).find("is not supported by this host; not loaded: "), std::string::npos) << said.at(i);
  }
}

}  // namespace
