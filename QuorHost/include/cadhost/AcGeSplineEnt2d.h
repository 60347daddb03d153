/*
 * Lets callers read a plane spline's definition without knowing its concrete class; it stores
 * nothing, so derived classes supply the data.
 */
#pragma once
// Base of the plane spline curves: degree, knots and control points.
#include "cadhost/AcGeCurve2d.h"
#include "cadhost/AcGeKnotVector.h"

class CADHOST_EXPORT AcGeSplineEnt2d : public AcGeCurve2d {
 public:
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kSplineEnt2d || AcGeCurve2d::isKindOf(id); }
  virtual int degree() const = 0;
  virtual bool isRational() const = 0;
  virtual int numControlPoints() const = 0;
  virtual AcGePoint2d controlPointAt(int index) const = 0;
  virtual int numKnots() const = 0;
  virtual double knotAt(int index) const = 0;
  // Returned by reference, so it must not be used after the curve is gone.
  virtual const AcGeKnotVector& knots() const = 0;
};
