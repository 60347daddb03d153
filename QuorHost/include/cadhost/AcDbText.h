#pragma once
// Single-line text: position, alignment point, height, width factor, rotation, style
// and the horizontal and vertical alignment modes.
#include <cstdint>
#include <string>

#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbText : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbText)
 public:
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0, double rotation = 0);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGePoint3d alignmentPoint() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p);
  bool isDefaultAlignment() const { return m_horz == AcDb::kTextLeft && m_vert == AcDb::kTextBase; }
  const ACHAR* textStringConst() const { return m_text.c_str(); }
  // A heap copy (free with acutDelString).
  ACHAR* textString() const { return acutNewString(m_text.c_str()); }
  Acad::ErrorStatus setTextString(const ACHAR* text);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double h);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double w);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double r);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double a);
  AcDb::TextHorzMode horizontalMode() const { return m_horz; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode m);
  AcDb::TextVertMode verticalMode() const { return m_vert; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode m);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  bool isMirroredInX() const { return m_generation & 2; }
  bool isMirroredInY() const { return m_generation & 4; }
  // Backwards (mirrored in X: the text runs against its direction) and upside down
  // (mirrored in Y); the ink is mirrored about the text's position.
  Acad::ErrorStatus setMirroredInX(bool mirrored);
  Acad::ErrorStatus setMirroredInY(bool mirrored);
  // The corners of the text's ink in world coordinates (lower left, lower right, upper
  // left, upper right), from the glyphs of its style's font; when the font cannot be
  // read, from an estimate of one height per character times the width factor.
  // Justified texts are placed about their alignment point; aligned and fitted ones
  // between the position and the alignment point.
  Acad::ErrorStatus getBoundingPoints(AcGePoint3dArray& points) const;
  // Moves the position (the left end of the baseline) to where the alignment point and
  // the justification put it; a left-aligned text on its baseline keeps its position.
  Acad::ErrorStatus adjustAlignment(const AcDbDatabase* db = nullptr);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  Acad::ErrorStatus subSetDatabaseDefaults(AcDbDatabase* db) override;
  // The DXF groups of the text part (shared with attributes, which add their own).
  void dxfOutText(AcDbDxfFiler* f, const char* subclass) const;
  // One text group; with a database, group 7 finds the style by name there.
  bool dxfInTextGroup(const AcDbDxfGroup& g, AcDbDatabase* db = nullptr);
  // The file holds the two points in the text's own plane (its normal's coordinate
  // system); after the groups are read they are turned into world coordinates.
  void cadhostTextFromOcs();
  // Where the text is drawn: the left end of its baseline, its direction and the height
  // and width factor it is drawn with, and its ink box (unrotated, from that end).
  struct Placement {
    AcGePoint3d origin;
    AcGeVector3d x, y;
    double height = 0, widthFactor = 1;
    double left = 0, bottom = 0, right = 0, top = 0;
  };
  Placement placement() const { return place(true); }

 private:
  // measure false: the ink box is left empty, for callers that want only the origin of a
  // justification that does not depend on it (left, top or middle).
  Placement place(bool measure) const;
  // Where the justification puts the left end of the baseline.
  AcGePoint3d justifiedOrigin() const;
  AcGePoint3d m_position, m_alignment;
  std::string m_text;
  AcDbObjectId m_style;
  double m_height = 0, m_widthFactor = 1, m_rotation = 0, m_oblique = 0, m_thickness = 0;
  AcDb::TextHorzMode m_horz = AcDb::kTextLeft;
  AcDb::TextVertMode m_vert = AcDb::kTextBase;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  int m_generation = 0;
  // The last measured box and what it was measured from (text, fonts, height, width
  // factor): creating, moving and saving a text measure its glyphs once.
  mutable bool m_measured = false, m_measuredOk = false;
  mutable uint64_t m_measuredKey = 0;
  mutable double m_measuredBox[4] = {0, 0, 0, 0};
};
