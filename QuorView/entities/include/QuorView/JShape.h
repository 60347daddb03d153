#pragma once
// The shape: an entity that groups member entities under a name, with three points
// and a number kept beside them, and shows its members in the 3-D view as one display
// list. Its record is the entity record followed by a version word and every member.
#include <string>

#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JShape : public JImage {
  PLAT_DECLARE_SERIAL(JShape)

 public:
  // Version of the shape's part of the record, written after the entity record.
  static constexpr int32_t kRecordVersion = 1;

  JShape();
  // Kept for callers that pass a placement; it builds the same default shape.
  JShape(JPoint3d p, const std::string& text, JPoint3d q, double value);
  JShape(const JShape& other);
  JShape& operator=(const JShape& other);
  ~JShape() override;

  static std::string desc() { return "SHAPE"; }
  static void RxInit();

  JImage* clone() const override;
  std::string IsA() const override;
  // Entity record, version word, members (as an entity list), the three points, the
  // name and the number. 0 for a newer version or a failing part; a failed read
  // leaves the shape as it was.
  int ESerialize(plat::CArchive& ar) override;
  // Draws nothing in plan; 1.
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  virtual int Draw(plat::CDC* dc, JPoint3d origin, JImageArray* owner, double scale,
                   int colourOption);
  JRect GetRect() override;
  // Every member compiled into this shape's one display list (the previous list is
  // handed back first), or straight into the parent's list when this shape is part of
  // one (display list −100).
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) override;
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
