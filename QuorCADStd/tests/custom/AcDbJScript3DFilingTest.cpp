// The script entity and its base in the binary stream and in the drawing file: every
// field back, versions it does not know kept as read, counts that do not fit refused.
#include <gtest/gtest.h>

#include <string>

#include "CustomTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbProxyEntity.h"

namespace {

using customtest::AppendToModel;
using customtest::RowOfLines;

// A script entity with kept entities of two kinds at survey coordinates.
AcDbJScript3D* MakeKept(int lines) {
  auto* e = new AcDbJScript3D;
  // Setting the script also gives the entity its identifier, which several tests compare.
  e->SetScript(RowOfLines(lines));
  e->SetCenter(AcGePoint3d(512345.25, 4012345.75, 12.5));
  e->SetAlign(AcGePoint3d(1, 2, 0));
  AcArray<void*> plan, threeD;
  // Line i runs from (i, 0) to (i, 5), so after a read its end point tells whether the order in
  // the list was kept.
  for (int i = 0; i < lines; ++i)
    plan.append(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
  threeD.append(new AcDbCircle(AcGePoint3d(0, 0, 3), AcGeVector3d::kZAxis, 2.5));
  e->SetKeptEntities(plan, threeD);
  e->SetReDraw(0);
  return e;
}

// Writes the object through dwgOutFields into memory, with no database behind the filer. The bytes
// come back even when writing failed, so a test that cares about failure must pass es.
std::vector<unsigned char> Stream(const AcDbObject* obj, Acad::ErrorStatus* es = nullptr) {
  AcDbMemoryDwgFiler f(nullptr, AcDb::kFileFiler);
  const Acad::ErrorStatus s = obj->dwgOutFields(&f);
  if (es) *es = s;
  return f.data();
}

class ScriptEntityFiling : public customtest::Registered {};

TEST_F(ScriptEntityFiling, EveryFieldReadsBackFromTheStream) {
  AcDbJScript3D* e = MakeKept(3);
  const std::vector<unsigned char> data = Stream(e);
  AcDbJScript3D back;
  AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler, data);
  ASSERT_EQ(back.dwgInFields(&r), Acad::eOk);
  // Reader and writer must agree to the byte: data left unread would mean that the reader skipped
  // something the writer put there.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(back.GetUniqueID(), e->GetUniqueID());
  // Two empty identifiers would also compare equal, so this check gives the one before it its
  // meaning.
  EXPECT_FALSE(back.GetUniqueID().empty());
  EXPECT_EQ(back.GetCenter(), e->GetCenter());
  EXPECT_EQ(back.GetAlign(), AcGePoint3d(1, 2, 0));
  EXPECT_EQ(back.GetScriptPtr()->m_sFilePath, "/scripts/row.qcf");
  EXPECT_EQ(back.GetScriptPtr()->m_variables.GetValue("n"), "3");
  EXPECT_EQ(back.GetScriptPtr()->m_actions[0].m_asCode, customtest::kRowOfLines);
  ASSERT_EQ(back.PlanEntities().length(), 3);
  auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(back.PlanEntities()[2]));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->endPoint(), AcGePoint3d(2, 5, 0));
  ASSERT_EQ(back.Entities3D().length(), 1);
  auto* c = AcDbCircle::cast(static_cast<AcDbEntity*>(back.Entities3D()[0]));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->radius(), 2.5);
  EXPECT_EQ(back.GetReDraw(), 0) << "kept entities that are whole need no run";
  delete e;
}

TEST_F(ScriptEntityFiling, AnEntityWithoutAnIdentifierGetsAFreshOneInEachSave) {
  AcDbJScript3D e;  // no script given: no identifier yet
  AcDbJScript3D a, b;
  // The same unchanged object is written twice. Each write makes up an identifier of its own, so
  // the two readers end up with different ones.
  AcDbMemoryDwgFiler ra(nullptr, AcDb::kFileFiler, Stream(&e)),
      rb(nullptr, AcDb::kFileFiler, Stream(&e));
  ASSERT_EQ(a.dwgInFields(&ra), Acad::eOk);
  ASSERT_EQ(b.dwgInFields(&rb), Acad::eOk);
  EXPECT_FALSE(a.GetUniqueID().empty());
  EXPECT_NE(a.GetUniqueID(), b.GetUniqueID());
  EXPECT_TRUE(e.GetUniqueID().empty()) << "saving leaves the object's own identifier";

  AcDbPlan3D p;
  AcDbPlan3D pa, pb;
  AcDbMemoryDwgFiler qa(nullptr, AcDb::kFileFiler, Stream(&p)),
      qb(nullptr, AcDb::kFileFiler, Stream(&p));
  ASSERT_EQ(pa.dwgInFields(&qa), Acad::eOk);
  ASSERT_EQ(pb.dwgInFields(&qb), Acad::eOk);
  EXPECT_NE(pa.GetUniqueID(), pb.GetUniqueID());
}

TEST_F(ScriptEntityFiling, VersionsAndClassesItDoesNotKnowAskToBeKeptAsRead) {
  AcDbJScript3D* e = MakeKept(2);
  std::vector<unsigned char> data = Stream(e);
  // The version word follows the entity's own fields: find it by writing those alone.
  AcDbMemoryDwgFiler head(nullptr, AcDb::kFileFiler);
  // The qualified call runs the AcDbCurve part alone, without the override that goes on to the
  // script entity's fields. The length written is then the offset of the version word.
  e->AcDbCurve::dwgOutFields(&head);
  const size_t at = head.data().size();
  ASSERT_EQ(data[at], 2);

  struct Case {
    const char* what;
    uint16_t version;
    Acad::ErrorStatus want;
  } cases[] = {{"the current version", 2, Acad::eOk},
               {"a newer version", 3, Acad::eMakeMeProxy},
               {"no version", 0, Acad::eMakeMeProxy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> v = data;
    // The version is a 16-bit word, low byte first, with a high byte of 0, so changing this one
    // byte is enough for 0, 2 and 3.
    v[at] = static_cast<unsigned char>(c.version);
    AcDbJScript3D back;
    AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler, v);
    EXPECT_EQ(back.dwgInFields(&r), c.want);
  }

  // A kept entity of a class the host does not know: its fields cannot be skipped.
  std::string bytes(data.begin(), data.end());
  const size_t name = bytes.find("AcDbLine");
  ASSERT_NE(name, std::string::npos);
  // The new name is eight characters long like the old one, so lengths and offsets in the stream
  // stay right and only the class lookup fails.
  bytes.replace(name, 8, "AcDbXxxx");
  AcDbJScript3D back;
  AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler,
                       std::vector<unsigned char>(bytes.begin(), bytes.end()));
  EXPECT_EQ(back.dwgInFields(&r), Acad::eMakeMeProxy);
  EXPECT_EQ(back.PlanEntities().length(), 0) << "nothing half read is kept";
  delete e;
}

TEST_F(ScriptEntityFiling, AVersionOneStreamKeepsTheAlignmentPoint) {
  // Version 1: no alignment point after the centre.
  AcDbJScript3D* e = MakeKept(1);
  AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
  // Builds the old layout by hand: entity fields, version, identifier, centre, script path,
  // script, then two counts of kept entities, both zero. The order must match what the reader
  // expects for version 1.
  e->AcDbCurve::dwgOutFields(&w);
  w.writeUInt16(1);
  w.writeString("{OLD-GUID}");
  w.writePoint3d(AcGePoint3d(10, 20, 30));
  w.writeString("/old/row.qcf");
  CAcOpr::writeItem(&w, *e->GetScriptPtr());
  w.writeUInt16(0);
  w.writeUInt16(0);
  AcDbJScript3D back;
  // Set before reading, since a version 1 stream has no value to replace it. A reader that reset
  // the point, or took other bytes for it, would not leave (7, 8, 9).
  back.SetAlign(AcGePoint3d(7, 8, 9));
  AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler, w.data());
  ASSERT_EQ(back.dwgInFields(&r), Acad::eOk);
  EXPECT_EQ(back.GetAlign(), AcGePoint3d(7, 8, 9));
  EXPECT_EQ(back.GetCenter(), AcGePoint3d(10, 20, 30));
  EXPECT_EQ(back.GetUniqueID(), "{OLD-GUID}");
  EXPECT_EQ(back.GetScriptPtr()->m_sFilePath, "/old/row.qcf");
  delete e;
}

TEST_F(ScriptEntityFiling, ADegenerateKeptEntityAsksForARebuild) {
  // The first two kept entities have no extent, so reading them sets the redraw flag to 1. The
  // line from (4, 4) to (5, 4) has length 1 and leaves it at 0.
  struct Case {
    const char* what;
    AcDbEntity* kept;
    int redraw;
  } cases[] = {{"a zero-length line", new AcDbLine(AcGePoint3d(4, 4, 0), AcGePoint3d(4, 4, 0)), 1},
               {"an empty polyline", new AcDbPolyline, 1},
               {"a real line", new AcDbLine(AcGePoint3d(4, 4, 0), AcGePoint3d(5, 4, 0)), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbJScript3D e;
    e.SetScript(RowOfLines(1));
    AcArray<void*> plan, none;
    plan.append(c.kept);
    e.SetKeptEntities(plan, none);
    AcDbJScript3D back;
    AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler, Stream(&e));
    ASSERT_EQ(back.dwgInFields(&r), Acad::eOk);
    EXPECT_EQ(back.GetReDraw(), c.redraw);
  }
}

TEST_F(ScriptEntityFiling, MoreThan65535KeptEntitiesAreRefusedAndTheSaveFails) {
  AcArray<void*> plan, none;
  // One more than a 16-bit count can hold: cut to 16 bits, 65536 would become 0 and the stream
  // would claim to have no kept entities.
  for (int i = 0; i < 65536; ++i)
    plan.append(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  auto* e = new AcDbJScript3D;
  e->SetScript(RowOfLines(1));
  e->SetKeptEntities(plan, none);
  Acad::ErrorStatus es = Acad::eOk;
  Stream(e, &es);
  EXPECT_EQ(es, Acad::eFilerError);

  AcDbDatabase db(true, true);
  AppendToModel(&db, e);
  e->close();
  const std::string dir = quortest::FreshDir("jscript65536");
  const std::string path = dir + "/site.dxf";
  // Puts a file at the target path beforehand, so the last check can show that a failed save
  // leaves the old contents in place.
  quortest::WriteFile(path, "the drawing before\n");
  EXPECT_NE(db.saveAs(path.c_str()), Acad::eOk);
  EXPECT_NE(db.lastFileError().find("AcDbJScript3D"), std::string::npos) << db.lastFileError();
  EXPECT_EQ(quortest::ReadFile(path), "the drawing before\n");
}

TEST_F(ScriptEntityFiling, TheDxfGroupsAreTheMarkersAndVersions) {
  AcDbJScript3D e;
  AcDbDxfFiler out(nullptr);
  ASSERT_EQ(e.dxfOutFields(&out), Acad::eOk);
  std::vector<std::string> tail;
  // Picks out the subclass markers (100) and the 16-bit integers (70), whose order is compared
  // below; groups with other codes are not pinned down here.
  for (const AcDbDxfGroup& g : out.groups())
    if (g.code == 100 || g.code == 70)
      tail.push_back(std::to_string(g.code) + "=" +
                     (g.code == 100 ? g.text : std::to_string(g.integer)));
  EXPECT_EQ(tail, (std::vector<std::string>{"100=AcDbEntity", "100=AcDbJScript3D", "70=2"}));

  // The groups just written are read again with another code and value for the last one. A newer
  // version asks for a proxy; code 40 in place of 70 is an error with its own message.
  struct Case {
    const char* what;
    int code;
    int value;
    Acad::ErrorStatus want;
  } cases[] = {{"its version", 70, 2, Acad::eOk},
               {"a newer version", 70, 3, Acad::eMakeMeProxy},
               {"no version group", 40, 2, Acad::eInvalidDxfCode}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(customtest::ReadWithLastGroup<AcDbJScript3D>(out.groups(), c.code, c.value, &error), c.want);
    if (c.want == Acad::eInvalidDxfCode) {
      EXPECT_EQ(error, "Error: expected object version group code 70");
    }
  }
  AcDbPlan3D base;
  AcDbDxfFiler baseOut(nullptr);
  base.dxfOutFields(&baseOut);
  // size() is unsigned: with fewer than two groups, size() - 2 would wrap to a huge index.
  ASSERT_GE(baseOut.groups().size(), 2u);
  EXPECT_EQ(baseOut.groups()[baseOut.groups().size() - 2].text, "AcDbPlan3D");
  EXPECT_EQ(baseOut.groups().back().integer, 0);
}

TEST_F(ScriptEntityFiling, ACopyHasItsOwnIdentifierAndTheWholeEntity) {
  AcDbDatabase db(true, true);
  AcDbJScript3D* e = MakeKept(2);
  const AcDbObjectId id = AppendToModel(&db, e);
  const std::string guid = e->GetUniqueID();
  e->close();
  AcDbObjectIdArray ids;
  ids.append(id);
  AcDbIdMapping map;
  ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Acad::eOk);
  // Only the key is filled in; compute looks it up in the map and supplies the id of the clone.
  AcDbIdPair pair(id, AcDbObjectId::kNull, true);
  ASSERT_TRUE(map.compute(pair));
  AcDbJScript3D* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, pair.value(), AcDb::kForRead), Acad::eOk);
  EXPECT_NE(copy->GetUniqueID(), guid);
  EXPECT_FALSE(copy->GetUniqueID().empty());
  EXPECT_EQ(copy->PlanEntities().length(), 2);
  EXPECT_EQ(copy->GetCenter(), AcGePoint3d(512345.25, 4012345.75, 12.5));
  copy->close();
}

TEST_F(ScriptEntityFiling, InAFileAVersionItDoesNotKnowIsKeptAndWrittenBackUnchanged) {
  const std::string dir = quortest::FreshDir("jscriptnewer");
  AcDbDatabase db(true, true);
  AcDbJScript3D* e = MakeKept(2);
  AppendToModel(&db, e);
  // Where the version word sits in the entity's binary data in the file.
  AcDbMemoryDwgFiler head(&db, AcDb::kFileFiler);
  // Measured while e is still open and with its own database given to the filer, so that the
  // offset fits the data saveAs writes.
  e->AcDbCurve::dwgOutFields(&head);
  const size_t at = head.data().size();
  e->close();
  ASSERT_EQ(db.saveAs((dir + "/now.dxf").c_str()), Acad::eOk) << db.lastFileError();

  // A newer build's file: the same data with version 3.
  std::string text = quortest::ReadFile(dir + "/now.dxf");
  size_t pos = text.find("AcDbQuorHostFiler\n");
  ASSERT_NE(pos, std::string::npos);
  // The data is hex text in 310 groups of 127 bytes, two digits a byte. For an offset of 130, 130
  // / 127 = 1 gives two searches, ending at the second group, and 130 % 127 = 3 puts the word 6
  // digits into it. The 5 added below steps over the matched group code and its line ends.
  for (size_t chunk = 0; chunk <= at / 127; ++chunk) pos = text.find("\n310\n", pos + 1);
  const size_t hexAt = pos + 5 + (at % 127) * 2;
  ASSERT_EQ(text.substr(hexAt, 4), "0200") << "version 2, low byte first";
  // The replacement has the same length, so nothing after it moves.
  text.replace(hexAt, 4, "0300");
  quortest::WriteFile(dir + "/newer.dxf", text);

  AcDbDatabase older(false, true);
  // The read as a whole must succeed: an unknown version costs the entity its class, not the
  // drawing its contents.
  ASSERT_EQ(older.readDxfFile((dir + "/newer.dxf").c_str()), Acad::eOk) << older.lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, older.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  ASSERT_EQ(ids.size(), 1u);
  AcDbEntity* kept = nullptr;
  ASSERT_EQ(acdbOpenObject(kept, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcDbJScript3D::cast(kept), nullptr);
  ASSERT_NE(AcDbProxyEntity::cast(kept), nullptr);
  kept->close();
  ASSERT_EQ(older.saveAs((dir + "/back.dxf").c_str()), Acad::eOk) << older.lastFileError();
  // Cuts one entity's text out of a file, from its name up to the next group 0, where another
  // record starts. Gives an empty string if the name is not found.
  auto record = [](const std::string& t) {
    const size_t a = t.find("\nQuorvidQuorcode\n");
    return a == std::string::npos ? std::string() : t.substr(a, t.find("\n  0\n", a + 1) - a);
  };
  // Without this check, two empty results would pass the comparison below as equal.
  ASSERT_FALSE(record(text).empty());
  EXPECT_EQ(record(quortest::ReadFile(dir + "/back.dxf")), record(text));
}

}  // namespace
