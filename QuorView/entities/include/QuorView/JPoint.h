#pragma once
// The point marker: one position, or a list of positions, each marked by a small filled
// octagon whose size follows a dimension style and scale (the style's arrow size times
// the scale's second value), so marks follow the drawing's annotation scale.
#include <string>

#include "QuorView/JDimScale.h"
#include "QuorView/JDimStyle.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JPoint : public JImage {
  PLAT_DECLARE_SERIAL(JPoint)

 public:
  JPoint();
  JPoint(const JPoint& other);
  JPoint& operator=(const JPoint& other);
  ~JPoint() override;

  static std::string desc() { return "POINT"; }
  static void RxInit();

  // Diameter of one octagon.
  double MarkSize() const;
  // The marked positions: the list, or the position when the list is empty.
  JPoint3dArray MarkedPoints() const;

  JImage* clone() const override;
  // One filled octagon (a polyline) per marked position; the caller owns them.
  JImageArray explode() override;
  std::string IsA() const override;
  int ESerialize(plat::CArchive& ar) override;
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  // The plan extent of the marked positions (not of the octagons).
  JRect GetRect() override;
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JBoundingBox GetBox() override;
  // "POINT", position, list (":" between points), layer, colour, mark joined by "=|=".
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  // Transforms the position and every listed position.
  int transformBy(const JMatrix& m) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  int Intersects(const JRect& r) override;
  // Moves the position and every listed position by the rectangle's displacement.
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;

  JPoint3d m_ptPosition;
  JPoint3dArray m_ptList;
  int m_nMark = 0;
  JDimScale m_scale;
  JDimStyle m_style;
  double m_dViewScale = 1.0;  // scale of the last Draw; not stored
};
