#include <cmath>
#include <string>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbSymbolTable.h"
#include "detail/DetailParts.h"
#include "platform/UiHooks.h"

using namespace cadstd_detail;

namespace {

// The definition is drawn this much smaller and placed at this scale, so that one
// definition serves every drawing scale the bubble is placed at.
constexpr double kDefScale = 800;
constexpr const char* kTag = "AxisCode";

void ByLayer(AcDbEntity* e, AcDbObjectId layer) {
  e->setLayer(layer, true, false);
  e->setColorIndex(256);
  e->setLinetype("BYLAYER");
  e->setLineWeight(AcDb::kLnWtByLayer);
}

void AppendCircle(AcDbBlockTableRecord* rec, double radius, AcDbObjectId layer) {
  auto* c = new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, radius);
  ByLayer(c, layer);
  if (rec->appendAcDbEntity(c) == Acad::eOk)
    c->close();
  else
    delete c;
}

// Makes the definition; false (after the message) when the tables do not open.
bool DefineAxisCode(AcDbDatabase* db, const std::string& name, AcDbObjectId& block, double r1,
                    double r2, const std::string& code, const CAcTextStyle& style,
                    AcDbObjectId lineLayer, AcDbObjectId textLayer) {
  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    plat::Ui().MessageBox("Blocktable open wrong!", "", plat::MB_OK);
    return false;
  }
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name.c_str());
  if (table->add(block, rec) != Acad::eOk) {
    delete rec;
    table->close();
    block = AcDbObjectId::kNull;
    return false;
  }
  const double h = style.Height / kDefScale;
  auto* def = new AcDbAttributeDefinition;
  def->setDatabaseDefaults(db);
  def->setHeight(h);
  def->setRotation(0);
  def->setTextString(code.c_str());
  def->setTag(kTag);
  def->setPrompt(kTag);
  if (style.StyleId.isValid()) def->setTextStyle(style.StyleId);
  def->setHorizontalMode(AcDb::kTextCenter);
  def->setVerticalMode(AcDb::kTextVertMid);
  def->setPosition(AcGePoint3d(-0.42 * h, -0.5 * h, 0));
  def->setAlignmentPoint(AcGePoint3d(0.42 * h, -0.5 * h, 0));
  def->setWidthFactor(style.WidthFactor);
  ByLayer(def, textLayer);
  if (rec->appendAcDbEntity(def) == Acad::eOk)
    def->close();
  else
    delete def;
  AppendCircle(rec, r1 / kDefScale, lineLayer);
  if (std::fabs(r2 - r1) > 0) AppendCircle(rec, r2 / kDefScale, lineLayer);
  rec->close();

  AcDbBlockTableRecord* space = nullptr;
  const bool opened =
      table->getAt(CAcOpr::GetCurSpace(db).c_str(), space, AcDb::kForWrite, false) == Acad::eOk &&
      space;
  table->close();
  if (!opened) {
    plat::Ui().MessageBox("Blocktable record open wrong!", "", plat::MB_OK);
    return false;
  }
  space->close();
  return true;
}

}  // namespace

CAcDetail::~CAcDetail() = default;

AcDbObjectId CAcDetail::DrawAxisCode(AcDbDatabase* db, AcGePoint3d position, double angle,
                                     double r1, double r2, std::string code, CAcTextStyle style,
                                     AcDbObjectId lineLayer, AcDbObjectId textLayer,
                                     const resbuf* xdata) {
  db = Target(db);
  if (!db) return AcDbObjectId::kNull;
  const std::string name = "QRAxisCode_" + CStringOpr::TrimZero(r1, -1, 1) + "_" +
                           CStringOpr::TrimZero(r2, -1, 1) + "_" +
                           CStringOpr::TrimZero(style.Height, -1, 1);
  AcDbObjectId block = CAcBlockOpr::getBlockId(name, db);
  if (block.isNull() && !DefineAxisCode(db, name, block, r1, r2, code, style, lineLayer, textLayer))
    return AcDbObjectId::kNull;

  auto* ref = new AcDbBlockReference(position, block);
  ref->setRotation(0);
  ref->setScaleFactors(AcGeScale3d(kDefScale, kDefScale, kDefScale));
  ByLayer(ref, lineLayer);
  const AcDbObjectId id = CAcEntAdd::AddEntity(ref, db, 0);
  if (id.isNull()) {
    delete ref;
    return id;
  }
  auto* att = new AcDbAttribute;
  att->setDatabaseDefaults(db);
  att->setHeight(style.Height);
  att->setRotation(0);
  att->setTextString(code.c_str());
  att->setTag(kTag);
  att->setInvisible(false);
  if (style.StyleId.isValid()) att->setTextStyle(style.StyleId);
  att->setFieldLength(0);
  att->setHorizontalMode(AcDb::kTextCenter);
  att->setVerticalMode(AcDb::kTextVertMid);
  att->setPosition(position);
  att->setAlignmentPoint(position);
  att->setWidthFactor(style.WidthFactor);
  ByLayer(att, textLayer);
  if (ref->appendAttribute(att) == Acad::eOk)
    att->close();
  else
    delete att;
  ref->setXData(xdata);
  // The attribute turns with the reference, about the bubble's centre.
  CAcEntOpr::RotateEntity(ref, position, angle);
  ref->close();
  return id;
}

AcDbObjectId CAcDetail::DrawAxisCode(AcDbDatabase* db, AcGePoint3d position, double angle,
                                     double r1, double r2, int code, CAcTextStyle style,
                                     AcDbObjectId lineLayer, AcDbObjectId textLayer,
                                     const resbuf* xdata) {
  return DrawAxisCode(db, position, angle, r1, r2, std::to_string(code), style, lineLayer,
                      textLayer, xdata);
}
