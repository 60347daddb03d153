#pragma once
// Solids for the boolean tests: boxes (their sides cut into quadrilaterals), spheres,
// prisms whose wall corners sit a rounding error off their caps, and terrain slabs with
// the volume under their surface.
#include <cmath>

#include "QuorView/JSolid.h"

namespace testsolid {

inline void Quad(JSolid& s, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d) {
  JPoint3dArray pts(a, b, c, d);
  s.m_Faces.Add(JFace3d(JVertexArray(pts)));
}

// A box with outward faces; with n > 1 each side is cut into n x n quadrilaterals.
inline JSolid* Box(double x0, double y0, double z0, double x1, double y1, double z1, int n = 1) {
  auto* s = new JSolid;
  auto lerp = [](double a, double b, int i, int n) { return a + (b - a) * i / n; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double ua = lerp(x0, x1, i, n), ub = lerp(x0, x1, i + 1, n);
      const double va = lerp(y0, y1, j, n), vb = lerp(y0, y1, j + 1, n);
      const double ya = lerp(y0, y1, i, n), yb = lerp(y0, y1, i + 1, n);
      const double za = lerp(z0, z1, j, n), zb = lerp(z0, z1, j + 1, n);
      const double xa = lerp(x0, x1, j, n), xb = lerp(x0, x1, j + 1, n);
      const double zza = lerp(z0, z1, i, n), zzb = lerp(z0, z1, i + 1, n);
      // bottom and top
      Quad(*s, {ua, va, z0}, {ua, vb, z0}, {ub, vb, z0}, {ub, va, z0});
      Quad(*s, {ua, va, z1}, {ub, va, z1}, {ub, vb, z1}, {ua, vb, z1});
      // x sides
      Quad(*s, {x0, ya, za}, {x0, ya, zb}, {x0, yb, zb}, {x0, yb, za});
      Quad(*s, {x1, ya, za}, {x1, yb, za}, {x1, yb, zb}, {x1, ya, zb});
      // y sides
      Quad(*s, {xa, y0, zza}, {xb, y0, zza}, {xb, y0, zzb}, {xa, y0, zzb});
      Quad(*s, {xa, y1, zza}, {xa, y1, zzb}, {xb, y1, zzb}, {xb, y1, zza});
    }
  }
  return s;
}

// A closed triangle mesh of a sphere: `rings` latitude bands, `segments` around.
inline JSolid* Sphere(double cx, double cy, double cz, double r, int rings, int segments) {
  auto* s = new JSolid;
  auto at = [&](int i, int j) {
    const double th = M_PI * i / rings, ph = 2 * M_PI * j / segments;
    return JPoint3d(cx + r * std::sin(th) * std::cos(ph), cy + r * std::sin(th) * std::sin(ph),
                    cz + r * std::cos(th));
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const JPoint3d a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (i > 0) s->m_Faces.Add(JFace3d(a, b, d));
      if (i + 1 < rings) s->m_Faces.Add(JFace3d(b, c, d));
    }
  }
  return s;
}

// An n-sided prism standing on z0 up to z1 (a cylinder as the solid primitives mesh
// it): caps are single polygons with their corners exactly in the cap planes, while the
// wall's corners sit up to `off` (1e-15 in the plate case) above or below them.
inline JSolid* Cylinder(double cx, double cy, double z0, double z1, double r, int n, double off) {
  auto* s = new JSolid;
  auto at = [&](int k, double z) {
    const double a = 2 * M_PI * (k % n) / n;
    return JPoint3d(cx + r * std::cos(a), cy + r * std::sin(a), z);
  };
  JPoint3dArray bottom, top;
  for (int k = 0; k < n; ++k) {
    bottom.Add(at(n - k, z0));
    top.Add(at(k, z1));
  }
  s->m_Faces.Add(JFace3d(JVertexArray(bottom)));
  s->m_Faces.Add(JFace3d(JVertexArray(top)));
  for (int k = 0; k < n; ++k) {
    const double e0 = off * ((k % 3) - 1), e1 = off * (((k + 1) % 3) - 1);
    Quad(*s, at(k, z0 + e0), at(k + 1, z0 + e1), at(k + 1, z1 - e1), at(k, z1 - e0));
  }
  return s;
}

// A closed terrain slab: an n x n grid of squares of side `cell` from (x0, y0), each cut
// into the triangles (i, j)-(i+1, j)-(i+1, j+1) and (i, j)-(i+1, j+1)-(i, j+1), on
// heights h(i, j), with vertical sides down to `bottom` and a bottom of two triangles
// whose edges meet the sides' corners in the middle (as surveyed slabs are built).
template <class H>
inline JSolid* Terrain(double x0, double y0, double cell, int n, double bottom, H h) {
  auto* s = new JSolid;
  auto p = [&](int i, int j) { return JPoint3d(x0 + cell * i, y0 + cell * j, h(i, j)); };
  auto down = [&](JPoint3d q) { return JPoint3d(q.x, q.y, bottom); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s->m_Faces.Add(JFace3d(p(i, j), p(i + 1, j), p(i + 1, j + 1)));
      s->m_Faces.Add(JFace3d(p(i, j), p(i + 1, j + 1), p(i, j + 1)));
    }
  for (int k = 0; k < n; ++k) {
    Quad(*s, p(k, 0), down(p(k, 0)), down(p(k + 1, 0)), p(k + 1, 0));
    Quad(*s, p(n, k), down(p(n, k)), down(p(n, k + 1)), p(n, k + 1));
    Quad(*s, p(k + 1, n), down(p(k + 1, n)), down(p(k, n)), p(k, n));
    Quad(*s, p(0, k + 1), down(p(0, k + 1)), down(p(0, k)), p(0, k));
  }
  const JPoint3d a = down(p(0, 0)), b = down(p(n, 0)), c = down(p(n, n)), d = down(p(0, n));
  s->m_Faces.Add(JFace3d(a, d, c));
  s->m_Faces.Add(JFace3d(a, c, b));
  return s;
}

// Volume under the terrain's triangles down to z over the squares [i0, i1) x [j0, j1):
// a prism over a triangle holds its area times the mean of its corner heights.
template <class H>
inline double VolumeUnder(double cell, int i0, int i1, int j0, int j1, double z, H h) {
  double v = 0;
  for (int i = i0; i < i1; ++i)
    for (int j = j0; j < j1; ++j)
      v += cell * cell / 2 *
           ((h(i, j) + h(i + 1, j) + h(i + 1, j + 1)) / 3 +
            (h(i, j) + h(i + 1, j + 1) + h(i, j + 1)) / 3 - 2 * z);
  return v;
}

}  // namespace testsolid
