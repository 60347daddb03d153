#pragma once
// The light polyline: vertices in its own plane (2-D points at an elevation along the
// normal), each with a bulge (tan of a quarter of the arc's angle, positive counter-
// clockwise) and start/end widths. The parameter is the vertex index plus the fraction
// along the segment.
#include <vector>
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeLineSeg3d.h"

class AcDb2dPolyline;

class CADHOST_EXPORT AcDbPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbPolyline)
 public:
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
  AcDbPolyline() = default;
  explicit AcDbPolyline(unsigned int reserve) { m_verts.reserve(reserve); }

  unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0, double startWidth = -1,
                                double endWidth = -1);
  // The same with a vertex identifier, as plug-ins pass it (0 for none); the host keeps
  // no vertex identifiers, so one other than 0 is refused with eNotApplicable.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double startWidth,
                                double endWidth, int32_t vertexIdentifier) {
    if (vertexIdentifier != 0) return Acad::eNotApplicable;
    return addVertexAt(index, pt, bulge, startWidth, endWidth);
  }
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
  // The vertex in world coordinates.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  bool isClosed() const override { return m_closed; }
  void setClosed(bool closed);
  double elevation() const { return m_elevation; }
  void setElevation(double e);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool on);
  bool isOnlyLines() const;
  // Segments: n - 1 open, n closed.
  unsigned int numSegments() const;
  SegType segType(unsigned int index) const;
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& seg) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
  // The same in the polyline's own plane coordinates.
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg2d& seg) const;
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const;
  Acad::ErrorStatus reset(bool reuse, unsigned int vertices);
  // Takes the vertices, bulges, widths and properties of a 2-D polyline. Only without
  // the id transfer when the source is in a database (it stays there unchanged).
  Acad::ErrorStatus convertFrom(AcDbEntity*& source, bool transferId = true);
  // The outline offset by the distance: positive to the right of the direction of
  // travel (outwards for a counter-clockwise closed outline), joints mitred; one new
  // polyline in no database. eInvalidInput when an arc would shrink to nothing.
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;

  Acad::ErrorStatus getStartParam(double& p) const override;
  Acad::ErrorStatus getEndParam(double& p) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& d) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  // The enclosed area (arc segments included), positive whatever the direction.
  Acad::ErrorStatus getArea(double& area) const override;
  using AcDbCurve::getSplitCurves;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const override;
  // Reverses the direction of travel (bulges and widths follow).
  Acad::ErrorStatus reverseCurve();

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  struct Vertex {
    AcGePoint2d pt;
    double bulge = 0, startWidth = 0, endWidth = 0;
  };
  const std::vector<Vertex>& cadhostVertices() const { return m_verts; }

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;

 private:
  AcGePoint3d toWorld(const AcGePoint2d& p) const;
  AcGePoint2d toPlane(const AcGePoint3d& p) const;
  double segLength(unsigned int i) const;
  std::vector<Vertex> m_verts;
  bool m_closed = false, m_plinegen = false;
  double m_elevation = 0, m_thickness = 0, m_constantWidth = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
