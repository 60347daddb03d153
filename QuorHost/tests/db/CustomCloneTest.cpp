// Copies and written-out copies go through the object's own cloning, so a plug-in
// class can hand its copy what the file does not hold (here a mark of this session).
#include <gtest/gtest.h>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcRxClass.h"

namespace {

// Clones a registered line class inside one database and then into a second one, and checks that
// each route runs the matching override. The overrides let `AcDbLine` make the copy and then set
// `session` on it; since that field is not filed, a 7 on the copy has to come from them. The
// static counters tell which route ran. The class has to be registered before the first clone,
// because `desc()` looks it up by name, and it is taken out again when the test ends.
class SessionMarkedLine : public AcDbLine {
  ACRX_DECLARE_MEMBERS(SessionMarkedLine)
 public:
  using AcDbLine::AcDbLine;
  int session = 0;  // not filed
  static int deepCalls, wblockCalls;

 protected:
  Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                 bool primary) const override {
    ++deepCalls;
    const Acad::ErrorStatus es = AcDbLine::subDeepClone(owner, clone, map, primary);
    // The mark is passed on only after the base call succeeds and the clone really is of this
    // class; otherwise `c` is null and the status goes back unchanged.
    if (auto* c = es == Acad::eOk ? SessionMarkedLine::cast(clone) : nullptr) c->session = session;
    return es;
  }
  Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                   bool primary) const override {
    ++wblockCalls;
    const Acad::ErrorStatus es = AcDbLine::subWblockClone(owner, clone, map, primary);
    if (auto* c = es == Acad::eOk ? SessionMarkedLine::cast(clone) : nullptr) c->session = session;
    return es;
  }
};
int SessionMarkedLine::deepCalls = 0;
int SessionMarkedLine::wblockCalls = 0;

AcRxClass* SessionMarkedLine::desc() { return acrxFindClass("SessionMarkedLine"); }
AcRxClass* SessionMarkedLine::isA() const { return SessionMarkedLine::desc(); }
AcRxObject* SessionMarkedLine::cadhostCreate() { return new SessionMarkedLine(); }
void SessionMarkedLine::rxInit() {
  newAcRxClass("SessionMarkedLine", "AcDbLine", 0, 0, 0, &SessionMarkedLine::cadhostCreate, "QUORSESSIONLINE",
               "QuorTest");
}

AcDbObjectId CcAppend(AcDbDatabase& db, AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

// The copy of `id` the mapping names, opened for read (closed by the caller).
SessionMarkedLine* CcCopyOf(const AcDbIdMapping& map, AcDbObjectId id) {
  AcDbIdPair pair(id, AcDbObjectId::kNull, false);
  if (!map.compute(pair) || pair.value().isNull()) return nullptr;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, pair.value(), AcDb::kForRead) != Acad::eOk) return nullptr;
  auto* line = SessionMarkedLine::cast(e);
  // An object of another class is closed here, since the caller gets null and could not close it.
  if (!line) e->close();
  return line;
}

}  // namespace

TEST(CustomClone, CopiesAndWrittenOutCopiesGoThroughTheClassesOwnCloning) {
  SessionMarkedLine::rxInit();
  // A destructor does the unregistering so that it also runs when an ASSERT leaves the test early,
  // and after the databases of the loop are gone.
  struct Unregister {
    ~Unregister() { deleteAcRxClass(acrxFindClass("SessionMarkedLine")); }
  } unregister;
  for (const AcGePoint3d at : {AcGePoint3d::kOrigin, AcGePoint3d(512345.25, 4012345.75, 131.5)}) {
    SCOPED_TRACE(at.x);
    const AcGePoint3d a = at + AcGeVector3d(1, 2, 0), b = at + AcGeVector3d(7, -3, 2);
    AcDbDatabase db;
    auto* marked = new SessionMarkedLine(a, b);
    marked->session = 7;
    AcDbObjectIdArray ids;
    ids.append(CcAppend(db, marked));
    // The counters are static and would carry over from the first point to the second, so each
    // pass starts them at zero.
    SessionMarkedLine::deepCalls = SessionMarkedLine::wblockCalls = 0;

    AcDbIdMapping copies;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), copies), Acad::eOk);
    SessionMarkedLine* copy = CcCopyOf(copies, ids[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->session, 7);
    EXPECT_EQ(copy->startPoint(), a) << "the filed fields still come through";
    EXPECT_EQ(copy->endPoint(), b);
    copy->close();
    EXPECT_EQ(SessionMarkedLine::deepCalls, 1);
    // A plain deep clone must not pass through the wblock override.
    EXPECT_EQ(SessionMarkedLine::wblockCalls, 0);

    AcDbDatabase other;
    AcDbIdMapping written;
    ASSERT_EQ(db.wblockCloneObjects(ids, other.modelSpaceId(), written, AcDb::kDrcIgnore), Acad::eOk);
    copy = CcCopyOf(written, ids[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->session, 7);
    EXPECT_EQ(copy->endPoint(), b);
    // The written-out copy belongs to the target database, not to the source.
    EXPECT_EQ(copy->database(), &other);
    copy->close();
    EXPECT_EQ(SessionMarkedLine::wblockCalls, 1);
  }
}
