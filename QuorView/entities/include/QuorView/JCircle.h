#pragma once
// The full circle: centre, radius and the normal of its plane. Shares the arc's
// conventions and its smoothing rule (GetSmoothPreAng).
#include <string>

#include "QuorView/JCurve.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JCircle : public JCurve {
  PLAT_DECLARE_SERIAL(JCircle)

 public:
  JCircle();
  // Fills the stored extent.
  JCircle(JPoint3d centre, double radius, std::string layer);
  JCircle(const JCircle& other);
  JCircle& operator=(const JCircle& other);
  ~JCircle() override;

  static std::string desc() { return "CIRCLE"; }
  static void RxInit();

  // The smoothing rule of arcs and circles: the number of pieces from angle a0 to a1
  // for about `segments` pieces a full turn, none longer than `longest` (when above
  // 1e-5), capped at quorview::kMaxCurveSegments; step receives the piece angle.
  static int GetSmoothPreAng(double& step, double radius, double a0, double a1, double segments,
                             double longest);

  // ---- entity ----
  JImage* clone() const override;
  std::string IsA() const override;
  int ESerialize(plat::CArchive& ar) override;
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  JRect GetRect() override;
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  // "CIRCLE", centre, radius, layer, colour, normal joined by "=|=".
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // Keys "10", "40", "210"-"230".
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // ---- curve ----
  // Points around the circle, each labelled "i-CIRCLE" in sFormulaY; first equals last.
  JPoint3dArray GetSmoothPoint(double count, double length) override;
  JPoint3dArray Inter(JImage* other, int mode) override;

  JPoint3d m_ptCenter;
  double m_dRadius = 0;
  JPoint3d m_ptCircleNormal{0, 0, 1};
  std::string m_sExtra;
};
