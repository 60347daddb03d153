// Definition lists: read, written back, walked, for every kind of entity and object.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "../dxf/DxfFixture.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbWipeoutVariables.h"
#include "cadhost/acdbads.h"

using dxftest::kSite;

namespace {

// Makes a database the working one for the length of a scope and puts the former one back, also
// when a failed assertion leaves the test early. It must be declared after its database, so that
// it is destroyed first and the host is not left pointing at a database that is gone.
struct Working {
  explicit Working(AcDbDatabase* db) : old(acdbHostApplicationServices()->workingDatabase()) {
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  ~Working() { acdbHostApplicationServices()->setWorkingDatabase(old); }
  AcDbDatabase* old;
};

void nameOf(AcDbObjectId id, ads_name n) { acdbGetAdsName(n, id); }

// Counts matches from zero, and nth only goes down on an item with the right code, because the
// code is compared first. With nth = 1 the first match lowers it to 0 and the second is returned.
// An empty list, or too few matches, gives null.
const resbuf* find(const resbuf* rb, int code, int nth = 0) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code && nth-- == 0) return rb;
  return nullptr;
}

// For items that carry an entity name, such as -1 and 330. The item must not be null.
AcDbObjectId idOf(const resbuf* rb) {
  AcDbObjectId id;
  acdbGetObjectId(id, rb->resval.rlname);
  return id;
}

// The object's own DXF groups as text, to compare states.
std::string state(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  // An object that cannot be opened, an erased one for instance, gives a text that no real state
  // equals.
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return "<closed>";
  AcDbDxfFiler f(obj->database());
  // Calls the object's own output directly and not acdbEntGet, so the comparison does not lean on
  // the lists under test.
  obj->dxfOutFields(&f);
  std::string s;
  char b[96];
  for (const AcDbDxfGroup& g : f.groups()) {
    // Every group prints all its value fields, used or not, so no table of value types by code is
    // needed.
    std::snprintf(b, sizeof b, "%d:%s|%.9g|%.9g,%.9g,%.9g|%lld|%s;", g.code, g.text.c_str(), g.real, g.point.x,
                  g.point.y, g.point.z, static_cast<long long>(g.integer), g.id.handle().asString().c_str());
    s += b;
  }
  obj->close();
  return s;
}

// A closed polyline of three corners whose vertices are entities of their own, unlike those of
// AcDbPolyline. The points have z = 0 and the height goes in as the elevation.
AcDbObjectId addVertexPolyline(AcDbDatabase& db) {
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(kSite.x, kSite.y, 0));
  pts.append(AcGePoint3d(kSite.x + 30, kSite.y, 0));
  pts.append(AcGePoint3d(kSite.x + 30, kSite.y + 20, 0));
  return dxftest::append(db, new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, kSite.z, true));
}

}  // namespace

TEST(EntityList, LineListHasHeadCommonAndOwnGroups) {
  AcDbDatabase db;
  Working w(&db);
  dxftest::Site s = dxftest::buildSite(db, false);
  ads_name n;
  nameOf(s.line, n);
  // The list belongs to the caller, who releases it with acutRelRb.
  resbuf* list = acdbEntGet(n);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->restype, -1);
  EXPECT_EQ(idOf(list), s.line);
  EXPECT_STREQ(find(list, 0)->resval.rstring, "LINE");
  EXPECT_EQ(find(list, 5)->resval.rstring, s.lineHandle.asString());
  // The first 330 is the owner. The extension dictionary's group comes with code 360, so it does
  // not get in the way of this search.
  EXPECT_EQ(idOf(find(list, 330)), db.modelSpaceId());
  // The extension dictionary is named in its application group.
  const resbuf* xd = find(list, 102);
  ASSERT_NE(xd, nullptr);
  EXPECT_STREQ(xd->resval.rstring, "{ACAD_XDICTIONARY");
  EXPECT_EQ(xd->rbnext->restype, 360);
  EXPECT_STREQ(find(list, 8)->resval.rstring, "ROADS");
  const resbuf* start = find(list, 10);
  ASSERT_NE(start, nullptr);
  // A list holds a point as one item under code 10, with x, y and z side by side; a DXF file
  // spreads them over 10, 20 and 30.
  EXPECT_DOUBLE_EQ(start->resval.rpoint[0], kSite.x);
  EXPECT_DOUBLE_EQ(start->resval.rpoint[1], kSite.y);
  EXPECT_DOUBLE_EQ(find(list, 11)->resval.rpoint[0], kSite.x + 120.5);
  std::vector<std::string> markers;
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 100) markers.push_back(rb->resval.rstring);
  // One marker for each class level that writes data, the base first.
  EXPECT_EQ(markers, (std::vector<std::string>{"AcDbEntity", "AcDbLine"}));
  // Extended data only when asked for.
  EXPECT_EQ(find(list, -3), nullptr);
  acutRelRb(list);
  resbuf* apps = acutBuildList(RTSTR, "QUOR_SURVEY", RTNONE);
  resbuf* withX = acdbEntGetX(n, apps);
  const resbuf* marker = find(withX, -3);
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->rbnext, nullptr);
  // After -3 each application's part opens with its name under 1001, and its values follow.
  EXPECT_EQ(marker->rbnext->restype, 1001);
  EXPECT_STREQ(marker->rbnext->resval.rstring, "QUOR_SURVEY");
  EXPECT_STREQ(find(withX, 1000)->resval.rstring, "chainage 0+120");
  acutRelRb(withX);
  acutRelRb(apps);

  // An erased entity has no list.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, s.line, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  // The name in n is still the same; only the object behind it has been erased.
  EXPECT_EQ(acdbEntGet(n), nullptr);
}

// Every kind written back unchanged stays as it was: nothing of it is lost on the way.
TEST(EntityList, EveryKindSurvivesItsOwnListWrittenBack) {
  AcDbDatabase db;
  Working w(&db);
  // The peg's class is registered before the site with a peg in it is built.
  dxftest::registerPeg();
  dxftest::Site s = dxftest::buildSite(db, true);
  std::vector<AcDbObjectId> ids = {s.line, s.circle, s.text, s.reference, s.peg, s.xrecord};
  // With a tilted normal the arc's centre is stored in the arc's own plane system, so the way out
  // and back has to convert it without loss.
  ids.push_back(dxftest::append(db, new AcDbArc(kSite, AcGeVector3d(0.1, 0.2, 0.97).normal(), 12.5, 0.3, 2.9)));
  auto* pl = new AcDbPolyline;
  // The first vertex has a bulge and two different widths, the second has none of these, and the
  // third bends the other way.
  pl->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y), 0.4, 0.5, 0.25);
  pl->addVertexAt(1, AcGePoint2d(kSite.x + 40, kSite.y + 5));
  pl->addVertexAt(2, AcGePoint2d(kSite.x + 45, kSite.y + 30), -0.2);
  pl->setClosed(true);
  ids.push_back(dxftest::append(db, pl));
  auto* mt = new AcDbMText;
  mt->setLocation(kSite + AcGeVector3d(5, 5, 0));
  // DXF splits contents into pieces of 250 characters, so 600 need several groups that must be
  // joined again in the right order. The umlaut adds a character outside ASCII.
  std::string longText(600, 'x');
  mt->setContents(("Flurstück\\P" + longText + "\\PEnde").c_str());
  ids.push_back(dxftest::append(db, mt));
  auto* hatch = new AcDbHatch;
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(kSite.x, kSite.y));
  loop.append(AcGePoint2d(kSite.x + 10, kSite.y));
  loop.append(AcGePoint2d(kSite.x + 10, kSite.y + 10));
  AcGeDoubleArray bulges;
  // One bulge for each point of the loop; the 0.5 curves only the edge from the second corner to
  // the third.
  bulges.append(0), bulges.append(0.5), bulges.append(0);
  hatch->appendLoop(1, loop, bulges);
  ids.push_back(dxftest::append(db, hatch));
  ids.push_back(dxftest::append(db, new AcDbRotatedDimension(0.2, kSite, kSite + AcGeVector3d(25, 3, 0),
                                                             kSite + AcGeVector3d(10, 8, 0))));
  AcDbObjectId plId = addVertexPolyline(db);
  ids.push_back(plId);
  // Vertices and attributes have lists of their own.
  AcDb2dPolyline* pl2 = nullptr;
  ASSERT_EQ(acdbOpenObject(pl2, plId, AcDb::kForRead), Acad::eOk);
  ids.push_back(pl2->cadhostVertexIds().at(1));
  pl2->close();
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, s.reference, AcDb::kForRead), Acad::eOk);
  ids.push_back(ref->attributeIds().at(0));
  ref->close();
  // Objects and records too.
  ids.push_back(db.namedObjectsDictionaryId());
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db.getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbObjectId roads;
  lt->getAt("ROADS", roads);
  lt->close();
  ids.push_back(roads);

  for (AcDbObjectId id : ids) {
    // state() closes the object again, which acdbEntMod needs in order to open it for write.
    std::string before = state(id);
    ads_name n;
    nameOf(id, n);
    resbuf* list = acdbEntGet(n);
    ASSERT_NE(list, nullptr) << before;
    EXPECT_EQ(acdbEntMod(list), RTNORM) << before;
    // acdbEntMod only reads the list, and releasing it stays with the test.
    acutRelRb(list);
    EXPECT_EQ(state(id), before);
  }
}

TEST(EntityList, ChangedAndAppendedGroupsTakeEffect) {
  AcDbDatabase db;
  Working w(&db);
  dxftest::Site s = dxftest::buildSite(db, false);
  ads_name n;
  nameOf(s.line, n);
  resbuf* list = acdbEntGet(n);
  // The start point moves; a colour is appended at the end, after the line's own data,
  // and a layer that does not exist yet is named.
  resbuf* start = const_cast<resbuf*>(find(list, 10));
  // The list is the test's own, so changing it in place through the const_cast is allowed.
  start->resval.rpoint[0] = kSite.x - 7.5;
  resbuf* layer = const_cast<resbuf*>(find(list, 8));
  // The old text is freed and the new one made with the host's own functions, because acutRelRb
  // will free whatever text it finds here.
  acutDelString(layer->resval.rstring);
  layer->resval.rstring = acutNewString("KERB_NEW");
  resbuf* tail = list;
  while (tail->rbnext) tail = tail->rbnext;
  // Joined to the same chain, so the one release below covers the added item as well.
  tail->rbnext = acutBuildList(62, 3, RTNONE);
  ASSERT_EQ(acdbEntMod(list), RTNORM);
  acutRelRb(list);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, s.line, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(line->startPoint().x, kSite.x - 7.5);
  // The end point was in the list unchanged and has to stay, although the start point moved.
  EXPECT_DOUBLE_EQ(line->endPoint().x, kSite.x + 120.5);
  EXPECT_EQ(line->colorIndex(), 3);
  // A layer that is missing is created on the way. A missing line type, by contrast, is refused in
  // the test of refused lists.
  EXPECT_EQ(line->layer(), "KERB_NEW");
  // Extended data and the extension dictionary stay.
  resbuf* x = line->xData("QUOR_SURVEY");
  EXPECT_NE(x, nullptr);
  acutRelRb(x);
  EXPECT_FALSE(line->extensionDictionary().isNull());
  line->close();

  // A list without subclass markers changes only what it names.
  double end[3] = {kSite.x + 1, kSite.y + 1, kSite.z};
  // Colour 256 means by layer and replaces the 3 given before. Code 11 takes a pointer to three
  // doubles.
  resbuf* partial = acutBuildList(-1, n, 62, 256, 11, end, RTNONE);
  ASSERT_NE(partial, nullptr);
  ASSERT_EQ(acdbEntMod(partial), RTNORM);
  acutRelRb(partial);
  ASSERT_EQ(acdbOpenObject(line, s.line, AcDb::kForRead), Acad::eOk);
  // Still the value from the first change, since this list has no group 10.
  EXPECT_DOUBLE_EQ(line->startPoint().x, kSite.x - 7.5);
  EXPECT_DOUBLE_EQ(line->endPoint().y, kSite.y + 1);
  EXPECT_TRUE(line->color().isByLayer());
  EXPECT_EQ(line->layer(), "KERB_NEW");
  line->close();

  // Extended data after -3 replaces that application's part.
  resbuf* withX = acutBuildList(-1, n, -3, 1001, "QUOR_SURVEY", 1000, "chainage 0+125", RTNONE);
  ASSERT_EQ(acdbEntMod(withX), RTNORM);
  acutRelRb(withX);
  ASSERT_EQ(acdbOpenObject(line, s.line, AcDb::kForRead), Acad::eOk);
  x = line->xData("QUOR_SURVEY");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(x->rbnext, nullptr);
  EXPECT_STREQ(x->rbnext->resval.rstring, "chainage 0+125");
  // The chain ends after the name and one text, so the old chainage was replaced and not kept
  // beside the new one.
  EXPECT_EQ(x->rbnext->rbnext, nullptr);
  acutRelRb(x);
  line->close();
  EXPECT_EQ(acdbEntUpd(n), RTNORM);
}

TEST(EntityList, RefusedListsLeaveTheEntityAsItWas) {
  AcDbDatabase db;
  Working w(&db);
  dxftest::Site s = dxftest::buildSite(db, false);
  // A body whose triangles name corners it does not have.
  auto* body = new AcDb3dSolid;
  ASSERT_EQ(body->createBox(10, 20, 5), Acad::eOk);
  AcDbObjectId bodyId = dxftest::append(db, body);
  ads_name line, solid;
  nameOf(s.line, line);
  nameOf(bodyId, solid);
  // Taken before any list is applied, and compared only after all of them, so a change made by any
  // row would show.
  std::string lineBefore = state(s.line), solidBefore = state(bodyId);

  struct Case {
    const char* what;
    resbuf* list;
  };
  double p[3] = {1, 2, 3};
  // Starts from the solid's valid list, so the damaged triangle is the only reason to refuse it.
  resbuf* badMesh = acdbEntGet(solid);
  for (resbuf* rb = badMesh; rb; rb = rb->rbnext)
    if ((rb->restype == 1 || rb->restype == 3) && rb->resval.rstring && rb->resval.rstring[0] == 't') {
      acutDelString(rb->resval.rstring);
      // Corner 999 lies far beyond those of a box, while 0 and 1 exist.
      rb->resval.rstring = acutNewString("t 0 1 999");
      break;
    }
  // In each row acdbEntMod has to refuse for one reason alone. The row without -1 does not say
  // which entity is meant.
  std::vector<Case> cases = {
      {"another type", acutBuildList(-1, line, RTDXF0, "CIRCLE", 10, p, RTNONE)},
      {"a line type not loaded", acutBuildList(-1, line, 6, "NO_SUCH_DASHES", RTNONE)},
      {"an unregistered application", acutBuildList(-1, line, -3, 1001, "NOT_REGISTERED", 1000, "x", RTNONE)},
      {"no entity name", acutBuildList(8, "0", RTNONE)},
      {"a triangle past the corners", badMesh},
  };
  for (Case& c : cases) {
    // A list that could not be built would also end in an error, so building is checked apart from
    // applying.
    ASSERT_NE(c.list, nullptr) << c.what;
    EXPECT_EQ(acdbEntMod(c.list), RTERROR) << c.what;
    acutRelRb(c.list);
  }
  EXPECT_EQ(state(s.line), lineBefore);
  EXPECT_EQ(state(bodyId), solidBefore);
  resbuf* x = nullptr;
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, s.line, AcDb::kForRead), Acad::eOk);
  x = l->xData("QUOR_SURVEY");
  EXPECT_NE(x, nullptr);
  acutRelRb(x);
  l->close();
}

TEST(EntityList, WalkVisitsSpacesSubEntitiesAndSkipsErased) {
  AcDbDatabase db;
  Working w(&db);
  dxftest::Site s = dxftest::buildSite(db, false);  // line, circle, text, reference with one attribute
  AcDbObjectId plId = addVertexPolyline(db);
  // Made last and in the other space, which matters for both the walk and acdbEntLast below.
  AcDbObjectId paper = dxftest::append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)), db.paperSpaceId());
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, s.reference, AcDb::kForRead), Acad::eOk);
  AcDbObjectId att = ref->attributeIds().front();
  ref->close();
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, plId, AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> verts = pl->cadhostVertexIds();
  pl->close();
  AcDbCircle* c = nullptr;
  ASSERT_EQ(acdbOpenObject(c, s.circle, AcDb::kForWrite), Acad::eOk);
  c->erase();
  c->close();

  std::vector<AcDbObjectId> walked;
  ads_name at = {0, 0}, next;
  // Null starts the walk at the first entity; after that each call continues from the name
  // returned last.
  while (acdbEntNext(walked.empty() ? nullptr : at, next) == RTNORM) {
    AcDbObjectId id;
    acdbGetObjectId(id, next);
    walked.push_back(id);
    // An ads_name is an array and cannot be assigned, so its two elements are copied.
    at[0] = next[0], at[1] = next[1];
    // Nine entities are expected. The limit ends a walk that would otherwise go round for ever.
    ASSERT_LT(walked.size(), 20u);
  }
  // Sub-entities follow their owner: the attribute after its reference, the vertices after the
  // polyline. Model space comes before paper space, and the erased circle is absent.
  std::vector<AcDbObjectId> expected = {s.line, s.text, s.reference, att, plId};
  expected.insert(expected.end(), verts.begin(), verts.end());
  expected.push_back(paper);
  EXPECT_EQ(walked, expected);

  // The last entity made, wherever it went; the erase flag flips both ways.
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId lastId;
  acdbGetObjectId(lastId, last);
  EXPECT_EQ(lastId, paper);
  ASSERT_EQ(acdbEntDel(last), RTNORM);
  EXPECT_TRUE(paper.isErased());
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  acdbGetObjectId(lastId, last);
  // With the paper line erased, the last one is the polyline itself and not one of its vertices.
  EXPECT_EQ(lastId, plId);
  ads_name gone;
  nameOf(paper, gone);
  // A second acdbEntDel on the same name brings the entity back, so the name has to stay usable
  // while the entity is erased.
  ASSERT_EQ(acdbEntDel(gone), RTNORM);
  EXPECT_FALSE(paper.isErased());
}

// The wipeout settings object, found by reading the lists of the named-object
// dictionary's entries, from a drawing laid by hand and after the host saved it.
TEST(EntityList, WipeoutFrameSettingIsReadFromTheNamedObjectLists) {
  // Codes and values alternate line by line. The root dictionary C names the settings object A0,
  // whose group 70 is 0, so the frame starts switched off.
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nACAD_GROUP\n350\nD\n3\nACAD_WIPEOUT_VARS\n350\n"
      "A0\n"
      "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n"
      "0\nWIPEOUTVARIABLES\n5\nA0\n102\n{ACAD_REACTORS\n330\nC\n102\n}\n330\nC\n100\nAcDbWipeoutVariables\n70\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  std::string dir = quortest::FreshDir("wipeout");
  quortest::WriteFile(dir + "/hand.dxf", dxf);

  // Gives 1 for a shown frame, 0 for a hidden one and -1 when the dictionary cannot be opened. It
  // runs without a Working guard, as the entity names alone lead to the objects.
  auto frameState = [](AcDbDatabase& db) {
    AcDbDictionary* nod = nullptr;
    if (db.getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return -1;
    // The ids are gathered first, so the iterator and the dictionary are finished with before any
    // entry is opened.
    std::vector<AcDbObjectId> entries;
    AcDbDictionaryIterator* it = nod->newIterator();
    for (; !it->done(); it->next()) entries.push_back(it->objectId());
    delete it;
    nod->close();
    for (AcDbObjectId id : entries) {
      ads_name n;
      acdbGetAdsName(n, id);
      resbuf* list = acdbEntGet(n);
      // The object is recognised by its first subclass marker and not by its key. An entry without
      // a list or a marker keeps -1 and is passed over.
      const resbuf* marker = find(list, 100);
      int result = -1;
      if (marker && std::strcmp(marker->resval.rstring, "AcDbWipeoutVariables") == 0) {
        const resbuf* flag = find(list, 70);
        result = flag && flag->resval.rint != 0 ? 1 : 0;
      }
      acutRelRb(list);
      if (result >= 0) return result;
    }
    // No settings object in the drawing counts as frame shown.
    return 1;
  };

  AcDbDatabase hand(false);
  ASSERT_EQ(hand.readDxfFile((dir + "/hand.dxf").c_str()), Acad::eOk) << hand.lastFileError();
  EXPECT_EQ(frameState(hand), 0);
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(hand.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObject* vars = nullptr;
  ASSERT_EQ(nod->getAt("ACAD_WIPEOUT_VARS", vars, AcDb::kForWrite), Acad::eOk);
  nod->close();
  ASSERT_NE(AcDbWipeoutVariables::cast(vars), nullptr);
  AcDbWipeoutVariables::cast(vars)->setShowFrame(true);
  // Closed before frameState reads the object again.
  vars->close();
  EXPECT_EQ(frameState(hand), 1);
  AcDbObjectId nodId = hand.namedObjectsDictionaryId();
  ASSERT_EQ(hand.saveAs((dir + "/saved.dxf").c_str()), Acad::eOk);
  (void)nodId;

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/saved.dxf").c_str()), Acad::eOk) << back.lastFileError();
  EXPECT_EQ(frameState(back), 1);
  // A new drawing has to give 1 as well, the same answer as for one without the object.
  AcDbDatabase none;
  EXPECT_EQ(frameState(none), 1);
}

// A record renamed through its list follows the record's naming rules, and its table
// finds it under the new name; a refused name leaves the record as it was.
TEST(EntityList, RecordsRenamedByListKeepTheirTablesWhole) {
  AcDbDatabase db;
  Working w(&db);
  AcDbObjectId roads = dxftest::addLayer(db, "ROADS", 1);
  dxftest::addLayer(db, "KERBS", 2);
  ads_name layer;
  nameOf(roads, layer);
  const std::string before = state(roads);
  // An empty name, a character not allowed in names, the name of the other layer, and that name
  // again in lower case, since names are compared without regard to case.
  for (const char* bad : {"", "A<B", "KERBS", "kerbs"}) {
    resbuf* list = acutBuildList(-1, layer, 2, bad, RTNONE);
    EXPECT_EQ(acdbEntMod(list), RTERROR) << "\"" << bad << "\"";
    acutRelRb(list);
    EXPECT_EQ(state(roads), before) << bad;
  }
  resbuf* list = acutBuildList(-1, layer, 2, "STREETS", RTNONE);
  EXPECT_EQ(acdbEntMod(list), RTNORM);
  acutRelRb(list);
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db.getLayerTable(t, AcDb::kForRead), Acad::eOk);
  AcDbObjectId found;
  EXPECT_EQ(t->getAt("STREETS", found), Acad::eOk);
  // The id is the same as before the renaming; only the name it is found under has changed.
  EXPECT_EQ(found, roads);
  EXPECT_FALSE(t->has("ROADS"));
  t->close();
  const std::string path = quortest::FreshDir("entmod-record") + "/renamed.dxf";
  ASSERT_EQ(db.dxfOut(path.c_str()), Acad::eOk);
  AcDbDatabase back(false);
  // Reading the file back shows that the renamed record and its table are still written in a form
  // the host accepts.
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
}

// Extended data without its application name is refused before anything of the list
// is applied: the colour the list also gives is not taken either.
TEST(EntityList, ARefusedListChangesNothingOfTheEntity) {
  AcDbDatabase db;
  Working w(&db);
  dxftest::Site s = dxftest::buildSite(db, false);
  ads_name line;
  nameOf(s.line, line);
  const std::string before = state(s.line);
  struct Case {
    const char* what;
    resbuf* list;
  } cases[] = {
      {"a brace first", acutBuildList(-1, line, 62, 3, -3, 1002, "{", 1000, "x", 1002, "}", RTNONE)},
      {"a text first", acutBuildList(-1, line, 420, 0x4C42, -3, 1000, "x", 1001, "QUOR_SURVEY", RTNONE)},
  };
  // In both rows the colour stands before -3, so applying groups one by one as they are read would
  // already have changed the line. In the second row the application name does follow, but after
  // the text it should introduce, and that is too late.
  for (const Case& c : cases) {
    ASSERT_NE(c.list, nullptr) << c.what;
    EXPECT_EQ(acdbEntMod(c.list), RTERROR) << c.what;
    acutRelRb(c.list);
    // Compared after each row, so a change is reported against the list that caused it.
    EXPECT_EQ(state(s.line), before) << c.what;
  }
}
