// The current view and space of the working drawing: acedSetCurrentView and the
// plan views the window sets, with the variables that describe them, and the switches
// between a layout's paper space and its model space.
#include <algorithm>
#include <cmath>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

using cadhost::Host;
using cadhost::SysVarValue;

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

void Trans(int from, int to, const double in[3], double out[3]) {
  resbuf a{}, b{};
  a.restype = b.restype = RTSHORT;
  a.resval.rint = static_cast<short>(from);
  b.resval.rint = static_cast<short>(to);
  acedTrans(in, &a, &b, 0, out);
}

struct ViewData {
  double cx = 0, cy = 0;  // centre in display coordinates (from the target)
  double height = 1, width = 0;
  double lens = 50, front = 0, back = 0;
  int mode = 0;
};

// The host's view direction, target and twist are set already; this fits the window
// into the screen and keeps the rest in the variables and the drawing's active viewport.
void Apply(const ViewData& v) {
  Host& h = Host::Current();
  const double aspect = cadhost::ScreenAspect();
  const double shown = std::max(v.height, v.width / aspect);
  const double dcs[3] = {v.cx, v.cy, 0};
  double ucs[3];
  Trans(2, 1, dcs, ucs);
  cadhost::SysVars& vars = h.Vars();
  vars.SetInternal("VIEWCTR", SysVarValue::Point3(ucs[0], ucs[1], ucs[2]));
  vars.SetInternal("VIEWSIZE", SysVarValue::Real(shown));
  const double hw = shown * aspect / 2, hh = shown / 2;
  vars.SetInternal("VSMIN", SysVarValue::Point3(ucs[0] - hw, ucs[1] - hh, ucs[2]));
  vars.SetInternal("VSMAX", SysVarValue::Point3(ucs[0] + hw, ucs[1] + hh, ucs[2]));
  vars.SetInternal("LENSLENGTH", SysVarValue::Real(v.lens));
  vars.SetInternal("FRONTZ", SysVarValue::Real(v.front));
  vars.SetInternal("BACKZ", SysVarValue::Real(v.back));
  vars.SetInternal("VIEWMODE", SysVarValue::Short(v.mode));

  // The drawing keeps the model space view in its active viewport, so it opens where it
  // was left; a layout's paper space view is not one of its viewports.
  AcDbDatabase* db = WorkingDb();
  AcDbViewportTable* table = nullptr;
  if (!db || db->currentSpaceId() != db->modelSpaceId()) return;
  if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  const bool found = table->getAt("*Active", id) == Acad::eOk;
  table->close();
  AcDbViewportTableRecord* rec = nullptr;
  if (!found || acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) return;
  double dir[3], target[3], twist = 0;
  h.GetView(dir, target, twist);
  rec->setCenterPoint(AcGePoint2d(v.cx, v.cy));
  rec->setHeight(shown);
  rec->setWidth(shown * aspect);
  rec->setViewDirection(AcGeVector3d(dir[0], dir[1], dir[2]));
  rec->setTarget(AcGePoint3d(target[0], target[1], target[2]));
  rec->setViewTwist(twist);
  rec->setLensLength(v.lens);
  rec->setFrontClipDistance(v.front);
  rec->setBackClipDistance(v.back);
  rec->setPerspectiveEnabled((v.mode & 1) != 0);
  rec->setFrontClipEnabled((v.mode & 2) != 0);
  rec->setBackClipEnabled((v.mode & 4) != 0);
  rec->setFrontClipAtEye((v.mode & 16) == 0);
  rec->close();
}

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

namespace cadhost {

double ScreenAspect() {
  SysVarValue s;
  Host::Current().Vars().Get("SCREENSIZE", s);
  return s.point[0] > 0 && s.point[1] > 0 ? s.point[0] / s.point[1] : 4.0 / 3.0;
}

void SetPlanView(double centerX, double centerY, double height, double width) {
  if (!(height > 0) || !std::isfinite(height) || !std::isfinite(centerX) || !std::isfinite(centerY)) return;
  const double dir[3] = {0, 0, 1}, target[3] = {0, 0, 0};
  Host::Current().SetView(dir, target, 0);
  ViewData v;
  v.cx = centerX;
  v.cy = centerY;
  v.height = height;
  v.width = std::isfinite(width) && width > 0 ? width : 0;
  SysVarValue lens;
  Host::Current().Vars().Get("LENSLENGTH", lens);
  v.lens = lens.real > 0 ? lens.real : 50;
  Apply(v);
  acedEditor->cadhostViewChanged();
}

void CurrentPlanView(double& centerX, double& centerY, double& height) {
  SysVarValue c, s;
  Host::Current().Vars().Get("VIEWCTR", c);
  Host::Current().Vars().Get("VIEWSIZE", s);
  double w[3];
  Trans(1, 0, c.point, w);
  centerX = w[0];
  centerY = w[1];
  height = s.real;
}

}  // namespace cadhost

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport*) {
  if (!view) return Acad::eNullObjectPointer;
  const double height = view->height(), width = view->width();
  if (!(height > 0) || !std::isfinite(height) || !(width >= 0) || !std::isfinite(width)) return Acad::eInvalidInput;
  const AcGeVector3d d = view->viewDirection();
  const AcGePoint3d t = view->target();
  const AcGePoint2d c = view->centerPoint();
  if (!Finite(AcGePoint3d(d.x, d.y, d.z)) || d.length() == 0 || !Finite(t) || !std::isfinite(c.x) ||
      !std::isfinite(c.y) || !std::isfinite(view->viewTwist()))
    return Acad::eInvalidInput;
  if (!WorkingDb()) return Acad::eNoDatabase;
  const AcGeVector3d n = d.normal();
  const double dir[3] = {n.x, n.y, n.z}, target[3] = {t.x, t.y, t.z};
  Host::Current().SetView(dir, target, view->viewTwist());
  ViewData v;
  v.cx = c.x;
  v.cy = c.y;
  v.height = height;
  v.width = width;
  v.lens = view->lensLength() > 0 ? view->lensLength() : 50;
  v.front = view->frontClipDistance();
  v.back = view->backClipDistance();
  v.mode = view->cadhostViewMode();
  Apply(v);
  acedEditor->cadhostViewChanged();
  return Acad::eOk;
}

Acad::ErrorStatus acedMspace() {
  AcDbDatabase* db = WorkingDb();
  if (!db) return Acad::eNoDatabase;
  // Model space has no paper space to leave.
  if (db->tilemode()) return Acad::eNotApplicable;
  db->cadhostSetPaperSpaceActive(false);
  return Acad::eOk;
}

Acad::ErrorStatus acedPspace() {
  AcDbDatabase* db = WorkingDb();
  if (!db) return Acad::eNoDatabase;
  if (db->tilemode()) return Acad::eNotApplicable;
  db->cadhostSetPaperSpaceActive(true);
  return Acad::eOk;
}
