#pragma once
// Storage for a kd-tree over primitives (points, lines, triangles, quadrilaterals)
// that index into a vertex list. It keeps exactly what its caller gives it; building
// and querying a tree over it is the caller's business.
#include <cstdint>
#include <vector>

#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT KdTree {
 public:
  // A box and two integers the container gives no meaning.
  struct QUORVIEW_EXPORT KdNode {
    JBoundingBox box;
    int32_t n0 = 0;
    int32_t n1 = 0;
  };

  struct QUORVIEW_EXPORT BuildOptions {
    BuildOptions();
    BuildOptions(const BuildOptions& other);
    BuildOptions& operator=(const BuildOptions& other);
    uint32_t n0;  // 0
    uint32_t n1;  // 4
    uint32_t n2;  // 32
  };

  KdTree();
  // The vertex list is copied by the list's assignment (so without its index).
  KdTree(const KdTree& other);
  KdTree& operator=(const KdTree& other);
  ~KdTree();

  void setVertices(const JPoint3dArray& v);
  JPoint3dArray getVertices() const;
  void setPrimitiveIndices(const std::vector<unsigned int>& v);
  void setVertexIndices(const std::vector<unsigned int>& v);
  std::vector<unsigned int>& getPrimitiveIndices() { return m_aPrimitiveIndices; }
  std::vector<unsigned int>& getVertexIndices() { return m_aVertexIndices; }
  std::vector<KdNode>& getNodes() { return m_aNodes; }

  // Each appends the record [primitive number, vertex count, indexes...] and returns
  // its position in the record list.
  unsigned int addPoint(unsigned int p0);
  unsigned int addLine(unsigned int p0, unsigned int p1);
  unsigned int addTriangle(unsigned int p0, unsigned int p1, unsigned int p2);
  unsigned int addQuad(unsigned int p0, unsigned int p1, unsigned int p2, unsigned int p3);
  // Returns the new node's index.
  int addNode(const KdNode& n);
  // i must be below the node count.
  KdNode& getNode(int i) { return m_aNodes[static_cast<std::size_t>(i)]; }

  JPoint3dArray m_aVertices;
  std::vector<unsigned int> m_aPrimitiveIndices;
  std::vector<unsigned int> m_aVertexIndices;
  std::vector<KdNode> m_aNodes;

 private:
  unsigned int addRecord(const unsigned int* idx, unsigned int count);
};
