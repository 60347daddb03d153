// Points and entities between the user and the world coordinate systems, planar point
// lists in their own plane, and the current view.
#include <algorithm>
#include <cmath>

#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/AcGePlane.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

int Trans(const double in[3], int from, int to, int disp, double out[3]) {
  resbuf a{}, b{};
  a.restype = b.restype = RTSHORT;
  a.resval.rint = static_cast<short>(from);
  b.resval.rint = static_cast<short>(to);
  return acedTrans(in, &a, &b, disp, out) == RTNORM ? 1 : 0;
}

int TransPoint(const AcGePoint3d& in, AcGePoint3d& out, int from, int to, int disp) {
  const double p[3] = {in.x, in.y, in.z};
  double r[3];
  if (!Trans(p, from, to, disp ? 1 : 0, r)) return 0;
  out = AcGePoint3d(r[0], r[1], r[2]);
  return 1;
}

int TransInPlace(double (&point)[3], int from, int to) {
  double r[3];
  if (!Trans(point, from, to, 1, r)) return 0;
  for (int i = 0; i < 3; ++i) point[i] = r[i];
  return 1;
}

bool ReadPoint(const char* name, AcGePoint3d& p) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  p = AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0);
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool ReadReal(const char* name, double& v) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return false;
  v = rb.resval.rreal;
  return std::isfinite(v);
}

int ReadInt(const char* name, int fallback) {
  int v = fallback;
  return CAcOpr::GetVar(name, v) == RTNORM ? v : fallback;
}

void Transform(AcDbEntity* e, AcDbDatabase* db, bool toWorld) {
  if (!e) return;
  AcGeMatrix3d m;
  CAcOpr::Ucs2Wcs(m, db);
  e->transformBy(toWorld ? m : m.inverse());
}

void TransformId(AcDbObjectId id, AcDbDatabase* db, bool toWorld) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk || !e) return;
  Transform(e, db, toWorld);
  e->close();
}

// The screen's width over its height from its corners; when they cannot be read (or are
// degenerate), the proportions the host fits the view into; 0 when there are none.
double ScreenProportions() {
  AcGePoint3d vsMax, vsMin;
  double aspect = 0;
  if (ReadPoint("VSMAX", vsMax) && ReadPoint("VSMIN", vsMin) && std::fabs(vsMax.y - vsMin.y) > 0)
    aspect = (vsMax.x - vsMin.x) / (vsMax.y - vsMin.y);
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = cadhost::ScreenAspect();
  return aspect > 0 && std::isfinite(aspect) ? aspect : 0;
}

}  // namespace

int CAcOpr::Ucs2Wcs(double (&point)[3]) { return TransInPlace(point, 1, 0); }
int CAcOpr::Wcs2Ucs(double (&point)[3]) { return TransInPlace(point, 0, 1); }
int CAcOpr::Ucs2Wcs(AcGePoint3d in, AcGePoint3d& out, int disp) { return TransPoint(in, out, 1, 0, disp); }
int CAcOpr::Wcs2Ucs(AcGePoint3d in, AcGePoint3d& out, int disp) { return TransPoint(in, out, 0, 1, disp); }
int CAcOpr::Ucs2Wcs(AcGePoint3d& point, int disp) { return TransPoint(point, point, 1, 0, disp); }
int CAcOpr::Wcs2Ucs(AcGePoint3d& point, int disp) { return TransPoint(point, point, 0, 1, disp); }

void CAcOpr::Ucs2Wcs(AcGeMatrix3d& matrix, AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !acdbUcsMatrix(matrix, db)) matrix = AcGeMatrix3d::kIdentity;
}

void CAcOpr::Ucs2Wcs(AcDbEntity* entity, AcDbDatabase* db) { Transform(entity, db, true); }
void CAcOpr::Wcs2Ucs(AcDbEntity* entity, AcDbDatabase* db) { Transform(entity, db, false); }

void CAcOpr::Ucs2Wcs(AcArray<void*>& entities, AcDbDatabase* db) {
  for (int i = 0; i < entities.length(); ++i) Transform(static_cast<AcDbEntity*>(entities[i]), db, true);
}

void CAcOpr::Wcs2Ucs(AcArray<void*>& entities, AcDbDatabase* db) {
  for (int i = 0; i < entities.length(); ++i) Transform(static_cast<AcDbEntity*>(entities[i]), db, false);
}

void CAcOpr::Ucs2Wcs(AcDbObjectId id, AcDbDatabase* db) { TransformId(id, db, true); }
void CAcOpr::Wcs2Ucs(AcDbObjectId id, AcDbDatabase* db) { TransformId(id, db, false); }

void CAcOpr::Ucs2Wcs(AcArray<AcDbObjectId> ids, AcDbDatabase* db) {
  for (int i = 0; i < ids.length(); ++i) TransformId(ids[i], db, true);
}

void CAcOpr::Wcs2Ucs(AcArray<AcDbObjectId> ids, AcDbDatabase* db) {
  for (int i = 0; i < ids.length(); ++i) TransformId(ids[i], db, false);
}

AcGeVector3d CAcOpr::normal(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) {
  const AcGeVector3d u = (b - a).normal(), v = (c - a).normal();
  return u.crossProduct(v).normal();
}

int CAcOpr::Wcs2Ucs(const AcArray<AcGePoint3d>& points, AcArray<AcGePoint2d>& planePoints, AcGeVector3d& normalOut,
                    double& elevation) {
  const int n = points.length();
  AcGeVector3d nrm = AcGeVector3d::kZAxis;
  if (n >= 3) {
    bool found = false;
    for (int i = 0; i + 2 < n && !found; ++i) {
      const AcGeVector3d c = normal(points[i], points[i + 1], points[i + 2]);
      if (!c.isZeroLength()) nrm = c, found = true;
    }
    const AcGePlane plane(points[0], nrm);
    // Distances are measured from the first point, so survey coordinates keep their precision.
    for (int i = n - 1; i >= 3; --i)
      if (std::fabs(plane.signedDistanceTo(points[i])) > 1e-5) return 0;
  }
  normalOut = nrm;
  AcGeMatrix3d toPlane;
  toPlane.setToWorldToPlane(nrm);
  planePoints.setLogicalLength(n);
  double z = 0;
  for (int i = n - 1; i >= 0; --i) {
    AcGePoint3d p = points[i];
    p.transformBy(toPlane);
    planePoints[i] = AcGePoint2d(p.x, p.y);
    if (i == 0) z = p.z;
  }
  elevation = z;
  return 1;
}

int CAcOpr::GetScreenView(AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
  double size = 0;
  AcGePoint3d centre;
  if (!ReadReal("VIEWSIZE", size) || !(size > 0) || !ReadPoint("VIEWCTR", centre)) return 0;
  const double aspect = ScreenProportions();
  if (!(aspect > 0)) return 0;
  const double h = size * 0.5, w = size * aspect * 0.5;
  lowerLeft = AcGePoint3d(centre.x - w, centre.y - h, centre.z);
  upperRight = AcGePoint3d(centre.x + w, centre.y + h, centre.z);
  return 1;
}

int CAcOpr::SetCurrentView(AcGePoint3d p1, AcGePoint3d p2, AcDbViewport* viewport) {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2));
  view.setWidth(1.5 * std::fabs(p1.x - p2.x));
  view.setHeight(1.5 * std::fabs(p1.y - p2.y));
  return acedSetCurrentView(&view, viewport) == Acad::eOk ? 1 : 0;
}

void CAcOpr::ZoomWindow(AcGePoint3d p1, AcGePoint3d p2, AcDbViewport* viewport) {
  if (p1.distanceTo(p2) < 1e-5) return;
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (!doc) return;
  if (AcDbTransactionManager* tm = doc->transactionManager()) {
    tm->queueForGraphicsFlush();
    tm->flushGraphics();
  }
  const AcGePoint3d lo(std::min(p1.x, p2.x), std::min(p1.y, p2.y), 0);
  const AcGePoint3d hi(std::max(p1.x, p2.x), std::max(p1.y, p2.y), 0);
  AcGePoint3d a, b;
  if (!TransPoint(lo, a, 1, 2, 0) || !TransPoint(hi, b, 1, 2, 0)) return;
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2));
  double height = std::fabs(b.y - a.y);
  const double width = std::fabs(b.x - a.x);
  // A window of no height (the extents of a line along x) shows its width across the
  // screen; the host refuses a view of no height.
  if (!(height > 0)) {
    const double aspect = ScreenProportions();
    if (aspect > 0) height = width / aspect;
  }
  view.setHeight(height);
  view.setWidth(width);
  view.setViewDirection(AcGeVector3d(0, 0, 1));
  double lens = 50, twist = 0;
  if (ReadReal("LENSLENGTH", lens)) view.setLensLength(lens);
  if (ReadReal("VIEWTWIST", twist)) view.setViewTwist(twist);
  const int mode = ReadInt("VIEWMODE", 0);
  view.setPerspectiveEnabled((mode & 1) != 0);
  view.setFrontClipEnabled((mode & 2) != 0);
  view.setBackClipEnabled((mode & 4) != 0);
  const bool paper = ReadInt("TILEMODE", 1) == 0 && ReadInt("CVPORT", 2) == 1;
  view.setIsPaperspaceView(paper);
  double front = 0, back = 0;
  if (!paper) {
    ReadReal("FRONTZ", front);
    ReadReal("BACKZ", back);
  }
  view.setFrontClipDistance(front);
  view.setBackClipDistance(back);
  AcGePoint3d target;
  if (ReadPoint("TARGET", target) && TransPoint(target, target, 1, 0, 0)) view.setTarget(target);
  acedSetCurrentView(&view, viewport);
}

void CAcOpr::ZoomWindow(AcDbExtents extents, double margin, AcDbViewport* viewport) {
  const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  ZoomWindow(AcGePoint3d(lo.x - margin, lo.y - margin, lo.z), AcGePoint3d(hi.x + margin, hi.y + margin, hi.z),
             viewport);
}

void CAcOpr::SetViewRadianceEnts(AcArray<AcDbObjectId>& ids, double, void*, int zoom) {
  if (!zoom) return;
  AcDbExtents box;
  bool any = false;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (ids[i].isNull() || acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) box.addExt(ext), any = true;
    e->close();
  }
  if (any) ZoomWindow(box, 0.0, nullptr);
}

void CAcOpr::SetViewRadianceEnts(std::vector<std::string>& handles, double number, void* window, int zoom) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcArray<AcDbObjectId> ids;
  for (const std::string& text : handles) {
    AcDbObjectId id;
    if (HandleStrToObjectId(text, id, db) && !id.isNull()) ids.append(id);
  }
  if (!ids.isEmpty()) SetViewRadianceEnts(ids, number, window, zoom);
}
