#include "ScriptOutToHost.h"

#include <cmath>
#include <string>

#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"

namespace cadstdcustom {

namespace {

AcGePoint3d ToHostPoint(const JPoint3d& p) { return AcGePoint3d(p.x, p.y, p.z); }

AcDbObjectId LayerIn(AcDbDatabase* db, const std::string& name) {
  if (!db || name.empty()) return AcDbObjectId::kNull;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (table->getAt(name.c_str(), id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

AcDbEntity* Convert(JImage* img) {
  const std::string kind = img->IsA();
  if (kind == "LINE") {
    auto* l = static_cast<JLine*>(img);
    return new AcDbLine(ToHostPoint(l->m_StartPoint), ToHostPoint(l->m_EndPoint));
  }
  if (kind == "CIRCLE") {
    auto* c = static_cast<JCircle*>(img);
    AcGeVector3d n(c->m_ptCircleNormal.x, c->m_ptCircleNormal.y, c->m_ptCircleNormal.z);
    if (n.length() < 1e-12) n = AcGeVector3d::kZAxis;
    return new AcDbCircle(ToHostPoint(c->m_ptCenter), n.normal(), c->m_dRadius);
  }
  if (kind == "ARC") {
    auto* a = static_cast<JArc*>(img);
    double s = a->m_dStartAngle, e = a->m_dEndAngle;
    if (a->m_nReverse) std::swap(s, e);
    return new AcDbArc(ToHostPoint(a->m_ptCenter), a->m_dRadius, s, e);
  }
  if (kind == "POLYLINE") {
    auto* p = static_cast<JPolyLine*>(img);
    auto* pl = new AcDbPolyline;
    for (int i = 0; i < p->m_Points.GetSize(); ++i) {
      const JPoint3d& v = p->m_Points[i];
      const double bulge = i < static_cast<int>(p->m_Bulges.size()) ? p->m_Bulges[i] : 0.0;
      pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(v.x, v.y), bulge);
    }
    if (p->m_Points.GetSize() > 0) pl->setElevation(p->m_Points[0].z);
    pl->setClosed(p->m_bClosed != 0);
    if (p->m_dWidth > 0) pl->setConstantWidth(p->m_dWidth);
    return pl;
  }
  if (kind == "TEXT") {
    auto* t = static_cast<JText*>(img);
    auto* text = new AcDbText(ToHostPoint(t->m_InsertPoint), t->m_sText.c_str());
    text->setHeight(t->m_dHeight > 0 ? t->m_dHeight : 1.0);
    text->setWidthFactor(t->m_dWidthFactor > 0 ? t->m_dWidthFactor : 1.0);
    text->setRotation(t->m_dAngle);
    return text;
  }
  if (kind == "POINT") {
    auto* p = static_cast<JPoint*>(img);
    return new AcDbPoint(ToHostPoint(p->m_ptPosition));
  }
  return nullptr;
}

}  // namespace

AcArray<void*> ScriptOutToHost(JDatabase& out, AcDbDatabase* target) {
  if (!target) target = acdbHostApplicationServices()->workingDatabase();
  AcArray<void*> made;
  JImageArray& images = out.m_ImageArray;
  for (int i = 0; i < images.GetSize(); ++i) {
    JImage* img = images[i];
    if (!img || img->m_bErase) continue;
    AcDbEntity* e = Convert(img);
    if (!e) {
      // Dimensions, solids, hatches, blocks and the rest: the library's conversion of
      // one model entity, which makes the same entity the drawing gets.
      CAcJImage::CreateJImage2AcDb(img, e, target);
      if (e) made.append(e);
      continue;
    }
    const AcDbObjectId layer = LayerIn(target, img->m_sLayer);
    if (!layer.isNull()) e->setLayer(layer);
    if (img->m_nColor >= 0 && img->m_nColor <= 256)
      e->setColorIndex(static_cast<int16_t>(img->m_nColor));
    if (img->m_dLineTypeScale > 0) e->setLinetypeScale(img->m_dLineTypeScale);
    made.append(e);
  }
  return made;
}

}  // namespace cadstdcustom
