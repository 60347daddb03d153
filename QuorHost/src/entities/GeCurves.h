#pragma once
// Drawing curves as free-standing geometry curves, for the computations that work on
// any curve (intersections of ellipses and splines, projections).
#include <memory>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcGeCurve3d.h"
#include "cadhost/AcGeEllipArc3d.h"

namespace cadgeom {
// Null for entities that are not curves of a kind known here.
std::unique_ptr<AcGeCurve3d> geCurveOf(const AcDbEntity* e);
// The entity that an elliptical arc of src becomes under an affine map (new, in no
// database, with src's properties); null when the map flattens it.
AcDbCurve* conicImage(const AcDbCurve* src, AcGeEllipArc3d e, const AcGeMatrix3d& m, bool full);
}  // namespace cadgeom
