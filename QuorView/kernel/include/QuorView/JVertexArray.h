#pragma once
// An ordered list of mesh vertices: one polygon outline, or a flat triangle list with
// three vertices per triangle.
#include <string>
#include <vector>

#include "QuorView/JVertex.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

class JPoint3dArray;
class JMatrix;
class JRect;
class JBoundingBox;
class JVector;

class QUORVIEW_EXPORT JVertexArray : public plat::CArray<JVertex, JVertex> {
 public:
  JVertexArray();
  JVertexArray(const JVertexArray& other);
  // Moves, so that arrays of faces grow without copying every vertex.
  JVertexArray(JVertexArray&& other) noexcept = default;
  // Fewer than 3 points give an empty list; otherwise every normal is the unit normal
  // of the first three points.
  explicit JVertexArray(const JPoint3dArray& pts);
  JVertexArray(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  // The normal comes from a, b and c only.
  JVertexArray(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c, const JPoint3d& d);
  JVertexArray(const JVertex& a, const JVertex& b, const JVertex& c, int bNormal);
  JVertexArray(const JPoint3dArray& pts, const JPoint3d& n, const JPoint3d& t);
  // Vertices beyond the given normals keep (0,0,1); beyond the textures (0,0,0).
  JVertexArray(const JPoint3dArray& pts, const JPoint3dArray& normals);
  JVertexArray(const JPoint3dArray& pts, const JPoint3dArray& normals,
               const JPoint3dArray& textures);
  ~JVertexArray() override;

  void Reset();
  JVertexArray& operator=(const JVertexArray& other);
  JVertexArray& operator=(JVertexArray&& other) noexcept = default;
  int operator==(const JVertexArray& other) const;
  int operator!=(const JVertexArray& other) const;

  // which: 1 normals, 2 texture coordinates, anything else positions.
  JPoint3dArray GetPoint(int which) const;
  // Resizes to the count of pts (new vertices default), then sets the selected point.
  int SetPoint(int which, JPoint3dArray& pts);
  // Plan rectangle of the selected points; texture rectangles are put in Y-down order.
  JRect GetRect(int which) const;
  virtual JBoundingBox GetBox() const;
  virtual int transformBy(const JMatrix& m);
  // Reverses the order; normals stay.
  void reverse();
  // Reverses the order and negates every normal.
  void reverseNormal();
  // (0,0,1) plus the sum of the vertex normals, normalised.
  JVector FaceVector() const;
  virtual void List(std::vector<std::string>& lines);
  // Version 0, count, vertex records.
  int ESerialize(plat::CArchive& ar);
};
