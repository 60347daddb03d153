#pragma once
// The dimension entity: aligned and rotated linear dimensions, radius, diameter and
// angular dimensions, a dot mark and a leader arrow. It stores defining points, a few
// numbers and texts, a style and a scale; its lines, arc, arrowheads and text are made
// on demand by explode, which drawing, rendering, extents and selection go through.
#include <string>

#include "QuorView/JDimScale.h"
#include "QuorView/JDimStyle.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JDimLinear : public JImage {
  PLAT_DECLARE_SERIAL(JDimLinear)

 public:
  enum Kind {
    Aligned = 0,
    Rotated = 1,
    Radius = 2,
    Diameter = 3,
    Angular = 4,
    DotMark = 5,
    Leader = 6
  };

  JDimLinear();
  JDimLinear(const JDimLinear& other);
  ~JDimLinear() override;
  JDimLinear& operator=(const JDimLinear& other);

  static std::string desc() { return "DIM"; }
  static void RxInit();

  // ---- builders (caller owns the result) ----
  static JDimLinear* AlignedDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                      const std::string& text, const std::string& layer,
                                      JDimStyle style, JDimScale scale);
  static JDimLinear* AlignedDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim, JPoint3d normal,
                                      const std::string& text, const std::string& layer,
                                      JDimStyle style, JDimScale scale);
  static JDimLinear* RotateDimension(double angle, JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                     const std::string& text, const std::string& layer,
                                     JDimStyle style, JDimScale scale);
  // The angle is the plan direction from p1 to p2.
  static JDimLinear* RotateDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                     const std::string& text, const std::string& layer,
                                     JDimStyle style, JDimScale scale);
  static JDimLinear* RotateDimension(double angle, JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                     JPoint3d normal, const std::string& text,
                                     const std::string& layer, JDimStyle style, JDimScale scale);
  // The angle is the direction from p1 to p2 in the plane of the normal.
  static JDimLinear* RotateDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim, JPoint3d normal,
                                     const std::string& text, const std::string& layer,
                                     JDimStyle style, JDimScale scale);
  static JDimLinear* DiametricDimension(const JPoint3d& centre, const JPoint3d& onCircle,
                                        double leaderLength, const std::string& text,
                                        const std::string& layer, JDimStyle style, JDimScale scale);
  static JDimLinear* DiametricDimension(const JPoint3d& centre, const JPoint3d& onCircle,
                                        JPoint3d normal, double leaderLength,
                                        const std::string& text, const std::string& layer,
                                        JDimStyle style, JDimScale scale);

  // ---- measuring ----
  // Refreshes m_dAngle for the aligned, radius, diameter and angular kinds (the
  // angular value is the sweep of the arc explode draws) and returns it.
  double GetAngle();
  // The style's linear factor copied into the scale, then the scale's A / unit / B.
  double GetDimScale();
  // The measurement text, the same one explode draws.
  std::string GetDimString();
  // The insertion point of the exploded text; m_ptDim when there is none.
  JPoint3d GetTextPoint();

  // ---- the entity interface ----
  JImage* clone() const override;
  std::string IsA() const override;
  // The database's dimension style when none is set, and the named scale.
  void TakeDatabaseStyles(JDatabase& db) override;
  JImageArray explode() override;
  int ESerialize(plat::CArchive& ar) override;
  // Records the scale (text widths use it) and draws the exploded parts.
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  // The plan extent of the exploded parts (computed afresh).
  JRect GetRect() override;
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  // Window selection: the extent lies inside. Crossing selection (right edge left of
  // the left edge): also when a side crosses the measured segment of a linear kind or
  // any exploded part is crossed.
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // "10" m_ptDim, "12" m_pt1, "13" m_pt2; other keys go to the base.
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // ---- data, in declaration order ----
  JPoint3d m_pt1;
  JPoint3d m_pt2;
  JPoint3d m_ptDim;
  JPoint3d m_ptNormal{0, 0, 1};
  JPoint3d m_pt3;
  JPoint3d m_pt4;
  double m_dLeaderLength = 0;
  int m_nTwoLines = 0;
  JDimScale m_scale;
  JDimStyle m_style;
  double m_dAngle = 0;
  std::string m_sScaleSymbol;
  std::string m_sText = "<>";
  int m_nKind = Rotated;
  std::string m_sTextStyle;
  std::string m_sAux;
  double m_dViewScale = 1.0;  // not stored

 private:
  // Working values of one explode (copies of style and scale with safe factors).
  struct Frame;
  void PrepareFrame(Frame& f) const;
  // Feet of the two measured points on the dimension line (linear kinds).
  void LinearFeet(const Frame& f, JPoint3d& a, JPoint3d& b) const;
  // Centre and angles of the angular arc: the one of the two arcs between the legs
  // that passes through m_ptDim, counter-clockwise from start to end.
  void AngularArc(const Frame& f, JPoint3d& centre, double& start, double& end) const;
  // The measured text of the kind before zero trimming (m_sText when it is set); the
  // one formula that explode and GetDimString share.
  std::string MeasuredText(const Frame& f) const;
  std::string TrimmedText(const std::string& t) const;
  // The plan rectangle of the points the kind uses.
  JRect DefiningExtent() const;
};
