#pragma once
// The solid a mesh function works on, and the planar texture mapping of new faces.
#include <string>

class JDatabase;
class JSolid;
class JFace3dArray;
class JPoint3d;

namespace qcmodel {

struct SolidTarget {
  JDatabase* db = nullptr;
  JSolid* solid = nullptr;  // null: a new solid is wanted
  int id = -1;
  bool refused = false;  // names an entity that is not a solid, or no run
};

// Looks the id text up in the run's output without creating anything.
SolidTarget FindTarget(const std::string& idText);
// Creates the new solid a target wants; false when the target is refused.
bool MakeTarget(SolidTarget& target);
// Appends the triangle a, b, c with the unit normal of its plane on every vertex.
void AddTriangle(JFace3dArray& faces, const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
// u and v of every vertex of faces[from..] from the plan extent of those faces; an axis
// without extent gives 0.
void PlanarTexture(JFace3dArray& faces, int from);

}  // namespace qcmodel
