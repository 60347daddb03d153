/*
 * Stores the corners of a polygon in order and builds them from points, with normals either
 * supplied or derived from the first three points. Order matters throughout: it sets the winding,
 * takes part in equality and has to be reversed together with the normals when a face is turned
 * over. Positions, normals and texture points can be taken out or replaced as separate lists,
 * chosen by the selector that JVertex defines.
 */
#include "QuorView/JVertexArray.h"

#include <algorithm>

#include "MeshArchive.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "QuorView/VertexBounds.h"
#include "platform/Archive.h"
#include "core/ListArchive.h"

JVertexArray::JVertexArray() = default;

JVertexArray::JVertexArray(const JVertexArray& other) : plat::CArray<JVertex, JVertex>(other) {}

// Fewer than three points cannot define a normal, so the array stays empty, even if one or two
// points were given.
JVertexArray::JVertexArray(const JPoint3dArray& pts) {
  const int n = pts.GetSize();
  if (n < 3) return;
  const JPoint3d normal = JVector(pts[0], pts[1], pts[2]);
  Reserve(n);
  for (int i = 0; i < n; ++i) Add(JVertex(pts[i], normal));
}

JVertexArray::JVertexArray(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  const JPoint3d normal = JVector(a, b, c);
  // One allocation, not three: solids are written a triangle at a time.
  Reserve(3);
  Add(JVertex(a, normal));
  Add(JVertex(b, normal));
  Add(JVertex(c, normal));
}

// The normal comes from a, b and c alone; d receives it even when it lies off their plane.
JVertexArray::JVertexArray(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c,
                           const JPoint3d& d) {
  const JPoint3d normal = JVector(a, b, c);
  Reserve(4);
  Add(JVertex(a, normal));
  Add(JVertex(b, normal));
  Add(JVertex(c, normal));
  Add(JVertex(d, normal));
}

// With bNormal at 0 the vertices keep their own normals, which suits splitting a polygon with
// smooth shading. Any other value overwrites all three with the flat normal.
JVertexArray::JVertexArray(const JVertex& a, const JVertex& b, const JVertex& c, int bNormal) {
  Add(a);
  Add(b);
  Add(c);
  if (bNormal) {
    const JPoint3d normal = JVector(a.m_ptPos, b.m_ptPos, c.m_ptPos);
    for (JVertex& v : *this) v.m_ptNormal = normal;
  }
}

JVertexArray::JVertexArray(const JPoint3dArray& pts, const JPoint3d& n, const JPoint3d& t) {
  Reserve(pts.GetSize());
  for (int i = 0; i < pts.GetSize(); ++i) Add(JVertex(pts[i], n, t));
}

JVertexArray::JVertexArray(const JPoint3dArray& pts, const JPoint3dArray& normals) {
  Reserve(pts.GetSize());
  for (int i = 0; i < pts.GetSize(); ++i) {
    JVertex v(pts[i]);
    // A short normal list is allowed: with four points and two normals, the last two vertices keep
    // the (0,0,1) set by the JVertex constructor. Surplus normals are ignored.
    if (i < normals.GetSize()) v.m_ptNormal = normals[i];
    Add(v);
  }
}

JVertexArray::JVertexArray(const JPoint3dArray& pts, const JPoint3dArray& normals,
                           const JPoint3dArray& textures) {
  Reserve(pts.GetSize());
  for (int i = 0; i < pts.GetSize(); ++i) {
    JVertex v(pts[i]);
    if (i < normals.GetSize()) v.m_ptNormal = normals[i];
    if (i < textures.GetSize()) v.m_ptTexture = textures[i];
    Add(v);
  }
}

JVertexArray::~JVertexArray() = default;

void JVertexArray::Reset() { RemoveAll(); }

JVertexArray& JVertexArray::operator=(const JVertexArray& other) {
  // Clearing comes before copying, so self-assignment would lose the vertices.
  if (this != &other) {
    RemoveAll();
    Append(other);
  }
  return *this;
}

// Compares position by position, so the same outline started from another corner counts as
// different.
int JVertexArray::operator==(const JVertexArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i] != other[i]) return 0;
  return 1;
}

int JVertexArray::operator!=(const JVertexArray& other) const { return *this == other ? 0 : 1; }

JPoint3dArray JVertexArray::GetPoint(int which) const {
  JPoint3dArray pts;
  pts.Reserve(GetSize());
  for (const JVertex& v : *this) pts.Add(v.GetPoint(which));
  return pts;
}

// The array takes on the length of pts whichever point is set: passing three texture points to an
// array of five vertices drops the last two, positions included. Returns the new length.
int JVertexArray::SetPoint(int which, JPoint3dArray& pts) {
  const int n = pts.GetSize();
  SetSize(n);
  for (int i = 0; i < n; ++i) (*this)[i].SetPoint(pts[i], which);
  return n;
}

JRect JVertexArray::GetRect(int which) const {
  JRect r;
  for (const JVertex& v : *this) r.add(v.GetPoint(which));
  if (which == 2) r.t2b(1);
  return r;
}

JBoundingBox JVertexArray::GetBox() const {
  const VertexBounds b = BoundsOfVertices(GetData(), GetSize());
  JBoundingBox box;
  box.ptMin = JPoint3d(b.lo[0], b.lo[1], b.lo[2]);
  box.ptMax = JPoint3d(b.hi[0], b.hi[1], b.hi[2]);
  return box;
}

int JVertexArray::transformBy(const JMatrix& m) {
  for (JVertex& v : *this) v.transformBy(m);
  return 0;
}

void JVertexArray::reverse() { std::reverse(begin(), end()); }

// Flips the order and the normals together so that winding and normals keep their relation.
// Calling reverse alone would change just the winding.
void JVertexArray::reverseNormal() {
  reverse();
  for (JVertex& v : *this) v.reverseNormal();
}

JVector JVertexArray::FaceVector() const {
  JVector sum(0, 0, 1, 0);
  for (const JVertex& v : *this) sum += JVector(v.m_ptNormal);
  sum.Normalize();
  return sum;
}

void JVertexArray::List(std::vector<std::string>& lines) {
  for (JVertex& v : *this) v.List(lines);
}

// The limits let a stored count be checked against the data: at 76 bytes for the smallest vertex,
// a count of 100 needs at least 7,600 bytes.
int JVertexArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeList<JVertex>(
      ar, *this,
      {quorview::mesh::kMinVertexRecord, quorview::mesh::kMaxArchiveCount, quorview::ListReset::AfterCount});
}
