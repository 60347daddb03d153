// Sets of drawing entities into model entity lists under a transformation, and blocks
// made of such sets.
#include <cmath>
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "ToModelParts.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"
#include "platform/UiHooks.h"

namespace {

constexpr double kSelPi = 3.14159265358979323846;
// Blocks nest only this deep; deeper nesting is taken as a cycle and not followed.
constexpr int kMaxNesting = 64;
thread_local int g_nesting = 0;


// Points of the arc from a0 counter-clockwise to a1 in the entity's plane, mapped.
JPoint3dArray SelArcPoints(const AcGePoint3d& c, double r, double a0, double a1, const AcGeMatrix3d& m, int n) {
  while (a1 <= a0) a1 += 2 * kSelPi;
  JPoint3dArray pts;
  for (int i = 0; i <= n; ++i) {
    const double t = a0 + (a1 - a0) * i / n;
    pts.Add(tomodel::ToJ(m * AcGePoint3d(c.x + r * std::cos(t), c.y + r * std::sin(t), c.z)));
  }
  return pts;
}

void SelFinish(JImage* e, int colour, const std::string& handle) {
  e->m_nColor = colour;
  e->m_sHandle = handle;
}

// Angles in the arc's own plane: only arcs whose normal is the z axis are placed by
// angles; others are taken as points.
bool SelPlanArc(const AcGeVector3d& normal) { return std::abs(normal.x) < 1e-12 && std::abs(normal.y) < 1e-12 && normal.z > 0; }

}  // namespace

int CAcJImage::getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcGePoint3d p1, AcGePoint3d p2,
                                AcDbEntity* e, AcGeMatrix3d M, AcDbDatabase* db, std::string handle,
                                int explodeDims) {
  (void)done, (void)p1, (void)p2;
  if (!e) return 0;
  if (handle.empty()) handle = tomodel::HandleText(e);
  const int colour = CAcEntOpr::GetColorIndex(e);
  const tomodel::PlanMap map(M);
  auto put = [&](JImage* made) {
    if (!made) return;
    SelFinish(made, colour, handle);
    out.Add(made);
  };
  // Pieces the host makes of the entity, converted one by one and deleted.
  auto takeApart = [&](AcDbEntity* whole, int byBlockColour) {
    AcDbVoidPtrArray pieces;
    if (whole->explode(pieces) != Acad::eOk) return;
    for (int i = 0; i < pieces.length(); ++i) {
      auto* piece = static_cast<AcDbEntity*>(pieces[i]);
      if (!piece) continue;
      JImageArray part;
      getArrayAndImage(done, part, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin, piece, M, db, handle, explodeDims);
      for (JImage* x : part) {
        if (byBlockColour >= 0 && x->m_nColor == 0) x->m_nColor = byBlockColour;
        out.Add(x);
      }
      part.RemoveAll();
      delete piece;
    }
  };

  if (auto* l = AcDbLine::cast(e)) {
    out.Add(Ac2JImage(l, M, AcGeVector3d(), handle));
  } else if (AcDbSpline::cast(e) || AcDbEllipse::cast(e)) {
    put(tomodel::PolylineOf(tomodel::SampleCurve(AcDbCurve::cast(e), M)));
  } else if (auto* p2d = AcDb2dPolyline::cast(e)) {
    AcGePoint3dArray pts;
    p2d->getStretchPoints(pts);
    JPoint3dArray jp;
    for (int i = 0; i < pts.length(); ++i) jp.Add(tomodel::ToJ(M * pts[i]));
    JPolyLine* pl = tomodel::PolylineOf(jp, p2d->isClosed() ? 1 : 0);
    pl->m_dWidth = p2d->defaultStartWidth() * map.scale;
    put(pl);
  } else if (auto* p3d = AcDb3dPolyline::cast(e)) {
    AcGePoint3dArray pts;
    p3d->getStretchPoints(pts);
    JPoint3dArray jp;
    for (int i = 0; i < pts.length(); ++i) jp.Add(tomodel::ToJ(M * pts[i]));
    put(tomodel::PolylineOf(jp, p3d->isClosed() ? 1 : 0));
  } else if (auto* lw = AcDbPolyline::cast(e)) {
    out.Add(Ac2JImage(lw, M, AcGeVector3d(), handle));
  } else if (auto* a = AcDbArc::cast(e)) {
    // The angles follow the map (a mirror turns the arc's sense, so its ends swap); a map
    // that stretches unevenly makes an elliptical arc, kept as its points.
    if (map.conformal && SelPlanArc(a->normal())) {
      double s = map.Angle(a->startAngle()), t = map.Angle(a->endAngle());
      if (map.mirror) std::swap(s, t);
      put(new JArc(tomodel::ToJ(M * a->center()), a->radius() * map.scale, s, t, 0, ""));
    } else {
      AcGePoint3d c = a->center();
      const AcGeMatrix3d toWorld = M * AcGeMatrix3d::planeToWorld(a->normal());
      const AcGePoint3d local = AcGeMatrix3d::worldToPlane(a->normal()) * c;
      put(tomodel::PolylineOf(SelArcPoints(local, a->radius(), a->startAngle(), a->endAngle(), toWorld, 64)));
    }
  } else if (auto* c = AcDbCircle::cast(e)) {
    if (map.conformal && SelPlanArc(c->normal())) {
      put(new JCircle(tomodel::ToJ(M * c->center()), c->radius() * map.scale, ""));
    } else {
      const AcGeMatrix3d toWorld = M * AcGeMatrix3d::planeToWorld(c->normal());
      const AcGePoint3d local = AcGeMatrix3d::worldToPlane(c->normal()) * c->center();
      JPoint3dArray pts = SelArcPoints(local, c->radius(), 0, 2 * kSelPi, toWorld, 64);
      pts.RemoveAt(pts.GetSize() - 1);
      put(tomodel::PolylineOf(pts, 1));
    }
  } else if (auto* t = AcDbText::cast(e)) {
    JText* jt = tomodel::TextOf(t, M);
    tomodel::TakeTextStyle(jt, t, db);
    AcDbExtents ext;
    if (t->getGeomExtents(ext) == Acad::eOk) {
      AcDbExtents moved = ext;
      moved.transformBy(M);
      jt->m_Rect = JRect(moved.minPoint().x, moved.maxPoint().y, moved.maxPoint().x, moved.minPoint().y);
    }
    put(jt);
  } else if (auto* sd = AcDbSolid::cast(e)) {
    AcGePoint3d q[4];
    for (uint16_t i = 0; i < 4; ++i) sd->getPointAt(i, q[i]);
    JPoint3dArray jp;
    for (int i : {0, 1, 3, 2}) jp.Add(tomodel::ToJ(M * q[i]));
    JPolyLine* pl = tomodel::PolylineOf(jp);
    pl->m_bFill = 1;
    put(pl);
  } else if (auto* h = AcDbHatch::cast(e)) {
    if (std::string(h->patternName()) != "SOLID") {
      takeApart(h, -1);
      return 1;
    }
    // Loops with their arcs as points; loops whose extents meet are one outline, so an
    // island follows the loop that holds it.
    std::vector<JPoint3dArray> loops;
    for (int i = 0; i < h->numLoops(); ++i) {
      int type = 0;
      AcGePoint2dArray v;
      AcGeDoubleArray b;
      if (h->getLoopAt(i, type, v, b) != Acad::eOk || v.length() == 0) continue;
      JPoint3dArray pts;
      const int n = v.length();
      auto P = [&](int k) { return AcGePoint3d(v[k].x, v[k].y, h->elevation()); };
      pts.Add(tomodel::ToJ(P(0)));
      for (int k = 0; k < n; ++k) {
        const double bulge = k < b.length() ? b[k] : 0;
        if (k + 1 == n && std::abs(bulge) < 1e-12) break;
        tomodel::AppendBulgeSegment(pts, P(k), P((k + 1) % n), bulge);
      }
      if (pts.GetSize() > 1 && pts[pts.GetSize() - 1] == pts[0]) pts.RemoveAt(pts.GetSize() - 1);
      for (int k = 0; k < pts.GetSize(); ++k) {
        const AcGePoint3d w = M * AcGePoint3d(pts[k].x, pts[k].y, pts[k].z);
        pts[k] = tomodel::ToJ(w);
      }
      loops.push_back(pts);
    }
    while (!loops.empty()) {
      JPoint3dArray outline = loops.front();
      loops.erase(loops.begin());
      for (int k = static_cast<int>(loops.size()) - 1; k >= 0; --k) {
        if (!outline.GetRect().IsIntersect(loops[k].GetRect())) continue;
        for (int q = 0; q < loops[k].GetSize(); ++q) outline.Add(loops[k][q]);
        loops.erase(loops.begin() + k);
      }
      if (outline.GetSize() == 0) continue;
      JPolyLine* pl = tomodel::PolylineOf(outline);
      pl->m_bFill = 1;
      put(pl);
    }
  } else if (AcDbMText::cast(e)) {
    takeApart(e, -1);
  } else if (auto* d = AcDbDimension::cast(e)) {
    const bool known = AcDbRotatedDimension::cast(e) || AcDbRadialDimension::cast(e) ||
                       AcDbDiametricDimension::cast(e) || AcDb3PointAngularDimension::cast(e) ||
                       AcDb2LineAngularDimension::cast(e);
    if (explodeDims || !known) {
      takeApart(e, colour);
      return 1;
    }
    // Kept whole, its points follow the map as every other point does.
    auto* dim = new JDimLinear;
    auto P = [&](const AcGePoint3d& p) { return tomodel::ToJ(M * p); };
    if (auto* al = AcDbAlignedDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Aligned;
      dim->m_pt1 = P(al->xLine1Point());
      dim->m_pt2 = P(al->xLine2Point());
      dim->m_ptDim = P(al->dimLinePoint());
    } else if (auto* ro = AcDbRotatedDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Rotated;
      dim->m_pt1 = P(ro->xLine1Point());
      dim->m_pt2 = P(ro->xLine2Point());
      dim->m_ptDim = P(ro->dimLinePoint());
      dim->m_dAngle = map.Angle(ro->rotation());
    } else if (auto* ra = AcDbRadialDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Radius;
      dim->m_pt3 = P(ra->center());
      dim->m_ptDim = dim->m_pt4 = P(ra->chordPoint());
      dim->m_dLeaderLength = ra->leaderLength() * map.scale;
    } else if (auto* di = AcDbDiametricDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Diameter;
      const AcGePoint3d a = di->chordPoint(), b = di->farChordPoint();
      dim->m_pt3 = P(AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
      dim->m_ptDim = dim->m_pt4 = P(a);
      dim->m_dLeaderLength = di->leaderLength() * map.scale;
    } else if (auto* a3 = AcDb3PointAngularDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Angular;
      dim->m_pt3 = P(a3->centerPoint());
      dim->m_pt1 = P(a3->xLine1Point());
      dim->m_pt2 = P(a3->xLine2Point());
      dim->m_ptDim = P(a3->arcPoint());
    } else if (auto* a2 = AcDb2LineAngularDimension::cast(e)) {
      dim->m_nKind = JDimLinear::Angular;
      dim->m_nTwoLines = 1;
      dim->m_pt1 = P(a2->xLine1Start());
      dim->m_pt3 = P(a2->xLine1End());
      dim->m_pt2 = P(a2->xLine2Start());
      dim->m_pt4 = P(a2->xLine2End());
      dim->m_ptDim = P(a2->arcPoint());
    }
    dim->m_sText = d->dimensionTextConst();
    CAcDimOpr::GetDimStyle(dim->m_style, d->dimensionStyle(), 1.0, db);
    put(dim);
  } else if (AcDb3dSolid::cast(e) || AcDbRegion::cast(e) || AcDbBody::cast(e)) {
    takeApart(e, -1);
  } else if (auto* ref = AcDbBlockReference::cast(e)) {
    if (g_nesting >= kMaxNesting) return 1;
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk || !rec) return 1;
    AcDbBlockTable* table = nullptr;
    AcDbDatabase* home = db ? db : ref->database();
    if (!home || home->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
      rec->close();
      plat::Ui().MessageBox("BlockTable wrong!", "", plat::MB_OK);
      return 0;
    }
    table->close();
    const AcGeMatrix3d inner = M * ref->blockTransform();
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (rec->newIterator(raw, true, true) == Acad::eOk && raw) {
      std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
      ++g_nesting;
      for (; !it->done(); it->step()) {
        AcDbEntity* member = nullptr;
        // Read only: reading changes nothing in the drawing.
        if (it->getEntity(member, AcDb::kForRead) != Acad::eOk || !member) continue;
        JImageArray part;
        getArrayAndImage(done, part, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin, member, inner, db, handle,
                         explodeDims);
        member->close();
        for (JImage* x : part) {
          if (x->m_nColor == 0) x->m_nColor = colour;
          out.Add(x);
        }
        part.RemoveAll();
      }
      --g_nesting;
    }
    rec->close();
  }
  return 1;
}

int CAcJImage::getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcDbObjectId id, AcDbDatabase* db,
                                int explodeDims) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return 0;
  const int r = getArrayAndImage(done, out, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin, e, AcGeMatrix3d(), db, "",
                                 explodeDims);
  e->close();
  if (r == 1) done.append(id);
  return 1;
}

// Every id is read: nothing is cut off at a count. With progress the user may stop.
int CAcJImage::getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcArray<AcDbObjectId>& ids,
                                AcDbDatabase* db, int progress, int explodeDims) {
  if (progress) plat::Ui().ProgressBegin("读取图纸", "正在读取图纸...\n\n点击Cancel按钮或按Esc键停止读取！", ids.length());
  for (int i = 0; i < ids.length(); ++i) {
    if (progress && !plat::Ui().ProgressStep(i, "")) break;
    getArrayAndImage(done, out, ids[i], db, explodeDims);
  }
  if (progress) plat::Ui().ProgressEnd();
  return 1;
}

int CAcJImage::getArrayAndImage(JImageArray& out, AcArray<AcDbObjectId>& ids, AcDbDatabase* db, int copyFirst,
                                int progress, int explodeDims) {
  AcArray<AcDbObjectId> done;
  if (!copyFirst) return getArrayAndImage(done, out, ids, db, progress, explodeDims);
  if (!db) return 0;
  AcDbDatabase* raw = nullptr;
  if (db->wblock(raw, ids, AcGePoint3d::kOrigin) != Acad::eOk || !raw) {
    delete raw;
    return 0;
  }
  std::unique_ptr<AcDbDatabase> scratch(raw);
  AcArray<AcDbObjectId> copied;
  AcGePoint3d base;
  if (!getBlockIdArray(copied, base, "*Model_Space", scratch.get())) return 0;
  getArrayAndImage(done, out, copied, scratch.get(), progress, explodeDims);
  return 1;
}

int CAcJImage::getBlockId(AcDbObjectId& block, JImageArray& out, std::string& name, AcDbDatabase* target,
                          AcArray<AcDbObjectId> ids, AcDbDatabase* source, int uniqueName, int moveToOrigin,
                          int explodeDims) {
  if (!target || !source || ids.length() == 0) return 0;
  AcDbDatabase* raw = nullptr;
  if (source->wblock(raw, ids, AcGePoint3d::kOrigin) != Acad::eOk || !raw) {
    delete raw;
    return 0;
  }
  std::unique_ptr<AcDbDatabase> first(raw);
  AcArray<AcDbObjectId> copied;
  AcGePoint3d base;
  if (!getBlockIdArray(copied, base, "*Model_Space", first.get())) return 0;
  AcArray<AcDbObjectId> done;
  getArrayAndImage(done, out, copied, first.get(), 0, explodeDims);
  if (moveToOrigin) {
    const AcDbExtents ext = CAcEntOpr::GetGeomExtents(copied);
    if (ext.isValid()) CAcEntOpr::MoveEntity(copied, ext.minPoint(), AcGePoint3d::kOrigin);
  }
  raw = nullptr;
  if (first->wblock(raw, copied, AcGePoint3d::kOrigin) != Acad::eOk || !raw) {
    delete raw;
    return 0;
  }
  std::unique_ptr<AcDbDatabase> second(raw);
  first.reset();
  if (uniqueName) name = CAcBlockOpr::getBlockName(name, target);
  AcDbObjectId made;
  // A failed insert defines nothing: no block is reported.
  if (target->insert(made, name.c_str(), second.get(), true) != Acad::eOk || made.isNull()) return 0;
  block = made;
  return 1;
}

int CAcJImage::getBlockId(AcDbObjectId& block, JImageArray& out, std::string& name, AcDbDatabase* target,
                          std::string sourceBlock, AcDbDatabase* source, int uniqueName, int moveToOrigin,
                          int unused) {
  (void)unused;
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!getBlockIdArray(ids, base, sourceBlock, source)) return 0;
  return getBlockId(block, out, name, target, ids, source, uniqueName, moveToOrigin, 1);
}

int CAcJImage::getDrawId(AcDbObjectId& reference, JImageArray& out, std::string& name, AcDbDatabase* target,
                         AcArray<AcDbObjectId> ids, AcDbDatabase* source) {
  // The block is made of the entities moved to its origin and placed at their lowest
  // corner, so the reference shows them where they were.
  const AcDbExtents ext = CAcEntOpr::GetGeomExtents(ids);
  AcDbObjectId block;
  if (!getBlockId(block, out, name, target, ids, source, 1, 1, 1)) return 0;
  auto* ref = new AcDbBlockReference(ext.isValid() ? ext.minPoint() : AcGePoint3d::kOrigin, block);
  ref->setDatabaseDefaults(target);
  const AcDbObjectId id = CAcEntAdd::AddEntity(ref, target, 1);
  if (id.isNull()) {
    delete ref;
    return 0;
  }
  reference = id;
  return 1;
}

int CAcJImage::getDrawId(AcDbObjectId& reference, JImageArray& out, std::string& name, AcDbDatabase* target,
                         std::string sourceBlock, AcDbDatabase* source) {
  AcArray<AcDbObjectId> ids;
  AcGePoint3d base;
  if (!getBlockIdArray(ids, base, sourceBlock, source)) return 0;
  return getDrawId(reference, out, name, target, ids, source);
}

int CAcJImage::getIdArrayPreview(JImageArray& out, AcArray<AcDbObjectId>& ids, AcDbDatabase* db, int explodeDims) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return 0;
  AcDbDatabase scratch(true, true);
  AcDbObjectId block;
  std::string name = "Preview";
  return getBlockId(block, out, name, &scratch, ids, db, 1, 0, explodeDims);
}
