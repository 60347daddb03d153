#pragma once
// The plan rectangle of the suite (drawing units, Y up): entity extents, views, zoom
// boxes. The all-zero rectangle is the empty one. Several members take bYDown: 0 for
// the Y-up state, non-zero for screen-style values with top <= bottom.
#include <cstdint>
#include <string>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}
class CXMLFile;
class JPoint3d;
class JMatrix;

// The class library's integer rectangle (pixels, Y down).
struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  CRect() = default;
  CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
};

class QUORVIEW_EXPORT JRect {
 public:
  JRect();
  // bFlip != 0 turns a screen rectangle Y-up (its bottom becomes the top).
  JRect(const CRect& rc, int bFlip);
  // Normalised to left <= right, bottom <= top.
  JRect(double l, double t, double r, double b);
  // The extent of two points; bExpand widens a degenerate extent to 1e-5.
  JRect(const JPoint3d& a, const JPoint3d& b, int bExpand = 0);
  explicit JRect(const std::string& text);
  JRect(const JRect& other);
  ~JRect() = default;
  JRect& operator=(const JRect& other);
  JRect& operator=(const CRect& rc);  // no flip

  // Each value + 0.5 truncated; bFlip != 0 puts the bottom at the CRect's top.
  CRect GetCRect(int bFlip = 0) const;
  JPoint3d minPoint() const;  // (left, bottom, 0)
  JPoint3d maxPoint() const;  // (right, top, 0)
  JPoint3d cenPoint() const;
  double Width() const;
  double Height() const;

  void clear();
  void add(const JPoint3d& p);
  void add(const JRect& r);
  JRect& operator+=(const JPoint3d& p);  // moves
  JRect& operator-=(const JPoint3d& p);
  JRect& operator*=(const JPoint3d& p);  // scales x by p.x, y by p.y
  // A zero factor leaves that axis as it was.
  JRect& operator/=(const JPoint3d& p);
  JRect operator+=(double d);  // grows by d on every side
  JRect operator-=(double d);
  JRect operator*=(double k);  // scales about the centre
  JRect operator+(const JRect& r) const;
  // bOrder != 0: Y-down order (top <= bottom); 0: top and bottom exchanged.
  void t2b(int bOrder);
  int ValidData(int bYDown = 0);
  // Leaves the overlap here; 1 when it has a positive area.
  int Intersect(const JRect& r, int bYDown = 0);
  virtual int transformBy(const JMatrix& m);

  int isValid(int bYDown = 0) const;      // some positive extent
  int isValidRect(int bYDown = 0) const;  // positive area
  int IsIntersect(const JRect& r) const;
  int PtInRect(const JPoint3d& p) const;
  int IsIncludeThisRect(const JRect& r) const;
  int operator==(const JRect& r) const;  // each value within 1e-5
  int operator!=(const JRect& r) const;

  // "%f,%f,%f,%f" of left, top, right, bottom.
  virtual std::string GetDataToString() const;
  virtual int SetDataByString(const std::string& text);
  // Keys prefix + "l", "t", "r", "b" under section.
  void SaveAllDataToXML(const std::string& section, const std::string& prefix, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& section, const std::string& prefix, CXMLFile xml);
  // Version 0 and the four doubles; 1, or 0 for another version.
  int ESerialize(plat::CArchive& ar);

  double left;
  double top;
  double right;
  double bottom;
};
