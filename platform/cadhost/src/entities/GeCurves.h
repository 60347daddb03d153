#pragma once
// Drawing curves as free-standing geometry curves, for the computations that work on
// any curve (intersections of ellipses and splines, projections).
#include <memory>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcGeCurve3d.h"

namespace cadgeom {
// Null for entities that are not curves of a kind known here.
std::unique_ptr<AcGeCurve3d> geCurveOf(const AcDbEntity* e);
}  // namespace cadgeom
