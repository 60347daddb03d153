// Object reactors: what a transient reactor and an object that is a persistent reactor
// hear of an object's openings, changes, erasing, copies, aborted transactions and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/acedads.h"

namespace {

// Large coordinates with a fraction, as in survey drawings. The log lines below cut the fraction
// off.
const AcGePoint3d kSurvey(512345.5, 4012345.25, 81.5);

// Handles make the log lines readable and comparable as text; a null id gets a word of its own.
std::string Name(AcDbObjectId id) { return id.isNull() ? "null" : id.handle().asString(); }

// Writes down what it hears, with the handle of the object it is about.
class Recorder : public AcDbObjectReactor {
 public:
  std::vector<std::string> heard;
  void cancelled(const AcDbObject* o) override { heard.push_back("cancelled " + Name(o->objectId())); }
  // The second object may be null, when a copy was asked for but none was made, so it is tested
  // and not used.
  void copied(const AcDbObject* o, const AcDbObject* c) override {
    heard.push_back("copied " + Name(o->objectId()) + (c ? " to a copy" : " to nothing"));
  }
  void erased(const AcDbObject* o, bool e) override {
    heard.push_back(std::string(e ? "erased " : "unerased ") + Name(o->objectId()));
  }
  // Carries no handle, so the expected text is the same for any object, including one that never
  // had an id.
  void goodbye(const AcDbObject*) override { heard.push_back("goodbye"); }
  void openedForModify(const AcDbObject* o) override {
    // The suffix appears only if the object is not writable at this moment. The exact comparisons
    // in the tests therefore also check that it is.
    heard.push_back("openedForModify " + Name(o->objectId()) + (o->isWriteEnabled() ? "" : " not writable"));
  }
  void modified(const AcDbObject* o) override {
    // Still readable: the reactor may look at what changed.
    const AcDbLine* l = AcDbLine::cast(o);
    // Shows that the new end point can already be read during the notice. The cast to a whole
    // number drops the fraction: 512365.5 is logged as 512365. Objects other than lines get no x.
    heard.push_back("modified " + Name(o->objectId()) +
                    (l ? " x=" + std::to_string(static_cast<long long>(l->endPoint().x)) : ""));
  }
  void modifiedXData(const AcDbObject* o) override { heard.push_back("modifiedXData " + Name(o->objectId())); }
  // Gets an id and not an object, because the object is closed by then and could not be read
  // without opening it.
  void objectClosed(AcDbObjectId id) override { heard.push_back("closed " + Name(id)); }
};

// Takes over an entity made with new: after the append the database owns it, so it is closed and
// the caller keeps only the id.
AcDbObjectId AppendLine(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

// The members are initialised in the order they are declared, and each uses the one before: the
// line needs the database, and h needs the line's id. Moving them about would break this.
struct Drawing {
  AcDbDatabase db{true, true};
  AcDbObjectId line = AppendLine(db, new AcDbLine(kSurvey, kSurvey + AcGeVector3d(10, 0, 0)));
  std::string h = Name(line);
};

// One complete write opening with a single change, enough to set off the whole series of notices.
// A failed ASSERT leaves this function only; the calling test goes on.
void MoveEnd(AcDbObjectId id, double dx) {
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(l->endPoint() + AcGeVector3d(dx, 0, 0));
  l->close();
}

TEST(ObjectReactorTest, ATransientReactorHearsWriteOpeningsAndNotReads) {
  Drawing d;
  Recorder r;
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  // A transient reactor can be added through a read opening, so attaching it is no change to the
  // object.
  l->addReactor(&r);
  l->addReactor(&r);  // once is enough
  ASSERT_NE(l->reactors(), nullptr);
  ASSERT_EQ(l->reactors()->length(), 1);
  // The list holds plain pointers for both kinds of reactor, so the kind is asked first. Only for
  // a transient one is the entry the reactor's address.
  EXPECT_FALSE(acdbIsPersistentReactor((*l->reactors())[0]));
  EXPECT_EQ((*l->reactors())[0], static_cast<void*>(&r));
  l->close();
  EXPECT_TRUE(r.heard.empty()) << "a read opening tells nothing";

  // Opened for write and left unchanged: closed only.
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite), Acad::eOk);
  l->close();
  EXPECT_EQ(r.heard, std::vector<std::string>{"closed " + d.h});

  // A change: openedForModify before the first change (once), modified at the close.
  r.heard.clear();
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite), Acad::eOk);
  // Two changes in one opening. The expected list has a single openedForModify and a single
  // modified, so notices go by opening and not by setter.
  l->setEndPoint(kSurvey + AcGeVector3d(20, 0, 0));
  l->setStartPoint(kSurvey);
  l->close();
  // 512345.5 + 20 = 512365.5, cut to 512365 in the same way as in Recorder.
  const std::string x = std::to_string(static_cast<long long>(kSurvey.x + 20));
  EXPECT_EQ(r.heard, (std::vector<std::string>{"openedForModify " + d.h, "modified " + d.h + " x=" + x,
                                               "closed " + d.h}));

  // A refused change tells nothing: the object is not open for write.
  r.heard.clear();
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->setEndPoint(kSurvey), Acad::eNotOpenForWrite);
  l->close();
  EXPECT_TRUE(r.heard.empty());

  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  l->removeReactor(&r);
  // With the last reactor gone the list is null, not empty, so callers must test it before asking
  // its length.
  EXPECT_EQ(l->reactors(), nullptr);
  l->close();
  MoveEnd(d.line, 1);
  EXPECT_TRUE(r.heard.empty()) << "a removed reactor hears nothing";
}

TEST(ObjectReactorTest, ErasingUneraisingAndExtendedDataAreTold) {
  Drawing d;
  Recorder r;
  // Extended data is filed under an application name, which has to be registered before setXData
  // can use it.
  ASSERT_EQ(d.db.registerApplication("QUOR_TEST"), Acad::eOk);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite), Acad::eOk);
  l->addReactor(&r);
  ASSERT_EQ(l->erase(), Acad::eOk);
  l->close();
  // The last argument lets an erased object be opened; without it there would be no way to bring
  // the line back.
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(l->erase(false), Acad::eOk);
  // The second call is refused, and the list below accordingly holds just one "unerased".
  EXPECT_EQ(l->erase(false), Acad::eWasNotErased);
  // Pairs of group code and value: 1001 names the application, 1000 is a text, and the lone 0 ends
  // the list. The test built the list, so it also releases it.
  resbuf* xd = acutBuildList(1001, "QUOR_TEST", 1000, "kerb", 0);
  ASSERT_EQ(l->setXData(xd), Acad::eOk);
  acutRelRb(xd);
  l->close();
  // Neither erasing nor extended data moves the line, so both modified notices show the same end:
  // 512345.5 + 10, cut to 512355.
  const std::string m = "modified " + d.h + " x=" + std::to_string(static_cast<long long>(kSurvey.x + 10));
  // Erased, unerased and modifiedXData come at once, inside the opening. The general modified
  // waits for the close and comes once, though the second opening made two changes.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"openedForModify " + d.h, "erased " + d.h, m, "closed " + d.h,
                                               "openedForModify " + d.h, "unerased " + d.h, "modifiedXData " + d.h,
                                               m, "closed " + d.h}));
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  l->removeReactor(&r);
  l->close();
}

TEST(ObjectReactorTest, AnAbortedTransactionIsCancelledAndACommittedOneModified) {
  // Each round has its own drawing and reactor, so the abort leaves nothing behind for the commit.
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "abort");
    Drawing d;
    Recorder r;
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
    l->addReactor(&r);
    l->close();
    AcDbTransactionManager* tm = d.db.transactionManager();
    tm->startTransaction();
    AcDbObject* o = nullptr;
    // The object stays open until the transaction ends and is not closed here. That is why only
    // openedForModify has been heard by the check below; the outcome is still undecided.
    ASSERT_EQ(tm->getObject(o, d.line, AcDb::kForWrite), Acad::eOk);
    AcDbLine::cast(o)->setEndPoint(kSurvey + AcGeVector3d(99, 0, 0));
    EXPECT_EQ(r.heard, std::vector<std::string>{"openedForModify " + d.h});
    r.heard.clear();
    ASSERT_EQ(commit ? tm->endTransaction() : tm->abortTransaction(), Acad::eOk);
    const std::string x = std::to_string(static_cast<long long>(kSurvey.x + 99));
    if (commit) {
      // The end of the transaction decides which notice follows: modified for a commit, cancelled
      // for an abort. The close is told either way.
      EXPECT_EQ(r.heard, (std::vector<std::string>{"modified " + d.h + " x=" + x, "closed " + d.h}));
    } else {
      EXPECT_EQ(r.heard, (std::vector<std::string>{"cancelled " + d.h, "closed " + d.h}));
    }
    ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
    // An abort puts the end point back to where it was drawn, 10 along from the start; a commit
    // keeps the 99.
    EXPECT_DOUBLE_EQ(l->endPoint().x, commit ? kSurvey.x + 99 : kSurvey.x + 10);
    l->removeReactor(&r);
    l->close();
  }
}

TEST(ObjectReactorTest, CopiesAreToldAndADeletedObjectSaysGoodbye) {
  Drawing d;
  Recorder r;
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  l->addReactor(&r);
  l->close();
  AcDbObjectIdArray ids;
  ids.append(d.line);
  AcDbIdMapping map;
  ASSERT_EQ(d.db.deepCloneObjects(ids, d.db.modelSpaceId(), map), Acad::eOk);
  ASSERT_FALSE(r.heard.empty());
  // Only the first notice is fixed here; the test leaves open what else the cloning tells.
  EXPECT_EQ(r.heard[0], "copied " + d.h + " to a copy");
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  // The reactor is a local declared after the drawing, so it is destroyed first. It must be off
  // the line before that, or the line would keep a dangling address.
  l->removeReactor(&r);
  l->close();

  // An object in no database tells its end, and nothing of its changes before.
  Recorder alone;
  // Never appended, so the test owns this line and deletes it itself. The reactor has to be alive
  // at that moment to hear the goodbye.
  auto* free = new AcDbLine(kSurvey, kSurvey + AcGeVector3d(1, 1, 0));
  free->addReactor(&alone);
  free->setEndPoint(kSurvey + AcGeVector3d(2, 2, 0));
  delete free;
  EXPECT_EQ(alone.heard, std::vector<std::string>{"goodbye"});
}

// A reactor that, hearing a change, takes another reactor off the object.
class Remover : public AcDbObjectReactor {
 public:
  const AcDbObject* from = nullptr;
  // Taken off from inside the notice, while the object is still going through its reactors.
  AcDbObjectReactor* victim = nullptr;
  int heard = 0;
  void modified(const AcDbObject* o) override {
    ++heard;
    o->removeReactor(victim);
  }
};

TEST(ObjectReactorTest, AReactorTakenOffWhileOthersAreToldHearsNothingMore) {
  Drawing d;
  Recorder later;
  Remover first;
  first.victim = &later;
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  // Attached first so that it is told first. In the other order, later would have logged modified
  // before being taken off.
  l->addReactor(&first);
  l->addReactor(&later);
  l->close();
  MoveEnd(d.line, 5);
  // The removal must not make the object skip a reactor or start again: the one that did the
  // removing is told exactly once.
  EXPECT_EQ(first.heard, 1);
  // Remover does nothing on openedForModify, so later still hears that one. Both modified and
  // closed are missing after its removal.
  EXPECT_EQ(later.heard, std::vector<std::string>{"openedForModify " + d.h}) << "taken off before modified";
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  l->removeReactor(&first);
  l->close();
}

// An object of the drawing that keeps a log of what its subjects tell it: the persistent
// reactor a plug-in files with its drawing.
std::vector<std::string> g_log;

// Lives in the drawing as an ordinary object and is told through its id. It logs to a global list,
// so the tests can read what was heard without opening it, which would alter the state being
// tested.
class ChangeLog : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(ChangeLog)
  void modified(const AcDbObject* o) override { g_log.push_back("modified " + Name(o->objectId()) + How()); }
  void erased(const AcDbObject* o, bool e) override {
    g_log.push_back(std::string(e ? "erased " : "unerased ") + Name(o->objectId()) + How());
  }
  void openedForModify(const AcDbObject* o) override { g_log.push_back("openedForModify " + Name(o->objectId())); }
  void objectClosed(AcDbObjectId id) override { g_log.push_back("closed " + Name(id)); }
  void copied(const AcDbObject* o, const AcDbObject*) override { g_log.push_back("copied " + Name(o->objectId())); }

 private:
  // Tells how this log itself is open while it is being told. No suffix means open for notify, the
  // usual case, so any other state shows up as extra text in the comparison.
  std::string How() const { return isNotifyEnabled() ? "" : isWriteEnabled() ? " (open for write)" : " (not open)"; }
};

// Looked up each time: the class is registered for one test and taken out after it.
AcRxClass* ChangeLog::desc() { return acrxFindClass("ChangeLog"); }
AcRxClass* ChangeLog::isA() const { return desc(); }
AcRxObject* ChangeLog::cadhostCreate() { return new ChangeLog; }
// Registers the class under its name with AcDbObject as parent and cadhostCreate as the way to
// make one. desc() looks for the same name, so the two texts must agree.
void ChangeLog::rxInit() { newAcRxClass("ChangeLog", "AcDbObject", 0, 0, 0, &ChangeLog::cadhostCreate, "QUORCHANGELOG", ""); }

// Registers the class for one test and takes it out again.
struct ChangeLogClass {
  // Must come before any ChangeLog is made. Clearing the log here and in the destructor keeps one
  // test's notices out of the next.
  ChangeLogClass() {
    ChangeLog::rxInit();
    g_log.clear();
  }
  ~ChangeLogClass() {
    deleteAcRxClass(ChangeLog::desc());
    g_log.clear();
  }
};

// Files the log in the named objects dictionary, which gives it the id a persistent reactor needs.
// The database owns it from then on.
AcDbObjectId AddLog(AcDbDatabase& db) {
  AcDbDictionary* nod = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* log = new ChangeLog;
  EXPECT_EQ(nod->setAt("QUOR_CHANGES", log, id), Acad::eOk);
  log->close();
  nod->close();
  return id;
}

TEST(ObjectReactorTest, AnObjectThatIsAPersistentReactorIsToldThroughANotifyOpening) {
  // Declared before the drawing, so it is destroyed after it: the class stays registered for as
  // long as the drawing holds an object of it.
  ChangeLogClass cls;
  Drawing d;
  const AcDbObjectId logId = AddLog(d.db);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite), Acad::eOk);
  // Unlike a transient reactor this one is named by its id, and it is added through a write
  // opening.
  ASSERT_EQ(l->addPersistentReactor(logId), Acad::eOk);
  l->close();
  // Drops whatever adding the reactor told, so the list below belongs to the move alone.
  g_log.clear();

  MoveEnd(d.line, 3);
  // The bare "modified" is the point: How() adds nothing only when the log is open for notify.
  EXPECT_EQ(g_log, (std::vector<std::string>{"openedForModify " + d.h, "modified " + d.h, "closed " + d.h}));

  // A log that is itself open for write is told as it is; an erased one hears nothing.
  g_log.clear();
  ChangeLog* log = nullptr;
  ASSERT_EQ(acdbOpenObject(log, logId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(l->erase(), Acad::eOk);
  l->close();
  // The suffix stands on two of the four lines because openedForModify and objectClosed do not
  // call How().
  EXPECT_EQ(g_log, (std::vector<std::string>{"openedForModify " + d.h, "erased " + d.h + " (open for write)",
                                            "modified " + d.h + " (open for write)", "closed " + d.h}));
  ASSERT_EQ(log->erase(), Acad::eOk);
  log->close();
  g_log.clear();
  // The line really changes here, from erased to not erased, so the empty log comes from the
  // erased reactor and not from a lack of notices.
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(l->erase(false), Acad::eOk);
  l->close();
  EXPECT_TRUE(g_log.empty());

  // The log may open the object it hears about for read once it is closed.
  ASSERT_EQ(acdbOpenObject(log, logId, AcDb::kForWrite, true), Acad::eOk);
  // Bringing the log back is enough. The line's link to it was not removed by erasing either of
  // them, as the last check shows.
  ASSERT_EQ(log->erase(false), Acad::eOk);
  log->close();
  ASSERT_EQ(acdbOpenObject(l, d.line, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(l->hasPersistentReactor(logId));
  l->close();
}

}  // namespace
