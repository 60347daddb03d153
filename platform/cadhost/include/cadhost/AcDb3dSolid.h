#pragma once
// Regions and 3-D solids as triangle meshes (the suite's solid kernel does their
// boolean operations). A region is one planar outline and its triangles; a solid is a
// closed mesh facing outwards. Their DXF keeps the mesh as text lines where an ACIS
// body would stand.
#include <vector>
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbMeshBody : public AcDbEntity {
 public:
  // Total area of the triangles.
  Acad::ErrorStatus getArea(double& area) const;
  bool isNull() const { return m_triangles.empty(); }
  // ---- host internals ----
  const std::vector<AcGePoint3d>& cadhostVertices() const { return m_vertices; }
  const std::vector<int32_t>& cadhostTriangles() const { return m_triangles; }
  void cadhostSetMesh(std::vector<AcGePoint3d> vertices, std::vector<int32_t> triangles) {
    m_vertices = std::move(vertices), m_triangles = std::move(triangles);
  }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbMeshBody() = default;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  virtual const char* subclassName() const = 0;
  // Extra lines of the DXF text (the region's outline).
  virtual void extraLines(std::vector<std::string>&) const {}
  virtual void readExtraLine(const std::string&) {}

  std::vector<AcGePoint3d> m_vertices;
  std::vector<int32_t> m_triangles;
};

class CADHOST_EXPORT AcDbRegion : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDbRegion)
 public:
  AcDbRegion() = default;
  // One region for each closed curve (closed polylines, circles, closed 2-D and 3-D
  // polylines, splines) and for each chain of curves that meet end to start and
  // close; curves that form none are left out. eInvalidInput when none is made.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
  Acad::ErrorStatus getPlane(AcGePlane& plane) const;
  // The outline, counter-clockwise about the normal.
  const std::vector<AcGePoint3d>& outline() const { return m_outline; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDbRegion"; }
  void extraLines(std::vector<std::string>& lines) const override;
  void readExtraLine(const std::string& line) override;

 private:
  friend class AcDb3dSolid;
  bool build(std::vector<AcGePoint3d> outline, const AcGeVector3d& normalHint);
  std::vector<AcGePoint3d> m_outline;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};

class CADHOST_EXPORT AcDb3dSolid : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDb3dSolid)
 public:
  AcDb3dSolid() = default;
  // Primitives about the origin (transform them into place): a box of the sizes, a
  // frustum along Z with the base and top radii, a sphere.
  Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  Acad::ErrorStatus createSphere(double radius);
  // The region moved along its normal by the height (negative: the other way), its
  // sides drawn in by the taper angle.
  Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0);
  // The region turned about the axis by the angle (2 pi: a full turn).
  Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint, const AcGeVector3d& axisDir,
                            double angle);
  // Unites, intersects or subtracts the other solid into this one; the other is left
  // empty. On failure both stay as they were.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* other);

 protected:
  const char* subclassName() const override { return "AcDb3dSolid"; }
};
