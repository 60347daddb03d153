#pragma once
// The axis-aligned 3-D box of entities, solids and point sets. The all-zero box is the
// empty one; the first point added makes a tiny valid box around itself.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}
class JRect;

class QUORVIEW_EXPORT JBoundingBox {
 public:
  JBoundingBox();
  // Ordered per axis.
  JBoundingBox(const double& x1, const double& x2, const double& y1, const double& y2,
               const double& z1, const double& z2);
  JBoundingBox(const JPoint3d& a, const JPoint3d& b);
  JBoundingBox(const JBoundingBox& other);
  virtual ~JBoundingBox();
  JBoundingBox& operator=(const JBoundingBox& other);

  void clear();
  // ptMin = (x1, y1, z1), ptMax = (x2, y2, z2), not ordered.
  void SetLimits(const double& x1, const double& x2, const double& y1, const double& y2,
                 const double& z1, const double& z2);
  double XMin() const { return ptMin.x; }
  double YMin() const { return ptMin.y; }
  double ZMin() const { return ptMin.z; }
  double XMax() const { return ptMax.x; }
  double YMax() const { return ptMax.y; }
  double ZMax() const { return ptMax.z; }
  double x() const { return ptMax.x - ptMin.x; }  // signed extents
  double y() const { return ptMax.y - ptMin.y; }
  double z() const { return ptMax.z - ptMin.z; }
  JPoint3d XYZ() const;  // absolute extents
  JPoint3d Center() const;
  double radius2() const;  // a quarter of the squared diagonal
  double radius() const;

  void AddBox(const JPoint3d& p);
  void AddBox(const JBoundingBox& b);
  void AddBox(double d);  // grows by d on every side
  void extend(double f);  // each extent becomes (1 + f) times as large

  // 1 when inside +-1e30 and some axis has an extent above 2*tol.
  int isValid(double tol = 0) const;
  int isValidBox() const;  // positive extent on all three axes
  JRect GetRect() const;   // plan extent, degenerate sides widened
  int IsIntersect(const JBoundingBox& b) const;
  int PtInBox(const JPoint3d& p) const;
  bool Contains(const JPoint3d& p) const;
  int IsIncludeThisBox(const JBoundingBox& b) const;

  // The point texts of ptMin and ptMax joined by ":".
  virtual std::string GetDataToString() const;
  virtual int SetDataByString(const std::string& text);
  // Version 0, ptMin, ptMax in the point's archive form.
  int ESerialize(plat::CArchive& ar);

  JPoint3d ptMax;
  JPoint3d ptMin;
};
