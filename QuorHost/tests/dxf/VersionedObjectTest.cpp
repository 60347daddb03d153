// A plug-in object whose data comes from a newer build asks to be kept as read: the
// drawing still opens, the object stays a proxy and is written back unchanged. A plug-in
// object that cannot write itself fails the save, and the file already there stays.
#include <gtest/gtest.h>

#include <string>

#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcRxClass.h"

namespace versionedtest {

// What this build of the plug-in writes and the newest it reads.
int g_writes = 1, g_reads = 1;
// While this is set, no VersionedMark can write itself. It is global like the two versions, so
// SetUp and TearDown both put it back.
bool g_refuseWrite = false;

// The version goes out ahead of the mark's own data, so a reader can turn the object down before
// it touches anything whose layout may have changed.
class VersionedMark : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(VersionedMark)
 public:
  AcGePoint3d at;
  std::string note;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    AcDbEntity::dwgOutFields(f);
    // The base fields are already written when the refusal comes, so the save fails in the middle
    // of an object's record.
    if (g_refuseWrite) {
      f->setFilerStatus(Acad::eFilerError);
      return f->filerStatus();
    }
    // The order here, version then point then text, must match dwgInFields.
    f->writeInt32(g_writes);
    f->writePoint3d(at);
    f->writeString(note);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    AcDbEntity::dwgInFields(f);
    int32_t v = 0;
    f->readInt32(&v);
    // With g_reads at 1, a mark of version 2 stops here and leaves at and note unset, while
    // version 1 is read on. This status asks for a proxy and does not fail the whole file.
    if (v > g_reads) return Acad::eMakeMeProxy;
    f->readPoint3d(&at);
    f->readString(note);
    return f->filerStatus();
  }
};
ACRX_DXF_DEFINE_MEMBERS(VersionedMark, AcDbEntity, 0, 0, 0, QUORVERSIONEDMARK, "QuorVersioned")

AcDbObjectId Add(AcDbDatabase& db, AcDbEntity* e) {
  // The entity passes to the database, so it is closed and not deleted; callers go on with the id.
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

// Returns the handle and not the id, because an id belongs to one open database while the handle
// is saved and finds the same mark after a reload.
AcDbHandle MarkIn(AcDbDatabase& db) {
  auto* m = new VersionedMark;
  m->at = AcGePoint3d(512345.25, 4012345.75, 7);
  m->note = "v2 中文";
  AcDbHandle h;
  AcDbObjectId id = Add(db, m);
  h = id.handle();
  Add(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  return h;
}

class VersionedObject : public ::testing::Test {
 protected:
  void SetUp() override {
    VersionedMark::rxInit();
    g_writes = 1, g_reads = 1, g_refuseWrite = false;
    dir = quortest::FreshDir("versioned");
  }
  void TearDown() override {
    g_writes = 1, g_reads = 1, g_refuseWrite = false;
    // SetUp registers the class again for the next test, so it is taken out here.
    deleteAcRxClass(acrxFindClass("VersionedMark"));
  }
  std::string dir;
};

TEST_F(VersionedObject, ANewerVersionStaysAProxyAndIsWrittenBackUnchanged) {
  const std::string newer = dir + "/newer.dxf", back = dir + "/back.dxf";
  AcDbHandle handle;
  {
    AcDbDatabase db;
    handle = MarkIn(db);
    g_writes = 2;  // saved by a newer build
    ASSERT_EQ(db.saveAs(newer.c_str()), Acad::eOk) << db.lastFileError();
  }
  // If the older build wrote the mark through dwgOutFields, the file would now say version 1 and
  // the comparison of records would fail.
  g_writes = 1;
  {
    // A database that is to be filled from a file starts without the default drawing.
    AcDbDatabase older(false);
    ASSERT_EQ(older.readDxfFile(newer.c_str()), Acad::eOk) << older.lastFileError();
    AcDbObjectId id;
    ASSERT_EQ(older.getAcDbObjectId(id, false, handle), Acad::eOk);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    auto* proxy = AcDbProxyEntity::cast(e);
    ASSERT_NE(proxy, nullptr) << "kept as read, not refused";
    EXPECT_STREQ(proxy->originalClassName(), "VersionedMark");
    e->close();
    ASSERT_EQ(older.saveAs(back.c_str()), Acad::eOk) << older.lastFileError();
  }
  // The object's record in both files is the same text.
  auto record = [](const std::string& text) {
    // The handle's group 5 must follow the name, which skips other places where the class name
    // stands in the file. The record ends before the next group 0.
    const size_t at = text.find("QUORVERSIONEDMARK\n  5\n");
    const size_t end = text.find("\n  0\n", at + 1);
    return at == std::string::npos ? std::string() : text.substr(at, end - at);
  };
  const std::string a = record(quortest::ReadFile(newer)), b = record(quortest::ReadFile(back));
  // Two records that were not found would be equal empty strings, so this has to come before the
  // comparison.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);

  // A build that knows the version reads the object from the proxy's file.
  g_reads = 2;
  AcDbDatabase newerBuild(false);
  ASSERT_EQ(newerBuild.readDxfFile(back.c_str()), Acad::eOk) << newerBuild.lastFileError();
  AcDbObjectId id;
  ASSERT_EQ(newerBuild.getAcDbObjectId(id, false, handle), Acad::eOk);
  VersionedMark* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(m->note, "v2 中文");
  EXPECT_EQ(m->at, AcGePoint3d(512345.25, 4012345.75, 7));
  m->close();
}

TEST_F(VersionedObject, AnObjectThatCannotBeWrittenFailsTheSaveAndKeepsTheFile) {
  const std::string path = dir + "/plan.dxf";
  // The old content is plain text, so any byte of a half-finished save would show.
  quortest::WriteFile(path, "what was there\n");
  AcDbDatabase db;
  MarkIn(db);
  g_refuseWrite = true;
  EXPECT_NE(db.saveAs(path.c_str()), Acad::eOk);
  EXPECT_NE(db.lastFileError().find("VersionedMark"), std::string::npos) << db.lastFileError();
  EXPECT_EQ(quortest::ReadFile(path), "what was there\n");
  // The same database saves once the mark can write, so the failed attempt has not spoilt it, and
  // the old text is now replaced.
  g_refuseWrite = false;
  EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  EXPECT_NE(quortest::ReadFile(path).find("QUORVERSIONEDMARK"), std::string::npos);
}

}  // namespace versionedtest
