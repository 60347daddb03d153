#pragma once
// The 2-D mesh of a body's faces: triangles (the bodies are triangle meshes already),
// walked element by element and node by node.
#include <utility>
#include <vector>
#include "cadhost/AcBrBrep.h"

class CADHOST_EXPORT AcBrMesh2dControl {
 public:
  // 0 leaves a control at its default. Sizes and tolerances are taken but a body's
  // triangles are not refined further.
  AcBr::ErrorStatus setMaxSubdivisions(uint32_t n);
  AcBr::ErrorStatus setMaxNodeSpacing(double d);
  AcBr::ErrorStatus setAngTol(double a);
  AcBr::ErrorStatus setDistTol(double d);
  AcBr::ErrorStatus setMaxAspectRatio(double r);
  AcBr::ErrorStatus setElementShape(AcBr::Element2dShape shape);
  AcBr::Element2dShape elementShape() const { return m_shape; }

 private:
  AcBr::Element2dShape m_shape = AcBr::kDefault;
  uint32_t m_subdivisions = 0;
  double m_spacing = 0, m_angle = 0, m_dist = 0, m_aspect = 0;
};

class CADHOST_EXPORT AcBrMesh2dFilter {
 public:
  // The body (or face) to mesh with its controls.
  template <class E>
  AcBr::ErrorStatus insert(const std::pair<E*, AcBrMesh2dControl>& entry) {
    return insertEntity(static_cast<const AcBrEntity*>(entry.first), entry.second);
  }
  AcBr::ErrorStatus insertEntity(const AcBrEntity* entity, const AcBrMesh2dControl& control);
  bool isNull() const { return m_items.empty(); }
  // ---- host internals ----
  const std::vector<std::pair<const AcBrEntity*, AcBrMesh2dControl>>& cadhostItems() const { return m_items; }

 private:
  std::vector<std::pair<const AcBrEntity*, AcBrMesh2dControl>> m_items;
};

class CADHOST_EXPORT AcBrMesh2d {
 public:
  // eInvalidInput when the filter holds nothing or an entity that is null.
  AcBr::ErrorStatus generate(const AcBrMesh2dFilter& filter);
  bool isNull() const { return m_elements.empty(); }
  // ---- host internals ----
  const std::vector<std::vector<AcGePoint3d>>& cadhostElements() const { return m_elements; }

 private:
  std::vector<std::vector<AcGePoint3d>> m_elements;
};

class CADHOST_EXPORT AcBrNode {
 public:
  AcBr::ErrorStatus getPoint(AcGePoint3d& point) const;
  // ---- host internals ----
  void cadhostSet(const AcGePoint3d& p) { m_point = p, m_set = true; }

 private:
  AcGePoint3d m_point;
  bool m_set = false;
};

class CADHOST_EXPORT AcBrElement2d {
 public:
  // ---- host internals ----
  void cadhostSet(const std::vector<AcGePoint3d>* nodes) { m_nodes = nodes; }
  const std::vector<AcGePoint3d>* cadhostNodes() const { return m_nodes; }

 private:
  const std::vector<AcGePoint3d>* m_nodes = nullptr;
};

class CADHOST_EXPORT AcBrMesh2dElement2dTraverser {
 public:
  AcBr::ErrorStatus setMesh(const AcBrMesh2d& mesh);
  bool done() const;
  AcBr::ErrorStatus next();
  AcBr::ErrorStatus restart();
  AcBr::ErrorStatus getElement(AcBrElement2d& element) const;
  // ---- host internals ----
  const std::vector<AcGePoint3d>* cadhostCurrent() const;

 private:
  const AcBrMesh2d* m_mesh = nullptr;
  size_t m_at = 0;
};

class CADHOST_EXPORT AcBrElement2dNodeTraverser {
 public:
  AcBr::ErrorStatus setElement(const AcBrMesh2dElement2dTraverser& elements);
  AcBr::ErrorStatus setElement(const AcBrElement2d& element);
  bool done() const;
  AcBr::ErrorStatus next();
  AcBr::ErrorStatus restart();
  AcBr::ErrorStatus getNode(AcBrNode& node) const;

 private:
  const std::vector<AcGePoint3d>* m_nodes = nullptr;
  size_t m_at = 0;
};
