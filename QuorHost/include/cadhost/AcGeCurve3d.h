#pragma once
// Base of the free-standing 3-D curves of the geometry library. A curve maps its
// parameter interval to points; the base answers lengths, closest points and samples
// from evalPoint, and each kind overrides what it knows exactly.
#include "cadhost/AcGe.h"
#include "cadhost/AcGeInterval.h"
#include "cadhost/AcGeMatrix3d.h"

class CADHOST_EXPORT AcGeCurve3d {
 public:
  virtual ~AcGeCurve3d() = default;
  virtual AcGe::EntityId type() const = 0;
  virtual bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity3d || id == AcGe::kCurve3d; }
  // A new curve of the same kind, owned by the caller.
  virtual AcGeCurve3d* copy() const = 0;
  virtual AcGeCurve3d& transformBy(const AcGeMatrix3d& m) = 0;

  virtual void getInterval(AcGeInterval& range) const = 0;
  virtual AcGePoint3d evalPoint(double param) const = 0;
  // The point and its first numDeriv derivatives (up to 2).
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivs) const;
  virtual AcGeVector3d firstDeriv(double param) const;
  bool hasStartPoint(AcGePoint3d& p) const;
  bool hasEndPoint(AcGePoint3d& p) const;
  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  // Arc length between two parameters (the whole curve without arguments).
  virtual double length(double fromParam, double toParam, double tol = 1e-10) const;
  double length() const;
  // The parameter a distance along the curve from the datum parameter.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = 1e-10) const;
  // The nearest point of the curve (its parameter through paramOf).
  virtual AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  virtual double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // On the curve within the tolerance (scaled by the curve's size); the parameter too.
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isOn(const AcGePoint3d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
  // numSample points evenly spaced in parameter (at least 2).
  void getSamplePoints(int numSample, AcGePoint3dArray& points) const;
  // Points spaced so that the chord leaves the curve by at most approxEps.
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& points,
                               AcGeDoubleArray& params) const;

 protected:
  // A size for relative tolerances: the reach of coarse samples.
  virtual double sizeHint() const;
  // How many even samples find the nearest point's neighbourhood.
  virtual int searchSamples() const { return 256; }
};
