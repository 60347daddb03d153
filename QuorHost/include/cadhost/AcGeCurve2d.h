#pragma once
// Base of the free-standing plane curves of the geometry library.
#include "cadhost/AcGe.h"
#include "cadhost/AcGeInterval.h"
#include "cadhost/AcGePoint2d.h"

class CADHOST_EXPORT AcGeCurve2d {
 public:
  virtual ~AcGeCurve2d() = default;
  virtual AcGe::EntityId type() const = 0;
  virtual bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity2d || id == AcGe::kCurve2d; }
  virtual AcGeCurve2d* copy() const = 0;
  virtual void getInterval(AcGeInterval& range) const = 0;
  virtual AcGePoint2d evalPoint(double param) const = 0;
  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  bool hasStartPoint(AcGePoint2d& p) const;
  bool hasEndPoint(AcGePoint2d& p) const;
  // The nearest point, by sampling and refinement (kinds override it exactly).
  virtual AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return closestPointTo(p, tol).distanceTo(p);
  }
};
