#pragma once
// Plane and point helpers between the host's geometry types and the suite's.
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/adsdef.h"

class QUORCADSTD_EXPORT CAcGeo3D {
 public:
  CAcGeo3D() = default;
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
};
