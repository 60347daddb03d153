#pragma once
// Kinds of the geometry library's entities, for isKindOf and type().
#include "cadhost/AcArray.h"
#include "cadhost/CadHostExport.h"

class AcGeVector2d;
typedef AcArray<void*> AcGeVoidPointerArray;
typedef AcArray<AcGeVector2d> AcGeVector2dArray;

struct AcGe {
  enum EntityId {
    kEntity3d,
    kCurve3d,
    kLinearEnt3d,
    kLine3d,
    kLineSeg3d,
    kCircArc3d,
    kEllipArc3d,
    kSplineEnt3d,
    kNurbCurve3d,
    kCompositeCrv3d,
    kEntity2d,
    kCurve2d,
    kLinearEnt2d,
    kLine2d,
    kLineSeg2d,
    kCircArc2d,
    kEllipArc2d,
    kSplineEnt2d,
    kNurbCurve2d,
  };
};
