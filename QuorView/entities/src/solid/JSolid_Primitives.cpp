// Primitive solids: box, disc, sphere, cylinder and elliptic frustum, built about the
// local origin and then placed by the solid's pending placement.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JVertex.h"
#include "core/AngleConst.h"
#include "solid/SolidTol.h"

namespace {

using quorsolid::kTol;
using quorview::k2Pi;

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Pieces of a full turn at radius r for the smoothing pair; 0 when none can be had.
int TurnCount(double r, double smooth, double smoothLen) {
  double step = 0;
  const int n = JCircle::GetSmoothPreAng(step, r, 0, k2Pi, smooth, smoothLen);
  return n > 0 ? n : 0;
}

// Parameters of a run from a to b in n steps, summed as the ring and band builders sum
// them, so faces keep the names those builders give; the last is exactly b.
std::vector<double> Steps(double a, double b, int n) {
  std::vector<double> out;
  const double step = std::fabs(b - a) / n;
  double t = a;
  for (;;) {
    const bool last = t > b - kTol || static_cast<int>(out.size()) >= n;
    out.push_back(last ? b : t);
    if (last) break;
    t += step;
  }
  return out;
}

// Points on an ellipse at z for the turn parameters, each computed once; the last
// parameter (a full turn) is the first point again, bit for bit. Radii too small to
// matter make one point.
std::vector<JPoint3d> Ring(const std::vector<double>& us, double rx, double ry, double z) {
  std::vector<JPoint3d> ring;
  const bool point = std::max(rx, ry) <= kTol;
  for (std::size_t j = 0; j + 1 < us.size(); ++j)
    ring.push_back(point ? JPoint3d(0, 0, z)
                         : JPoint3d(rx * std::cos(us[j]), ry * std::sin(us[j]), z));
  ring.push_back(ring.front());
  return ring;
}

bool Same(const JPoint3d& a, const JPoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A flat cap through the ring's points (the closing repeat left out of the polygon),
// with the surface's normals, triangulated and outlined as the polygon form does it.
void Cap(JSolid& part, const std::vector<double>& us, const std::vector<JPoint3d>& ring) {
  JVertexArray chain;
  for (std::size_t j = 0; j < ring.size(); ++j) {
    JVertex v = part.PointAtPara(us[j], 0);
    v.m_ptPos = ring[j];
    chain.Add(v);
  }
  part.AddEdge(chain);
  chain.RemoveAt(chain.GetSize() - 1);
  JFace3dArray added;
  added.TriangleProcess(chain, 1);
  added.SortVertexByVector();
  for (int f = 0; f < added.GetSize(); ++f) part.AddFace(added[f]);
}

// Cells between rows of shared points (rows[i][j] at parameters us[j], vs[i]), two
// triangles a cell, named, shaded and textured as the band form does it. A triangle
// whose corners meet (at a pole or an apex) has no area and is left out.
JFace3dArray Band(const JSolid& surface, const std::vector<std::vector<JPoint3d>>& rows,
                  const std::vector<double>& us, const std::vector<double>& vs,
                  const std::string& name) {
  JFace3dArray faces;
  const double spanU = std::fabs(us.back() - us.front()), spanV = std::fabs(vs.back() - vs.front());
  auto vertex = [&](std::size_t i, std::size_t j) {
    JVertex v = surface.PointAtPara(us[j], vs[i]);
    v.m_ptPos = rows[i][j];
    v.m_ptTexture = JPoint3d(spanU > 0 ? us[j] / spanU : 0, spanV > 0 ? vs[i] / spanV : 0, 0);
    return v;
  };
  auto num = [](double v) { return CStringOpr::TrimZero(v, -1, 1); };
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    for (std::size_t j = 1; j < us.size(); ++j) {
      const JVertex prevLower = vertex(i, j - 1), prevUpper = vertex(i + 1, j - 1);
      const JVertex lower = vertex(i, j), upper = vertex(i + 1, j);
      if (!Same(prevLower.m_ptPos, lower.m_ptPos)) {
        JFace3d t0(JVertexArray(prevUpper, prevLower, lower, 0));
        t0.SetPos(name, num(us[j]), num(vs[i]), "0");
        faces.Add(t0);
      }
      if (!Same(upper.m_ptPos, prevUpper.m_ptPos)) {
        JFace3d t1(JVertexArray(lower, upper, prevUpper, 0));
        t1.SetPos(name, num(us[j]), num(vs[i]), "1");
        faces.Add(t1);
      }
    }
  }
  return faces;
}

}  // namespace

int JSolid::CreateBox(double a, double b, double c, int mode) {
  if (!AllFinite({a, b, c})) return 0;
  m_Params.clear();
  m_Params.push_back(a);
  m_Params.push_back(b);
  m_Params.push_back(c);
  if (mode == 0) {
    const double x = a / 2, y = b / 2, z = c / 2;
    const JPoint3d p[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                           {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    struct Side {
      int c[4];
      JPoint3d n;
    };
    const Side sides[6] = {{{4, 5, 6, 7}, {0, 0, 1}},  {{0, 3, 2, 1}, {0, 0, -1}},
                           {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 3, 7, 6}, {0, 1, 0}},
                           {{0, 4, 7, 3}, {-1, 0, 0}}, {{1, 2, 6, 5}, {1, 0, 0}}};
    for (const Side& s : sides) {
      JVertexArray chain;
      for (int k : s.c) chain.Add(JVertex(p[k], s.n));
      m_Faces.TriangleProcess(chain, 0);
    }
    SortVertexByVector();
    m_Faces.ResetNormal(0);
    TransFace2Position();
    return 1;
  }
  // Lofted box: two rectangles, bottom first, each turned to run the other way.
  JImageArray outlines;
  for (double zc : {-c / 2, c / 2}) {
    JPoint3dArray rect = CGeometry3D::rectpt(JPoint3d(0, 0, zc), a, b, 0);
    rect.reverse();
    CDoubleArray bulges;
    outlines.Add(new JPolyLine(rect, bulges, 1, -1, "", 1));
  }
  const int ok = Lofted(outlines, 24, 1, 1);
  TransFace2Position();
  return ok;
}

int JSolid::CreateCircle(double r, double smooth, double smoothLen) {
  if (!AllFinite({r, smooth, smoothLen}) || r <= 0) return 0;
  m_Params.clear();
  m_Params.push_back(r);
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();
  m_nKind = 1;
  const std::vector<double> us = Steps(0.0, k2Pi, count);
  Cap(*this, us, Ring(us, r, r, 0));
  TransFace2Position();
  return 1;
}

int JSolid::CreateSphere(double r, double smooth, double smoothLen) {
  if (!AllFinite({r, smooth, smoothLen}) || r <= 0) return 0;
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_nKind = 4;
  m_Params.clear();
  m_Params.push_back(r);
  m_Faces.RemoveAll();
  // Every grid point computed once and shared by the cells round it: the seam meets
  // itself exactly and each pole is a single point, so the mesh closes.
  const std::vector<double> us = Steps(0.0, k2Pi, count);
  const std::vector<double> vs = Steps(-M_PI / 2, M_PI / 2, count);
  std::vector<std::vector<JPoint3d>> rows;
  for (std::size_t i = 0; i < vs.size(); ++i) {
    if (i == 0 || i + 1 == vs.size()) {
      rows.push_back(Ring(us, 0, 0, i == 0 ? -r : r));
      continue;
    }
    const double rc = r * std::cos(vs[i]);
    rows.push_back(Ring(us, rc, rc, r * std::sin(vs[i])));
  }
  const JFace3dArray band = Band(*this, rows, us, vs, "");
  for (int f = 0; f < band.GetSize(); ++f) AddFace(band[f]);
  SortVertexByVector();
  TransFace2Position();
  return 1;
}

int JSolid::CreateCylinder(double r, double h, double smooth, double smoothLen) {
  if (!AllFinite({r, h, smooth, smoothLen}) || r <= 0 || h <= 0) return 0;
  m_Params.clear();
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();

  auto part = [&](int kind) {
    JSolid s;
    s.m_Params = {r, h};
    s.m_nKind = kind;
    return s;
  };
  // The caps and the wall share their rim points, so each cap lies exactly in its
  // plane and meets the wall without a seam.
  const std::vector<double> us = Steps(0.0, k2Pi, count);
  const std::vector<JPoint3d> bottomRim = Ring(us, r, r, 0);
  const std::vector<JPoint3d> topRim = Ring(us, r, r, h);

  JSolid top = part(1);
  Cap(top, us, topRim);
  AddSolid(&top);

  JSolid wall = part(6);
  const JFace3dArray band = Band(wall, {bottomRim, topRim}, us, {0.0, h}, "");
  for (int f = 0; f < band.GetSize(); ++f) wall.AddFace(band[f]);
  wall.SortVertexByVector();
  AddSolid(&wall);

  JSolid bottom = part(1);
  Cap(bottom, us, bottomRim);
  bottom.m_Faces.reverseNormal();
  bottom.m_EdgePoints.reverse();
  AddSolid(&bottom);

  AddEdge(JPoint3d(-r, 0, 0), JPoint3d(-r, 0, h));
  AddEdge(JPoint3d(r, 0, 0), JPoint3d(r, 0, h));
  AddEdge(JPoint3d(0, -r, 0), JPoint3d(0, -r, h));
  AddEdge(JPoint3d(0, r, 0), JPoint3d(0, r, h));
  TransFace2Position();
  return 1;
}

int JSolid::CreateCone(double h, double r0x, double r0y, double r1x, double r1y, double smooth,
                       double smoothLen) {
  // No height, a negative radius or a non-finite value has no frustum: the wall would
  // divide by the height or come out inside out.
  if (!AllFinite({h, r0x, r0y, r1x, r1y, smooth, smoothLen}) || h <= 0) return 0;
  if (r0x < 0 || r0y < 0 || r1x < 0 || r1y < 0) return 0;
  const double rMax = std::max({r0x, r0y, r1x, r1y});
  if (rMax <= kTol) return 0;
  const int count = TurnCount(rMax, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();

  // Rims shared by caps and wall; an end without radius is one apex point, where the
  // wall's cells are single triangles.
  const std::vector<double> us = Steps(0.0, k2Pi, count);
  const std::vector<JPoint3d> bottomRim = Ring(us, r0x, r0y, 0);
  const std::vector<JPoint3d> topRim = Ring(us, r1x, r1y, h);

  if (std::max(r1x, r1y) > kTol) {
    JSolid top;
    top.m_Params = {r1x, r1y};
    top.m_nKind = 2;
    Cap(top, us, topRim);
    top.m_Faces.SetPos("end", "", "", "");
    AddSolid(&top);
  }
  JSolid wall;
  wall.m_Params = {h, r0x, r0y, r1x, r1y};
  wall.m_nKind = 7;
  const JFace3dArray band = Band(wall, {bottomRim, topRim}, us, {0.0, h}, "wall");
  for (int f = 0; f < band.GetSize(); ++f) wall.AddFace(band[f]);
  AddSolid(&wall);
  if (std::max(r0x, r0y) > kTol) {
    JSolid bottom;
    bottom.m_Params = {r0x, r0y};
    bottom.m_nKind = 2;
    Cap(bottom, us, bottomRim);
    bottom.m_Faces.reverseNormal();
    bottom.m_EdgePoints.reverse();
    bottom.m_Faces.SetPos("start", "", "", "");
    AddSolid(&bottom);
  }
  AddEdge(JPoint3d(-r0x, 0, 0), JPoint3d(-r1x, 0, h));
  AddEdge(JPoint3d(r0x, 0, 0), JPoint3d(r1x, 0, h));
  AddEdge(JPoint3d(0, -r0y, 0), JPoint3d(0, -r1y, h));
  AddEdge(JPoint3d(0, r0y, 0), JPoint3d(0, r1y, h));
  TransFace2Position();
  return 1;
}
