#pragma once
// Helpers the line, arc, circle and point-marker sources share: number texts that read
// back exactly, the readers of property values, and the steps of rendering a curve.
#include <strings.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <system_error>

#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JVector.h"
#include "core/NumberText.h"

namespace curvedetail {

inline std::string NumText(double v) { return quorview::NumText(v); }
inline std::string PointText(const JPoint3d& p) { return quorview::PointText(p); }

// The characteristic points of an entity as GetEnt("POINT") gives them: joined by ":",
// then the "=|=" that ends that key's answer.
inline std::string CharacteristicPoints(std::initializer_list<JPoint3d> pts) {
  std::string s;
  for (const JPoint3d& p : pts) {
    if (!s.empty()) s += ":";
    s += PointText(p);
  }
  return s + "=|=";
}

inline bool IsPointKey(const std::string& key) { return strcasecmp(key.c_str(), "POINT") == 0; }

inline double ReadDouble(const std::string& s) { return quorview::ReadDouble(s); }
inline int ReadInt(const std::string& s) { return quorview::ReadInt(s); }

// Device coordinates are truncated toward zero, as the integer device units were.
inline double Dev(double v) { return std::trunc(v); }

// The rotation that turns +Z into the normal (own plane to world), and back.
inline JMatrix ToWorld(const JPoint3d& normal) {
  JMatrix m;
  m.Rotating(JVector(0, 0, 1, 0), JVector(normal.x, normal.y, normal.z, 0));
  return m;
}
inline JMatrix ToPlane(const JPoint3d& normal) {
  JMatrix m;
  m.Rotating(JVector(normal.x, normal.y, normal.z, 0), JVector(0, 0, 1, 0));
  return m;
}

// centre + up * (r cos t, r sin t, 0); the point keeps the centre's texts.
inline JPoint3d OnCircle(const JPoint3d& centre, const JMatrix& up, double r, double t) {
  JVector v;
  up.Transform(JVector(r * std::cos(t), r * std::sin(t), 0, 0), v);
  JPoint3d p(centre);
  p.x += v.x;
  p.y += v.y;
  p.z += v.z;
  return p;
}

// Determinant of the linear part: negative for a matrix that mirrors.
inline double LinearDeterminant(const JMatrix& m) {
  const auto& a = m.m;
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// Opens the entity's own display list unless it renders inside its owner's list
// (−100). False when nothing may be drawn.
inline bool OpenList(JRenderer* r, int& displayList, bool& own) {
  own = displayList != -100;
  return !own || r->BeginList(displayList);
}

}  // namespace curvedetail
