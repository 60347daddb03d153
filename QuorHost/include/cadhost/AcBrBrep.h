#pragma once
// Read-only boundary representation of a body (region, 3-D solid, surface, body): its
// faces, their loops, the loops' edges and the edges' vertices, and where a point lies
// against it. Each object holds a snapshot of the body taken by AcBrBrep::set, so it
// stays valid while the entity changes or goes.
#include <memory>
#include "cadhost/AcBr.h"
#include "cadhost/AcDbEntity.h"

namespace cadbody { struct BrepData; }

class CADHOST_EXPORT AcBrEntity {
 public:
  virtual ~AcBrEntity() = default;
  bool isNull() const { return !m_data; }
  // ---- host internals ----
  const std::shared_ptr<const cadbody::BrepData>& cadhostData() const { return m_data; }

 protected:
  std::shared_ptr<const cadbody::BrepData> m_data;
};

class CADHOST_EXPORT AcBrBrep : public AcBrEntity {
 public:
  // A snapshot of the body; eNotApplicable for an entity that is no body, eDegenerateTopology
  // for an empty one.
  AcBr::ErrorStatus set(const AcDbEntity& entity);
  // Inside, outside or on the boundary: of the volume of a closed solid; of the
  // area (region, surface) for other bodies, whose points off the area are outside.
  // Tolerances are relative to the size of the body.
  AcBr::ErrorStatus getPointRelationToBrep(const AcGePoint3d& point, AcBr::Relation& relation) const;
  AcBr::ErrorStatus getSurfaceArea(double& area) const;
  // The enclosed volume of a closed solid; eNotApplicable for others.
  AcBr::ErrorStatus getVolume(double& volume) const;
};

class CADHOST_EXPORT AcBrVertex : public AcBrEntity {
 public:
  AcBr::ErrorStatus getPoint(AcGePoint3d& point) const;
  // ---- host internals ----
  void cadhostSet(std::shared_ptr<const cadbody::BrepData> d, int32_t vertex) { m_data = std::move(d), m_vertex = vertex; }

 private:
  int32_t m_vertex = -1;
};

class CADHOST_EXPORT AcBrEdge : public AcBrEntity {
 public:
  AcBr::ErrorStatus getVertex1(AcBrVertex& v) const;
  AcBr::ErrorStatus getVertex2(AcBrVertex& v) const;
  AcBr::ErrorStatus getLength(double& length) const;
  // ---- host internals ----
  void cadhostSet(std::shared_ptr<const cadbody::BrepData> d, int32_t a, int32_t b) { m_data = std::move(d), m_a = a, m_b = b; }

 private:
  int32_t m_a = -1, m_b = -1;
};

class CADHOST_EXPORT AcBrLoop : public AcBrEntity {
 public:
  // ---- host internals ----
  void cadhostSet(std::shared_ptr<const cadbody::BrepData> d, int face, int loop) { m_data = std::move(d), m_face = face, m_loop = loop; }
  int cadhostFace() const { return m_face; }
  int cadhostLoop() const { return m_loop; }

 private:
  int m_face = -1, m_loop = -1;
};

class CADHOST_EXPORT AcBrFace : public AcBrEntity {
 public:
  AcBr::ErrorStatus getSurfaceArea(double& area) const;
  // The plane of the (planar) face, its normal facing out of the body.
  AcBr::ErrorStatus getPlane(AcGePlane& plane) const;
  // ---- host internals ----
  void cadhostSet(std::shared_ptr<const cadbody::BrepData> d, int face) { m_data = std::move(d), m_face = face; }
  int cadhostFace() const { return m_face; }

 private:
  int m_face = -1;
};

// Traversers: set, then getX / next until done.
class CADHOST_EXPORT AcBrBrepFaceTraverser {
 public:
  AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
  bool done() const;
  AcBr::ErrorStatus next();
  AcBr::ErrorStatus restart();
  AcBr::ErrorStatus getFace(AcBrFace& face) const;

 private:
  std::shared_ptr<const cadbody::BrepData> m_data;
  int m_at = 0;
};

class CADHOST_EXPORT AcBrFaceLoopTraverser {
 public:
  AcBr::ErrorStatus setFace(const AcBrFace& face);
  bool done() const;
  AcBr::ErrorStatus next();
  AcBr::ErrorStatus restart();
  AcBr::ErrorStatus getLoop(AcBrLoop& loop) const;

 private:
  std::shared_ptr<const cadbody::BrepData> m_data;
  int m_face = -1, m_at = 0;
};

class CADHOST_EXPORT AcBrLoopEdgeTraverser {
 public:
  AcBr::ErrorStatus setLoop(const AcBrLoop& loop);
  bool done() const;
  AcBr::ErrorStatus next();
  AcBr::ErrorStatus restart();
  // The edge in the loop's direction: vertex 1 where the loop enters it.
  AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;

 private:
  std::shared_ptr<const cadbody::BrepData> m_data;
  int m_face = -1, m_loop = -1, m_at = 0;
};
