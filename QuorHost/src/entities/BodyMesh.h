#pragma once
// Mesh helpers shared by the bodies (regions, solids, surfaces, meshes) and the
// boundary-representation view of them. A body is a triangle mesh; its faces are the
// edge-connected sets of coplanar triangles, its loops the chains of their boundary
// edges.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "cadhost/AcArray.h"
#include "cadhost/AcDbEnums.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/AcGePoint3d.h"

class JSolid;
class AcDbCurve;
class AcDbEntity;
class AcDbLoftOptions;

namespace cadbody {

// A mesh under construction with its corners welded by exact position.
struct MeshBuilder {
  std::vector<AcGePoint3d> v;
  std::vector<int32_t> t;
  std::map<std::tuple<double, double, double>, int32_t> index;
  int32_t at(const AcGePoint3d& p);
  void tri(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c);
  void quad(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

// Points along a curve: its own sample points, or for a curve class that offers none
// (two points only) points at evenly spaced parameters.
Acad::ErrorStatus curvePoints(const AcDbCurve* c, int perTurn, AcGePoint3dArray& points);

// Newell's normal of a closed outline (its length is twice the area).
AcGeVector3d newell(const std::vector<AcGePoint3d>& p);
// Triangles of a planar outline, counter-clockwise about n.
std::vector<std::array<AcGePoint3d, 3>> capTriangles(const std::vector<AcGePoint3d>& outline, const AcGeVector3d& n);
// Length of the diagonal of the points' box (1 for none), the scale of every tolerance.
double sizeOf(const std::vector<AcGePoint3d>& v);

// Closed boundary chains (vertex indices) of a set of triangles: edges that no triangle
// of the set runs the other way. Outer loops run counter-clockwise about the triangles'
// normal, holes clockwise.
std::vector<std::vector<int32_t>> boundaryLoops(const std::vector<int32_t>& t, const std::vector<int>& tris);

struct PlanarFace {
  std::vector<int> tris;  // triangle numbers (index / 3)
  AcGeVector3d normal;
  std::vector<std::vector<int32_t>> loops;
};
// The mesh's faces in the order of their first triangle.
std::vector<PlanarFace> planarFaces(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t);

// Every edge used once in each direction.
bool isClosed(const std::vector<int32_t>& t);
// Signed volume (positive when the mesh faces out).
double volumeOf(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t);
double areaOf(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t);

JSolid* toKernel(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t);
void fromKernel(JSolid& s, std::vector<AcGePoint3d>& v, std::vector<int32_t>& t);
// The kernel's boolean of two closed meshes into a; false (a unchanged) on failure.
bool meshBoolean(AcDb::BoolOperType op, std::vector<AcGePoint3d>& av, std::vector<int32_t>& at,
                 const std::vector<AcGePoint3d>& bv, const std::vector<int32_t>& bt, std::string* why = nullptr);

// Walls between two rings of the same loops (ring b is ring a moved), facing out when
// the loops run counter-clockwise about the direction from a to b.
void walls(MeshBuilder& m, const std::vector<std::vector<AcGePoint3d>>& a, const std::vector<std::vector<AcGePoint3d>>& b);

class AreaIndex;

// What the boundary representation and the sub-entity paths read of a body.
struct BrepData {
  std::vector<AcGePoint3d> v;
  std::vector<int32_t> t;
  std::vector<PlanarFace> faces;
  std::vector<std::pair<int32_t, int32_t>> edges;  // each face-loop edge once, in face order
  std::vector<std::vector<int32_t>> boundary;     // loops of the whole mesh (none when closed)
  bool closed = false;
  double size = 1, tol = 0, band = 0;
  // A flat area's boundary sorted for point queries, made when first asked for.
  mutable std::shared_ptr<const AreaIndex> areaIndex;
  mutable bool areaIndexTried = false;
};
// band widens the boundary tolerance (a region's chords against its curves).
std::shared_ptr<const BrepData> makeBrep(const std::vector<AcGePoint3d>& v, const std::vector<int32_t>& t,
                                         double band = 0);

// The mesh through the cross-sections (closed curves or regions for a solid, which
// then gets caps; open or closed curves for a surface).
Acad::ErrorStatus loftMesh(AcArray<AcDbEntity*>& sections, const AcDbLoftOptions& options, bool solid,
                           std::vector<AcGePoint3d>& v, std::vector<int32_t>& t);

}  // namespace cadbody
