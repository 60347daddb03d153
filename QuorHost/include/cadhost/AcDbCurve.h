#pragma once
// Base of curves: parameter, distance and point queries, closest points and
// splitting. Parameters are those of each class (a line's length, an arc's angle, a
// polyline's vertex index plus fraction).
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbCurve : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbCurve)
 public:
  virtual bool isClosed() const { return false; }
  virtual bool isPeriodic() const { return false; }
  virtual Acad::ErrorStatus getStartParam(double& p) const;
  virtual Acad::ErrorStatus getEndParam(double& p) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& p, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& p) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& d) const;
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                              bool extend = false) const;
  virtual Acad::ErrorStatus getArea(double& area) const;
  // Pieces between the given parameters (sorted; the ends of the curve are implied).
  virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const;
  virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curves) const;
  // The curve as plane pieces for the geometry kernel: sample points along it (arcs
  // subdivided to the chord deviation relative to their radius).
  virtual Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const;
  // New curves (in no database, owned by the caller) at the distance: positive to the
  // right of the direction of travel in the curve's plane (outwards for circles and
  // arcs). Lines, arcs, circles and light polylines; eNotApplicable for the others.
  virtual Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const;
  // The curve projected onto the plane along the direction, as a new curve in no
  // database: lines stay lines, circles and arcs become ellipses unless seen square on,
  // splines and vertex polylines keep their kind. eNotApplicable when the image is not
  // a curve of a kind the host has (a light polyline with arcs seen at a slant).
  virtual Acad::ErrorStatus getProjectedCurve(const AcGePlane& plane, const AcGeVector3d& projDir,
                                              AcDbCurve*& projCrv) const;
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projCrv) const {
    return getProjectedCurve(plane, plane.normal(), projCrv);
  }
};
