#pragma once
// Curves joined end to end. The composite keeps its own copies of the pieces it is
// given (the caller still owns and deletes its own); its parameter runs through the
// pieces' intervals one after the other.
#include <memory>
#include <vector>
#include "cadhost/AcGeCurve3d.h"

class CADHOST_EXPORT AcGeCompositeCurve3d : public AcGeCurve3d {
 public:
  AcGeCompositeCurve3d() = default;
  explicit AcGeCompositeCurve3d(const AcGeVoidPointerArray& curveList);
  AcGeCompositeCurve3d(const AcGeCompositeCurve3d& other);
  AcGeCompositeCurve3d& operator=(const AcGeCompositeCurve3d& other);
  AcGe::EntityId type() const override { return AcGe::kCompositeCrv3d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kCompositeCrv3d || AcGeCurve3d::isKindOf(id); }
  AcGeCurve3d* copy() const override { return new AcGeCompositeCurve3d(*this); }
  AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

  // The pieces (owned by the composite: do not delete them).
  void getCurveList(AcGeVoidPointerArray& curveList) const;
  int numCurves() const { return static_cast<int>(m_curves.size()); }
  AcGeCompositeCurve3d& setCurveList(const AcGeVoidPointerArray& curveList);
  // The piece holding the global parameter and the parameter within it.
  double globalToLocalParam(double param, int& segNum) const;
  double localToGlobalParam(double param, int segNum) const;

  void getInterval(AcGeInterval& range) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGeVector3d firstDeriv(double param) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  using AcGeCurve3d::length;
  AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  std::vector<std::unique_ptr<AcGeCurve3d>> m_curves;
  std::vector<double> m_starts;  // global parameter where each piece begins
};
