/*
 * Gives 3-D splines a common read-only view of their definition, with the storage and the
 * evaluation left to derived classes.
 */
#pragma once
// Base of the 3-D spline curves: degree, knots and control points.
#include "cadhost/AcGeCurve3d.h"
#include "cadhost/AcGeKnotVector.h"

class CADHOST_EXPORT AcGeSplineEnt3d : public AcGeCurve3d {
 public:
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kSplineEnt3d || AcGeCurve3d::isKindOf(id); }
  virtual int degree() const = 0;
  virtual bool isRational() const = 0;
  virtual int numControlPoints() const = 0;
  virtual AcGePoint3d controlPointAt(int index) const = 0;
  virtual int numKnots() const = 0;
  virtual double knotAt(int index) const = 0;
  // Implementations must return knots that outlive the call, such as a member, never a local.
  virtual const AcGeKnotVector& knots() const = 0;
};
