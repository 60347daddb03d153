#pragma once
// The shape: an entity that groups member entities under a name, with three points
// kept beside them. Only the entity record is stored, so lists that hold shapes read
// and write whole; the members, points, name and number live in memory only.
#include <string>

#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JShape : public JImage {
  PLAT_DECLARE_SERIAL(JShape)

 public:
  JShape();
  JShape(const JShape& other);
  JShape& operator=(const JShape& other);
  ~JShape() override;

  static std::string desc() { return "SHAPE"; }
  static void RxInit();

  JImage* clone() const override;
  std::string IsA() const override;
  // The entity record alone.
  int ESerialize(plat::CArchive& ar) override;
  // The box of the members, kept as the shape's own.
  JBoundingBox GetBox() override;
  // The shape has no text form of its own: "" out; a text in is only checked for a
  // field (1) and changes nothing.
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;

  JImageArray m_images;
  JPoint3d m_pt1;
  JPoint3d m_pt2;
  JPoint3d m_pt3;
  std::string m_sName;
  int m_nData = 0;
};
