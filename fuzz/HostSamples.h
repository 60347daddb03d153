/*
 * FillDrawing builds the sample in one pass, handing model-space entities to Append and opening
 * tables and dictionaries itself. Ownership follows one pattern: a new object is closed once its
 * container accepts it and deleted if it is refused. Ids from early steps feed later ones, so the
 * line and circle must exist before the group, and the block definition before its reference.
 */
#pragma once
// A drawing of the CAD host with most entity kinds, a block with an attribute and its
// reference, extended data, an Xrecord and a group, placed at the given site origin.
// The host's fuzz targets build their seeds and their starting drawings from it.
#include <cmath>
#include <cstdio>
#include <string>

#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/adsdef.h"

namespace hostfuzz {

// Says what broke, for the one who reads the crash, and stops the run.
[[noreturn]] inline void Fault(const std::string& what) {
  // The trap ends the process without the flush of a normal exit, so the message is pushed out
  // first.
  std::fprintf(stderr, "fault: %s\n", what.c_str());
  std::fflush(stderr);
  __builtin_trap();
}

// Takes over e whatever happens, so callers go on with the returned id and not the pointer. A null
// space means model space; the id stays null if the space can't be opened.
inline AcDbObjectId Append(AcDbDatabase& db, AcDbEntity* e, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbBlockTableRecord* btr = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(btr, space.isNull() ? db.modelSpaceId() : space, AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  if (btr->appendAcDbEntity(id, e) == Acad::eOk) e->close();
  else delete e;
  btr->close();
  return id;
}

// A step that fails is skipped without a report, so callers can't assume that each sample is
// present.
inline void FillDrawing(AcDbDatabase& db, const AcGePoint3d& o) {
  // The line below gets its layer by name before it belongs to a database, so db is made the
  // working one meanwhile; the previous one is put back at the end.
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  const AcGeVector3d up = AcGeVector3d::kZAxis;

  AcDbLayerTable* layers = nullptr;
  if (db.getLayerTable(layers, AcDb::kForWrite) == Acad::eOk) {
    auto* rec = new AcDbLayerTableRecord;
    rec->setName("ROADS");
    if (layers->add(rec) == Acad::eOk) rec->close();
    else delete rec;
    layers->close();
  }
  // Extended data is accepted only under a registered application name, so this comes before
  // setXData.
  db.registerApplication("QUOR_SURVEY");

  auto* line = new AcDbLine(o, o + AcGeVector3d(120.5, -33.25, 4.0));
  line->setLayer("ROADS");
  double pt[3] = {o.x + 1, o.y + 2, o.z + 3};
  // Code and value pairs up to RTNONE. The call is variadic, so each value's C type must suit its
  // code: 0.125 for the real 1040, 17 for the short 1070, while 123456789 needs the 32-bit 1071.
  resbuf* xd = acutBuildList(1001, "QUOR_SURVEY", 1000, "chainage 0+120", 1002, "{", 1040, 0.125, 1070, 17, 1071,
                             123456789, 1010, pt, 1002, "}", RTNONE);
  line->setXData(xd);
  // setXData leaves the list with the caller, which frees it here.
  acutRelRb(xd);
  const AcDbObjectId lineId = Append(db, line);
  const AcDbObjectId circleId = Append(db, new AcDbCircle(o + AcGeVector3d(10, 20, 0), up, 7.5));
  Append(db, new AcDbArc(o + AcGeVector3d(-5, 3, 0), 4.0, 0.2, 2.9));
  Append(db, new AcDbEllipse(o + AcGeVector3d(12, 2, 0), up, AcGeVector3d(3, 1, 0), 0.5, 0, M_PI));
  Append(db, new AcDbPoint(o + AcGeVector3d(2, 2, 3)));
  auto* text = new AcDbText(o + AcGeVector3d(1, 2, 0), "Straße 12 – Nord");
  text->setHeight(2.5);
  Append(db, text);
  auto* mtext = new AcDbMText;
  mtext->setLocation(o + AcGeVector3d(4, 9, 0));
  // \P starts a new paragraph, and the braces limit the font change to "bold".
  mtext->setContents("first\\Psecond {\\fArial|b1;bold}");
  Append(db, mtext);
  auto* lw = new AcDbPolyline;
  // The last argument is the bulge of the segment to the next vertex, the tangent of a quarter of
  // its arc angle: 0.5 over this chord of 8 gives an arc about 106 degrees wide and 2 high.
  lw->addVertexAt(0, AcGePoint2d(o.x, o.y), 0.5);
  lw->addVertexAt(1, AcGePoint2d(o.x + 8, o.y), 0);
  lw->addVertexAt(2, AcGePoint2d(o.x + 8, o.y + 6), 0);
  lw->setClosed(true);
  Append(db, lw);
  AcGePoint3dArray pts;
  pts.append(o);
  pts.append(o + AcGeVector3d(5, 0, 1));
  pts.append(o + AcGeVector3d(5, 5, 2));
  Append(db, new AcDb3dPolyline(AcDb::k3dSimplePoly, pts));
  auto* pl2 = new AcDb2dPolyline;
  const AcDbObjectId pl2Id = Append(db, pl2);
  AcDb2dPolyline* open2 = nullptr;
  // Append has closed the polyline or deleted it, so it is reopened by id to take its vertices.
  if (acdbOpenObject(open2, pl2Id, AcDb::kForWrite) == Acad::eOk) {
    for (int i = 0; i < 3; ++i) {
      auto* v = new AcDb2dVertex(AcGePoint3d(o.x + i * 3, o.y + (i % 2), 0), i == 1 ? 0.25 : 0);
      if (open2->appendVertex(v) == Acad::eOk) v->close();
      else delete v;
    }
    open2->close();
  }
  Append(db, new AcDbFace(o, o + AcGeVector3d(1, 0, 0), o + AcGeVector3d(1, 1, 1), o + AcGeVector3d(0, 1, 1)));
  // A solid's last two corners run crosswise, unlike the face above, which goes round its edge:
  // (0,2) before (2,2) gives a square, not a bow tie.
  Append(db, new AcDbSolid(o, o + AcGeVector3d(2, 0, 0), o + AcGeVector3d(0, 2, 0), o + AcGeVector3d(2, 2, 0)));
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(o.x, o.y));
  loop.append(AcGePoint2d(o.x + 3, o.y));
  loop.append(AcGePoint2d(o.x + 3, o.y + 3));
  AcGeDoubleArray bulges;
  bulges.append(0);
  bulges.append(0);
  bulges.append(0);
  hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, loop, bulges);
  Append(db, hatch);
  Append(db, new AcDbRotatedDimension(0, o + AcGeVector3d(0, 10, 0), o + AcGeVector3d(30, 10, 0),
                                      o + AcGeVector3d(0, 12, 0)));

  // A block with an attribute definition, inserted with its attribute.
  AcDbBlockTable* bt = nullptr;
  // Stays null unless the block table accepts the definition, and the reference is made only if it
  // is set.
  AcDbObjectId defId;
  if (db.getBlockTable(bt, AcDb::kForWrite) == Acad::eOk) {
    auto* def = new AcDbBlockTableRecord;
    def->setName("MANHOLE");
    if (bt->add(defId, def) == Acad::eOk) {
      // Block geometry is drawn around the block's own origin, not o; the reference supplies the
      // site position.
      auto* rim = new AcDbCircle(AcGePoint3d(0, 0, 0), up, 0.6);
      if (def->appendAcDbEntity(rim) == Acad::eOk) rim->close();
      else delete rim;
      auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0.8, 0, 0), "MH-0", "ID", "Manhole id");
      if (def->appendAcDbEntity(attdef) == Acad::eOk) attdef->close();
      else delete attdef;
      def->close();
    } else {
      delete def;
    }
    bt->close();
  }
  if (!defId.isNull()) {
    auto* ref = new AcDbBlockReference(o + AcGeVector3d(50, 60, -1), defId);
    ref->setRotation(0.75);
    const AcDbObjectId refId = Append(db, ref);
    AcDbBlockReference* r = nullptr;
    if (acdbOpenObject(r, refId, AcDb::kForWrite) == Acad::eOk) {
      auto* att = new AcDbAttribute;
      att->setTag("ID");
      att->setTextString("MH-17");
      // An attribute is placed in drawing coordinates: insertion x 50 plus the definition's 0.8
      // gives 50.8.
      att->setPosition(o + AcGeVector3d(50.8, 60, -1));
      if (r->appendAttribute(att) == Acad::eOk) att->close();
      else delete att;
      r->close();
    }
  }

  // An Xrecord and a group in the named-object dictionary.
  AcDbDictionary* nod = nullptr;
  if (db.getNamedObjectsDictionary(nod, AcDb::kForWrite) == Acad::eOk) {
    auto* xr = new AcDbXrecord;
    // Here the codes are ordinary DXF groups, not the 1000 range of extended data; pt serves again
    // as the point.
    resbuf* data = acutBuildList(1, "surveyed", 40, 2.75, 70, 3, 10, pt, RTNONE);
    xr->setFromRbChain(*data);
    acutRelRb(data);
    AcDbObjectId xrId;
    if (nod->setAt("QUOR_NOTES", xr, xrId) == Acad::eOk) xr->close();
    else delete xr;
    nod->close();
  }
  AcDbGroup* group = new AcDbGroup;
  AcDbDictionary* groups = nullptr;
  AcDbObjectId groupId;
  // If the dictionary doesn't open, setAt is not reached. If only setAt fails, the group is
  // deleted but the dictionary is open, hence its separate close below.
  if (acdbOpenObject(groups, db.groupDictionaryId(), AcDb::kForWrite) == Acad::eOk &&
      groups->setAt("KERB", group, groupId) == Acad::eOk) {
    group->append(lineId);
    group->append(circleId);
    group->close();
  } else {
    delete group;
  }
  if (groups) groups->close();
  acdbHostApplicationServices()->setWorkingDatabase(working);
}

// The site origins the targets use: near the origin, at survey eastings and
// northings, and with a zone-prefixed easting.
inline const AcGePoint3d kOrigins[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(500000.125, 4000000.5, 105.25),
                                       AcGePoint3d(39500000.25, 4000000.5, 12.5)};

}  // namespace hostfuzz
