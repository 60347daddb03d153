#include "detail/DetailParts.h"

#include "QuorCADStd/CAcEntAdd.h"

namespace cadstd_detail {

double TextWidth(const AcDbText* text) {
  AcDbExtents box;
  if (!text || text->getGeomExtents(box) != Acad::eOk || !box.isValid()) return 0;
  return box.maxPoint().x - box.minPoint().x;
}

AcDbText* NewText(AcDbDatabase* db, AcGePoint3d position, const std::string& text,
                  AcDbObjectId styleId, double height, double widthFactor) {
  auto* t = new AcDbText;
  if (db) t->setDatabaseDefaults(db);
  t->setTextString(text.c_str());
  if (styleId.isValid()) t->setTextStyle(styleId);
  t->setHeight(height);
  t->setWidthFactor(widthFactor);
  t->setPosition(position);
  t->setAlignmentPoint(position);
  return t;
}

AcDbObjectId AppendFinished(AcDbEntity* entity, const resbuf* xdata, AcDbDatabase* db) {
  const AcDbObjectId id = CAcEntAdd::AddEntity(entity, db, 0);
  if (id.isNull()) {
    delete entity;  // in no drawing, and nobody else holds it
    return id;
  }
  entity->setXData(xdata);
  entity->close();
  return id;
}

AcDbPolyline* Stroke(std::initializer_list<AcGePoint3d> points, double width, AcDbObjectId layer) {
  auto* pl = new AcDbPolyline(static_cast<unsigned>(points.size()));
  unsigned i = 0;
  for (const AcGePoint3d& p : points)
    pl->addVertexAt(i++, CAcGeo3D::Point3dTo2d(p), 0, width < 0 ? -1 : width,
                    width < 0 ? -1 : width);
  pl->setLayer(layer, true, false);
  return pl;
}

}  // namespace cadstd_detail
