#pragma once
// One vertex of a polygon mesh: position, normal and texture coordinate. The carried
// text is never copied, compared or stored, so every copy starts without it. No
// virtual members: a terrain holds millions.
#include <string>
#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/JSparseText.h"
#include "QuorView/QuorViewExport.h"

class JMatrix;
namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JVertex {
 public:
  JVertex();
  JVertex(double x, double y, double z);
  explicit JVertex(const JPoint3d& p);
  JVertex(const JPoint3d& p, const JPoint3d& n);
  JVertex(const JPoint3d& p, const JPoint3d& n, const JPoint3d& t);
  JVertex(const JVertex& other);
  ~JVertex();

  // Copies the three points; the carried text stays as it was.
  JVertex& operator=(const JVertex& other);
  int operator==(const JVertex& other) const;
  int operator!=(const JVertex& other) const;

  // which: 1 normal, 2 texture coordinate, anything else the position.
  JPoint3d GetPoint(int which) const;
  void SetPoint(const JPoint3d& p, int which);
  // Axis 0..2 sets that coordinate from the text's number; other axes read the point.
  void SetPoint(const std::string& text, int which, int axis);
  void reverseNormal();

  // The normal's tip is moved with the position, so the normal turns and scales with
  // the matrix; it is not renormalised. Returns 0.
  int transformBy(const JMatrix& m);
  // Appends "P:<pos>\tV:<normal>\tT:<texture>".
  void List(std::vector<std::string>& lines);
  // Version 1 writes three points as plain doubles; version 0 (point records) is read.
  int ESerialize(plat::CArchive& ar);

  JPoint3d m_ptPos;
  JPoint3d m_ptNormal;
  JPoint3d m_ptTexture;
  JSparseText m_sText;
};
