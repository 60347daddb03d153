/*
 * Treats a group of member entities as one: the archive record, extents and rendering all go
 * through m_images. Loading fills a separate shape and takes its contents over at the end, so a
 * record that fails leaves this shape's own fields as they were. Render compiles the members into
 * a single display list, with -100 in m_nDisplayList marking an entity drawn inside a list that is
 * already open.
 */
#include "QuorView/JShape.h"

#include <utility>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JRenderer.h"
#include "platform/Archive.h"

PLAT_IMPLEMENT_SERIAL(JShape, JImage, 1)

JShape::JShape() = default;

JShape::JShape(JPoint3d, const std::string&, JPoint3d, double) : JShape() {}

JShape::JShape(const JShape& other) : JImage(NoGuid{}) { *this = other; }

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

int JShape::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    if (!JImage::ESerialize(ar)) return 0;
    // The version comes after the base record, so loading has to get through the base before it
    // can judge the version.
    ar << kRecordVersion;
    if (!m_images.ESerialize(ar, m_pDatabase)) return 0;
    if (!m_pt1.ESerialize(ar) || !m_pt2.ESerialize(ar) || !m_pt3.ESerialize(ar)) return 0;
    quorview::WriteArchiveText(ar, m_sName);
    ar << int32_t{m_nData};
    return 1;
  }
  // Read beside the shape and taken over only when the whole record is good.
  JShape read;
  if (!read.JImage::ESerialize(ar)) return 0;
  int32_t version = 0;
  ar >> version;
  // Versions start at 1 here: a stored 0 is refused, as is a number above kRecordVersion.
  if (version < 1 || version > kRecordVersion) return 0;
  if (!read.m_images.ESerialize(ar, m_pDatabase)) return 0;
  if (!read.m_pt1.ESerialize(ar) || !read.m_pt2.ESerialize(ar) || !read.m_pt3.ESerialize(ar))
    return 0;
  read.m_sName = quorview::ReadArchiveText(ar);
  int32_t data = 0;
  ar >> data;
  read.m_nData = data;
  // Taken over by moves: a copy of the members would give them new GUIDs.
  JDatabase* db = m_pDatabase;
  JImage::operator=(read);
  // Put back after the base assignment, so the shape stays with the database it had before the
  // load.
  m_pDatabase = db;
  m_images = std::move(read.m_images);
  m_pt1 = read.m_pt1;
  m_pt2 = read.m_pt2;
  m_pt3 = read.m_pt3;
  m_sName = std::move(read.m_sName);
  m_nData = read.m_nData;
  // A list compiled before the load would still show the former members.
  ReleaseDisplayList();
  return 1;
}

int JShape::Draw(plat::CDC*, JPoint3d, double, int) { return 1; }

int JShape::Draw(plat::CDC*, JPoint3d, JImageArray*, double, int) { return 1; }

JRect JShape::GetRect() { return JImage::GetRect(); }

void JShape::Render(JPoint3d, JBoundingBox& box, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  const bool ownList = m_nDisplayList != -100;
  // BeginList hands the previous list back, so repeated renders do not pile up lists.
  if (ownList && !r->BeginList(m_nDisplayList)) {
    m_nDisplayList = -1;
    return;
  }
  for (int i = 0; i < m_images.GetSize(); ++i) {
    JImage* e = m_images[i];
    if (!e) continue;
    // A member that had a list of its own gives it back before joining this one.
    if (e->m_nDisplayList != -100) e->ReleaseDisplayList();
    // OpenGL cannot open one list inside another. With -100 a member draws straight into the open
    // list; JSolid::Render, for one, then skips BeginList and EndList.
    e->m_nDisplayList = -100;
    e->Render(JPoint3d(0, 0, 0), box, flags, colourOption);
  }
  // A shape that is itself a member leaves the closing to the entity that opened the list.
  if (ownList) r->EndList();
}

// Computed afresh from the members on each call, which also refreshes m_Box.
JBoundingBox JShape::GetBox() {
  m_Box = m_images.GetBox();
  return m_Box;
}

std::string JShape::GetDataToString() { return std::string(); }

int JShape::SetDataByString(const std::string& text) {
  std::vector<std::string> pieces;
  return CStringOpr::SpliteStrToAry(text, "=|=", pieces) && !pieces.empty() ? 1 : 0;
}

void JShape::MoveTo(const JRect&) {}

void JShape::MoveHandleTo(int, JPoint3d) {}

namespace {

const JEntityType g_shapeEntityType(JShape::desc(), &JShape::RxInit);

}  // namespace
