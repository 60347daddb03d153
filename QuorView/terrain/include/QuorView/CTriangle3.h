#pragma once
// Triangulation of a plain point set, turned into drawing entities: one closed 3-D
// polyline per triangle, the outline of the triangulation, or one face solid per
// triangle. The contour tracer reads its triangles too.
#include <string>

#include "QuorStd/CIntArray.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CTriangle3 {
 public:
  explicit CTriangle3(JPoint3dArray points);
  CTriangle3(const CTriangle3& other) = default;
  CTriangle3& operator=(const CTriangle3& other) = default;
  virtual ~CTriangle3();

  // Triangulates vertices 1..m_nPoint; returns the triangle count. Running it again
  // gives the same triangles.
  int Calculate();
  int isValid(JPoint3d a, JPoint3d b, JPoint3d c);
  // Entities below are owned by the caller (or by db for DrawFace).
  JImageArray Draw3dPolyline(const std::string& layer);
  JImageArray GetBorder(const std::string& layer);
  CIntArray DrawFace(const std::string& layer, JDatabase& db);
  static int AddBorderEdge(JImageArray& lines, JPoint3dArray& midpoints, JPoint3d a, JPoint3d b,
                           const std::string& layer);

  // Corner k (0..2) of triangle t as a point.
  JPoint3d Corner(int t, int k) const;

  double m_dMaxEdgeLen = 999999999.0;
  int m_nPoint = 0;
  int m_nTriangle = 0;
  JArray<dTriangle, dTriangle&> m_aTriangle;
  JArray<dVertex, dVertex&> m_aVertex;

 private:
  CTriangle3();
};
