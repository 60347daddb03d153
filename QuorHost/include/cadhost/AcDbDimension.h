#pragma once
// Dimensions: the measured points, the dimension line's place, the text (an override,
// or "<>" standing for the measurement) and the dimension style. The host draws them
// itself from these points; no block of their graphics is kept.
#include <string>
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbDimension : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbDimension)
 public:
  AcDbObjectId dimensionStyle() const { return m_style; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
  // Takes the variables of a dimension style record as this dimension's. The host keeps
  // no variables on a dimension of its own, so it follows that record from then on;
  // an id that is not a live dimension style leaves the dimension as it was.
  Acad::ErrorStatus setDimstyleData(AcDbObjectId styleId);
  // The text override ("" shows the measurement, "<>" within it is replaced by it).
  ACHAR* dimensionText() const { return acutNewString(m_text.c_str()); }
  const std::string& dimensionTextConst() const { return m_text; }
  Acad::ErrorStatus setDimensionText(const ACHAR* text);
  AcGePoint3d textPosition() const { return m_textPos; }
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& p);
  bool isUsingDefaultTextPosition() const { return m_defaultTextPos; }
  double textRotation() const { return m_textRotation; }
  Acad::ErrorStatus setTextRotation(double a);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);
  // Length, radius, diameter or angle (radians) that the points give.
  virtual Acad::ErrorStatus measurement(double& value) const = 0;
  // The shown text: the override with "<>" replaced, or the measurement itself.
  std::string formattedText() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- host internals ----
  // Points by their DXF group (10 definition point, 13..16 the kind's points).
  virtual int cadhostDimType() const = 0;
  virtual void cadhostPoints(AcGePoint3d* pts) const = 0;  // groups 10, 13, 14, 15, 16
  virtual void cadhostSetPoints(const AcGePoint3d* pts) = 0;
  virtual double cadhostRotation() const { return 0; }
  virtual void cadhostSetRotation(double) {}
  virtual double cadhostLeader() const { return 0; }
  virtual void cadhostSetLeader(double) {}

 protected:
  AcDbDimension() = default;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  Acad::ErrorStatus subSetDatabaseDefaults(AcDbDatabase* db) override;
  // The lines of the dimension's picture, as point pairs.
  virtual void lines(AcGePoint3dArray& pairs) const = 0;
  virtual AcGePoint3d defaultTextPosition() const = 0;
  double textHeight() const;
  // The shown text as a text entity, justified about the text position: centred over the
  // dimension line (along it, readable) or beside a leader's end; and the arrowheads.
  class AcDbText* cadhostTextEntity() const;
  void cadhostArrows(AcDbVoidPtrArray& out) const;

  AcDbObjectId m_style;
  std::string m_text;
  AcGePoint3d m_textPos;
  bool m_defaultTextPos = true;
  double m_textRotation = 0, m_elevation = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

// Distance between the extension line points measured along the rotation's direction.
class CADHOST_EXPORT AcDbRotatedDimension : public AcDbDimension {
  ACRX_DECLARE_MEMBERS(AcDbRotatedDimension)
 public:
  AcDbRotatedDimension() = default;
  AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Point() const { return m_x1; }
  AcGePoint3d xLine2Point() const { return m_x2; }
  AcGePoint3d dimLinePoint() const { return m_dimLine; }
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& p);
  Acad::ErrorStatus setRotation(double a);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 0; }
  void cadhostPoints(AcGePoint3d* pts) const override;
  void cadhostSetPoints(const AcGePoint3d* pts) override;
  double cadhostRotation() const override { return m_rotation; }
  void cadhostSetRotation(double a) override { m_rotation = a; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;
  AcGeVector3d axis() const;
  AcGePoint3d m_x1, m_x2, m_dimLine;
  double m_rotation = 0;
};

// Distance between the extension line points, the dimension line parallel to them.
class CADHOST_EXPORT AcDbAlignedDimension : public AcDbRotatedDimension {
  ACRX_DECLARE_MEMBERS(AcDbAlignedDimension)
 public:
  AcDbAlignedDimension() = default;
  AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 1; }
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double a);

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;

 private:
  double m_oblique = 0;
};

// Radius from the centre to the chord point; the leader runs on past the chord point.
class CADHOST_EXPORT AcDbRadialDimension : public AcDbDimension {
  ACRX_DECLARE_MEMBERS(AcDbRadialDimension)
 public:
  AcDbRadialDimension() = default;
  AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                      const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d center() const { return m_center; }
  AcGePoint3d chordPoint() const { return m_chord; }
  double leaderLength() const { return m_leader; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setLeaderLength(double l);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 4; }
  void cadhostPoints(AcGePoint3d* pts) const override;
  void cadhostSetPoints(const AcGePoint3d* pts) override;
  double cadhostLeader() const override { return m_leader; }
  void cadhostSetLeader(double l) override { m_leader = l; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;
  AcGePoint3d m_center, m_chord;
  double m_leader = 0;
};

// Diameter between the chord point and the far chord point.
class CADHOST_EXPORT AcDbDiametricDimension : public AcDbDimension {
  ACRX_DECLARE_MEMBERS(AcDbDiametricDimension)
 public:
  AcDbDiametricDimension() = default;
  AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint, double leaderLength,
                         const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d chordPoint() const { return m_chord; }
  AcGePoint3d farChordPoint() const { return m_far; }
  double leaderLength() const { return m_leader; }
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setFarChordPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setLeaderLength(double l);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 3; }
  void cadhostPoints(AcGePoint3d* pts) const override;
  void cadhostSetPoints(const AcGePoint3d* pts) override;
  double cadhostLeader() const override { return m_leader; }
  void cadhostSetLeader(double l) override { m_leader = l; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;
  AcGePoint3d m_chord, m_far;
  double m_leader = 0;
};

// Angle at the centre between the directions to the two extension points, the arc
// through the arc point.
class CADHOST_EXPORT AcDb3PointAngularDimension : public AcDbDimension {
  ACRX_DECLARE_MEMBERS(AcDb3PointAngularDimension)
 public:
  AcDb3PointAngularDimension() = default;
  AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                             const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                             const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d centerPoint() const { return m_center; }
  AcGePoint3d xLine1Point() const { return m_x1; }
  AcGePoint3d xLine2Point() const { return m_x2; }
  AcGePoint3d arcPoint() const { return m_arc; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 5; }
  void cadhostPoints(AcGePoint3d* pts) const override;
  void cadhostSetPoints(const AcGePoint3d* pts) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;
  AcGePoint3d m_center, m_x1, m_x2, m_arc;
};

// Angle between two lines (each given by two points), the arc through the arc point.
class CADHOST_EXPORT AcDb2LineAngularDimension : public AcDbDimension {
  ACRX_DECLARE_MEMBERS(AcDb2LineAngularDimension)
 public:
  AcDb2LineAngularDimension() = default;
  AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                            const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End, const AcGePoint3d& arcPoint,
                            const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Start() const { return m_s1; }
  AcGePoint3d xLine1End() const { return m_e1; }
  AcGePoint3d xLine2Start() const { return m_s2; }
  AcGePoint3d xLine2End() const { return m_e2; }
  AcGePoint3d arcPoint() const { return m_arc; }
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
  Acad::ErrorStatus measurement(double& value) const override;
  int cadhostDimType() const override { return 2; }
  void cadhostPoints(AcGePoint3d* pts) const override;
  void cadhostSetPoints(const AcGePoint3d* pts) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  // The lines' meeting point (their plane's intersection); false when parallel.
  bool vertex(AcGePoint3d& p) const;

 protected:
  void lines(AcGePoint3dArray& pairs) const override;
  AcGePoint3d defaultTextPosition() const override;
  AcGePoint3d m_s1, m_e1, m_s2, m_e2, m_arc;
};
