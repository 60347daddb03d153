#pragma once
// Where a point lies against a flat area, found through its boundary sorted into bands
// across the area: the few edges near the point are looked at, not every triangle.
#include <memory>
#include <vector>

#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"

namespace cadbody {

struct BrepData;

class AreaIndex {
 public:
  // Null when the data is no flat area (a closed body, or faces in several planes).
  static std::shared_ptr<const AreaIndex> Build(const BrepData& d);
  // -1 outside, 0 on the boundary (within tol, height above the plane included), 1 inside.
  int Locate(const AcGePoint3d& p, double tol) const;

 private:
  struct Segment {
    double x1, y1, x2, y2;
  };
  AcGePoint3d m_origin;
  AcGeVector3d m_ex, m_ey, m_n;
  std::vector<Segment> m_segs;
  double m_y0 = 0, m_band = 1;
  std::vector<std::vector<int>> m_bands;
  int BandOf(double y) const;
};

// The index kept with the data, made the first time it is asked for; null as above.
const AreaIndex* AreaIndexOf(const BrepData& d);

}  // namespace cadbody
