#pragma once
// An axis-aligned box. The empty box has min above max, so adding any point makes it
// that point.
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcadErrorStatus.h"

class CADHOST_EXPORT AcDbExtents {
 public:
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& a, const AcGePoint3d& b);
  AcGePoint3d minPoint() const { return m_min; }
  AcGePoint3d maxPoint() const { return m_max; }
  Acad::ErrorStatus set(const AcGePoint3d& a, const AcGePoint3d& b);
  void addPoint(const AcGePoint3d& p);
  void addExt(const AcDbExtents& e);
  bool isValid() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }
  // The box of the eight transformed corners.
  void transformBy(const AcGeMatrix3d& m);
  bool contains(const AcGePoint3d& p) const;

 private:
  AcGePoint3d m_min, m_max;
};
