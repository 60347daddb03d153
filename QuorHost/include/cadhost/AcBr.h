#pragma once
// Statuses and enumerations of the boundary-representation interface.
#include "cadhost/AcadErrorStatus.h"

namespace AcBr {
using ErrorStatus = Acad::ErrorStatus;
constexpr ErrorStatus eOk = Acad::eOk;
constexpr ErrorStatus eNotImplementedYet = Acad::eNotImplementedYet;
constexpr ErrorStatus eNotApplicable = Acad::eNotApplicable;
constexpr ErrorStatus eInvalidInput = Acad::eInvalidInput;
constexpr ErrorStatus eDegenerateTopology = Acad::eDegenerateGeometry;
constexpr ErrorStatus eUninitialisedObject = Acad::eNullObjectPointer;
enum Relation { kUnknown = 0, kOutside = 1, kInside = 2, kBoundary = 3 };
enum Element2dShape { kDefault = 0, kAllPolygons = 1, kAllQuadrilaterals = 2, kAllTriangles = 3 };
}  // namespace AcBr
