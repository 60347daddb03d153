#pragma once
// Planar region tessellator: closed outlines (lines, arcs, circles, polylines, solids)
// become one region in the plane of a normal, inner contours cut out as holes by the
// odd winding rule, and the region becomes a triangle list that a solid can take as
// its faces. The contours of the last region can be read back as polylines.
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
  JTessellator(const JTessellator&) = delete;
  JTessellator& operator=(const JTessellator&) = delete;

  // One closed outline. Returns the number of triangles (0: none, the list is empty).
  int Tess(JImage* entity, JVector normal);
  // Every outline of the list together as one region.
  int Tess(JImagePtrArray& outlines, JVector normal);
  int Tess(JImageArray& outlines, JVector normal);
  // The outline point loops themselves, in the plane of normal.
  int Tess(const std::vector<JPoint3dArray>& loops, JVector normal);

  // Appends the boundary contours of the last region as closed polylines carrying the
  // entity-base properties of model (when not null). Returns how many were appended.
  int GetContour(JImageArray& out, JImage* model);

  const JFace3dArray& GetFaces() const { return m_Faces; }

  // Arc division handed to every outline: pieces per full turn and longest piece.
  double m_dSmooth = 24.0;
  double m_dSmoothLen = 1.0;
  // Triangles of the last region, each a face of three vertices with normal as their
  // normal, wound counter-clockwise seen against it.
  JFace3dArray m_Faces;
  // Boundary loops of the last region.
  std::vector<JPoint3dArray> m_Contours;
};
