#pragma once
// Planar region tessellator: closed outlines (lines, arcs, circles, polylines, solids)
// become one region in the plane of a normal, inner contours cut out as holes by the
// odd winding rule, and the region becomes a triangle list that a solid can take as
// its faces. The contours of the last region can be read back as polylines.
//
// Beside that region, the entity forms of Tess also record GLU's own answer for the
// polyline outlines, as the exchange with older callers has it: m_aFace holds the
// triangles GLU delivered (lists, strips and fans turned into triangles, newest
// first), m_aPoint every vertex by its number (input vertices first, in input order,
// then the ones GLU made where edges cross), under the winding rule and boundary
// switch of the settings below.
#include <vector>
#include "QuorView/JFace3dArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class JImage;
class JImageArray;
class JImagePtrArray;

class QUORVIEW_EXPORT JTessellator {
 public:
  JTessellator();
  JTessellator(double smooth, double smoothLen);
  ~JTessellator();
  JTessellator(const JTessellator&) = default;
  JTessellator& operator=(const JTessellator&) = default;

  // One closed outline. Returns the number of triangles (0: none, the list is empty).
  int Tess(JImage* entity, JVector normal);
  // Every outline of the list (an owning JImageArray too) together as one region.
  int Tess(JImagePtrArray& outlines, JVector normal);
  // Point loops as outlines. A normal that defines no plane, or that sees the loops
  // edge-on, gives way to the loops' own plane.
  int Tess(const std::vector<JPoint3dArray>& loops, JVector normal);

  // Appends the boundary contours of the last region as closed polylines carrying the
  // entity-base properties of model (when not null). Returns how many were appended.
  int GetContour(JImageArray& out, JImage* model);

  const JFace3dArray& GetFaces() const { return m_Faces; }

  // Arc division handed to every outline: pieces per full turn and longest piece.
  double m_dSmooth = 24.0;
  double m_dSmoothLen = 1.0;
  // Triangles of the last region: faces of three vertices whose normal is m_Normal,
  // wound counter-clockwise seen from the side m_Normal points to.
  JFace3dArray m_Faces;
  // Boundary loops of the last region, outer ones counter-clockwise about m_Normal.
  std::vector<JPoint3dArray> m_Contours;
  // The plane normal the last region was tessellated in.
  JVector m_Normal;

  // GLU's answer for the polyline outlines of the entity forms of Tess. A second call
  // appends to m_aFace and overwrites m_aPoint by vertex number.
  JFace3dArray m_aFace;
  JPoint3dArray m_aPoint;
  // GLU_TESS_WINDING_ODD by its number; GLU_TESS_BOUNDARY_ONLY.
  double m_dWindingRule = 100130;
  int m_nBoundaryOnly = 0;
  // Arc division of the polylines for that pass: pieces per turn, longest piece.
  double m_dCirSmooth = 64.0;
  double m_dCirMaxLen = 0.5;

 private:
  void GluPass(JImagePtrArray& outlines, const JVector& normal);
};
