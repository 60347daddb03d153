#pragma once
// Turns a soup of planar polygons into a closed triangle mesh where the polygons
// allow it: corners closer than a tolerance become one vertex, polygons without area
// go, every edge is split at the vertices lying on it (no T-junctions), and the
// polygons are cut into triangles without empty ones. Used on the operands of a
// boolean (to tell a closed solid from a broken one) and on its result.
#include <array>
#include <cstddef>
#include <vector>

#include "QuorView/JPoint3d.h"

namespace meshseal {

struct Mesh {
  std::vector<JPoint3d> points;
  std::vector<std::vector<int>> polygons;  // corner indexes, in order
};

// Welds the polygons' corners within tol and drops what has no area left; then splits
// every edge at the vertices that lie on it within tol. Corners near one of the seeds
// (the points known to be exact) take the seed's place.
Mesh Weld(const std::vector<std::vector<JPoint3d>>& polygons, double tol,
          const std::vector<JPoint3d>& seeds = {});
// The same for polygons kept flat: polygon i has the corners first[i] to
// first[i + 1] - 1, corner k at xyz[3 k] to xyz[3 k + 2]. seedPoints, when given,
// receives how many points the seeds became: the mesh's first ones.
Mesh Weld(const std::vector<double>& xyz, const std::vector<int>& first, double tol,
          const std::vector<JPoint3d>& seeds = {}, std::size_t* seedPoints = nullptr);
// The same where most corners are seeds: corner k of the polygons (first as above) is
// seed corner[k] when that is not negative, else the point at xyz[3 j] with
// j = -1 - corner[k].
Mesh Weld(const std::vector<int>& corner, const std::vector<double>& xyz, const std::vector<int>& first, double tol,
          const std::vector<JPoint3d>& seeds, std::size_t* seedPoints = nullptr);
void SplitEdgesAtVertices(Mesh& m, double tol);

// Cuts every polygon into triangles (convex pieces with corners along their edges);
// a pair of triangles on the same corners facing opposite ways is a sheet of no
// thickness and goes.
std::vector<std::array<int, 3>> Triangulate(Mesh& m, double tol);

// Where triangles leave edges open, corners of those edges closer than tol become
// the one of them that came first (the seeds come first), and the triangles become
// the mesh's polygons again, without those that lost their area. False when no
// corner moved.
bool MergeOpenCorners(Mesh& m, const std::vector<std::array<int, 3>>& tris, double tol);

// Closes cracks in a triangle mesh that a reach wider than tol can close: first fills
// holes of three open edges no longer than to, then, from reach
// from up to to, four times wider each round, splits the open edges at the corners
// across them, then merges those corners. Each round takes out and remakes only the
// triangles at the cracks. The open edges left (as OpenEdges counts them).
std::size_t CloseCracks(Mesh& m, std::vector<std::array<int, 3>>& tris, double tol, double from, double to);

// Where adjacent triangles lie in one plane (every corner within tol of it) and hold a
// corner that is not one of the fixed ones (a cut made it), the group is cut into
// triangles afresh from its outline: corners inside it go, and so do corners on a
// straight stretch of its outline where the group across is remade too. Slivers that
// cutting left inside the group vanish with them. A group that cannot be cut so, or
// whose new triangles would enclose a different volume, keeps its triangles. The
// triangles of a closed mesh stay closed; untouched triangles keep their order. How
// many triangles went.
std::size_t MergeCoplanar(const Mesh& m, std::vector<std::array<int, 3>>& tris, const std::vector<char>& fixed,
                          double tol);

// Directed edges of the polygons that are not matched one to one by an edge the
// opposite way (unmatched, or one of several on the same two corners).
std::size_t OpenEdges(const std::vector<std::vector<int>>& polygons);
std::size_t OpenEdges(const std::vector<std::array<int, 3>>& tris);
// Signed volume (outward polygons give a positive one) and area.
double Volume(const Mesh& m);
double Area(const Mesh& m);

}  // namespace meshseal
