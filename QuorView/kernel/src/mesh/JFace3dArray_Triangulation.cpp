#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"

namespace {

double Dot3(const JPoint3d& a, const JPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

JPoint3d Cross3(const JPoint3d& a, const JPoint3d& b) {
  return JPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Whether triangle a, b, c winds the same way as the normal n, strictly.
bool WindsAlong(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& n) {
  return Dot3(Cross3(b - a, c - a), n) > 0;
}

// The diagonal of a quadrilateral that lies inside it: 0 for 0-2, 1 for 1-3. A concave
// quad must be split from its reflex corner, or the two faces overlap. Outlines with
// no inside diagonal (crossed or flat) keep the 0-2 split.
int InsideDiagonal(const JVertexArray& q) {
  const JPoint3d& p0 = q[0].m_ptPos;
  const JPoint3d& p1 = q[1].m_ptPos;
  const JPoint3d& p2 = q[2].m_ptPos;
  const JPoint3d& p3 = q[3].m_ptPos;
  // Newell's normal: the quad's area vector whatever corner is reflex.
  JPoint3d n(0, 0, 0);
  const JPoint3d* c[4] = {&p0, &p1, &p2, &p3};
  for (int i = 0; i < 4; ++i) {
    const JPoint3d& a = *c[i];
    const JPoint3d& b = *c[(i + 1) % 4];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  if (WindsAlong(p0, p1, p2, n) && WindsAlong(p2, p3, p0, n)) return 0;
  if (WindsAlong(p1, p2, p3, n) && WindsAlong(p3, p0, p1, n)) return 1;
  return 0;
}

}  // namespace

int JFace3dArray::TriangleProcess(JVertexArray& poly, int bTriangulate) {
  const int n = poly.GetSize();
  if (n < 2) return 0;
  if (!bTriangulate || n == 3) {
    Add(JFace3d(poly));
    return 1;
  }
  if (n == 4) {
    const int d = InsideDiagonal(poly);
    Add(JFace3d(JVertexArray(poly[d], poly[d + 1], poly[d + 2], 0)));
    Add(JFace3d(JVertexArray(poly[d + 2], poly[(d + 3) % 4], poly[d], 0)));
    return 2;
  }
  if (!CGeometry3D::TriangleProcess(poly)) return 0;
  int added = 0;
  for (int k = 0; k + 2 < poly.GetSize(); k += 3) {
    Add(JFace3d(JVertexArray(poly[k], poly[k + 1], poly[k + 2], 0)));
    ++added;
  }
  return added;
}

int JFace3dArray::Triangle(JPoint3dArray& pts, JPoint3dArray& normals, JPoint3dArray& textures) {
  int added = 0;
  for (int k = 0; k + 2 < pts.GetSize(); k += 3) {
    JPoint3dArray p, nrm, tex;
    for (int i = k; i < k + 3; ++i) {
      p.Add(pts[i]);
      if (i < normals.GetSize()) nrm.Add(normals[i]);
      if (i < textures.GetSize()) tex.Add(textures[i]);
    }
    Add(JFace3d(JVertexArray(p, nrm, tex)));
    ++added;
  }
  return added;
}
