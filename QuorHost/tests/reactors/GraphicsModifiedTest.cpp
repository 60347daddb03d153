// An entity asking to be drawn again: the views of its database are told, and with
// setModified it is changed as far as its reactors and the database know.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/GraphicsModified.h"

namespace {

class Heard : public AcDbObjectReactor {
 public:
  std::vector<std::string> heard;
  void openedForModify(const AcDbObject*) override { heard.push_back("openedForModify"); }
  void modified(const AcDbObject*) override { heard.push_back("modified"); }
};

// A listener for the test's scope only.
class Told {
 public:
  std::vector<std::pair<AcDbDatabase*, AcDbObjectId>> told;
  Told() : key_(cadhost::AddGraphicsListener([this](AcDbDatabase* db, AcDbObjectId id) { told.emplace_back(db, id); })) {}
  ~Told() { cadhost::RemoveGraphicsListener(key_); }
  Told(const Told&) = delete;
  Told& operator=(const Told&) = delete;

 private:
  int key_;
};

AcDbObjectId AppendLine(AcDbDatabase& db, const AcGePoint3d& at) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(at, at + AcGeVector3d(10, 0, 0));
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

TEST(GraphicsModifiedTest, ViewsAreToldAndSetModifiedChangesTheEntity) {
  for (const AcGePoint3d& at : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 81.5)}) {
    SCOPED_TRACE(at.x);
    AcDbDatabase db(true, true), other(true, true);
    const AcDbObjectId id = AppendLine(db, at);
    Told views;
    Heard reactor;

    // Marked changed: the reactors hear of it as of any change.
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->addReactor(&reactor);
    ASSERT_EQ(e->recordGraphicsModified(true), Acad::eOk);
    EXPECT_TRUE(e->isModified());
    e->close();
    ASSERT_EQ(views.told.size(), 1u);
    EXPECT_EQ(views.told[0].first, &db);
    EXPECT_EQ(views.told[0].second, id);
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"openedForModify", "modified"}));

    // Only drawn again: no change, and a reader may ask.
    reactor.heard.clear();
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(e->recordGraphicsModified(false), Acad::eOk);
    EXPECT_EQ(views.told.size(), 2u);
    // Marking a reader changed is refused, and nothing is told.
    EXPECT_EQ(e->recordGraphicsModified(true), Acad::eNotOpenForWrite);
    EXPECT_EQ(views.told.size(), 2u);
    e->close();
    EXPECT_TRUE(reactor.heard.empty());
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->removeReactor(&reactor);
    e->close();

    // An entity in no database is shown nowhere.
    AcDbLine loose(at, at + AcGeVector3d(1, 0, 0));
    EXPECT_EQ(loose.recordGraphicsModified(true), Acad::eOk);
    EXPECT_EQ(views.told.size(), 2u);
  }
}

TEST(GraphicsModifiedTest, ARemovedListenerIsNotToldAndOthersAre) {
  AcDbDatabase db(true, true);
  const AcDbObjectId id = AppendLine(db, AcGePoint3d(512345.5, 4012345.25, 0));
  Told kept;
  int gone = 0;
  const int key = cadhost::AddGraphicsListener([&gone](AcDbDatabase*, AcDbObjectId) { ++gone; });
  cadhost::RemoveGraphicsListener(key);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
  e->recordGraphicsModified();
  e->close();
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(kept.told.size(), 1u);
}

}  // namespace
