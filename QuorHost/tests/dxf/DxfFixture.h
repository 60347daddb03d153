/*
 * Builds the drawing that the DXF tests save, read back and compare, with helpers to fill and
 * inspect a database. buildSite fills a database through addLayer and append and returns the ids
 * of what it made; they belong to that database, so a test looks the same objects up in a second
 * one by handle. modelSpace condenses a drawing into strings that compare with ==, and savedText
 * writes one and returns the text of the file. The building helpers report trouble through
 * non-fatal EXPECTs and carry on.
 */
#pragma once
// A small site drawing with a plug-in entity (the survey peg) for the file tests.
// The tests that use them are written inside the namespace: a using-directive would
// reach the next source of a unity batch.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../SurveyPeg.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbXrecord.h"

namespace dxftest {

// Survey coordinates in the millions, where lost digits show at once. The fractions .25, .75 and
// .5 are exact in binary, so a round trip can be compared for equality.
const AcGePoint3d kSite(512345.25, 4012345.75, 131.5);

using cadhosttest::SurveyPeg;

inline void registerPeg() { SurveyPeg::rxInit(); }

// The peg id stays unset when buildSite runs with withPeg false.
struct Site {
  AcDbObjectId line, circle, text, peg, reference, xrecord;
  AcDbHandle lineHandle;
};

// Leaves the entity closed, so a caller that wants to change it afterwards has to open it again
// through the returned id. A null space stands for model space.
template <class T>
AcDbObjectId append(AcDbDatabase& db, T* e, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  btr->close();
  return id;
}

inline AcDbObjectId addLayer(AcDbDatabase& db, const char* name, int colour) {
  AcDbLayerTable* t = nullptr;
  EXPECT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcCmColor c;
  c.setColorIndex(static_cast<int16_t>(colour));
  rec->setColor(c);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

// Lines, a tilted circle, a text, a block with an attribute and its reference, a peg,
// extended data of every kind, an extension dictionary with an Xrecord.
inline Site buildSite(AcDbDatabase& db, bool withPeg = true) {
  // Entities not yet in a database find their layers in the working database.
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  Site s;
  addLayer(db, "ROADS", 1);
  addLayer(db, "Bäume", 3);
  EXPECT_EQ(db.registerApplication("QUOR_SURVEY"), Acad::eOk);

  // The line comes first because later steps need it: the extended data hangs on it and the peg
  // points at it.
  auto* line = new AcDbLine(kSite, kSite + AcGeVector3d(120.5, -33.25, 4.0));
  line->setLayer("ROADS");
  s.line = append(db, line);
  s.lineHandle = s.line.handle();

  // The given vector is only nearly of unit length (about 0.99998), hence normal(). The tilt gives
  // the circle a plane of its own, so its centre is converted when written and read.
  auto* circle = new AcDbCircle(kSite + AcGeVector3d(10, 20, 0), AcGeVector3d(0.3, -0.4, 0.866).normal(), 7.5);
  circle->setLayer("Bäume");
  circle->setColorIndex(5);
  s.circle = append(db, circle);

  auto* text = new AcDbText(kSite + AcGeVector3d(1, 2, 0), "Straße 12 – Nord");
  text->setHeight(2.5);
  s.text = append(db, text);

  // A block with an attribute definition, inserted with its attribute.
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  // The definition joins the block table before it gets its entities, and its id must exist before
  // the reference below can name it.
  auto* def = new AcDbBlockTableRecord;
  def->setName("MANHOLE");
  def->setOrigin(AcGePoint3d(0, 0, 0));
  AcDbObjectId defId;
  EXPECT_EQ(bt->add(defId, def), Acad::eOk);
  bt->close();
  auto* rim = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.6);
  def->appendAcDbEntity(rim);
  rim->close();
  auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0.8, 0, 0), "MH-0", "ID", "Manhole id");
  def->appendAcDbEntity(attdef);
  attdef->close();
  def->close();
  auto* ref = new AcDbBlockReference(kSite + AcGeVector3d(50, 60, -1), defId);
  ref->setRotation(0.75);
  s.reference = append(db, ref);
  // append has closed the reference, so it is opened again to take its attribute.
  AcDbBlockReference* r = nullptr;
  EXPECT_EQ(acdbOpenObject(r, s.reference, AcDb::kForWrite), Acad::eOk);
  auto* att = new AcDbAttribute;
  att->setTag("ID");
  att->setTextString("MH-17");
  att->setPosition(kSite + AcGeVector3d(50.8, 60, -1));
  r->appendAttribute(att);
  att->close();
  r->close();

  // Extended data of every kind on the line.
  AcDbLine* l = nullptr;
  EXPECT_EQ(acdbOpenObject(l, s.line, AcDb::kForWrite), Acad::eOk);
  double pt[3] = {kSite.x + 1, kSite.y + 2, kSite.z + 3};
  resbuf* xd = acutBuildList(1001, "QUOR_SURVEY", 1000, "chainage 0+120", 1002, "{", 1040, 0.125, 1070, 17,
                             1071, 123456789, 1010, pt, 1002, "}", 1005, s.circle.handle().asString().c_str(),
                             RTNONE);
  EXPECT_EQ(l->setXData(xd), Acad::eOk);
  acutRelRb(xd);
  EXPECT_EQ(l->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId dictId = l->extensionDictionary();
  l->close();
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* xr = new AcDbXrecord;
  resbuf* data = acutBuildList(1, "surveyed", 40, 2.75, 70, 3, 10, pt, RTNONE);
  xr->setFromRbChain(*data);
  acutRelRb(data);
  // The Xrecord gets its id here, when it enters the dictionary, and is still open for the close
  // that follows.
  dict->setAt("QUOR_NOTES", xr, s.xrecord);
  xr->close();
  dict->close();

  if (withPeg) {
    auto* peg = new SurveyPeg;
    peg->position = kSite + AcGeVector3d(3, 4, 5);
    peg->label = "P-7 ß";
    peg->readings = {1.5, -2.25, 1e-9, 4012345.125};
    peg->target = s.line;
    // The cast keeps i * 7 modulo 256: i = 37 gives 259, stored as 3. As 7 and 256 share no
    // factor, the first 256 bytes hold every byte value once, so zeros and high bytes are covered
    // too.
    for (int i = 0; i < 300; ++i) peg->blob.push_back(static_cast<unsigned char>(i * 7));
    peg->setLayer("ROADS");
    s.peg = append(db, peg);
  }
  // Puts back the caller's working database. An early return added above would leave it pointing
  // at db.
  acdbHostApplicationServices()->setWorkingDatabase(working);
  return s;
}

// Handle and DXF name of every entity in model space, in order.
inline std::vector<std::string> modelSpace(AcDbDatabase& db) {
  std::vector<std::string> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    // cast gives null for anything but a proxy. A proxy is listed under the name it was read with,
    // so an entry reads "2F LINE ROADS" or "2F proxy:NAME ROADS", and a peg turned proxy never
    // compares equal to a real one.
    auto* proxy = AcDbProxyEntity::cast(e);
    out.push_back(id.handle().asString() + " " + (proxy ? std::string("proxy:") + proxy->originalDxfName()
                                                        : std::string(e->isA()->dxfName())) +
                  " " + e->layer());
    e->close();
  }
  ms->close();
  return out;
}

// A failed save is only recorded; the file is read all the same.
inline std::string savedText(AcDbDatabase& db, const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name;
  EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  return quortest::ReadFile(path);
}

}  // namespace dxftest
