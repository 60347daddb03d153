#pragma once
// A hatch or solid fill in a plane: loops of 2-D vertices with bulges in the plane's
// coordinates (at the elevation along the normal), a pattern by name, its angle and
// scale. Loops made from entities keep those entities' ids (associative hatches).
// A pattern is a set of line families read from a pattern file (predefined patterns from
// the file the host ships, custom ones from "<name>.pat" on the support paths, a
// user-defined one from the angle, space and double flag); evaluateHatch cuts its lines
// to the loops, and the display draws and explode gives those lines.
#include <memory>
#include <string>
#include <vector>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcGe.h"

class AcGeCurve2d;

class CADHOST_EXPORT AcDbHatch : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbHatch)
 public:
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
                       kNotClosed = 0x20, kSelfIntersecting = 0x40 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  // The curves of a loop of edges: AcGeLineSeg2d, AcGeCircArc2d, AcGeEllipArc2d and
  // AcGeNurbCurve2d.
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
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
  // A loop of edges end to end in the plane's coordinates, each edge's curve with its
  // type; the hatch keeps copies (the caller keeps the curves it passed).
  Acad::ErrorStatus appendLoop(int loopType, const AcGeVoidPointerArray& edgePtrs, const AcGeIntArray& edgeTypes);
  int numLoops() const { return static_cast<int>(m_loops.size()); }
  int loopTypeAt(int index) const;
  // The loop as vertices and bulges. A loop of edges gives vertices along them: a line's
  // start, an arc's start with its bulge, points along ellipses and splines.
  Acad::ErrorStatus getLoopAt(int index, int& loopType, AcGePoint2dArray& vertices, AcGeDoubleArray& bulges) const;
  // The loop as edges: new curves that the caller deletes. A loop of vertices gives its
  // segments and arcs (a segment of no length gives none).
  Acad::ErrorStatus getLoopAt(int index, int& loopType, AcGeVoidPointerArray& edgePtrs, AcGeIntArray& edgeTypes) const;
  Acad::ErrorStatus removeLoopAt(int index);
  Acad::ErrorStatus getAssocObjIdsAt(int index, AcDbObjectIdArray& ids) const;

  HatchPatternType patternType() const { return m_patternType; }
  const ACHAR* patternName() const { return m_pattern.c_str(); }
  // Takes the pattern's lines from its file. A name the host does not know is kept (the
  // hatch then has no pattern lines) and answered eInvalidInput.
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
  // The pattern's line families as they lie in the hatch plane: scaled and turned by the
  // pattern scale and angle; the offset is the step from one line to the next.
  int numPatternDefinitions() const;
  Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                           double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const;
  // Checks the loops (each needs at least two vertices, or three without arcs) and cuts
  // the pattern's lines to them (plane coordinates). A pattern that would give more
  // lines than a drawing can hold answers eInvalidInput and leaves none.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  // The pattern lines of the last evaluateHatch (a dot has equal ends); changing the
  // loops or the pattern drops them until the hatch is evaluated again.
  int numHatchLines() const { return static_cast<int>(m_lines.size() / 2); }
  Acad::ErrorStatus getHatchLineDataAt(int index, AcGePoint2d& startPt, AcGePoint2d& endPt) const;
  Acad::ErrorStatus getHatchLinesData(AcGePoint2dArray& startPts, AcGePoint2dArray& endPts) const;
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
    // A loop of edges keeps them; pts and bulges then follow them.
    std::vector<std::shared_ptr<const AcGeCurve2d>> edges;
  };
  static void followEdges(Loop& l);
  static void dxfOutEdges(AcDbDxfFiler* f, const Loop& l);
  class AcDbPolyline* loopAsPolyline(const Loop& l) const;
  // The pattern lines cut to the loops that the hatch style fills, as start/end pairs.
  Acad::ErrorStatus computeLines(std::vector<AcGePoint2d>& segments) const;
  // Scaled and turned pattern lines, each {angle, base x, base y, offset x, offset y, dashes...}.
  std::vector<std::vector<double>> placedPattern() const;
  void setPlacedPattern(const std::vector<std::vector<double>>& placed);
  void loadPattern();
  // The pattern file's lines at scale 1 and angle 0: {angle, base x, base y, shift,
  // spacing, dashes...}.
  std::vector<std::vector<double>> m_patternLines;
  std::vector<AcGePoint2d> m_lines;
  std::vector<Loop> m_loops;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0, m_angle = 0, m_scale = 1, m_space = 1;
  bool m_associative = false, m_double = false;
  HatchPatternType m_patternType = kPreDefined;
  HatchStyle m_style = kNormal;
  std::string m_pattern = "SOLID";
};
