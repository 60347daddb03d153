// ZOOM: the plan view of the current drawing fitted to its extents or to a window, and
// back to the views before (kept per drawing). The host window shows the view a
// command leaves; a run without a window keeps it in the view variables and the
// drawing's active viewport.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostViews.h"
#include "cadhost/acedads.h"
#include "editor/EditorUtil.h"
#include "host/HostInternal.h"

namespace cadhost {

namespace {

constexpr std::size_t kPreviousViews = 10;
// The extents fill the view with a twentieth to spare on each side, as the window's own
// fit does.
constexpr double kMargin = 1.1;

// Keeps the view a zoom is about to leave.
void KeepView(AcApDocument* doc) {
  auto& views = doc->cadhostPreviousViews();
  AcApDocument::CadhostView v;
  CurrentPlanView(v.x, v.y, v.height);
  if (!(v.height > 0)) return;
  views.push_back(v);
  if (views.size() > kPreviousViews) views.erase(views.begin());
}

// The extents of the current space, in world plan coordinates; false when it is empty.
bool SpaceExtents(AcDbDatabase* db, double& x0, double& y0, double& x1, double& y1) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  const std::vector<AcDbObjectId> ids = space->entityIds();
  space->close();
  x0 = y0 = 1e300;
  x1 = y1 = -1e300;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) {
      x0 = std::min(x0, ext.minPoint().x);
      y0 = std::min(y0, ext.minPoint().y);
      x1 = std::max(x1, ext.maxPoint().x);
      y1 = std::max(y1, ext.maxPoint().y);
    }
    e->close();
  }
  return x0 <= x1 && y0 <= y1;
}

// Whether references nest more than `bound` levels below the record (the contents of
// the record `bound` references down are the last measured), level by level
// (each record once per level), so that neither a long chain nor a wide tree costs more
// than the bound's number of passes over the records.
bool NestsDeeperThan(AcDbStub* record, int bound) {
  std::unordered_set<AcDbStub*> level{record};
  for (int depth = 0; depth <= bound && !level.empty(); ++depth) {
    std::unordered_set<AcDbStub*> next;
    for (AcDbStub* r : level) {
      auto* rec = r && r->object ? AcDbBlockTableRecord::cast(r->object) : nullptr;
      if (!rec) continue;
      for (AcDbObjectId id : rec->entityIds()) {
        AcDbStub* es = id.stub();
        auto* ref = es && es->object && !es->object->isErased() ? AcDbBlockReference::cast(es->object) : nullptr;
        if (ref && ref->blockTableRecord().stub()) next.insert(ref->blockTableRecord().stub());
      }
    }
    level = std::move(next);
  }
  return !level.empty();
}

// Why a space without extents shows nothing: empty, or its blocks nested past the bound
// the host draws and measures.
std::string NothingToZoomTo(AcDbDatabase* db) {
  const int bound = AcDbBlockTableRecord::kCadhostMaxNesting;
  const AcDbObjectId space = db->currentSpaceId();
  AcDbStub* s = space.stub();
  auto* rec = s && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  if (!rec || rec->entityIds().empty()) return "\nThe drawing is empty: nothing to zoom to.\n";
  if (NestsDeeperThan(s, bound))
    return "\nNothing to zoom to: the drawing's blocks are nested deeper than " + std::to_string(bound) +
           " levels, and what lies deeper is neither shown nor measured.\n";
  return "\nNothing to zoom to: no entity of the drawing has extents.\n";
}

void ZoomExtents(AcApDocument* doc) {
  double x0, y0, x1, y1;
  if (!SpaceExtents(doc->database(), x0, y0, x1, y1)) {
    Host::Current().Print(NothingToZoomTo(doc->database()));
    return;
  }
  KeepView(doc);
  const double w = x1 - x0, h = y1 - y0;
  // A single point gets a view of one unit around it.
  if (w <= 0 && h <= 0)
    SetPlanView((x0 + x1) / 2, (y0 + y1) / 2, 1);
  else
    SetPlanView((x0 + x1) / 2, (y0 + y1) / 2, h * kMargin, w * kMargin);
}

void ZoomWindow(AcApDocument* doc, const ads_point first) {
  ads_point second;
  if (acedGetCorner(first, "\nSpecify opposite corner: ", second) != RTNORM) return;
  ads_point a, b;
  UcsToWorld(first, a);
  UcsToWorld(second, b);
  const double w = std::abs(b[0] - a[0]), h = std::abs(b[1] - a[1]);
  if (!(w > 0) || !(h > 0)) {
    Host::Current().Print("\n*Invalid window*\n");
    return;
  }
  KeepView(doc);
  SetPlanView((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, h, w);
}

void ZoomPrevious(AcApDocument* doc) {
  auto& views = doc->cadhostPreviousViews();
  if (views.empty()) {
    Host::Current().Print("\nNo previous view saved.\n");
    return;
  }
  const AcApDocument::CadhostView v = views.back();
  views.pop_back();
  SetPlanView(v.x, v.y, v.height);
}

void CmdZoom() {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc || !doc->database()) return;
  acedInitGet(0, "All Extents Previous Window");
  ads_point p;
  const int st = acedGetPoint(nullptr, "\nSpecify corner of window or [All/Extents/Previous/Window]: ", p);
  if (st == RTNORM) {
    ZoomWindow(doc, p);
    return;
  }
  if (st != RTKWORD) return;
  ACHAR kw[32];
  acedGetInput(kw, sizeof kw);
  const std::string k = kw;
  if (k == "All" || k == "Extents") {
    ZoomExtents(doc);
  } else if (k == "Previous") {
    ZoomPrevious(doc);
  } else if (k == "Window") {
    ads_point first;
    if (acedGetPoint(nullptr, "\nSpecify first corner: ", first) == RTNORM) ZoomWindow(doc, first);
  }
}

}  // namespace

void RegisterViewCommands(AcEdCommandStack& s) {
  s.addCommand("HOST_BUILTIN", "ZOOM", "ZOOM", ACRX_CMD_MODAL | ACRX_CMD_TRANSPARENT, CmdZoom);
}

}  // namespace cadhost
