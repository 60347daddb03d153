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

// Angles in the arc's own plane: only arcs whose normal is the z axis are placed by
// angles; others are taken as points.
bool SelPlanArc(const AcGeVector3d& normal) {
  return std::abs(normal.x) < 1e-12 && std::abs(normal.y) < 1e-12 && normal.z > 0;
}

// One entity being read: where its model entities go and what they take from it.
struct Reading {
  JImageArray& out;
  const AcGeMatrix3d& M;
  AcDbDatabase* db;
  const std::string& handle;
  int explodeDims;
  int colour;
  tomodel::PlanMap map;

  // A model entity made of the whole entity, with its colour and handle.
  void Put(JImage* made) const {
    if (!made) return;
    made->m_nColor = colour;
    made->m_sHandle = handle;
    out.Add(made);
  }
  // The model entities of a part of the entity (a piece or a block member) under m;
  // those of no colour of their own take byBlock when it is one.
  void TakePart(AcDbEntity* part, const AcGeMatrix3d& m, int byBlock) const {
    JImageArray made;
    CAcJImage::getArrayAndImage(made, part, m, db, handle, explodeDims);
    for (JImage* x : made) {
      if (byBlock >= 0 && x->m_nColor == 0) x->m_nColor = byBlock;
      out.Add(x);
    }
    made.RemoveAll();
  }
  // Pieces the host makes of the entity, read one by one and deleted.
  void TakeApart(AcDbEntity* whole, int byBlock) const {
    AcDbVoidPtrArray pieces;
    if (whole->explode(pieces) != Acad::eOk) return;
    for (int i = 0; i < pieces.length(); ++i) {
      auto* piece = static_cast<AcDbEntity*>(pieces[i]);
      if (!piece) continue;
      TakePart(piece, M, byBlock);
      delete piece;
    }
  }
  JPoint3dArray Mapped(const AcGePoint3dArray& pts) const {
    JPoint3dArray jp;
    for (int i = 0; i < pts.length(); ++i) jp.Add(tomodel::ToJ(M * pts[i]));
    return jp;
  }
};

// One kind of entity read; the answer is the reader's: 0 when the drawing itself could
// not be read.
using ReadKind = int (*)(const Reading& r, AcDbEntity* e);

int ReadLine(const Reading& r, AcDbEntity* e) {
  r.out.Add(CAcJImage::Ac2JImage(AcDbLine::cast(e), r.M, AcGeVector3d(), r.handle));
  return 1;
}

int ReadLwPolyline(const Reading& r, AcDbEntity* e) {
  r.out.Add(CAcJImage::Ac2JImage(AcDbPolyline::cast(e), r.M, AcGeVector3d(), r.handle));
  return 1;
}

int ReadSampledCurve(const Reading& r, AcDbEntity* e) {
  r.Put(tomodel::PolylineOf(tomodel::SampleCurve(AcDbCurve::cast(e), r.M)));
  return 1;
}

int Read2dPolyline(const Reading& r, AcDbEntity* e) {
  auto* p = AcDb2dPolyline::cast(e);
  AcGePoint3dArray pts;
  p->getStretchPoints(pts);
  JPolyLine* pl = tomodel::PolylineOf(r.Mapped(pts), p->isClosed() ? 1 : 0);
  pl->m_dWidth = p->defaultStartWidth() * r.map.scale;
  r.Put(pl);
  return 1;
}

int Read3dPolyline(const Reading& r, AcDbEntity* e) {
  auto* p = AcDb3dPolyline::cast(e);
  AcGePoint3dArray pts;
  p->getStretchPoints(pts);
  r.Put(tomodel::PolylineOf(r.Mapped(pts), p->isClosed() ? 1 : 0));
  return 1;
}

// The points of an arc or circle of the given plane, for a map or plane that angles
// cannot follow.
JPoint3dArray ArcPointsThrough(const Reading& r, const AcGePoint3d& centre,
                               const AcGeVector3d& normal, double radius, double a0, double a1) {
  const AcGeMatrix3d toWorld = r.M * AcGeMatrix3d::planeToWorld(normal);
  const AcGePoint3d local = AcGeMatrix3d::worldToPlane(normal) * centre;
  return SelArcPoints(local, radius, a0, a1, toWorld, 64);
}

int ReadArc(const Reading& r, AcDbEntity* e) {
  auto* a = AcDbArc::cast(e);
  // The angles follow the map (a mirror turns the arc's sense, so its ends swap); a map
  // that stretches unevenly makes an elliptical arc, kept as its points.
  if (r.map.conformal && SelPlanArc(a->normal())) {
    double s = r.map.Angle(a->startAngle()), t = r.map.Angle(a->endAngle());
    if (r.map.mirror) std::swap(s, t);
    r.Put(new JArc(tomodel::ToJ(r.M * a->center()), a->radius() * r.map.scale, s, t, 0, ""));
  } else {
    r.Put(tomodel::PolylineOf(ArcPointsThrough(r, a->center(), a->normal(), a->radius(),
                                               a->startAngle(), a->endAngle())));
  }
  return 1;
}

int ReadCircle(const Reading& r, AcDbEntity* e) {
  auto* c = AcDbCircle::cast(e);
  if (r.map.conformal && SelPlanArc(c->normal())) {
    r.Put(new JCircle(tomodel::ToJ(r.M * c->center()), c->radius() * r.map.scale, ""));
  } else {
    JPoint3dArray pts = ArcPointsThrough(r, c->center(), c->normal(), c->radius(), 0, 2 * kSelPi);
    pts.RemoveAt(pts.GetSize() - 1);
    r.Put(tomodel::PolylineOf(pts, 1));
  }
  return 1;
}

int ReadText(const Reading& r, AcDbEntity* e) {
  auto* t = AcDbText::cast(e);
  JText* jt = tomodel::TextOf(t, r.M);
  tomodel::TakeTextStyle(jt, t, r.db);
  AcDbExtents ext;
  if (t->getGeomExtents(ext) == Acad::eOk) {
    AcDbExtents moved = ext;
    moved.transformBy(r.M);
    jt->m_Rect =
        JRect(moved.minPoint().x, moved.maxPoint().y, moved.maxPoint().x, moved.minPoint().y);
  }
  r.Put(jt);
  return 1;
}

int ReadSolid(const Reading& r, AcDbEntity* e) {
  auto* sd = AcDbSolid::cast(e);
  AcGePoint3d q[4];
  for (uint16_t i = 0; i < 4; ++i) sd->getPointAt(i, q[i]);
  JPoint3dArray jp;
  for (int i : {0, 1, 3, 2}) jp.Add(tomodel::ToJ(r.M * q[i]));
  JPolyLine* pl = tomodel::PolylineOf(jp);
  pl->m_bFill = 1;
  r.Put(pl);
  return 1;
}

// A hatch's loops with their arcs as points, mapped.
std::vector<JPoint3dArray> HatchLoops(const Reading& r, AcDbHatch* h) {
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
      const AcGePoint3d w = r.M * AcGePoint3d(pts[k].x, pts[k].y, pts[k].z);
      pts[k] = tomodel::ToJ(w);
    }
    loops.push_back(pts);
  }
  return loops;
}

// A solid fill as filled outlines: loops whose extents meet are one outline, so an
// island follows the loop that holds it. A pattern is taken apart into its lines.
int ReadHatch(const Reading& r, AcDbEntity* e) {
  auto* h = AcDbHatch::cast(e);
  if (std::string(h->patternName()) != "SOLID") {
    r.TakeApart(h, -1);
    return 1;
  }
  std::vector<JPoint3dArray> loops = HatchLoops(r, h);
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
    r.Put(pl);
  }
  return 1;
}

int ReadInPieces(const Reading& r, AcDbEntity* e) {
  r.TakeApart(e, -1);
  return 1;
}

// A dimension kept whole: its kind's points, mapped as every other point is.
JPoint3d DimPoint(const Reading& r, const AcGePoint3d& p) { return tomodel::ToJ(r.M * p); }

// The points of a linear dimension, rotated or aligned (the host builds the one on the
// other).
void FillLinear(const Reading& r, const AcDbRotatedDimension* d, JDimLinear* dim) {
  dim->m_pt1 = DimPoint(r, d->xLine1Point());
  dim->m_pt2 = DimPoint(r, d->xLine2Point());
  dim->m_ptDim = DimPoint(r, d->dimLinePoint());
}
void FillAligned(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  dim->m_nKind = JDimLinear::Aligned;
  FillLinear(r, static_cast<AcDbAlignedDimension*>(d), dim);
}
void FillRotated(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  auto* ro = AcDbRotatedDimension::cast(d);
  dim->m_nKind = JDimLinear::Rotated;
  FillLinear(r, ro, dim);
  dim->m_dAngle = r.map.Angle(ro->rotation());
}
void FillRadial(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  auto* ra = AcDbRadialDimension::cast(d);
  dim->m_nKind = JDimLinear::Radius;
  dim->m_pt3 = DimPoint(r, ra->center());
  dim->m_ptDim = dim->m_pt4 = DimPoint(r, ra->chordPoint());
  dim->m_dLeaderLength = ra->leaderLength() * r.map.scale;
}
void FillDiametric(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  auto* di = AcDbDiametricDimension::cast(d);
  dim->m_nKind = JDimLinear::Diameter;
  const AcGePoint3d a = di->chordPoint(), b = di->farChordPoint();
  dim->m_pt3 = DimPoint(r, AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
  dim->m_ptDim = dim->m_pt4 = DimPoint(r, a);
  dim->m_dLeaderLength = di->leaderLength() * r.map.scale;
}
void FillAngular3(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  auto* a3 = AcDb3PointAngularDimension::cast(d);
  dim->m_nKind = JDimLinear::Angular;
  dim->m_pt3 = DimPoint(r, a3->centerPoint());
  dim->m_pt1 = DimPoint(r, a3->xLine1Point());
  dim->m_pt2 = DimPoint(r, a3->xLine2Point());
  dim->m_ptDim = DimPoint(r, a3->arcPoint());
}
void FillAngular2(const Reading& r, AcDbDimension* d, JDimLinear* dim) {
  auto* a2 = AcDb2LineAngularDimension::cast(d);
  dim->m_nKind = JDimLinear::Angular;
  dim->m_nTwoLines = 1;
  dim->m_pt1 = DimPoint(r, a2->xLine1Start());
  dim->m_pt3 = DimPoint(r, a2->xLine1End());
  dim->m_pt2 = DimPoint(r, a2->xLine2Start());
  dim->m_pt4 = DimPoint(r, a2->xLine2End());
  dim->m_ptDim = DimPoint(r, a2->arcPoint());
}

// The dimensions kept whole; any other is taken apart.
const struct {
  AcRxClass* (*desc)();
  void (*fill)(const Reading&, AcDbDimension*, JDimLinear*);
} kWholeDimensions[] = {
    {&AcDbAlignedDimension::desc, &FillAligned},
    {&AcDbRotatedDimension::desc, &FillRotated},
    {&AcDbRadialDimension::desc, &FillRadial},
    {&AcDbDiametricDimension::desc, &FillDiametric},
    {&AcDb3PointAngularDimension::desc, &FillAngular3},
    {&AcDb2LineAngularDimension::desc, &FillAngular2},
};

int ReadDimension(const Reading& r, AcDbEntity* e) {
  auto* d = AcDbDimension::cast(e);
  auto fill = static_cast<void (*)(const Reading&, AcDbDimension*, JDimLinear*)>(nullptr);
  for (const auto& k : kWholeDimensions)
    if (!fill && e->isKindOf(k.desc())) fill = k.fill;
  if (r.explodeDims || !fill) {
    r.TakeApart(e, r.colour);
    return 1;
  }
  auto* dim = new JDimLinear;
  fill(r, d, dim);
  dim->m_sText = d->dimensionTextConst();
  CAcDimOpr::GetDimStyle(dim->m_style, d->dimensionStyle(), 1.0, r.db);
  r.Put(dim);
  return 1;
}

// The definition's members under the reference's placement, read only (reading changes
// nothing in the drawing); members of no colour of their own take the reference's.
int ReadBlockReference(const Reading& r, AcDbEntity* e) {
  auto* ref = AcDbBlockReference::cast(e);
  if (g_nesting >= kMaxNesting) return 1;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk || !rec) return 1;
  AcDbBlockTable* table = nullptr;
  AcDbDatabase* home = r.db ? r.db : ref->database();
  if (!home || home->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    rec->close();
    plat::Ui().MessageBox("BlockTable wrong!", "", plat::MB_OK);
    return 0;
  }
  table->close();
  const AcGeMatrix3d inner = r.M * ref->blockTransform();
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (rec->newIterator(raw, true, true) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    ++g_nesting;
    for (; !it->done(); it->step()) {
      AcDbEntity* member = nullptr;
      if (it->getEntity(member, AcDb::kForRead) != Acad::eOk || !member) continue;
      r.TakePart(member, inner, r.colour);
      member->close();
    }
    --g_nesting;
  }
  rec->close();
  return 1;
}

// The kinds read, the first that matches; an entity of any other kind gives nothing.
const struct {
  AcRxClass* (*desc)();
  ReadKind read;
} kKinds[] = {
    {&AcDbLine::desc, &ReadLine},
    {&AcDbSpline::desc, &ReadSampledCurve},
    {&AcDbEllipse::desc, &ReadSampledCurve},
    {&AcDb2dPolyline::desc, &Read2dPolyline},
    {&AcDb3dPolyline::desc, &Read3dPolyline},
    {&AcDbPolyline::desc, &ReadLwPolyline},
    {&AcDbArc::desc, &ReadArc},
    {&AcDbCircle::desc, &ReadCircle},
    {&AcDbText::desc, &ReadText},
    {&AcDbSolid::desc, &ReadSolid},
    {&AcDbHatch::desc, &ReadHatch},
    {&AcDbMText::desc, &ReadInPieces},
    {&AcDbDimension::desc, &ReadDimension},
    {&AcDb3dSolid::desc, &ReadInPieces},
    {&AcDbRegion::desc, &ReadInPieces},
    {&AcDbBody::desc, &ReadInPieces},
    {&AcDbBlockReference::desc, &ReadBlockReference},
};

}  // namespace

int CAcJImage::getArrayAndImage(JImageArray& out, AcDbEntity* e, AcGeMatrix3d M, AcDbDatabase* db,
                                std::string handle, int explodeDims) {
  if (!e) return 0;
  if (handle.empty()) handle = tomodel::HandleText(e);
  const Reading r{
      out, M, db, handle, explodeDims, CAcEntOpr::GetColorIndex(e), tomodel::PlanMap(M)};
  for (const auto& k : kKinds)
    if (e->isKindOf(k.desc())) return k.read(r, e);
  return 1;
}

int CAcJImage::getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcDbObjectId id,
                                AcDbDatabase* db, int explodeDims) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return 0;
  const int r = getArrayAndImage(out, e, AcGeMatrix3d(), db, "", explodeDims);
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
