/*
 * Holds one polygonal face as a vertex list, plus an attribute number and a position text of four
 * parts joined by semicolons. Geometry calls pass straight to the vertex list, which keeps the
 * point order and the normals. The attribute and the text follow the face through copying and
 * archiving but play no part in comparison.
 */
#include "QuorView/JFace3d.h"

#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "platform/Archive.h"

JFace3d::JFace3d() : m_nAttr(-1) {}

JFace3d::JFace3d(const JFace3d& other)
    : m_aVertex(other.m_aVertex), m_nAttr(other.m_nAttr), m_sPos(other.m_sPos) {}

JFace3d::JFace3d(const JVertexArray& v) : m_aVertex(v), m_nAttr(-1) {}

JFace3d::JFace3d(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c)
    : m_aVertex(a, b, c), m_nAttr(-1) {}

JFace3d::~JFace3d() = default;

JFace3d& JFace3d::operator=(const JFace3d& other) {
  if (this != &other) {
    m_aVertex = other.m_aVertex;
    m_nAttr = other.m_nAttr;
    m_sPos = other.m_sPos;
  }
  return *this;
}

int JFace3d::operator==(const JFace3d& other) const { return m_aVertex == other.m_aVertex; }

int JFace3d::operator!=(const JFace3d& other) const { return m_aVertex != other.m_aVertex; }

int JFace3d::getVertexAt(int i, JPoint3d& out, int which) const {
  if (i < 0 || i >= m_aVertex.GetSize()) return 0;
  out = m_aVertex[i].GetPoint(which);
  return 1;
}

void JFace3d::SetPos(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d) {
  m_sPos = a + ";" + b + ";" + c + ";" + d;
}

// Returns part 0 and fills the pointers with parts 1 to 3. A null pointer is skipped, and an
// absent part leaves the caller's string as it was.
std::string JFace3d::GetPos(std::string* p1, std::string* p2, std::string* p3) const {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(m_sPos, ";", parts);
  if (p1 && parts.size() > 1) *p1 = parts[1];
  if (p2 && parts.size() > 2) *p2 = parts[2];
  if (p3 && parts.size() > 3) *p3 = parts[3];
  return parts.empty() ? std::string() : parts[0];
}

JBoundingBox JFace3d::GetBox() const { return m_aVertex.GetBox(); }

int JFace3d::transformBy(const JMatrix& m) {
  m_aVertex.transformBy(m);
  return 0;
}

void JFace3d::reverseNormal() { m_aVertex.reverseNormal(); }

// Compares the direction given by the stored normals with the one given by the point order, and
// reverses the order when they oppose. The normals stay as they are, unlike in reverseNormal. The
// small negative limit keeps rounding from flipping a nearly perpendicular pair. Returns 1 if the
// order changed.
int JFace3d::SortVertexByVector() {
  const JVector facing = m_aVertex.FaceVector();
  JVector winding = JVector(m_aVertex.GetPoint(0));
  winding.Normalize();
  if (winding.Dot(facing) < -1e-10) {
    m_aVertex.reverse();
    return 1;
  }
  return 0;
}

void JFace3d::List(std::vector<std::string>& lines) { m_aVertex.List(lines); }

int JFace3d::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{2};
    if (!m_aVertex.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nAttr);
    quorview::WriteArchiveText(ar, m_sPos);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 2) return 0;
  if (!m_aVertex.ESerialize(ar)) return 0;
  // Version 0 ends after the vertices, version 1 adds the attribute and version 2 the text. Fields
  // that an older record lacks keep their present values.
  if (version >= 1) {
    int32_t attr = 0;
    ar >> attr;
    m_nAttr = attr;
  }
  if (version >= 2) m_sPos = quorview::ReadArchiveText(ar);
  return 1;
}
