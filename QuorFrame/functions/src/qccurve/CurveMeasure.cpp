// Measuring along one curve of the run's output: distance or parameter at a point, the
// closest point, the point at a distance or parameter, the length or end parameter.
#include "QuorFrame/CRunJImage.h"
#include "QuorView/JCurve.h"
#include "QuorView/JPolyLine.h"
#include "platform/NumText.h"
#include "qccurve/CurveArgs.h"

using namespace qccurve;

namespace {

std::string Flag(int ok) { return plat::CFormat("%d", ok); }

}  // namespace

void CRunJImage::CurveDistAtPoint() {
  const int id = PInt(0);
  const JPoint3d p = PPoint(1);
  const bool paramMode = PInt(2) > 0;
  JCurve* c = Curve(id);
  if (!c) return;  // no result: the caller's list stays as it was
  double value = 0, param = 0;
  JPoint3d closest(0, 0, 0);
  int ok = 0;
  if (c->IsA() == "POLYLINE") {
    auto* pl = static_cast<JPolyLine*>(c);
    if (paramMode)
      ok = pl->getParamAtPoint(p, closest, value);
    else
      ok = pl->getDistAtPoint(p, closest, value, param, 1);
  } else if (paramMode) {
    ok = c->getParamAtPoint(p, value);
  } else {
    ok = c->getDistAtPoint(p, value, 1);
  }
  Set(Flag(ok));
  Add(Num(value));
  Add(PtText(closest));
  Add(Num(param));
}

void CRunJImage::CurveClosestPoint() {
  const int id = PInt(0);
  const JPoint3d p = PPoint(1);
  JCurve* c = Curve(id);
  if (!c) return;
  JPoint3d closest(0, 0, 0);
  const int ok = c->getClosestPoint(p, closest, 1);
  Set(Flag(ok));
  Add(PtText(closest));
}

void CRunJImage::CurvePointAtDist() {
  const int id = PInt(0);
  const double d = PNum(1);
  const bool paramMode = PInt(2) > 0;
  JCurve* c = Curve(id);
  if (!c) return;
  JPoint3d p(0, 0, 0);
  const int ok = paramMode ? c->getPointAtParam(d, p) : c->getPointAtDist(d, p, 1);
  Set(Flag(ok));
  Add(PtText(p));
}

void CRunJImage::CurveEndDist() {
  const int id = PInt(0);
  const bool paramMode = PInt(1) > 0;
  JCurve* c = Curve(id);
  if (!c) return;
  double v = 0;
  const int ok = paramMode ? c->getEndParam(v) : c->getEndDist(v, 1);
  Set(Flag(ok));
  Add(Num(v));
}
