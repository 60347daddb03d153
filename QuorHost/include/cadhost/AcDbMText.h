#pragma once
// Paragraph text: contents with inline format codes (\P paragraph breaks, {\...;}
// groups), placed at its attachment point, wrapped to the reference width.
#include <string>
#include <vector>
#include "cadhost/AcDbEntity.h"

// One piece of a laid-out paragraph text: a run of one format on one line, with the
// left end of its baseline in world coordinates and its size (advance width, height).
struct AcDbMTextFragment {
  AcGePoint3d location;
  AcGeVector3d normal, direction;
  std::string text;
  // The TrueType face or shape font file it is measured in, and the big font.
  std::string font, bigfont;
  AcGePoint2d extents;
  double capsHeight = 0, widthFactor = 1, obliqueAngle = 0;
  bool underlined = false, overlined = false;
  // A stacked fraction keeps its parts here (its text is top/bottom).
  std::string stackTop, stackBottom;
  int line = 0, paragraph = 0;
};
// Called for each fragment in reading order; answering 0 stops the walk.
typedef int (*AcDbMTextEnum)(AcDbMTextFragment* fragment, void* param);

class CADHOST_EXPORT AcDbMText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbMText)
 public:
  enum AttachmentPoint { kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5,
                         kMiddleRight = 6, kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9 };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
  AcDbMText() = default;
  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& p);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // The direction of the first line (in the plane); rotation is its angle there.
  AcGeVector3d direction() const;
  Acad::ErrorStatus setDirection(const AcGeVector3d& d);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double a);
  double textHeight() const { return m_height; }
  Acad::ErrorStatus setTextHeight(double h);
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double w);
  AttachmentPoint attachment() const { return m_attachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint a);
  FlowDirection flowDirection() const { return m_flow; }
  Acad::ErrorStatus setFlowDirection(FlowDirection d);
  double lineSpacingFactor() const { return m_spacing; }
  Acad::ErrorStatus setLineSpacingFactor(double f);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  // The contents with their format codes (a heap copy; free with acutDelString).
  ACHAR* contents() const { return acutNewString(m_contents.c_str()); }
  const ACHAR* contentsConst() const { return m_contents.c_str(); }
  int setContents(const ACHAR* text);
  // The plain text: format codes removed, paragraph breaks as new lines.
  std::string text() const;
  // The laid-out text: paragraphs wrapped at the width (when it is above 0) between
  // words, or after any ideograph, measured in the fonts of the style and of \f/\F
  // codes at the heights of \H codes; lines aligned in the width by the attachment.
  // Height: from the top of the first line to the baseline of the last.
  double actualHeight() const;
  // The widest line.
  double actualWidth() const;
  // The text's box in world coordinates: top left, top right, bottom left, bottom right.
  Acad::ErrorStatus getBoundingPoints(AcGePoint3dArray& points) const;
  // Walks the fragments of the layout.
  void explodeFragments(AcDbMTextEnum enumFunc, void* param, AcGiWorldDraw* context = nullptr) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  Acad::ErrorStatus subSetDatabaseDefaults(AcDbDatabase* db) override;

 private:
  struct Layout {
    AcGePoint3d topLeft;  // of the frame: the width, or the widest line
    AcGeVector3d x, y;
    double width = 0, height = 0, left = 0, right = 0;  // lines' span along x from topLeft
    std::vector<AcDbMTextFragment> fragments;
  };
  Layout layout() const;
  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_rotation = 0, m_height = 2.5, m_width = 0, m_spacing = 1.0;
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flow = kLtoR;
  AcDbObjectId m_style;
  std::string m_contents;
};
