#pragma once
// The straight line segment: two 3-D end points with the entity base's properties.
// Made by polyline explosion, dimensions, terrain, the CAD bridge, the DXF reader and
// scripts.
#include <string>

#include "QuorView/JCurve.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JLine : public JCurve {
  PLAT_DECLARE_SERIAL(JLine)

 public:
  JLine();
  // Fills the cached box and rectangle.
  JLine(JPoint3d start, JPoint3d end, std::string layer);
  JLine(const JLine& other);
  JLine& operator=(const JLine& other);
  ~JLine() override;

  static std::string desc() { return "LINE"; }
  static void RxInit();

  // ---- entity ----
  JImage* clone() const override;
  std::string IsA() const override;
  int ESerialize(plat::CArchive& ar) override;
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  JRect GetRect() override;
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  // "LINE", start, end, layer, colour joined by "=|=".
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int transformBy(const JMatrix& m) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // Keys "10" (start) and "11" (end); other keys go to the entity base.
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;

  // ---- curve ----
  int getPointStart(JPoint3d& p) const override;
  int getPointEnd(JPoint3d& p) const override;
  int setPointStart(JPoint3d p) override;
  int setPointEnd(JPoint3d p) override;
  int getDistAtPoint(const JPoint3d& p, double& dist, int option) const override;
  int getEndDist(double& length, int option) const override;
  int getPointAtDist(double dist, JPoint3d& p, int option) const override;
  int getClosestPoint(const JPoint3d& p, JPoint3d& closest, int option) const override;
  // [start, end]; both arguments are ignored.
  JPoint3dArray GetSmoothPoint(double count, double length) override;
  // Crossings with a line, circle, arc or polyline; mode 1 adds crossings on the
  // extension of this line, marked with sFormulaX "1".
  JPoint3dArray Inter(JImage* other, int mode) override;
  using JCurve::getEndDist;

  JPoint3d startPoint() const { return m_StartPoint; }
  JPoint3d endPoint() const { return m_EndPoint; }

  JPoint3d m_StartPoint;
  JPoint3d m_EndPoint;
};
