/*
 * Builds, measures, stores and edits dimension objects whose meaning depends on m_nKind, which
 * decides which of the five stored points are in use. Builders and readers only fill fields; the
 * visible lines, arrows and text are made afresh by explode, which calls GetAngle first, so
 * derived angles follow the points. Code that edits geometry outside the builders has to call
 * ReleaseDisplayList, or the rendered list would keep the old shape. The archive form and the text
 * form each have a fixed field order that writer and reader must share.
 */
#include "QuorView/JDimLinear.h"

#include <strings.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DimFrame.h"
#include "block/EntityText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "platform/Archive.h"

PLAT_IMPLEMENT_SERIAL(JDimLinear, JImage, 1)

namespace {

JImage* NewDim() { return new JDimLinear; }

using quorblock::Dist3;

// The stored normal as a unit vector; +Z for a zero or broken one.
JPoint3d UnitNormal(const JPoint3d& n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Written as a negated comparison so that a NaN length, for which every comparison is false,
  // also takes the +Z fallback; isfinite catches the infinite case. PrepareFrame applies the same
  // limits, and the two must agree or angles and geometry would be measured in different planes.
  if (!(len > 1e-12) || !std::isfinite(len)) return JPoint3d(0, 0, 1);
  return JPoint3d(n.x / len, n.y / len, n.z / len);
}

}  // namespace

// ---- life cycle ----

JDimLinear::JDimLinear() {
  m_scale.Reset();
  m_style.Reset();
}

// The base is built through its NoGuid constructor, then the assignment below fills every field,
// so copying and assigning cannot drift apart.
JDimLinear::JDimLinear(const JDimLinear& other) : JImage(NoGuid{}) { *this = other; }

JDimLinear::~JDimLinear() = default;

// Fields are copied by hand, and the copy constructor and clone both rely on this list. A field
// added to the class but not here would silently keep its default in every clone.
JDimLinear& JDimLinear::operator=(const JDimLinear& other) {
  if (this == &other) return *this;
  JImage::operator=(other);
  m_pt1 = other.m_pt1;
  m_pt2 = other.m_pt2;
  m_ptDim = other.m_ptDim;
  m_ptNormal = other.m_ptNormal;
  m_pt3 = other.m_pt3;
  m_pt4 = other.m_pt4;
  m_dLeaderLength = other.m_dLeaderLength;
  m_nTwoLines = other.m_nTwoLines;
  m_scale = other.m_scale;
  m_style = other.m_style;
  m_dAngle = other.m_dAngle;
  m_sScaleSymbol = other.m_sScaleSymbol;
  m_sText = other.m_sText;
  m_nKind = other.m_nKind;
  m_sTextStyle = other.m_sTextStyle;
  m_sAux = other.m_sAux;
  m_dViewScale = other.m_dViewScale;
  return *this;
}

void JDimLinear::RxInit() { JDatabase::newJImageRxClass(desc(), &NewDim); }

JImage* JDimLinear::clone() const { return new JDimLinear(*this); }

std::string JDimLinear::IsA() const { return desc(); }

void JDimLinear::TakeDatabaseStyles(JDatabase& db) {
  // An empty TextTag marks a dimension without a style of its own; one that already has a style
  // keeps it. The scale is replaced only when a symbol is stored and the database has scales to
  // search.
  if (m_style.m_font.TextTag.empty()) m_style = db.m_DimStyle;
  if (!m_sScaleSymbol.empty() && db.m_DimScaleArray.GetSize() > 0)
    m_scale = db.m_DimScaleArray.GetStyleBySymbol(m_sScaleSymbol);
}

// ---- builders ----

namespace {
// Common start of all the builders: the caller receives a new object holding only kind, text,
// layer, style and scale. Points, angle and normal keep their defaults until the particular
// builder sets them.
JDimLinear* NewDimension(int kind, const std::string& text, const std::string& layer,
                         const JDimStyle& style, const JDimScale& scale) {
  auto* d = new JDimLinear;
  d->m_nKind = kind;
  d->m_sLayer = layer;
  d->m_sText = text;
  d->m_style = style;
  d->m_scale = scale;
  return d;
}

// An aligned or rotated dimension measuring p1 to p2, its line through pDim.
JDimLinear* NewLinear(int kind, JPoint3d p1, JPoint3d p2, JPoint3d pDim, const std::string& text,
                      const std::string& layer, const JDimStyle& style, const JDimScale& scale) {
  JDimLinear* d = NewDimension(kind, text, layer, style, scale);
  d->m_pt1 = p1;
  d->m_pt2 = p2;
  d->m_ptDim = pDim;
  return d;
}
}  // namespace

JDimLinear* JDimLinear::AlignedDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                         const std::string& text, const std::string& layer,
                                         JDimStyle style, JDimScale scale) {
  return NewLinear(Aligned, p1, p2, pDim, text, layer, style, scale);
}

JDimLinear* JDimLinear::AlignedDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim, JPoint3d normal,
                                         const std::string& text, const std::string& layer,
                                         JDimStyle style, JDimScale scale) {
  // No angle is stored here: GetAngle derives it from the two points and the normal when it is
  // needed, so setting the normal afterwards is early enough.
  JDimLinear* d = AlignedDimension(p1, p2, pDim, text, layer, style, scale);
  d->m_ptNormal = normal;
  return d;
}

JDimLinear* JDimLinear::RotateDimension(double angle, JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                        const std::string& text, const std::string& layer,
                                        JDimStyle style, JDimScale scale) {
  JDimLinear* d = NewLinear(Rotated, p1, p2, pDim, text, layer, style, scale);
  d->m_dAngle = angle;
  return d;
}

JDimLinear* JDimLinear::RotateDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                        const std::string& text, const std::string& layer,
                                        JDimStyle style, JDimScale scale) {
  // The direction is taken from p1 to p2 once and then stored. Unlike an aligned dimension it does
  // not follow later moves of the points, because GetAngle leaves a rotated angle alone.
  return RotateDimension(CGeometry3D::GetAngle(p1, p2, 1), p1, p2, pDim, text, layer, style, scale);
}

JDimLinear* JDimLinear::RotateDimension(double angle, JPoint3d p1, JPoint3d p2, JPoint3d pDim,
                                        JPoint3d normal, const std::string& text,
                                        const std::string& layer, JDimStyle style,
                                        JDimScale scale) {
  JDimLinear* d = RotateDimension(angle, p1, p2, pDim, text, layer, style, scale);
  d->m_ptNormal = normal;
  return d;
}

JDimLinear* JDimLinear::RotateDimension(JPoint3d p1, JPoint3d p2, JPoint3d pDim, JPoint3d normal,
                                        const std::string& text, const std::string& layer,
                                        JDimStyle style, JDimScale scale) {
  return RotateDimension(CGeometry3D::GetAngle(p1, p2, normal, 1), p1, p2, pDim, normal, text,
                         layer, style, scale);
}

JDimLinear* JDimLinear::DiametricDimension(const JPoint3d& centre, const JPoint3d& onCircle,
                                           double leaderLength, const std::string& text,
                                           const std::string& layer, JDimStyle style,
                                           JDimScale scale) {
  JDimLinear* d = NewDimension(Diameter, text, layer, style, scale);
  // Round dimensions use m_pt3 and m_pt4, not the pair that linear ones measure. With the centre
  // at (0,0) and the other point at (5,0), the measured value is 2 * 5 = 10.
  d->m_pt3 = centre;
  d->m_pt4 = onCircle;
  d->m_dLeaderLength = leaderLength;
  return d;
}

JDimLinear* JDimLinear::DiametricDimension(const JPoint3d& centre, const JPoint3d& onCircle,
                                           JPoint3d normal, double leaderLength,
                                           const std::string& text, const std::string& layer,
                                           JDimStyle style, JDimScale scale) {
  JDimLinear* d = DiametricDimension(centre, onCircle, leaderLength, text, layer, style, scale);
  d->m_ptNormal = normal;
  return d;
}

// ---- measuring ----

double JDimLinear::GetAngle() {
  const JPoint3d n = UnitNormal(m_ptNormal);
  // Refreshes m_dAngle from the points for the kinds where it is derived. A rotated dimension
  // falls to the default, since there the angle is input and cannot be recovered from the points.
  switch (m_nKind) {
    case Aligned:
      // Coincident points have no direction, so the previous angle is kept.
      if (Dist3(m_pt1, m_pt2) > 1e-5) m_dAngle = CGeometry3D::GetAngle(m_pt1, m_pt2, n, 1);
      break;
    case Radius:
    case Diameter:
      m_dAngle = CGeometry3D::GetAngle(m_pt3, m_pt4, n, 1);
      break;
    // For an angular dimension m_dAngle holds the size of the opening, not a direction. An arc
    // from 350° to 20° gives -330 + 720 = 390, which the remainder folds to 30°.
    case Angular: {
      Frame f;
      PrepareFrame(f);
      JPoint3d centre;
      double start = 0, end = 0;
      AngularArc(f, centre, start, end);
      // The sweep of the arc that is drawn, so the text always matches it.
      m_dAngle = std::fmod(end - start + 4 * M_PI, 2 * M_PI);
      break;
    }
    default:
      break;
  }
  return m_dAngle;
}

double JDimLinear::GetDimScale() {
  // The factor lives in the style but the scale does the calculation, so it is copied over on each
  // call to pick up style changes.
  m_scale.m_dLfac = m_style.m_dLfac;
  return m_scale.GetDimScale();
}

// ---- archive ----

int JDimLinear::ESerialize(plat::CArchive& ar) {
  if (!JImage::ESerialize(ar)) return 0;
  if (ar.IsStoring()) {
    // Format version. The reader takes fields in exactly this order, so a new field belongs at the
    // end, under a higher version number and with a matching check when loading.
    ar << static_cast<int32_t>(4);
    ar << m_dAngle;
    quorview::WriteArchiveText(ar, m_sScaleSymbol);
    quorview::WriteArchiveText(ar, m_sText);
    m_pt1.ESerialize(ar);
    m_pt2.ESerialize(ar);
    // From version 1 on the format has a third point in this place, and the reader consumes it
    // into m_pt2 again. Dropping it would shift every field that follows.
    m_pt2.ESerialize(ar);
    ar << static_cast<int32_t>(m_nKind);
    quorview::WriteArchiveText(ar, m_sTextStyle);
    quorview::WriteArchiveText(ar, m_sAux);
    m_scale.ESerialize(ar);
    m_style.ESerialize(ar);
    m_pt3.ESerialize(ar);
    m_pt4.ESerialize(ar);
    ar << m_dLeaderLength;
    ar << static_cast<int32_t>(m_nTwoLines);
    m_ptDim.ESerialize(ar);
    m_ptNormal.ESerialize(ar);
    return 1;
  }
  // The object may already have been rendered, so its list is dropped before any field changes,
  // even if loading then fails halfway.
  ReleaseDisplayList();
  int32_t version = 0;
  ar >> version;
  // An unknown version is refused before any of this class's fields are read, as their layout
  // cannot be known.
  if (version < 0 || version > 4) return 0;
  ar >> m_dAngle;
  m_sScaleSymbol = quorview::ReadArchiveText(ar);
  m_sText = quorview::ReadArchiveText(ar);
  if (!m_pt1.ESerialize(ar) || !m_pt2.ESerialize(ar)) return 0;
  if (version >= 1) {
    if (!m_pt2.ESerialize(ar)) return 0;
    int32_t kind = 0;
    ar >> kind;
    // The kind is taken without a range check; explode gives no parts for a kind it has no case
    // for.
    m_nKind = kind;
    m_sTextStyle = quorview::ReadArchiveText(ar);
    m_sAux = quorview::ReadArchiveText(ar);
    if (!m_scale.ESerialize(ar) || !m_style.ESerialize(ar)) return 0;
  }
  if (version >= 2) {
    if (!m_pt3.ESerialize(ar) || !m_pt4.ESerialize(ar)) return 0;
    ar >> m_dLeaderLength;
    int32_t twoLines = 0;
    ar >> twoLines;
    m_nTwoLines = twoLines;
  }
  // Archives before version 3 carry no dimension point, so m_ptDim keeps the value it had before
  // loading.
  if (version >= 3 && !m_ptDim.ESerialize(ar)) return 0;
  if (version >= 4) {
    if (!m_ptNormal.ESerialize(ar)) return 0;
  } else {
    m_ptNormal = JPoint3d(0, 0, 1);
  }
  return 1;
}

// ---- text form and keys ----

std::string JDimLinear::GetDataToString() {
  using quorblock::Num;
  using quorblock::Pt;
  // The position in this list is the index SetDataByString reads: item 0 is the type name, 1 the
  // kind, and so on to 16, the normal. The style and scale themselves are not included, only their
  // names.
  const std::vector<std::string> items = {
      desc(),           Num(m_nKind),  Num(m_dAngle), Pt(m_pt1),
      Pt(m_pt2),        Pt(m_ptDim),   m_sLayer,      m_sText,
      m_sScaleSymbol,   Num(m_nColor), m_sTextStyle,  m_sAux,
      Num(m_nTwoLines), Pt(m_pt3),     Pt(m_pt4),     Num(m_dLeaderLength),
      Pt(m_ptNormal)};
  return CStringOpr::MergeAryToStr(items, "=|=", 1);
}

int JDimLinear::SetDataByString(const std::string& text) {
  std::vector<std::string> it;
  if (!CStringOpr::SpliteStrToAry(text, "=|=", it) || it.empty()) return 0;
  const size_t n = it.size();
  // A shorter text is accepted: fields beyond its last item keep their current values. Item 0, the
  // type name, is not compared with anything.
  auto has = [n](size_t i) { return i < n; };
  if (has(1)) m_nKind = quorblock::ToInt(it[1]);
  if (has(2)) m_dAngle = quorblock::ToDouble(it[2]);
  if (has(3)) m_pt1.SetDataByString(it[3], ",");
  if (has(4)) m_pt2.SetDataByString(it[4], ",");
  if (has(5)) m_ptDim.SetDataByString(it[5], ",");
  if (has(6)) m_sLayer = it[6];
  if (has(7)) m_sText = it[7];
  if (has(8)) m_sScaleSymbol = it[8];
  if (has(9)) m_nColor = quorblock::ToInt(it[9]);
  if (has(10)) m_sTextStyle = it[10];
  if (has(11)) m_sAux = it[11];
  if (has(12)) m_nTwoLines = quorblock::ToInt(it[12]);
  if (has(13)) m_pt3.SetDataByString(it[13], ",");
  if (has(14)) m_pt4.SetDataByString(it[14], ",");
  if (has(15)) m_dLeaderLength = quorblock::ToDouble(it[15]);
  if (has(16)) m_ptNormal.SetDataByString(it[16], ",");
  // The extent is measured when asked for (GetRect), not here: exploding would replace
  // the text style and angle the text just gave.
  ReleaseDisplayList();
  // The angle of an aligned dimension is derived, so the points just read win over item 2. For the
  // other kinds the angle from the text stands here.
  if (m_nKind == Aligned && Dist3(m_pt1, m_pt2) > 1e-5)
    m_dAngle = CGeometry3D::GetAngle(m_pt1, m_pt2, UnitNormal(m_ptNormal), 1);
  return 1;
}

int JDimLinear::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  // Keys 10, 12 and 13 must name the same points as in GetEnt; any other key is left to the base
  // class.
  JPoint3d* target = key == "10" ? &m_ptDim : key == "12" ? &m_pt1 : key == "13" ? &m_pt2 : nullptr;
  if (!target) return JImage::SetEnt(key, value);
  target->SetDataByString(value, ",");
  ReleaseDisplayList();
  return 1;
}

std::string JDimLinear::GetEnt(const std::string& key) {
  if (key == "10") return quorblock::Pt(m_ptDim);
  if (key == "12") return quorblock::Pt(m_pt1);
  if (key == "13") return quorblock::Pt(m_pt2);
  if (strcasecmp(key.c_str(), "POINT") == 0) {
    // The characteristic points: the three defining points in stored order.
    JPoint3dArray pts;
    pts.Add(m_pt1);
    pts.Add(m_pt2);
    pts.Add(m_ptDim);
    return pts.GetDataToString(":") + "=|=";
  }
  return JImage::GetEnt(key);
}

// ---- grips, moving, transforming, selection ----

int JDimLinear::GetHandleCount() { return 3; }

JPoint3d JDimLinear::GetHandle(int i) {
  switch (i) {
    case 0:
      return m_ptDim;
    case 1:
      // Angular legs end at other points than linear ones. When m_nTwoLines is 0, m_pt3 is the
      // vertex and m_pt4 the end of the second leg; otherwise the two are the ends of the second
      // line. MoveHandleTo must choose the same way, or dragging a grip would move a different
      // point.
      return m_nKind == Angular ? m_pt3 : m_pt1;
    case 2:
      return m_nKind == Angular ? m_pt4 : m_pt2;
    default:
      return JImage::GetHandle(i);
  }
}

JCursor JDimLinear::GetHandleCursor(int i) {
  return i == 1 || i == 2 ? JCursor::Cross : JCursor::SizeAll;
}

void JDimLinear::MoveHandleTo(int i, JPoint3d p) {
  if (i == 1)
    (m_nKind == Angular ? m_pt3 : m_pt1) = p;
  else if (i == 2)
    (m_nKind == Angular ? m_pt4 : m_pt2) = p;
  else
    m_ptDim = p;
  ReleaseDisplayList();
}

void JDimLinear::MoveTo(const JRect& r) {
  // The rectangle carries a displacement, from its minimum to its maximum point, not a target
  // area. All five points are moved, used or not, so the shape is kept for every kind.
  const JPoint3d from = r.minPoint(), to = r.maxPoint();
  for (JPoint3d* p : {&m_pt1, &m_pt2, &m_ptDim, &m_pt3, &m_pt4})
    CGeometry3D::MovePtTo(*p, from, to);
  ReleaseDisplayList();
}

int JDimLinear::transformBy(const JMatrix& m) {
  for (JPoint3d* p : {&m_pt1, &m_pt2, &m_ptDim, &m_pt3, &m_pt4}) m.Transform(*p);
  JVector n;
  m.Transform(JVector(m_ptNormal.x, m_ptNormal.y, m_ptNormal.z, 0), n);
  // If the transformed normal cannot be normalized, the old one is kept, so a zero vector is never
  // stored.
  if (n.Normalize()) m_ptNormal = JPoint3d(n.x, n.y, n.z);
  // Only the rotated kind needs its angle turned here, as it is the one linear angle that is not
  // derived again from the points. The normal has to be updated first, because the new angle is
  // measured about it.
  if (m_nKind == Rotated) {
    JVector dir;
    m.Transform(JVector(100 * std::cos(m_dAngle), 100 * std::sin(m_dAngle), 0, 0), dir);
    m_dAngle = CGeometry3D::GetAngle(JPoint3d(), JPoint3d(dir.x, dir.y, dir.z), m_ptNormal, 1);
  }
  JImage::transformBy(m);
  return 0;
}

int JDimLinear::Intersects(const JRect& r) {
  JPoint3d p1(r.left, r.top, 0), p2(r.right, r.bottom, 0);
  // The drag direction selects the mode. Left 10 and right 2 means crossing, where touching is
  // enough; left 2 and right 10 demands that the whole extent lies inside. It must be noted before
  // the swap puts the corners in order.
  const bool crossing = p2.x < p1.x;
  if (crossing) std::swap(p1.x, p2.x);
  if (p2.y < p1.y) std::swap(p1.y, p2.y);
  const JRect sel(p1, p2, 1);
  if (sel.IsIncludeThisRect(GetRect())) return 1;
  if (!crossing) return 0;
  // The measured segment of a linear dimension counts, though nothing is drawn on it.
  if (m_nKind == Aligned || m_nKind == Rotated) {
    // The first corner is repeated at the end so that c[i] to c[i + 1] runs along all four sides.
    const JPoint3d c[5] = {JPoint3d(p1.x, p1.y, 0), JPoint3d(p2.x, p1.y, 0),
                           JPoint3d(p2.x, p2.y, 0), JPoint3d(p1.x, p2.y, 0),
                           JPoint3d(p1.x, p1.y, 0)};
    for (int i = 0; i < 4; ++i) {
      JPoint3d hit;
      const int code = CGeometry3D::GetLineIntersect(c[i], c[i + 1], m_pt1, m_pt2, hit);
      if (code == 1 || code == 2) return 1;
    }
  }
  JImageArray parts = explode();
  for (int i = 0; i < parts.GetSize(); ++i) {
    JImage* e = parts.GetAt(i);
    // The parts get the original rectangle, not the ordered one, so that they too can see the drag
    // direction.
    if (e && e->Intersects(r)) return 1;
  }
  return 0;
}

namespace {

// A namespace-scope object, so its constructor hands over the type name and RxInit during static
// initialization, without an explicit call.
const JEntityType g_dimLinearEntityType(JDimLinear::desc(), &JDimLinear::RxInit,
                                        JEntityType::kDrawnUnmeasured);

}  // namespace
