#pragma once
// Plane and point helpers between the host's geometry types and the suite's.
#include <cstdint>
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"
#include "cadhost/adsdef.h"

class AcDbCurve;

// The class library's integer point (pixels, y down), beside its CRect.
#ifndef QUOR_CPOINT_DEFINED
#define QUOR_CPOINT_DEFINED
struct CPoint {
  int32_t x = 0;
  int32_t y = 0;
  CPoint() = default;
  CPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
};
#endif

class QUORCADSTD_EXPORT CAcGeo3D {
 public:
  CAcGeo3D() = default;
  CAcGeo3D(const CAcGeo3D&) = default;
  CAcGeo3D& operator=(const CAcGeo3D&) = default;
  virtual ~CAcGeo3D();

  static JPoint3dArray Ac2J(AcArray<AcGePoint2d>& points);
  // Direction of a→b in the XY plane in [0, 2π); differences below 1e-5 count as 0. Flag 0
  // gives the opposite direction.
  static double GetAngle(AcGePoint3d a, AcGePoint3d b, int flag);
  // In the XY plane with flag 0, in space otherwise.
  static double GetLength(AcGePoint3d a, AcGePoint3d b, int flag);
  static AcGePoint3d GetLineMidPoint(const AcGePoint3d& a, const AcGePoint3d& b);
  // Lowest and highest X and Y; both take the first point's Z. An empty list changes neither.
  static void GetPtMaxAndMin(AcArray<AcGePoint3d> points, AcGePoint3d& low, AcGePoint3d& high);
  // The foot of the perpendicular from c on the line through a and b.
  static AcGePoint3d GetUprightPoint(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c);
  static void MovePtTo(AcGePoint3d& point, double distance, double angle);
  static void MovePtTo(AcGePoint2d& point, double distance, double angle);
  static AcGePoint2d Point3dTo2d(AcGePoint3d point);
  static JPoint3d PointAcGe2J(AcGePoint3d point);
  static JPoint3dArray PointAcGe2J(const AcArray<AcGePoint3d>& points);
  static void ptAcge2Ads(ads_point out, AcGePoint3d point);
  static AcGePoint3d ptAds2Acge3d(const ads_point point);

  // ---- geometry between model and host: values, lists, matrices, text forms ----
  // Host vectors travel on the model side as points. Matrices are copied entry for
  // entry: the model applies its linear part by rows and the host by columns, so a
  // rotation reaches the other side reversed; callers that convert rotations count on it.
  static JPoint3d Ac2J(AcGePoint3d point);
  static JPoint3d Ac2J(AcGePoint2d point);
  static JPoint3dArray Ac2J(const AcArray<AcGePoint3d>& points);
  static JRect Ac2J(const AcDbExtents& extents);
  static AcDbExtents J2Ac(const JRect& rect);
  static JPoint3d PointAcGeVector3d2J(AcGeVector3d vector);
  static JPoint3dArray PointAcGeVector3d2J(const AcArray<AcGeVector3d>& vectors);
  static AcGePoint3d PointJ2AcGe(const JPoint3d& point);
  static AcGePoint2d PointJ2AcGePoint2d(const JPoint3d& point);
  static AcGeVector3d PointJ2AcGeVector3d(const JPoint3d& point);
  static AcArray<AcGePoint3d> PointJ2AcGe(JPoint3dArray& points);
  static AcArray<AcGePoint2d> PointJ2AcGePoint2d(JPoint3dArray& points);
  static AcArray<AcGeVector3d> PointJ2AcGeVector3d(JPoint3dArray& points);
  static AcGePoint3d Point2dTo3d(AcGePoint2d point);
  static JMatrix MatrixAcGe2J(const AcGeMatrix3d& matrix);
  // rebuild != 0 first recomposes the matrix from its rotation, scale and move, which
  // drops any shear the host could not take.
  static AcGeMatrix3d MatrixJ2AcGe(const JMatrix& matrix, int rebuild);
  // The same motion on the other side: the linear part transposed, the move kept. For
  // placing things where the model's matrix puts them (and reading a host transform
  // as the model applies it).
  static AcGeMatrix3d TransformJ2AcGe(const JMatrix& matrix);
  static JMatrix TransformAcGe2J(const AcGeMatrix3d& matrix);
  // "x,y,z" with trailing zeros trimmed; a list joins its points by ":".
  static std::string SetAcGePoint3D(AcGePoint3d point);
  static std::string SetAcGeVector3D(AcGeVector3d vector);
  static std::string SetAcGePoint3D(const AcArray<AcGePoint3d>& points);
  // Missing or unreadable coordinates read as 0.
  static AcGePoint3d GetAcGePoint3D(const std::string& text);
  static AcGeVector3d GetAcGeVector3D(const std::string& text);
  static int GetAcGePoint3D(const std::string& text, AcArray<AcGePoint3d>& points);

  // ---- host-side measurements and constructions ----
  static double GetAngleFromPt3(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3);
  static double GetAreaFromPt3(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3);
  static double GetDistance(AcGePoint3d a, AcGePoint3d b, AcGePoint3d c);
  // k = 1e10 and vertical = 1 for a vertical plan line.
  static void GetSlope(AcGePoint3d p1, AcGePoint3d p2, double& k, int& vertical);
  static void GetMaxDisPt(const AcArray<AcGePoint3d>& points, AcGePoint3d& pa, AcGePoint3d& pb);
  static int ComparePoint(AcGePoint3d a, AcGePoint3d b, double tol);
  static void GetPlaneIJKValue(double& i, double& j, double& k, AcGePoint3d p1, AcGePoint3d p2,
                               AcGePoint3d p3);
  static void GetPlaneEquation(double& a, double& b, double& c, double& d, AcGePoint3d p1,
                               AcGePoint3d p2, AcGePoint3d p3);
  static double GetPlanePointZValueByXYPoint(AcGePoint3d& p, AcGePoint3d p1, AcGePoint3d p2,
                                             AcGePoint3d p3);
  static AcGePoint2d GetLineMidPoint(const AcGePoint2d& a, const AcGePoint2d& b);
  static AcGePoint3d GetLinePartPoint(AcGePoint3d a, AcGePoint3d b, int m, int n);
  static AcGePoint2d GetLinePartPoint(AcGePoint2d a, AcGePoint2d b, int m, int n);
  static AcGePoint3d GetMirrorPoint(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p);
  // flag != 0: the parallel on the left of p1→p2.
  static void GetParallelLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d& q1, AcGePoint3d& q2,
                              double dist, int flag);
  static void MovePtTo(AcGePoint3d& point, AcGePoint3d from, AcGePoint3d to);
  static void MovePtTo(AcGePoint2d& point, AcGePoint2d from, AcGePoint2d to);
  static AcGePoint3d Polar(AcGePoint3d p, double angle, double dist);
  static AcGePoint2d Polar(AcGePoint2d p, double angle, double dist);
  static void RotatePoint(AcGePoint3d base, AcGePoint3d& p, double angle);
  // Screen coordinates (y down): the angle turns the other way; the result is truncated.
  static void RotatePoint(CPoint base, CPoint& p, double angle);
  static void ScalePoint(AcGePoint3d& p, AcGePoint3d base, double factor);
  static void ScalePoint(AcGePoint2d& p, AcGePoint2d base, double factor);
  static void SwapPoint(AcGePoint3d& a, AcGePoint3d& b);
  static void SwapPoint(AcGePoint2d& a, AcGePoint2d& b);
  // The incoming bulge's sign chooses the direction; p1, p2 and bulge receive the segment.
  static int ArcToPoly(AcGePoint3d centre, double r, double a0, double a1, AcGePoint3d& p1,
                       AcGePoint3d& p2, double& bulge);
  // The arc runs counter-clockwise from a0 to a1. A bulge of 0 has no arc.
  static int PolyToArc(AcGePoint3d p1, AcGePoint3d p2, double bulge, AcGePoint3d& centre, double& r,
                       double& a0, double& a1);
  static int CalcFillet(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, double r, AcGePoint3d& o1,
                        AcGePoint3d& o2, AcGePoint3d& o3, double* value);
  static int IsLineArcIntersect(AcGePoint3d& out, AcGePoint3d p1, AcGePoint3d p2,
                                AcGePoint3d centre, double v1, double v2, double v3);
  // Does nothing: what lengthening it should do was never settled.
  static void ExtendLine(AcGePoint3d& a, AcGePoint3d& b, double length, int flag);

  // ---- host-side relations and tests ----
  // 1 on the segment, 0 on its line outside it, -1 off the line.
  static int PtInLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p, double tol);
  static int PtOnLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p, double tol);
  static int PtOnLine(AcGePoint2d a, AcGePoint2d b, AcGePoint2d p, double tol);
  // 1 left of a→b, -1 right, 0 on the segment or undecided.
  static int PtUpDownLine(AcGePoint3d a, AcGePoint3d b, AcGePoint3d p);
  // 1 crossing on both segments, 3 on the first only, 4 on the second only, 0 on neither,
  // 2 collinear overlap (out untouched), -1 parallel apart (or joined at an end: 1).
  static int GetLineInterSect(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, AcGePoint3d p4,
                              AcGePoint3d& out);
  // Joins the collinear segments a–b and c–d into the longest one held in a and b.
  static int LineLapover(AcGePoint3d& a, AcGePoint3d& b, AcGePoint3d c, AcGePoint3d d);
  // 1 inside or on the polygon (closed or not), 0 outside or with fewer than 3 points.
  static int PtInPtArray(AcArray<AcGePoint2d> polygon, AcGePoint2d p, double tol);
  static int PtInPtArray(AcArray<AcGePoint3d> polygon, AcGePoint3d p, double tol);

  // ---- host-side lists and curves ----
  static void SortPtInLine(AcArray<AcGePoint3d>& points, AcGePoint3d base);
  static void SortPtInArc(AcArray<AcGePoint3d>& points, AcGePoint3d centre, double a0, double a1);
  static void RemoveArraySamePoint(AcArray<AcGePoint3d>& points);
  static int GetCurveTwoNearPointByBasePoint(AcGePoint3d& before, AcGePoint3d& after,
                                             AcDbCurve* curve, AcGePoint3d base);
  // z from the three nearest elevation-point blocks around p; 0 when fewer than three.
  static int GetGcByPoint(AcGePoint3d& p);
};
