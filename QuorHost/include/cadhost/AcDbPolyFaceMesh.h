#pragma once
// Meshes filed as POLYLINE with VERTEX records: the polyface mesh (corner vertices,
// then face records naming up to four corners, 1-based, negative for a hidden edge)
// and the M x N polygon mesh. They keep their vertices as the polylines do, but are
// entities, not curves.
#include <array>
#include "cadhost/AcDb2dPolyline.h"

class CADHOST_EXPORT AcDbPolyFaceMeshVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex)
 public:
  AcDbPolyFaceMeshVertex() = default;
  explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& p) : m_position(p) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_position;
};

class CADHOST_EXPORT AcDbFaceRecord : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDbFaceRecord)
 public:
  AcDbFaceRecord() = default;
  AcDbFaceRecord(int16_t v0, int16_t v1, int16_t v2, int16_t v3, bool e0Visible = true, bool e1Visible = true,
                 bool e2Visible = true, bool e3Visible = true);
  // The corner's vertex number (1-based; 0 for an unused fourth corner).
  Acad::ErrorStatus getVertexAt(int16_t corner, int16_t& vertex) const;
  Acad::ErrorStatus setVertexAt(int16_t corner, int16_t vertex);
  Acad::ErrorStatus isEdgeVisibleAt(int16_t edge, bool& visible) const;
  Acad::ErrorStatus makeEdgeVisibleAt(int16_t edge);
  Acad::ErrorStatus makeEdgeInvisibleAt(int16_t edge);
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  int16_t m_v[4] = {0, 0, 0, 0};  // signed: negative hides the edge starting there
};

class CADHOST_EXPORT AcDbPolyFaceMesh : public AcDbVertexedPolyline {
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh)
 public:
  AcDbPolyFaceMesh() = default;
  Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* v);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbPolyFaceMeshVertex* v);
  Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* f);
  Acad::ErrorStatus appendFaceRecord(AcDbObjectId& id, AcDbFaceRecord* f);
  int16_t numVertices() const;
  int16_t numFaces() const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  std::vector<AcGePoint3d> worldPoints() const override;
};

class CADHOST_EXPORT AcDbPolygonMeshVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex)
 public:
  AcDbPolygonMeshVertex() = default;
  explicit AcDbPolygonMeshVertex(const AcGePoint3d& p) : m_position(p) {}
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_position;
};

class CADHOST_EXPORT AcDbPolygonMesh : public AcDbVertexedPolyline {
  ACRX_DECLARE_MEMBERS(AcDbPolygonMesh)
 public:
  AcDbPolygonMesh() = default;
  // Vertices row by row: m rows of n.
  AcDbPolygonMesh(AcDb::PolyMeshType type, int16_t m, int16_t n, const AcGePoint3dArray& vertices,
                  bool mClosed = false, bool nClosed = false);
  Acad::ErrorStatus appendVertex(AcDbPolygonMeshVertex* v);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbPolygonMeshVertex* v);
  AcDb::PolyMeshType polyMeshType() const { return m_type; }
  int16_t mSize() const { return m_m; }
  int16_t nSize() const { return m_n; }
  Acad::ErrorStatus setMSize(int16_t m);
  Acad::ErrorStatus setNSize(int16_t n);
  bool isMClosed() const { return m_mClosed; }
  bool isNClosed() const { return m_nClosed; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  std::vector<AcGePoint3d> worldPoints() const override;

 private:
  // Quads as corner index quadruples into worldPoints().
  std::vector<std::array<int, 4>> quads() const;
  AcDb::PolyMeshType m_type = AcDb::kSimpleMesh;
  int16_t m_m = 0, m_n = 0;
  bool m_mClosed = false, m_nClosed = false;
};
