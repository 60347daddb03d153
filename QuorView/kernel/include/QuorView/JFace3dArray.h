#pragma once
// A polygon mesh as an ordered list of faces, with normals, planar texture
// coordinates, label search and triangulation into faces.
#include <string>
#include <vector>

#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JFace3d.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

class JPoint3dArray;
class JMatrix;
class JRect;
class JBoundingBox;

class QUORVIEW_EXPORT JFace3dArray : public plat::CArray<JFace3d, JFace3d> {
 public:
  JFace3dArray();
  explicit JFace3dArray(JFace3d& f);
  JFace3dArray(const JFace3dArray& other);
  JFace3dArray(JFace3dArray&& other) noexcept = default;
  ~JFace3dArray() override;

  JFace3dArray& operator=(const JFace3dArray& other);
  JFace3dArray& operator=(JFace3dArray&& other) noexcept = default;
  int operator==(const JFace3dArray& other) const;
  int operator!=(const JFace3dArray& other) const;

  // Every vertex of every face, face after face.
  JVertexArray GetVertex() const;
  JRect GetRect() const;
  virtual JBoundingBox GetBox() const;
  virtual int transformBy(const JMatrix& m);
  virtual void List(std::vector<std::string>& lines);
  void reverseNormal();
  void SortVertexByVector();
  // Every face with 3 or more vertices gets the unit normal of its first three
  // positions (negated with bReverse).
  void ResetNormal(int bReverse);
  // One planar projection of the whole mesh, rotated by angle, mapped onto [a, b] on
  // both axes; an axis without extent gets 0.
  void ResetTextureCrood(double angle, double a, double b);
  void SetPos(const std::string& a, const std::string& b, const std::string& c,
              const std::string& d);
  // One record of four items (the label parts) per face.
  void GetPos(BillRecordArray& out) const;
  // Faces whose label part 0 is name (any case) and whose parts 1..3 match the bounds:
  // empty lo matches all; empty hi needs the text lo; hi 0 means no upper bound.
  CIntArray FindPos(const std::string& name, const std::string& lo1, const std::string& lo2,
                    const std::string& lo3, const std::string& hi1, const std::string& hi2,
                    const std::string& hi3) const;
  // Moves the indexed faces out, in the order given; each index counts in the list as
  // the earlier removals left it; invalid indexes are skipped.
  JFace3dArray Peel(CIntArray idx);
  JFace3dArray Get(CIntArray idx);
  // Version 0, count, face records.
  int ESerialize(plat::CArchive& ar);

  // Appends faces for one polygon (as it is when bTriangulate is 0); returns how many.
  // A polygon of more than 4 vertices is replaced by its triangle list.
  int TriangleProcess(JVertexArray& poly, int bTriangulate);
  // One face per point triple; returns how many were appended.
  int Triangle(JPoint3dArray& pts, JPoint3dArray& normals, JPoint3dArray& textures);
};
