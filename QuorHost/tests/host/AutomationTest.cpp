// Another program reaching the running host: found through its mutex, a command line
// typed into the current drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostAutomation.h"

namespace {

using cadhost::AutomationClient;
using cadhost::AutomationServer;
using cadhost::Host;

// Serves the host on this thread while body runs as the other program on its own.
template <class F>
void WithClient(AutomationServer& server, F body) {
  std::atomic<bool> done{false};
  std::thread client([&] {
    body();
    done = true;
  });
  // The host answers from its own thread, as its window's timer would.
  while (!done) {
    server.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.join();
}

TEST(AutomationTest, ARunningHostIsFoundAndTakesCommandLines) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_FALSE(AutomationClient::HostRunning());
  AutomationServer server(host);
  std::string why;
  ASSERT_TRUE(server.Start(&why)) << why;
  EXPECT_TRUE(AutomationClient::HostRunning());

  AutomationServer second(host);
  EXPECT_FALSE(second.Start(&why));
  EXPECT_EQ(why, "another host is running");

  bool sent = false, refused = true, added = false;
  int before = -1, after = -1;
  std::string refusal;
  WithClient(server, [&] {
    AutomationClient c;
    if (!c.Attach()) return;
    before = c.DocumentCount();
    sent = c.SendCommand("LINE 500000,4000000 500010,4000000 ");
    refused = c.SendCommand("LINE 0,0\n1,1 ", &refusal);
    added = c.AddDocument();
    after = c.DocumentCount();
  });
  EXPECT_EQ(before, 1);
  EXPECT_TRUE(sent);
  EXPECT_FALSE(refused) << "a line break would start another input";
  EXPECT_EQ(refusal, "control characters are not allowed");
  EXPECT_TRUE(added);
  EXPECT_EQ(after, 2);

  // The line was typed for the drawing that was current then; it runs when that drawing
  // is current and the host reads its input.
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  AcApDocument* first = it->document();
  delete it;
  acDocManager->setCurDocument(first);
  host.RunUntilIdle();
  EXPECT_EQ(host.Failures(), 0);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, first->database()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ms->numEntities(), 1);
  ms->close();
}

TEST(AutomationTest, NoHostNoAttachment) {
  AutomationClient c;
  EXPECT_FALSE(AutomationClient::HostRunning());
  EXPECT_FALSE(c.Attach());
  EXPECT_FALSE(c.SendCommand("LINE "));
  EXPECT_EQ(c.DocumentCount(), -1);
}

}  // namespace
