#pragma once
// One face of a polygon mesh: its vertices in winding order, an attribute the face
// only carries, and a position label "a;b;c;d" naming where it sits in its object.
#include <string>
#include <vector>

#include "QuorView/JSparseText.h"
#include "QuorView/JVertexArray.h"
#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JMatrix;
class JBoundingBox;

class QUORVIEW_EXPORT JFace3d {
 public:
  JFace3d();
  JFace3d(const JFace3d& other);
  // Moves, so that arrays of faces grow without copying every vertex.
  JFace3d(JFace3d&& other) noexcept = default;
  explicit JFace3d(const JVertexArray& v);
  JFace3d(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  virtual ~JFace3d();

  JFace3d& operator=(const JFace3d& other);
  JFace3d& operator=(JFace3d&& other) noexcept = default;
  // Only the vertices count; attribute and label do not.
  int operator==(const JFace3d& other) const;
  int operator!=(const JFace3d& other) const;

  // 0 (out unchanged) outside the vertex list; which selects as JVertex::GetPoint.
  int getVertexAt(int i, JPoint3d& out, int which) const;
  void SetPos(const std::string& a, const std::string& b, const std::string& c,
              const std::string& d);
  // Part 0 of the label; parts 1..3 go through the non-null pointers when present.
  std::string GetPos(std::string* p1, std::string* p2, std::string* p3) const;

  virtual JBoundingBox GetBox() const;
  virtual int transformBy(const JMatrix& m);
  void reverseNormal();
  // Reverses the vertex order when the outline winds against the vertex normals;
  // 1 when it did.
  int SortVertexByVector();
  virtual void List(std::vector<std::string>& lines);
  // Version 2: vertices, attribute, label. Versions 0 and 1 are read.
  int ESerialize(plat::CArchive& ar);

  JVertexArray m_aVertex;
  int m_nAttr;
  JSparseText m_sPos;
};
