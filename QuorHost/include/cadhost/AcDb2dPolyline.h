#pragma once
// Polylines whose vertices are entities of their own (filed as POLYLINE, VERTEX...,
// SEQEND): the 2-D polyline (vertices in its plane, with bulges and widths) and the
// 3-D polyline (straight segments through world points). While the polyline is in no
// database its vertices stay with it; once it is added they become database objects
// it owns, reached through vertexIterator().
#include <vector>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCurve.h"

class CADHOST_EXPORT AcDbVertex : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbVertex)
};

class CADHOST_EXPORT AcDb2dVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDb2dVertex)
 public:
  AcDb2dVertex() = default;
  // The position in the polyline's plane coordinates (z is the elevation).
  explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0, double endWidth = 0)
      : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double bulge() const { return m_bulge; }
  Acad::ErrorStatus setBulge(double b);
  double startWidth() const { return m_startWidth; }
  Acad::ErrorStatus setStartWidth(double w);
  double endWidth() const { return m_endWidth; }
  Acad::ErrorStatus setEndWidth(double w);
  AcDb::Vertex2dType vertexType() const { return m_type; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  void cadhostSetType(AcDb::Vertex2dType t) { m_type = t; }

 private:
  AcGePoint3d m_position;
  double m_bulge = 0, m_startWidth = 0, m_endWidth = 0;
  AcDb::Vertex2dType m_type = AcDb::k2dVertex;
};

class CADHOST_EXPORT AcDb3dPolylineVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex)
 public:
  AcDb3dPolylineVertex() = default;
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : m_position(position) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcDb::Vertex3dType vertexType() const { return m_type; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  void cadhostSetType(AcDb::Vertex3dType t) { m_type = t; }

 private:
  AcGePoint3d m_position;
  AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
};

// What the two polylines share: the vertex list, in memory or in the database.
class CADHOST_EXPORT AcDbVertexedPolyline : public AcDbCurve {
 public:
  ~AcDbVertexedPolyline() override;
  AcDbObjectIterator* vertexIterator() const;
  int numVertices() const;
  bool isClosed() const override { return m_closed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  Acad::ErrorStatus setClosed(bool closed) { return closed ? makeClosed() : makeOpen(); }
  AcRxObject* clone() const override;

  Acad::ErrorStatus getStartParam(double& p) const override;
  Acad::ErrorStatus getEndParam(double& p) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  void cadhostAddedToDatabase() override;
  // ---- host internals ----
  const std::vector<AcDbObjectId>& cadhostVertexIds() const { return m_ids; }
  void cadhostAppendVertexId(AcDbObjectId id) { m_ids.push_back(id); }
  std::vector<AcDbVertex*> cadhostVertices() const;

 protected:
  AcDbVertexedPolyline() = default;
  Acad::ErrorStatus appendVertexImpl(AcDbObjectId& id, AcDbVertex* v);
  Acad::ErrorStatus subErase(bool erasing) override;
  Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  // World positions of the vertices in order.
  virtual std::vector<AcGePoint3d> worldPoints() const = 0;

  std::vector<AcDbObjectId> m_ids;
  std::vector<AcDbVertex*> m_pending;
  bool m_closed = false;
};

class CADHOST_EXPORT AcDb2dPolyline : public AcDbVertexedPolyline {
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline)
 public:
  AcDb2dPolyline() = default;
  // Vertices in the plane coordinates (z ignored; the elevation counts), bulges per
  // vertex (missing ones 0).
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0, bool closed = false,
                 double defStartWidth = 0, double defEndWidth = 0, const AcGeDoubleArray* bulges = nullptr,
                 const AcArray<int>* vertexIdentifiers = nullptr);
  Acad::ErrorStatus appendVertex(AcDb2dVertex* v);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb2dVertex* v);
  // Opens one of this polyline's own vertices by its id (from the iterator's
  // objectId()); eInvalidInput for a vertex of another owner.
  Acad::ErrorStatus openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                               bool openErased = false) const;
  AcDb::Poly2dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType t);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double t);
  double defaultStartWidth() const { return m_defStart; }
  Acad::ErrorStatus setDefaultStartWidth(double w);
  double defaultEndWidth() const { return m_defEnd; }
  Acad::ErrorStatus setDefaultEndWidth(double w);
  // The world point of a vertex's plane position.
  AcGePoint3d vertexPosition(const AcDb2dVertex& v) const;

  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The same outline as a light polyline (in no database; the caller deletes it).
  class AcDbPolyline* cadhostAsLight() const;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  std::vector<AcGePoint3d> worldPoints() const override;

 private:
  AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
  double m_elevation = 0, m_thickness = 0, m_defStart = 0, m_defEnd = 0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class CADHOST_EXPORT AcDb3dPolyline : public AcDbVertexedPolyline {
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline)
 public:
  AcDb3dPolyline() = default;
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* v);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* v);
  Acad::ErrorStatus openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                               bool openErased = false) const;
  AcDb::Poly3dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly3dType t);

  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                      bool extend = false) const override;
  Acad::ErrorStatus getSamplePoints(int perArc, AcGePoint3dArray& points) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  std::vector<AcGePoint3d> worldPoints() const override;

 private:
  AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
};
