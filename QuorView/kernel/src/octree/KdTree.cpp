/*
 * Collects vertices, primitives and nodes in flat arrays that refer to each other by index. Each
 * added primitive becomes a record of variable length in the vertex index array, and the primitive
 * array stores where that record starts. Copies duplicate all the arrays, so the indices stay
 * valid in the copy.
 */
#include "QuorView/KdTree.h"

KdTree::BuildOptions::BuildOptions() : n0(0), n1(4), n2(32) {}
KdTree::BuildOptions::BuildOptions(const BuildOptions& other) = default;
KdTree::BuildOptions& KdTree::BuildOptions::operator=(const BuildOptions& other) = default;

KdTree::KdTree() = default;

KdTree::KdTree(const KdTree& other)
    : m_aPrimitiveIndices(other.m_aPrimitiveIndices),
      m_aVertexIndices(other.m_aVertexIndices),
      m_aNodes(other.m_aNodes) {
  m_aVertices = other.m_aVertices;
}

KdTree& KdTree::operator=(const KdTree& other) {
  if (this == &other) return *this;
  m_aVertices = other.m_aVertices;
  m_aPrimitiveIndices = other.m_aPrimitiveIndices;
  m_aVertexIndices = other.m_aVertexIndices;
  m_aNodes = other.m_aNodes;
  return *this;
}

KdTree::~KdTree() = default;

void KdTree::setVertices(const JPoint3dArray& v) { m_aVertices = v; }

JPoint3dArray KdTree::getVertices() const { return m_aVertices; }

// Replaces the record offsets alone. They must fit the array given to setVertexIndices, because
// addRecord numbers and places new records by the current sizes of both.
void KdTree::setPrimitiveIndices(const std::vector<unsigned int>& v) { m_aPrimitiveIndices = v; }

void KdTree::setVertexIndices(const std::vector<unsigned int>& v) { m_aVertexIndices = v; }

// A record holds the primitive's number, its vertex count and then the vertex indices. Starting
// empty, addPoint(7) and addTriangle(1, 2, 3) give 0, 1, 7, 1, 3, 1, 2, 3 with offsets 0 and 3.
// The return value is the offset, not the primitive's number, and must be taken before anything is
// appended.
unsigned int KdTree::addRecord(const unsigned int* idx, unsigned int count) {
  const auto position = static_cast<unsigned int>(m_aVertexIndices.size());
  m_aVertexIndices.push_back(static_cast<unsigned int>(m_aPrimitiveIndices.size()));
  m_aVertexIndices.push_back(count);
  m_aVertexIndices.insert(m_aVertexIndices.end(), idx, idx + count);
  m_aPrimitiveIndices.push_back(position);
  return position;
}

unsigned int KdTree::addPoint(unsigned int p0) { return addRecord(&p0, 1); }

unsigned int KdTree::addLine(unsigned int p0, unsigned int p1) {
  const unsigned int v[] = {p0, p1};
  return addRecord(v, 2);
}

unsigned int KdTree::addTriangle(unsigned int p0, unsigned int p1, unsigned int p2) {
  const unsigned int v[] = {p0, p1, p2};
  return addRecord(v, 3);
}

unsigned int KdTree::addQuad(unsigned int p0, unsigned int p1, unsigned int p2, unsigned int p3) {
  const unsigned int v[] = {p0, p1, p2, p3};
  return addRecord(v, 4);
}

// Returns the node's index, which stays valid when the vector grows and moves its elements, unlike
// a pointer.
int KdTree::addNode(const KdNode& n) {
  m_aNodes.push_back(n);
  return static_cast<int>(m_aNodes.size() - 1);
}
