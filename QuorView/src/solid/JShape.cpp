/*
 * Implements an entity that holds a list of other entities and takes its box from them. Archiving
 * is left to the base class, and the move methods do nothing.
 */
#include "QuorView/JShape.h"

#include "QuorView/JDatabase.h"
#include "platform/Archive.h"

PLAT_IMPLEMENT_SERIAL(JShape, JImage, 1)

JShape::JShape() = default;

// The base part starts out default-constructed and is filled by the assignment, so a new member
// needs copying in operator= only.
JShape::JShape(const JShape& other) : JImage() { *this = other; }

JShape& JShape::operator=(const JShape& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_images = other.m_images;
  m_pt1 = other.m_pt1;
  m_pt2 = other.m_pt2;
  m_pt3 = other.m_pt3;
  m_sName = other.m_sName;
  m_nData = other.m_nData;
  return *this;
}

JShape::~JShape() = default;

void JShape::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JShape; });
}

JImage* JShape::clone() const { return new JShape(*this); }

std::string JShape::IsA() const { return desc(); }

int JShape::ESerialize(plat::CArchive& ar) { return JImage::ESerialize(ar); }

JBoundingBox JShape::GetBox() {
  // The box is gathered anew on each call, and m_Box keeps the last result.
  m_Box = m_images.GetBox();
  return m_Box;
}

std::string JShape::GetDataToString() { return std::string(); }

// Any text that holds a field (every non-empty one) is taken.
int JShape::SetDataByString(const std::string& text) { return text.empty() ? 0 : 1; }

void JShape::MoveTo(const JRect&) {}

void JShape::MoveHandleTo(int, JPoint3d) {}
