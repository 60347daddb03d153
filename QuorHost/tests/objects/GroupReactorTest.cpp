// Groups name themselves on their members as persistent reactors, in memory, through
// undo and in the drawing file.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../dxf/DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbTransactionManager.h"

using dxftest::kSite;

namespace {
// Walks the raw reactor list and keeps the entries that acdbIsPersistentReactor accepts, turned
// back into object ids in list order. An object that cannot be opened gives the same empty vector
// as one without reactors, so the tests close their own pointers before they call this.
std::vector<AcDbObjectId> persistentReactors(AcDbObjectId id) {
  std::vector<AcDbObjectId> out;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return out;
  // The list pointer is null for an object that has no reactors, so it is tested before the loop.
  if (const AcDbVoidPtrArray* r = obj->reactors())
    for (void* item : *r)
      if (acdbIsPersistentReactor(item)) out.push_back(acdbPersistentReactorObjectId(item));
  obj->close();
  return out;
}

// Makes a group under the given key and returns its id. appendFirst picks which of two paths puts
// the reactors on the members: append on a group already in the dictionary, or setAt on a group
// that already has members. Both the group and the dictionary are closed on return, so callers can
// open them at once.
AcDbObjectId addGroup(AcDbDatabase& db, const char* name, const std::vector<AcDbObjectId>& members,
                      bool appendFirst) {
  AcDbDictionary* groups = nullptr;
  EXPECT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup;
  AcDbObjectIdArray ids;
  for (AcDbObjectId m : members) ids.append(m);
  // The group gets its id only from setAt below, so at this point there is no id that the members
  // could name as their reactor.
  if (appendFirst) { EXPECT_EQ(g->append(ids), Acad::eOk); }  // before the group is in the drawing
  AcDbObjectId id;
  EXPECT_EQ(groups->setAt(name, g, id), Acad::eOk);
  if (!appendFirst) { EXPECT_EQ(g->append(ids), Acad::eOk); }
  // setAt leaves the new group open and the drawing owns it from then on, hence close and not
  // delete.
  g->close();
  groups->close();
  return id;
}
}  // namespace

// Follows one line through two groups, one filled after and one before it was added to the
// dictionary, then out of both again, and ends with a reactor that belongs to no group.
TEST(GroupReactors, MembersNameTheirGroupsWhicheverWayTheyJoin) {
  AcDbDatabase db;
  dxftest::Site s = dxftest::buildSite(db, false);
  EXPECT_EQ(persistentReactors(s.line), std::vector<AcDbObjectId>{});
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, s.line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->reactors(), nullptr);  // no reactor list at all
  l->close();

  AcDbObjectId kerbs = addGroup(db, "KERBS", {s.line, s.circle}, false);
  AcDbObjectId early = addGroup(db, "EARLY", {s.line, s.text}, true);
  // Vectors compare in order, so this also fixes that reactors stand in the order of joining:
  // KERBS, then EARLY.
  EXPECT_EQ(persistentReactors(s.line), (std::vector<AcDbObjectId>{kerbs, early}));
  EXPECT_EQ(persistentReactors(s.circle), std::vector<AcDbObjectId>{kerbs});
  EXPECT_EQ(persistentReactors(s.text), std::vector<AcDbObjectId>{early});

  // Leaving a group takes its reactor off; the other stays.
  AcDbGroup* g = nullptr;
  // Only the group is opened here. Its members are closed, so remove has to reach the line's
  // reactor list through the line's id.
  ASSERT_EQ(acdbOpenObject(g, kerbs, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(g->remove(s.line), Acad::eOk);
  g->close();
  EXPECT_EQ(persistentReactors(s.line), std::vector<AcDbObjectId>{early});
  ASSERT_EQ(acdbOpenObject(g, early, AcDb::kForWrite), Acad::eOk);
  // clear must take the reactor off each remaining member, here the line and the text, and not
  // just empty the group's own list.
  EXPECT_EQ(g->clear(), Acad::eOk);
  g->close();
  EXPECT_EQ(persistentReactors(s.line), std::vector<AcDbObjectId>{});
  EXPECT_EQ(persistentReactors(s.text), std::vector<AcDbObjectId>{});

  // A plug-in's own reactor on an entity, added and removed while it is open for write.
  ASSERT_EQ(acdbOpenObject(l, s.line, AcDb::kForRead), Acad::eOk);
  // The line is open for read only, so the call is refused and the list stays as it was until
  // upgradeOpen.
  EXPECT_EQ(l->addPersistentReactor(s.xrecord), Acad::eNotOpenForWrite);
  ASSERT_EQ(l->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(l->addPersistentReactor(s.xrecord), Acad::eOk);
  // Adding the same id again succeeds but stores nothing new, which is why the length below is 1
  // and not 2.
  EXPECT_EQ(l->addPersistentReactor(s.xrecord), Acad::eOk);
  ASSERT_NE(l->reactors(), nullptr);
  EXPECT_EQ(l->reactors()->length(), 1);
  EXPECT_EQ(l->removePersistentReactor(s.xrecord), Acad::eOk);
  // Since the id was stored once, the first removal leaves nothing for a second to find.
  EXPECT_EQ(l->removePersistentReactor(s.xrecord), Acad::eKeyNotFound);
  l->close();
}

// Anonymous groups all go under "*A": each gets a key of its own, none replaces another.
TEST(GroupReactors, AnonymousGroupsKeepApart) {
  AcDbDatabase db;
  dxftest::Site s = dxftest::buildSite(db, false);
  // Both calls pass the same key. With an ordinary key setAt would replace the entry, so the ids
  // and the erased flag below show that the first group lives on.
  AcDbObjectId first = addGroup(db, "*A", {s.line}, false);
  AcDbObjectId second = addGroup(db, "*A", {s.circle}, false);
  EXPECT_NE(first, second);
  EXPECT_FALSE(first.isErased());
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, first, AcDb::kForRead), Acad::eOk);
  std::string firstKey = g->name();
  g->close();
  ASSERT_EQ(acdbOpenObject(g, second, AcDb::kForRead), Acad::eOk);
  std::string secondKey = g->name();
  g->close();
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // key is left open.
  EXPECT_EQ(firstKey.rfind("*A", 0), 0u) << firstKey;
  EXPECT_EQ(secondKey.rfind("*A", 0), 0u) << secondKey;
  EXPECT_NE(firstKey, secondKey);
  // Each member names its own group, which would fail if the second group had taken over the first
  // one's entry or members.
  EXPECT_EQ(persistentReactors(s.line), std::vector<AcDbObjectId>{first});
  EXPECT_EQ(persistentReactors(s.circle), std::vector<AcDbObjectId>{second});
}

// Covers both directions of undo in one transaction: a reactor that was added has to go, and one
// that was removed has to return.
TEST(GroupReactors, AbortedTransactionTakesTheReactorsBack) {
  AcDbDatabase db;
  dxftest::Site s = dxftest::buildSite(db, false);
  AcDbObjectId kept = addGroup(db, "KEPT", {s.line}, false);
  AcDbTransactionManager* tm = db.transactionManager();
  tm->startTransaction();
  AcDbObjectId made = addGroup(db, "MADE", {s.line, s.circle}, false);
  EXPECT_EQ(persistentReactors(s.line), (std::vector<AcDbObjectId>{kept, made}));
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, kept, AcDb::kForWrite), Acad::eOk);
  // The line now names only MADE, the exact reverse of the state expected after the abort.
  g->remove(s.line);
  g->close();
  tm->abortTransaction();
  // KEPT is back although it was removed inside the transaction, and MADE is gone from both
  // members along with its group.
  EXPECT_EQ(persistentReactors(s.line), std::vector<AcDbObjectId>{kept});
  EXPECT_EQ(persistentReactors(s.circle), std::vector<AcDbObjectId>{});
}

// Tests two readings: a file whose members list their reactors, checked by the host and by ezdxf,
// and a file that ties group and member from the group's side only.
TEST(GroupReactors, FileCarriesReactorsAndFillsThoseAFileLacks) {
  AcDbDatabase db;
  dxftest::Site s = dxftest::buildSite(db, false);
  AcDbObjectId group = addGroup(db, "MANHOLES", {s.reference, s.text}, false);
  // Object ids belong to one database, while handles are stored in the file, so the handle is what
  // finds the group again after reading.
  AcDbHandle groupHandle = group.handle();
  std::string dir = quortest::FreshDir("groupreactors");
  ASSERT_EQ(db.saveAs((dir + "/groups.dxf").c_str()), Acad::eOk) << db.lastFileError();

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/groups.dxf").c_str()), Acad::eOk) << back.lastFileError();
  AcDbObjectId backRef, backGroup;
  ASSERT_EQ(back.getAcDbObjectId(backRef, false, s.reference.handle()), Acad::eOk);
  ASSERT_EQ(back.getAcDbObjectId(backGroup, false, groupHandle), Acad::eOk);
  EXPECT_EQ(persistentReactors(backRef), std::vector<AcDbObjectId>{backGroup});

  std::string out;
  // The script prints True for a member only if its reactor list is exactly the group's handle, so
  // an extra or doubled entry shows up as False.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
g = doc.groups.get("MANHOLES")
for e in g:
    print(e.dxftype(), [h for h in e.get_reactors()] == [g.dxf.handle])
)",
                                {dir + "/groups.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  EXPECT_NE(out.find("INSERT True"), std::string::npos) << out;
  EXPECT_NE(out.find("TEXT True"), std::string::npos) << out;

  // A drawing whose members carry no reactors gets them when read.
  std::string lean =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2A\n8\n0\n10\n500000\n20\n4000000\n30\n0\n11\n500010\n21\n4000000\n31\n0\n"
      "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\nD\n"
      "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n3\nPIPES\n350\n2B\n"
      "0\nGROUP\n5\n2B\n330\nD\n100\nAcDbGroup\n300\n\n70\n0\n71\n1\n340\n2A\n"
      "0\nENDSEC\n0\nEOF\n";
  // In this file the only tie is the GROUP with handle 2B, whose code 340 points at the LINE with
  // handle 2A. The LINE precedes the group in the file, so the reactor can be filled in only once
  // the group is known.
  quortest::WriteFile(dir + "/lean.dxf", lean);
  AcDbDatabase leanDb(false);
  ASSERT_EQ(leanDb.readDxfFile((dir + "/lean.dxf").c_str()), Acad::eOk) << leanDb.lastFileError();
  AcDbObjectId line, pipes;
  ASSERT_EQ(leanDb.getAcDbObjectId(line, false, AcDbHandle(0x2A)), Acad::eOk);
  ASSERT_EQ(leanDb.getAcDbObjectId(pipes, false, AcDbHandle(0x2B)), Acad::eOk);
  EXPECT_EQ(persistentReactors(line), std::vector<AcDbObjectId>{pipes});
}
