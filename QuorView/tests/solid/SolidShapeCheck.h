#pragma once
// Strict shape checks for built solids: every edge in exactly two triangles running
// opposite ways (corners matched bit for bit, as builders share their points), no
// triangle without area, and the enclosed volume taken about a point of the solid so
// that survey coordinates lose no precision.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "../bsp/MeshCheck.h"

namespace solidcheck {

struct Shape {
  int triangles = 0;
  int badEdges = 0;   // directed edges used other than once, or without their reverse
  int flat = 0;       // triangles without area
  double volume = 0;  // signed: positive when the faces look outward
  std::string firstBad;
};

inline Shape Inspect(const JSolid& s) {
  Shape out;
  const auto tris = meshcheck::Triangles(s);
  if (tris.empty()) return out;
  const meshcheck::P o = tris[0][0];
  double size = 0;
  for (const auto& t : tris)
    for (const auto& p : t) size = std::max(size, meshcheck::Len(meshcheck::Sub(p, o)));
  using Key = std::tuple<double, double, double>;
  std::map<std::pair<Key, Key>, int> directed;
  for (const auto& t : tris) {
    ++out.triangles;
    const meshcheck::P a = meshcheck::Sub(t[0], o), b = meshcheck::Sub(t[1], o),
                       c = meshcheck::Sub(t[2], o);
    out.volume += meshcheck::Dot(a, meshcheck::Cross(b, c)) / 6;
    if (meshcheck::Len(meshcheck::Cross(meshcheck::Sub(b, a), meshcheck::Sub(c, a))) <=
        1e-12 * size * size)
      ++out.flat;
    for (int k = 0; k < 3; ++k) {
      const auto& p = t[static_cast<std::size_t>(k)];
      const auto& q = t[static_cast<std::size_t>((k + 1) % 3)];
      ++directed[{Key{p.x, p.y, p.z}, Key{q.x, q.y, q.z}}];
    }
  }
  for (const auto& [edge, n] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (n != 1 || back == directed.end() || back->second != 1) {
      if (out.badEdges == 0)
        out.firstBad = "(" + std::to_string(std::get<0>(edge.first)) + "," +
                       std::to_string(std::get<1>(edge.first)) + "," +
                       std::to_string(std::get<2>(edge.first)) + ") x" + std::to_string(n);
      ++out.badEdges;
    }
  }
  return out;
}

}  // namespace solidcheck
