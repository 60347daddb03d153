/*
 * Keeps a position, a normal and a texture coordinate for one mesh corner, and moves, compares,
 * lists and archives them together. A selector number picks which of the three points a call reads
 * or writes. Vertex lists build on these methods, so the archive layout here is also the layout of
 * their elements.
 */
#include "QuorView/JVertex.h"

#include "QuorView/JMatrix.h"
#include "platform/Archive.h"

JVertex::JVertex() = default;

// Without a given normal the vertex faces along +Z.
JVertex::JVertex(double x, double y, double z) : m_ptPos(x, y, z), m_ptNormal(0, 0, 1) {}

JVertex::JVertex(const JPoint3d& p) : m_ptPos(p), m_ptNormal(0, 0, 1) {}

JVertex::JVertex(const JPoint3d& p, const JPoint3d& n) : m_ptPos(p), m_ptNormal(n) {}

JVertex::JVertex(const JPoint3d& p, const JPoint3d& n, const JPoint3d& t)
    : m_ptPos(p), m_ptNormal(n), m_ptTexture(t) {}

// The carried text belongs to one vertex only, so copies start without it.
JVertex::JVertex(const JVertex& other)
    : m_ptPos(other.m_ptPos), m_ptNormal(other.m_ptNormal), m_ptTexture(other.m_ptTexture) {}

JVertex::~JVertex() = default;

// Copies just the three points; anything else the target holds stays its own, in line with the
// copy constructor.
JVertex& JVertex::operator=(const JVertex& other) {
  if (this != &other) {
    m_ptPos = other.m_ptPos;
    m_ptNormal = other.m_ptNormal;
    m_ptTexture = other.m_ptTexture;
  }
  return *this;
}

int JVertex::operator==(const JVertex& other) const {
  return (m_ptPos == other.m_ptPos && m_ptNormal == other.m_ptNormal &&
          m_ptTexture == other.m_ptTexture)
             ? 1
             : 0;
}

int JVertex::operator!=(const JVertex& other) const { return *this == other ? 0 : 1; }

// 1 selects the normal and 2 the texture point; every other value, not just 0, falls back to the
// position. Both SetPoint overloads follow the same rule.
JPoint3d JVertex::GetPoint(int which) const {
  if (which == 1) return m_ptNormal;
  if (which == 2) return m_ptTexture;
  return m_ptPos;
}

void JVertex::SetPoint(const JPoint3d& p, int which) {
  if (which == 1)
    m_ptNormal = p;
  else if (which == 2)
    m_ptTexture = p;
  else
    m_ptPos = p;
}

void JVertex::SetPoint(const std::string& text, int which, int axis) {
  if (which == 1)
    m_ptNormal.setAxis(text, axis);
  else if (which == 2)
    m_ptTexture.setAxis(text, axis);
  else
    m_ptPos.setAxis(text, axis);
}

void JVertex::reverseNormal() { m_ptNormal = m_ptNormal * -1.0; }

// Moves the normal as the difference of two transformed points, so that a translation cancels out:
// position (1,0,0) with normal (0,0,1) shifted by 5 in x gives (6,0,0) and tip (6,0,1), hence the
// same normal. The tip must be taken before the position changes. The result is not normalized, so
// scaling by 2 doubles its length.
int JVertex::transformBy(const JMatrix& m) {
  JPoint3d tip = m_ptPos + m_ptNormal;
  m.Transform(m_ptPos);
  m.Transform(tip);
  m_ptNormal = tip - m_ptPos;
  return 0;
}

void JVertex::List(std::vector<std::string>& lines) {
  lines.push_back("P:" + m_ptPos.GetDataToString(",", 0, std::string()) +
                  "\tV:" + m_ptNormal.GetDataToString(",", 0, std::string()) +
                  "\tT:" + m_ptTexture.GetDataToString(",", 0, std::string()));
}

namespace {

void WritePoint(plat::CArchive& ar, const JPoint3d& p) { ar << p.x << p.y << p.z; }

void ReadPoint(plat::CArchive& ar, JPoint3d& p) { ar >> p.x >> p.y >> p.z; }

}  // namespace

int JVertex::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    // Version 1 stores the nine coordinates in a row after the version word. kMinVertexRecord
    // counts on this size, so a shorter layout would have to lower it.
    ar << int32_t{1};
    WritePoint(ar, m_ptPos);
    WritePoint(ar, m_ptNormal);
    WritePoint(ar, m_ptTexture);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version == 1) {
    // Read into copies so a short record leaves the vertex as it was.
    JPoint3d pos = m_ptPos, normal = m_ptNormal, texture = m_ptTexture;
    ReadPoint(ar, pos);
    ReadPoint(ar, normal);
    ReadPoint(ar, texture);
    m_ptPos = pos;
    m_ptNormal = normal;
    m_ptTexture = texture;
    return 1;
  }
  // In version 0 each point was stored through its own ESerialize, so the record cannot be read as
  // nine plain coordinates.
  if (version == 0) {
    if (!m_ptPos.ESerialize(ar)) return 0;
    if (!m_ptNormal.ESerialize(ar)) return 0;
    if (!m_ptTexture.ESerialize(ar)) return 0;
    return 1;
  }
  // An unknown version is refused with only the version word consumed.
  return 0;
}
