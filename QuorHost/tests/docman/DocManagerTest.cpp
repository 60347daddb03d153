#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

struct DocEventRecorder : AcApDocManagerReactor {
  std::vector<std::string> events;
  void documentCreated(AcApDocument* d) override { events.push_back(std::string("created ") + d->docTitle()); }
  void documentBecameCurrent(AcApDocument* d) override { events.push_back(std::string("current ") + d->docTitle()); }
  void documentToBeDestroyed(AcApDocument* d) override { events.push_back(std::string("closing ") + d->docTitle()); }
};

class DocManagerTest : public ::testing::Test {
 protected:
  Host host;
};

TEST_F(DocManagerTest, TheWorkingDatabaseFollowsTheCurrentDocument) {
  DocEventRecorder rec;
  acDocManager->addReactor(&rec);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* a = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* b = acDocManager->curDocument();
  ASSERT_NE(a, b);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), b->database());
  EXPECT_EQ(acDocManager->setCurDocument(a), Acad::eOk);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), a->database());
  EXPECT_EQ(curDoc(), a);
  EXPECT_EQ(acDocManager->document(b->database()), b);

  // A side database belongs to no document.
  AcDbDatabase side(false, true);
  EXPECT_EQ(acDocManager->document(&side), nullptr);

  EXPECT_EQ(acDocManager->closeDocument(a), Acad::eOk);
  EXPECT_EQ(acDocManager->curDocument(), b);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), b->database());
  EXPECT_EQ(acDocManager->closeDocument(b), Acad::eOk);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
  EXPECT_EQ(acDocManager->documentCount(), 0);
  acDocManager->removeReactor(&rec);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"current Drawing1.dxf", "created Drawing1.dxf", "current Drawing2.dxf",
                                                  "created Drawing2.dxf", "current Drawing1.dxf", "closing Drawing1.dxf",
                                                  "current Drawing2.dxf", "closing Drawing2.dxf"}));
}

TEST_F(DocManagerTest, LocksAreReentrantAndExclusiveWriteRefusesOthers) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* d = acDocManager->curDocument();
  EXPECT_EQ(d->lockMode(), AcAp::kNotLocked);
  {
    AcAxDocLock outer;
    ASSERT_EQ(outer.lockStatus(), Acad::eOk);
    {
      AcAxDocLock inner;  // the same command locking again
      EXPECT_EQ(inner.lockStatus(), Acad::eOk);
      EXPECT_EQ(d->lockMode(), AcAp::kWrite);
    }
    EXPECT_EQ(d->lockMode(), AcAp::kWrite) << "the outer lock still holds";
    EXPECT_EQ(acDocManager->lockDocument(d, AcAp::kXWrite), Acad::eLockViolation);
  }
  EXPECT_EQ(d->lockMode(), AcAp::kNotLocked);
  EXPECT_EQ(acDocManager->lockDocument(d, AcAp::kXWrite), Acad::eOk);
  EXPECT_EQ(acDocManager->lockDocument(d, AcAp::kRead), Acad::eLockViolation);
  EXPECT_EQ(acDocManager->unlockDocument(d), Acad::eOk);
  EXPECT_EQ(acDocManager->unlockDocument(d), Acad::eNotApplicable) << "more unlocks than locks";
}

TEST_F(DocManagerTest, OpeningFilesAndDamagedFiles) {
  const std::string dir = quortest::FreshDir("docs");
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* first = acDocManager->curDocument();
  const std::string path = dir + "/Plan A.dxf";
  ASSERT_EQ(first->database()->dxfOut(path.c_str()), Acad::eOk);
  ASSERT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
  AcApDocument* opened = acDocManager->curDocument();
  EXPECT_STREQ(opened->docTitle(), "Plan A.dxf");
  EXPECT_EQ(host.Vars().GetText("DWGNAME"), "Plan A.dxf");
  EXPECT_EQ(host.Vars().GetText("DWGPREFIX"), dir + "/");
  EXPECT_EQ(host.Vars().GetShort("DWGTITLED"), 1);
  // The same name is the open document, not a second copy; a name in another case is
  // another file, which does not exist here.
  acDocManager->setCurDocument(first);
  EXPECT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
  EXPECT_EQ(acDocManager->curDocument(), opened);
  EXPECT_EQ(acDocManager->documentCount(), 2);
  std::string upper = dir + "/PLAN a.DXF";
  EXPECT_EQ(acDocManager->appContextOpenDocument(upper.c_str()), Acad::eFileNotFound);
  EXPECT_EQ(acDocManager->curDocument(), opened);
  EXPECT_EQ(acDocManager->documentCount(), 2);

  const std::string bad = dir + "/bad.dxf";
  std::ofstream(bad) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n";
  EXPECT_NE(acDocManager->appContextOpenDocument(bad.c_str()), Acad::eOk);
  EXPECT_EQ(acDocManager->documentCount(), 2);
  EXPECT_EQ(acDocManager->curDocument(), opened) << "a failed open changes nothing";
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_NE(host.Messages().back().find("Cannot open " + bad), std::string::npos);
}

TEST_F(DocManagerTest, TextForAnotherDocumentWaitsUntilItIsCurrent) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  // Text sent to a document that is not current waits until it is.
  static int runs = 0;
  runs = 0;
  host.Commands().addCommand("T", "COUNTIT", "COUNTIT", 0, [] { ++runs; });
  acDocManager->sendStringToExecute(first, "COUNTIT\n", false);
  host.RunUntilIdle();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(std::string(first->pendingInput()), "COUNTIT\n");
  acDocManager->setCurDocument(first);
  host.RunUntilIdle();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(std::string(first->pendingInput()).empty());
}


TEST_F(DocManagerTest, DrawingVariablesReadAndWriteTheWorkingDatabase) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  resbuf rb{};
  rb.restype = RTSTR;
  char missing[] = "NoSuchLayer";
  rb.resval.rstring = missing;
  EXPECT_EQ(acedSetVar("CLAYER", &rb), RTREJ);
  EXPECT_EQ(host.Vars().GetText("CLAYER"), "0");
  resbuf tm{};
  tm.restype = RTSHORT;
  tm.resval.rint = 0;
  EXPECT_EQ(acedSetVar("TILEMODE", &tm), RTNORM);
  EXPECT_FALSE(acdbHostApplicationServices()->workingDatabase()->tilemode());
}

}  // namespace

namespace {

namespace {
// What a command sees of the application context, and a drawing it opens from there.
struct ContextProbe {
  std::string path;
  std::vector<std::string> seen;
};
ContextProbe* gProbe = nullptr;

void OpenFromAppContext(void* data) {
  auto* p = static_cast<ContextProbe*>(data);
  p->seen.push_back(acDocManager->isApplicationContext() ? "callback: app" : "callback: doc");
  p->seen.push_back(acDocManager->appContextOpenDocument(p->path.c_str()) == Acad::eOk ? "opened" : "not opened");
}

void ContextCommand() {
  ContextProbe& p = *gProbe;
  p.seen.push_back(acDocManager->isApplicationContext() ? "command: app" : "command: doc");
  const int before = acDocManager->documentCount();
  p.seen.push_back(acDocManager->appContextCloseDocument(acDocManager->curDocument()) == Acad::eNotApplicable
                       ? "close refused"
                       : "closed");
  acDocManager->executeInApplicationContext(OpenFromAppContext, &p);
  p.seen.push_back(acDocManager->isApplicationContext() ? "after: app" : "after: doc");
  p.seen.push_back("documents +" + std::to_string(acDocManager->documentCount() - before));
}
}  // namespace

TEST_F(DocManagerTest, ACommandHandsWorkToTheApplicationContext) {
  const std::string dir = quortest::FreshDir("appcontext");
  ContextProbe probe;
  probe.path = dir + "/plan.dxf";
  {
    AcDbDatabase side;
    ASSERT_EQ(side.saveAs(probe.path.c_str()), Acad::eOk);
  }
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_TRUE(acDocManager->isApplicationContext());
  gProbe = &probe;
  ASSERT_EQ(acedRegCmds->addCommand("QTEST", "QCONTEXT", "QCONTEXT", 0, ContextCommand), Acad::eOk);
  ASSERT_TRUE(host.RunCommand("QCONTEXT"));
  gProbe = nullptr;
  const std::vector<std::string> expected = {"command: doc", "close refused", "callback: app", "opened",
                                             "after: doc",   "documents +1"};
  EXPECT_EQ(probe.seen, expected);
  ASSERT_NE(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(std::string(acDocManager->curDocument()->fileName()), probe.path);
  // Outside any command every document closes.
  EXPECT_TRUE(acDocManager->isApplicationContext());
  while (acDocManager->documentCount() > 0)
    ASSERT_EQ(acDocManager->appContextCloseDocument(acDocManager->curDocument()), Acad::eOk);
  EXPECT_EQ(acDocManager->appContextCloseDocument(nullptr), Acad::eInvalidInput);
}

}  // namespace
