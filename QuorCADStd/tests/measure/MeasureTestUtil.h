#pragma once
// What the measuring tests share: the site offset and light polylines from plan points.
#include <vector>

#include "cadhost/AcDbPolyline.h"

namespace measuretest {

inline const AcGeVector3d kSite(512345.25, 4012345.75, 0);

inline AcDbPolyline* Pline(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges,
                           const AcGeVector3d& at, double elevation = 0, bool closed = false) {
  auto* p = new AcDbPolyline;
  for (size_t i = 0; i < pts.size(); ++i)
    p->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(pts[i].x + at.x, pts[i].y + at.y),
                   i < bulges.size() ? bulges[i] : 0);
  p->setElevation(elevation);
  p->setClosed(closed);
  return p;
}

}  // namespace measuretest
