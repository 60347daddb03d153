#pragma once
// The circular arc: centre, radius, start and end angle (radians, counter-clockwise in
// the plane of the curve normal) and a reverse flag saying the arc runs clockwise from
// its start to its end. Every walk along the arc uses the sweep pair: (start, end), or
// (end, start) when reversed, swept counter-clockwise.
#include <string>

#include "QuorView/JCurve.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JArc : public JCurve {
  PLAT_DECLARE_SERIAL(JArc)

 public:
  JArc();
  // Both angles brought into [0, 2pi); box and extent filled.
  JArc(JPoint3d centre, double radius, double startAngle, double endAngle, int reverse,
       std::string layer);
  // Angles taken from the directions of the two points seen from the centre.
  JArc(JPoint3d centre, double radius, JPoint3d startPoint, JPoint3d endPoint, int reverse,
       std::string layer);
  JArc(const JArc& other);
  JArc& operator=(const JArc& other);
  ~JArc() override;

  static std::string desc() { return "ARC"; }
  static void RxInit();

  // ---- angles and points ----
  double startAngle() const { return m_dStartAngle; }
  double endAngle() const { return m_dEndAngle; }
  void setStartAngle(double a) { m_dStartAngle = a; }
  void setEndAngle(double a) { m_dEndAngle = a; }
  // The sweep pair; returns the reverse flag.
  int GetClockwiseAngle(double& a, double& b) const;
  double startClockwiseAngle() const;
  double endClockwiseAngle() const;
  // The swept angle in [0, 2pi].
  double GetArcAngle() const;
  // Normalises the stored angles in place; returns the reverse flag.
  int validAngle();
  // The point at angle t of the arc's own plane.
  JPoint3d getPoint(double t) const;
  JPoint3d getPointStart() const;
  JPoint3d getPointEnd() const;
  // The middle of the sweep.
  JPoint3d GetPointArcCenter() const;

  // ---- entity ----
  JImage* clone() const override;
  std::string IsA() const override;
  int ESerialize(plat::CArchive& ar) override;
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  JRect GetRect() override;
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  // "ARC", centre, radius, start, end, layer, colour, normal, reverse joined by "=|=".
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // Keys "10", "40", "50", "51", "reverse", "210"-"230", "normal".
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // ---- curve ----
  using JCurve::getEndDist;
  using JCurve::getPointEnd;
  using JCurve::getPointStart;
  int getPointStart(JPoint3d& p) const override;
  int getPointEnd(JPoint3d& p) const override;
  int setPointStart(JPoint3d p) override;
  int setPointEnd(JPoint3d p) override;
  // Distances run along the sweep from the arc's first point in travel order.
  int getDistAtPoint(const JPoint3d& p, double& dist, int option) const override;
  int getEndDist(double& length, int option) const override;
  int getPointAtDist(double dist, JPoint3d& p, int option) const override;
  int getClosestPoint(const JPoint3d& p, JPoint3d& closest, int option) const override;
  // Points from the sweep start to the sweep end; inner points carry "i-ARC" in sFormulaY.
  JPoint3dArray GetSmoothPoint(double count, double length) override;
  JPoint3dArray Inter(JImage* other, int mode) override;

  JPoint3d m_ptCenter;
  double m_dRadius = 0;
  double m_dStartAngle = 0;
  double m_dEndAngle = 0;
  int m_nReverse = 0;
  std::string m_sExtra1;
  std::string m_sExtra2;
  std::string m_sExtra3;
};
