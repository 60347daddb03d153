#pragma once
// Regions and 3-D solids as triangle meshes (the suite's solid kernel does their
// boolean operations). A region is a planar set of triangles whose boundary edges are
// its loops (outer loops and holes); a solid is a closed mesh facing outwards. Their
// DXF keeps the mesh as text lines where an ACIS body would stand. Faces of a body are
// its edge-connected sets of coplanar triangles: what sub-entity paths, explode and
// the boundary representation hand out.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbLoftOptions.h"

namespace cadbody {
struct BrepData;

// A stamp no mesh list has had before in this process.
CADHOST_EXPORT uint64_t newMeshStamp();

// A list of a body's mesh that takes a new stamp whenever it may change: what is
// derived from the mesh (faces, loops, the point index) is then rebuilt once per change
// instead of being compared with the mesh on every question. Every way to write goes
// through a member that stamps, so no write can be missed; a copy keeps the stamp of
// the content it copies.
template <class T>
class StampedList {
 public:
  StampedList() : m_stamp(newMeshStamp()) {}
  StampedList(const StampedList&) = default;
  StampedList(StampedList&& o) noexcept : m_v(std::move(o.m_v)), m_stamp(o.m_stamp) { o.restamp(); }
  StampedList& operator=(const StampedList& o) {
    m_v = o.m_v;
    m_stamp = o.m_stamp;
    return *this;
  }
  StampedList& operator=(StampedList&& o) noexcept {
    m_v = std::move(o.m_v);
    m_stamp = o.m_stamp;
    o.restamp();
    return *this;
  }
  StampedList& operator=(std::vector<T> v) {
    m_v = std::move(v);
    restamp();
    return *this;
  }

  uint64_t stamp() const { return m_stamp; }
  operator const std::vector<T>&() const { return m_v; }
  const std::vector<T>& get() const { return m_v; }
  // For writing: the list is taken as changed from here on.
  std::vector<T>& edit() {
    restamp();
    return m_v;
  }

  size_t size() const { return m_v.size(); }
  bool empty() const { return m_v.empty(); }
  const T* data() const { return m_v.data(); }
  const T& operator[](size_t i) const { return m_v[i]; }
  typename std::vector<T>::const_iterator begin() const { return m_v.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_v.end(); }

  T& operator[](size_t i) { return edit()[i]; }
  typename std::vector<T>::iterator begin() { return edit().begin(); }
  typename std::vector<T>::iterator end() { return edit().end(); }
  void clear() { edit().clear(); }
  void push_back(const T& x) { edit().push_back(x); }
  void assign(size_t n, const T& x) { edit().assign(n, x); }

 private:
  void restamp() { m_stamp = newMeshStamp(); }
  std::vector<T> m_v;
  uint64_t m_stamp;
};
}  // namespace cadbody

class CADHOST_EXPORT AcDbMeshBody : public AcDbEntity {
 public:
  // Total area of the triangles.
  Acad::ErrorStatus getArea(double& area) const;
  bool isNull() const { return m_triangles.empty(); }
  // ---- host internals ----
  const std::vector<AcGePoint3d>& cadhostVertices() const { return m_vertices.get(); }
  const std::vector<int32_t>& cadhostTriangles() const { return m_triangles.get(); }
  void cadhostSetMesh(std::vector<AcGePoint3d> vertices, std::vector<int32_t> triangles) {
    m_vertices = std::move(vertices), m_triangles = std::move(triangles);
    m_keptGroups.clear(), m_keptBinary.clear();  // new geometry replaces what was read
    meshChanged();
  }
  // Another program's modeler data (an ACIS body), which this host neither shows nor
  // changes: the groups of the modeler subclass as read (version, text lines or, from
  // R2013 on, flags and id) and the binary data that R2013 and later files keep in
  // their ACDSDATA section. Copies keep it, saves write it back as read while the host
  // has no mesh of its own for the body; the body is not moved, turned or combined.
  bool cadhostHasKeptModelerData() const { return !m_keptGroups.empty() || !m_keptBinary.empty(); }
  const std::vector<AcDbDxfGroup>& cadhostKeptModelerGroups() const { return m_keptGroups; }
  const std::vector<unsigned char>& cadhostKeptModelerBinary() const { return m_keptBinary; }
  void cadhostSetKeptModelerBinary(std::vector<unsigned char> data) { m_keptBinary = std::move(data); }
  // Faces, loops and edges of the mesh as it is now (kept until the mesh changes).
  std::shared_ptr<const cadbody::BrepData> cadhostBrep() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbMeshBody() = default;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;
  // One 3-D face per triangle.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  // Face n (counted from 1) has the selection marker n; asked for edges or vertices, a
  // face marker gives those of the face.
  Acad::ErrorStatus subGetSubentPathsAtGsMarker(AcDb::SubentType type, intptr_t gsMark, int& numPaths,
                                                AcDbFullSubentPath*& subentPaths) const override;
  AcDbEntity* subSubentPtr(const AcDbFullSubentPath& path) const override;
  virtual const char* subclassName() const = 0;
  // Groups after the class's subclass marker, and their reading.
  virtual void dxfOutTail(AcDbDxfFiler*) const {}
  virtual void dxfInTail(const AcDbDxfGroup&) {}
  // Lines of the mesh text besides corners and triangles, and their reading.
  virtual void meshTextOut(std::vector<std::string>&) const {}
  virtual void meshTextIn(const std::string&) {}
  // How far the true boundary may lie from the mesh's (curves taken as chords).
  virtual double boundaryBand() const { return 0; }
  // After the mesh was replaced (read, transformed, rebuilt).
  virtual void meshChanged() {}
  // One region per face, with the body's properties.
  Acad::ErrorStatus explodeToRegions(AcDbVoidPtrArray& entities) const;

  cadbody::StampedList<AcGePoint3d> m_vertices;
  cadbody::StampedList<int32_t> m_triangles;
  // Whether another program's modeler data stands for the body in files.
  bool keepsModelerData() const { return cadhostHasKeptModelerData() && m_triangles.empty(); }

 private:
  std::vector<AcDbDxfGroup> m_keptGroups;
  std::vector<unsigned char> m_keptBinary;
  mutable std::shared_ptr<const cadbody::BrepData> m_brep;
  // The stamps of the mesh m_brep was read from.
  mutable uint64_t m_brepVertices = 0, m_brepTriangles = 0;
};

class CADHOST_EXPORT AcDbRegion : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDbRegion)
 public:
  AcDbRegion() = default;
  // One region for each closed curve (closed polylines, circles, closed 2-D and 3-D
  // polylines, splines, ellipses; curves are taken as their sample points) and for
  // each chain of curves that meet end to start and close; curves that form none are
  // left out. eInvalidInput when none is made.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
  Acad::ErrorStatus getPlane(AcGePlane& plane) const;
  // Area properties in the plane given by origin and axes (which must lie in the
  // region's plane): centroid, second moments about the axes, product of inertia,
  // principal moments and axes, radii of gyration, and the extents in those axes.
  Acad::ErrorStatus getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                double& perimeter, double& area, AcGePoint2d& centroid, double momInertia[2],
                                double& prodInertia, double prinMoments[2], AcGeVector2d prinAxes[2],
                                double radiiGyration[2], AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const;
  // Unites, intersects or subtracts the other region (in the same plane) into this one;
  // the other is left empty. eNotApplicable for regions in different planes; on
  // failure both stay as they were.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDbRegion* other);
  // The first outer loop, counter-clockwise about the normal.
  const std::vector<AcGePoint3d>& outline() const;
  // Every loop: outer loops counter-clockwise about the normal, holes clockwise.
  const std::vector<std::vector<AcGePoint3d>>& loops() const { return m_loops; }
  // ---- host internals ----
  // A region of planar triangles facing along the normal; false when they make none.
  bool cadhostSetFace(std::vector<AcGePoint3d> vertices, std::vector<int32_t> triangles, const AcGeVector3d& normal);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  // The edges as lines (straight runs of a loop make one line).
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDbRegion"; }
  void meshChanged() override;
  void meshTextOut(std::vector<std::string>& lines) const override;
  void meshTextIn(const std::string& line) override;
  double boundaryBand() const override { return m_band; }

 private:
  friend class AcDb3dSolid;
  bool build(std::vector<AcGePoint3d> outline, const AcGeVector3d& normalHint);
  std::vector<std::vector<AcGePoint3d>> m_loops;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_band = 0;
};

class CADHOST_EXPORT AcDb3dSolid : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDb3dSolid)
 public:
  AcDb3dSolid() = default;
  // Primitives about the origin (transform them into place): a box of the sizes, a
  // frustum along Z with the base and top radii, a sphere, a torus about Z, a wedge in
  // the box of the sizes whose top slopes from the -X edge down to the +X edge.
  Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  Acad::ErrorStatus createSphere(double radius);
  Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
  Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);
  // The region moved along its normal by the height (negative: the other way), its
  // sides drawn in by the taper angle.
  Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0);
  // The region swept where it lies along the shape of the path, with mitred joints at
  // the path's corners. The path must leave the region's plane; no taper (only 0).
  Acad::ErrorStatus extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taperAngle = 0);
  // The region turned about the axis by the angle (2 pi: a full turn).
  Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint, const AcGeVector3d& axisDir,
                            double angle);
  // A solid through closed cross-sections (closed curves or regions) in order; guides
  // and a path are not supported (eNotApplicable).
  Acad::ErrorStatus createLoftedSolid(AcArray<AcDbEntity*>& crossSections, AcArray<AcDbEntity*>& guides,
                                      AcDbEntity* path, AcDbLoftOptions& options);
  // Unites, intersects or subtracts the other solid into this one; the other is left
  // empty. On failure both stay as they were.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* other);
  // Keeps the part on the normal's side of the plane; the other part, when asked for,
  // becomes a new solid (owned by the caller). eInvalidInput, nothing changed, when the
  // plane does not cut the solid.
  Acad::ErrorStatus getSlice(const AcGePlane& plane, bool getNegHalfToo, AcDb3dSolid*& negHalfSolid);

 protected:
  // One region per face.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDb3dSolid"; }
};
