#pragma once
// The box of corners as JBoundingBox grows one (a seed round a first corner, begun
// again while it is unset), in plain numbers: asked of millions of faces, the box
// objects' calls and point copies cost more than the corners' reads.
#include <algorithm>

#include "QuorView/JVertex.h"

struct VertexBounds {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};

  bool IsSet() const {
    constexpr double kFar = 1e30;
    if (lo[0] < -kFar || lo[1] < -kFar || lo[2] < -kFar) return false;
    if (hi[0] > kFar || hi[1] > kFar || hi[2] > kFar) return false;
    return hi[0] > lo[0] || hi[1] > lo[1] || hi[2] > lo[2];
  }
  void Add(const JPoint3d& at) {
    const double p[3] = {at.x, at.y, at.z};
    if (!IsSet()) {
      constexpr double kSeed = 1e-10;
      for (int i = 0; i < 3; ++i) {
        const double a = p[i] + kSeed, b = p[i] - kSeed;
        hi[i] = std::max(a, b);
        lo[i] = std::min(a, b);
      }
      return;
    }
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
};

inline VertexBounds BoundsOfVertices(const JVertex* v, int n) {
  VertexBounds b;
  for (int k = 0; k < n; ++k) b.Add(v[k].m_ptPos);
  return b;
}
