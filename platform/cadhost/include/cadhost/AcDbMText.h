#pragma once
// Paragraph text: contents with inline format codes (\P paragraph breaks, {\...;}
// groups), placed at its attachment point, wrapped to the reference width.
#include <string>
#include "cadhost/AcDbEntity.h"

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
  // Height of the laid-out text (lines times height and spacing).
  double actualHeight() const;
  double actualWidth() const;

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
  // The corner of the text box's first line start, and the plane axes.
  void layout(AcGePoint3d& topLeft, AcGeVector3d& x, AcGeVector3d& y) const;
  AcGePoint3d m_location;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_rotation = 0, m_height = 2.5, m_width = 0, m_spacing = 1.0;
  AttachmentPoint m_attachment = kTopLeft;
  FlowDirection m_flow = kLtoR;
  AcDbObjectId m_style;
  std::string m_contents;
};
