#include "QuorView/JPoint.h"

#include <cmath>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "line/CurveCommon.h"
#include "platform/Archive.h"

using namespace curvedetail;
using G = CGeometry3D;

PLAT_IMPLEMENT_SERIAL(JPoint, JImage, 1)

JPoint::JPoint() = default;

JPoint::JPoint(const JPoint& other) : JImage(NoGuid{}) { *this = other; }

JPoint& JPoint::operator=(const JPoint& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_ptPosition = other.m_ptPosition;
  m_ptList = other.m_ptList;
  m_nMark = other.m_nMark;
  m_scale = other.m_scale;
  m_style = other.m_style;
  m_dViewScale = other.m_dViewScale;
  return *this;
}

JPoint::~JPoint() = default;

void JPoint::RxInit() {
  JDatabase::newJImageRxClass(desc(), []() -> JImage* { return new JPoint; });
}

JImage* JPoint::clone() const { return new JPoint(*this); }

std::string JPoint::IsA() const { return desc(); }

double JPoint::MarkSize() const {
  // A zero or damaged scale value would give marks of no or infinite size.
  JDimScale scale(m_scale);
  scale.validScale();
  return m_style.m_dAsz * scale.m_dScaleB;
}

JPoint3dArray JPoint::MarkedPoints() const {
  if (m_ptList.GetSize() > 0) return m_ptList;
  JPoint3dArray one;
  one.Add(m_ptPosition);
  return one;
}

JImageArray JPoint::explode() {
  JImageArray parts;
  const double s = MarkSize();
  const JPoint3dArray marks = MarkedPoints();
  for (int i = 0; i < marks.GetSize(); ++i) {
    auto* octagon = new JPolyLine;
    for (int k = 0; k < 8; ++k) {
      JPoint3d p(marks[i]);
      G::MovePtTo(p, s / 2, 2 * 3.14159265358979323846 * k / 8);
      octagon->m_Points.Add(p);
    }
    octagon->m_bFill = 1;
    octagon->m_nColor = m_nColor;
    parts.Add(octagon);
  }
  GetRect();
  return parts;
}

// ---- box and extent: the marked positions, not the octagons ----

JBoundingBox JPoint::GetBox() {
  m_Box.clear();
  const JPoint3dArray marks = MarkedPoints();
  for (int i = 0; i < marks.GetSize(); ++i) m_Box.AddBox(marks[i]);
  return m_Box;
}

JRect JPoint::GetRect() {
  // Computed from the positions every time, so a marker read from a file or moved has
  // its extent before it was ever drawn.
  m_Rect = GetBox().GetRect();
  return m_Rect;
}

// ---- drawing ----

int JPoint::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  m_dViewScale = scale;
  if (!dc) return 1;
  JImageArray parts = explode();
  for (int i = 0; i < parts.GetSize(); ++i) parts[i]->Draw(dc, origin, scale, colourOption);
  return 1;
}

void JPoint::Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  bool own = false;
  if (!OpenList(r, m_nDisplayList, own)) return;
  JImageArray parts = explode();
  for (int i = 0; i < parts.GetSize(); ++i) {
    parts[i]->m_nDisplayList = -100;
    parts[i]->Render(origin, box, flags, colourOption);
  }
  if (own) r->EndList();
}

// ---- selection and editing ----

int JPoint::GetHandleCount() { return 3; }

JPoint3d JPoint::GetHandle(int i) { return JImage::GetHandle(i); }

JCursor JPoint::GetHandleCursor(int i) {
  return i == 1 || i == 2 ? JCursor::Cross : JCursor::SizeAll;
}

void JPoint::MoveHandleTo(int, JPoint3d p) {
  m_ptPosition = p;
  ReleaseDisplayList();
}

void JPoint::MoveTo(const JRect& r) {
  G::MovePtTo(m_ptPosition, r.minPoint(), r.maxPoint());
  for (int i = 0; i < m_ptList.GetSize(); ++i) G::MovePtTo(m_ptList[i], r.minPoint(), r.maxPoint());
  ReleaseDisplayList();
}

int JPoint::Intersects(const JRect& sel) {
  // A marker has no edges to cross: only a window around it takes it.
  return SelectedBy(sel, GetRect(), [](const JPoint3d&, const JPoint3d&) { return false; });
}

int JPoint::transformBy(const JMatrix& m) {
  m.Transform(m_ptPosition);
  for (int i = 0; i < m_ptList.GetSize(); ++i) m.Transform(m_ptList[i]);
  ReleaseDisplayList();
  return 0;
}

// ---- text form and record ----

std::string JPoint::GetDataToString() {
  std::string list;
  for (int i = 0; i < m_ptList.GetSize(); ++i) {
    if (i) list += ":";
    list += PointText(m_ptList[i]);
  }
  return desc() + "=|=" + PointText(m_ptPosition) + "=|=" + list + "=|=" + m_sLayer +
         "=|=" + NumText(m_nColor) + "=|=" + NumText(m_nMark);
}

int JPoint::SetDataByString(const std::string& text) {
  std::vector<std::string> it;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", it) || it.empty()) return 0;
  const std::size_t n = it.size() - 1;  // the type word is not checked
  if (n > 0) m_ptPosition.SetDataByString(it[1], ",");
  if (n > 1) {
    m_ptList.RemoveAll();
    if (!it[2].empty()) m_ptList.SetDataByString(it[2], ":");
  }
  if (n > 2) m_sLayer = it[3];
  if (n > 3) m_nColor = ReadInt(it[4]);
  if (n > 4) m_nMark = ReadInt(it[5]);
  ReleaseDisplayList();
  GetBox();
  return 1;
}

int JPoint::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1);
    if (!m_ptPosition.ESerialize(ar) || !m_scale.ESerialize(ar) || !m_style.ESerialize(ar))
      return 0;
    ar << static_cast<int32_t>(m_nMark);
    return m_ptList.ESerialize(ar) ? 1 : 0;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 1) return 0;
  if (!m_ptPosition.ESerialize(ar) || !m_scale.ESerialize(ar) || !m_style.ESerialize(ar)) return 0;
  int32_t mark = 0;
  ar >> mark;
  m_nMark = mark;
  if (version >= 1 && !m_ptList.ESerialize(ar)) return 0;
  ReleaseDisplayList();
  return 1;
}

namespace {

const JEntityType g_pointEntityType(JPoint::desc(), &JPoint::RxInit);

}  // namespace
