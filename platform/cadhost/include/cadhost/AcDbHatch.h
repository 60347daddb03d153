#pragma once
// A hatch or solid fill in a plane: loops of 2-D vertices with bulges in the plane's
// coordinates (at the elevation along the normal), a pattern by name, its angle and
// scale. Loops made from entities keep those entities' ids (associative hatches).
#include <string>
#include <vector>
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbHatch : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbHatch)
 public:
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
                       kNotClosed = 0x20, kSelfIntersecting = 0x40 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  AcDbHatch() = default;
  ~AcDbHatch() override = default;

  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);
  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool on);

  // A loop of vertices (closed: the last vertex runs back to the first) with a bulge
  // per vertex (missing ones 0).
  Acad::ErrorStatus appendLoop(int loopType, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
  // A loop through closed entities (a light polyline, circle or 2-D polyline) or a
  // chain of lines and arcs, in the hatch's plane; their ids are kept.
  Acad::ErrorStatus appendLoop(int loopType, const AcDbObjectIdArray& ids);
  int numLoops() const { return static_cast<int>(m_loops.size()); }
  int loopTypeAt(int index) const;
  Acad::ErrorStatus getLoopAt(int index, int& loopType, AcGePoint2dArray& vertices, AcGeDoubleArray& bulges) const;
  Acad::ErrorStatus removeLoopAt(int index);
  Acad::ErrorStatus getAssocObjIdsAt(int index, AcDbObjectIdArray& ids) const;

  HatchPatternType patternType() const { return m_patternType; }
  const ACHAR* patternName() const { return m_pattern.c_str(); }
  Acad::ErrorStatus setPattern(HatchPatternType type, const ACHAR* name);
  double patternAngle() const { return m_angle; }
  Acad::ErrorStatus setPatternAngle(double a);
  double patternScale() const { return m_scale; }
  Acad::ErrorStatus setPatternScale(double s);
  double patternSpace() const { return m_space; }
  Acad::ErrorStatus setPatternSpace(double s);
  bool patternDouble() const { return m_double; }
  Acad::ErrorStatus setPatternDouble(bool on);
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle s);
  bool isSolidFill() const;
  // Checks the loops (each needs at least two vertices, or three without arcs); the
  // display fills or patterns them from the loops themselves.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  // The filled area: outer loops less the loops inside them (even-odd).
  Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  struct Loop {
    int type = kDefault;
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;
    std::vector<AcDbObjectId> sources;
  };
  class AcDbPolyline* loopAsPolyline(const Loop& l) const;
  std::vector<Loop> m_loops;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0, m_angle = 0, m_scale = 1, m_space = 1;
  bool m_associative = false, m_double = false;
  HatchPatternType m_patternType = kPreDefined;
  HatchStyle m_style = kNormal;
  std::string m_pattern = "SOLID";
};
