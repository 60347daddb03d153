/*
 * Makes single-line and multi-line text, either as a loose entity for the caller or filed in a
 * drawing. CreateText sets the properties on an entity without a database, while AddText appends
 * first and sets them on the open entity, so that adjustAlignment can use the drawing. The
 * overloads without a rotation pass 0.0 on to the full ones. Empty text yields null or a null id
 * and creates nothing.
 */
#include "QuorCADStd/CAcEntAdd.h"
#include "cadhost/AcDbDatabase.h"

namespace {
// A null database stands for the host's current working one.
AcDbDatabase* TextTarget(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}
}  // namespace

// The returned text is owned by the caller and is in no database. Position and alignment point are
// both set to point, and adjustAlignment is not called here.
AcDbText* CAcEntAdd::CreateText(AcGePoint3d point, std::string text, double rotation,
                                CAcTextStyle style, AcDb::TextHorzMode horz,
                                AcDb::TextVertMode vert, AcDbObjectId layer, const resbuf* xdata) {
  if (text.empty()) return nullptr;
  auto* t = new AcDbText;
  t->setTextString(text.c_str());
  t->setPosition(point);
  // Without a valid style id the text keeps the style it already has.
  if (style.StyleId.isValid()) t->setTextStyle(style.StyleId);
  t->setHeight(style.Height);
  t->setWidthFactor(style.WidthFactor);
  t->setHorizontalMode(horz);
  t->setVerticalMode(vert);
  // The alignment point counts for modes other than left on the baseline, so both modes are set
  // before it.
  t->setAlignmentPoint(point);
  t->setRotation(rotation);
  if (layer.isValid()) t->setLayer(layer, true, false);
  t->setXData(xdata);
  return t;
}

AcDbText* CAcEntAdd::CreateText(AcGePoint3d point, std::string text, CAcTextStyle style,
                                AcDb::TextHorzMode horz, AcDb::TextVertMode vert,
                                AcDbObjectId layer, const resbuf* xdata) {
  return CreateText(point, std::move(text), 0.0, style, horz, vert, layer, xdata);
}

AcDbObjectId CAcEntAdd::AddText(AcGePoint3d point, std::string text, double rotation,
                                CAcTextStyle style, AcDb::TextHorzMode horz,
                                AcDb::TextVertMode vert, AcDbObjectId layer, const resbuf* xdata,
                                AcDbDatabase* db) {
  db = TextTarget(db);
  if (text.empty()) return AcDbObjectId::kNull;
  auto* t = new AcDbText;
  t->setDatabaseDefaults(db);
  t->setTextString(text.c_str());
  // Appended first: the alignment is measured with the drawing's style record.
  const AcDbObjectId id = AddEntity(t, db, 0);
  // The drawing did not take the text, so it is still ours to free.
  if (id.isNull()) {
    delete t;
    return id;
  }
  t->setPosition(point);
  if (style.StyleId.isValid()) t->setTextStyle(style.StyleId);
  t->setHeight(style.Height);
  t->setWidthFactor(style.WidthFactor);
  t->setHorizontalMode(horz);
  t->setVerticalMode(vert);
  t->setAlignmentPoint(point);
  // Turned before the position is worked out, so the stored position belongs to the
  // turned text; the text still turns about the alignment point.
  t->setRotation(rotation);
  t->adjustAlignment(db);
  if (layer.isValid()) t->setLayer(layer, true, false);
  t->setXData(xdata);
  // The text has been open since the append; all changes, including layer and extended data, must
  // come before this.
  t->close();
  return id;
}

AcDbObjectId CAcEntAdd::AddText(AcGePoint3d point, std::string text, CAcTextStyle style,
                                AcDb::TextHorzMode horz, AcDb::TextVertMode vert,
                                AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  return AddText(point, std::move(text), 0.0, style, horz, vert, layer, xdata, db);
}

// The middle-centre attachment makes point the centre of the text block. Here db goes to Finish as
// given, without passing through TextTarget.
AcDbObjectId CAcEntAdd::AddMText(AcGePoint3d point, std::string text, CAcTextStyle style,
                                 AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db) {
  if (text.empty()) return AcDbObjectId::kNull;
  auto* m = new AcDbMText;
  m->setLocation(point);
  m->setAttachment(AcDbMText::kMiddleCenter);
  m->setContents(text.c_str());
  m->setTextStyle(style.StyleId);
  m->setTextHeight(style.Height);
  return Finish(m, layer, xdata, db);
}
