// Polyline entity: members, construction, conversion, archive record and vertex edits.
#include "QuorView/JPolyLine.h"

#include <cmath>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "platform/Archive.h"

PLAT_IMPLEMENT_SERIAL(JPolyLine, JCurve, 1)

namespace {

JImage* CreatePolyLine() { return new JPolyLine; }

bool SamePoint(const JPoint3d& a, const JPoint3d& b) { return a == b; }

// A copy must not share a display list with its source: the handle has one owner.
int CopiedListHandle(int sourceHandle) { return sourceHandle == -100 ? -100 : -1; }

}  // namespace

// IsA() returns this name, and the conversion constructor compares it with its own literal
// "POLYLINE", so the two spellings must stay the same.
std::string JPolyLine::desc() { return "POLYLINE"; }

void JPolyLine::RxInit() { JDatabase::newJImageRxClass(desc(), &CreatePolyLine); }

JPolyLine::JPolyLine() = default;

// The bulge list may be shorter than the vertex list, since a missing bulge reads as 0 through
// getBulgeAt().
JPolyLine::JPolyLine(JPoint3dArray& points, CDoubleArray& bulges, int closed, double width,
                     std::string layer, double ltScale)
    : m_Points(points), m_Bulges(bulges), m_bClosed(closed), m_sHatch("Solid") {
  m_dWidth = width;
  m_dLineTypeScale = ltScale;
  m_sLayer = std::move(layer);
  // Measures the extent at once if none is cached. The vertex edits further down leave the cached
  // extent alone, so a caller that moves vertices clears m_Box and m_Rect afterwards, as
  // GeometryChanged() does.
  GetRect();
}

JPolyLine::JPolyLine(JPoint3dArray& points, int closed, double width, std::string layer,
                     double ltScale)
    : m_Points(points), m_bClosed(closed), m_sHatch("Solid") {
  m_dWidth = width;
  m_dLineTypeScale = ltScale;
  m_sLayer = std::move(layer);
  GetRect();
}

// Copies the common part of any entity, resets the polyline's own members and then fills them by
// type. A null source or a type without a branch leaves no vertices, so isValid() is 0 and
// MergePline() drops the result.
JPolyLine::JPolyLine(JImage* source) {
  if (!source) return;
  JImage::operator=(*source);
  // Set after the base assignment, so that the handle rule holds whatever that assignment left
  // here.
  m_nDisplayList = CopiedListHandle(source->m_nDisplayList);
  m_Points.Reset();
  m_Bulges.clear();
  m_bFill = m_bClosed = m_nEdge = 0;
  m_Normal = JPoint3d(0, 0, 1);
  for (auto& s : m_saExtra) s.clear();
  m_sExtra.clear();
  m_sHatch.clear();

  // The casts below rest on this name alone, so a class must not return another class's name.
  const std::string type = source->IsA();
  if (type == "LINE") {
    auto* line = static_cast<JLine*>(source);
    addVertexAt(line->m_StartPoint, 0.0);
    addVertexAt(line->m_EndPoint, 0.0);
  } else if (type == "POLYLINE") {
    *this = *static_cast<JPolyLine*>(source);
  } else if (type == "ARC") {
    auto* arc = static_cast<JArc*>(source);
    JPoint3d p1, p2;
    double bulge = 0.0;
    CGeometry3D::ArcToPoly(arc->m_ptCenter, arc->m_dRadius, arc->m_dStartAngle, arc->m_dEndAngle,
                           arc->m_nReverse, p1, p2, bulge);
    addVertexAt(p1, bulge);
    // No segment leaves the last vertex, so its bulge is 0.
    addVertexAt(p2, 0.0);
  } else if (type == "CIRCLE") {
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 gives a half circle and two
    // of them make the ring. The third vertex repeats the first: the ring is closed by its points
    // while m_bClosed stays 0, and segmentCount() gives 2.
    auto* circle = static_cast<JCircle*>(source);
    JPoint3d p1 = circle->m_ptCenter, p2 = circle->m_ptCenter;
    CGeometry3D::MovePtTo(p1, circle->m_dRadius, 0.0);
    CGeometry3D::MovePtTo(p2, circle->m_dRadius, M_PI);
    addVertexAt(p1, 1.0);
    addVertexAt(p2, 1.0);
    addVertexAt(p1, 0.0);
  } else if (type == "SOLID") {
    auto* solid = static_cast<JSolid*>(source);
    JPoint3dArray pts = solid->m_Faces.GetVertex().GetPoint(0);
    for (int i = 0; i < pts.GetSize(); ++i) addVertexAt(pts[i], 0.0);
    // The fill flag alone brings the closing edge, see hasClosingSegment(), and a cleared hatch
    // name counts as solid when drawn.
    m_bFill = 1;
    m_sHatch.clear();
  }
  // The extent copied with the base belongs to the source; it is rebuilt on demand.
  if (type != "POLYLINE") {
    // A source polyline has the same vertices, so its extent still fits and is kept.
    m_Rect.clear();
    m_Box.clear();
  }
  ResetPlatform();
}

// All copying is left to operator=, so a new member has to be added there only.
JPolyLine::JPolyLine(const JPolyLine& other) : JCurve(NoGuid{}) { *this = other; }

JPolyLine& JPolyLine::operator=(const JPolyLine& other) {
  if (this == &other) return *this;
  // Must come first, while m_nDisplayList still names this object's own list; once the handle is
  // overwritten that list could no longer be released.
  ReleaseDisplayList();
  JImage::operator=(other);
  m_nDisplayList = CopiedListHandle(other.m_nDisplayList);
  m_Normal = other.m_Normal;
  m_Points = other.m_Points;
  m_Bulges = other.m_Bulges;
  m_bClosed = other.m_bClosed;
  m_StartWidths = other.m_StartWidths;
  m_EndWidths = other.m_EndWidths;
  m_bFill = other.m_bFill;
  m_sHatch = other.m_sHatch;
  m_nEdge = other.m_nEdge;
  m_saExtra = other.m_saExtra;
  m_sExtra = other.m_sExtra;
  return *this;
}

JPolyLine::~JPolyLine() = default;

JImage* JPolyLine::clone() const { return new JPolyLine(*this); }

std::string JPolyLine::IsA() const { return desc(); }

// ---- queries ----

int JPolyLine::numVerts() const { return m_Points.GetSize(); }

// Two vertices are the least that make a segment. MergePline() relies on this when it reads the
// first and last vertex without a check.
int JPolyLine::isValid() const { return m_Points.GetSize() >= 2; }

int JPolyLine::getPointAt(int i, JPoint3d& p) const {
  p = JPoint3d(0, 0, 0);
  if (i < 0 || i >= m_Points.GetSize()) return 0;
  p = m_Points[i];
  return 1;
}

// A bad index gives the origin, which looks like a real vertex; the overload above tells the two
// apart.
JPoint3d JPolyLine::getPointAt(int i) const {
  JPoint3d p;
  getPointAt(i, p);
  return p;
}

// Bulge i shapes the segment that leaves vertex i.
int JPolyLine::getBulgeAt(int i, double& b) const {
  b = 0.0;
  if (i < 0 || i >= static_cast<int>(m_Bulges.size())) return 0;
  b = m_Bulges[static_cast<size_t>(i)];
  return 1;
}

double JPolyLine::getBulgeAt(int i) const {
  double b = 0.0;
  getBulgeAt(i, b);
  return b;
}

// With pad set, the copy is filled with zeros up to the vertex count; it is never shortened, and
// the member stays as it is.
CDoubleArray JPolyLine::getBulges(int pad) const {
  CDoubleArray out = m_Bulges;
  if (pad)
    while (static_cast<int>(out.size()) < m_Points.GetSize()) out.push_back(0.0);
  return out;
}

// Unlike getPointAt(), this leaves p untouched when there are no vertices.
int JPolyLine::getPointStart(JPoint3d& p) const {
  if (m_Points.IsEmpty()) return 0;
  p = m_Points[0];
  return 1;
}

// A closed polyline ends where it starts, so the first vertex is given and not the last one
// stored.
int JPolyLine::getPointEnd(JPoint3d& p) const {
  if (m_Points.IsEmpty()) return 0;
  p = m_bClosed ? m_Points[0] : m_Points[m_Points.GetSize() - 1];
  return 1;
}

JPoint3d JPolyLine::getPointStart() const {
  JPoint3d p;
  if (!getPointStart(p)) return JPoint3d(0, 0, 0);
  return p;
}

JPoint3d JPolyLine::getPointEnd() const {
  JPoint3d p;
  if (!getPointEnd(p)) return JPoint3d(0, 0, 0);
  return p;
}

JPoint3dArray JPolyLine::GetPoints(int close) const {
  JPoint3dArray out = m_Points;
  if (close && !out.IsEmpty() && (m_bClosed || m_bFill) && !SamePoint(out.first(), out.last()))
    out.Add(out.first());
  return out;
}

// Wider than the m_bClosed flag: an open polyline whose last vertex equals its first counts too.
int JPolyLine::isClosed() {
  if (m_bClosed) return 1;
  return !m_Points.IsEmpty() && SamePoint(m_Points.first(), m_Points.last());
}

// The first start width doubles as the pattern angle and the first end width as its scale, so
// setWidth(), which clears both lists, drops them as well.
double JPolyLine::GetPatternAngle() const { return m_StartWidths.first(); }

double JPolyLine::GetPatternScale() const { return m_EndWidths.first(); }

bool JPolyLine::hasClosingSegment() const {
  return (m_bClosed || m_bFill) && m_Points.GetSize() >= 2 &&
         !SamePoint(m_Points.first(), m_Points.last());
}

// A closed square stored as 4 vertices has 4 segments; stored as 5, with the first repeated, it
// has no extra closing segment and again gives 4.
int JPolyLine::segmentCount() const {
  const int n = m_Points.GetSize();
  if (n < 2) return 0;
  return hasClosingSegment() ? n : n - 1;
}

// ---- editing ----

int JPolyLine::addVertexAt(JPoint3d p, double bulge) {
  // Both lists grow separately, so the bulge gets the new vertex's index only if they were equally
  // long before; regular() pads a short bulge list.
  m_Bulges.push_back(bulge);
  return m_Points.Add(p);
}

// Each list checks i against its own length and appends when it is out of range. The bulge given
// shapes the segment from the new vertex to the one it pushes back.
int JPolyLine::addVertexAt(int i, JPoint3d p, double bulge) {
  if (i >= 0 && i < static_cast<int>(m_Bulges.size()))
    m_Bulges.insert(m_Bulges.begin() + i, bulge);
  else
    m_Bulges.push_back(bulge);
  if (i >= 0 && i < m_Points.GetSize()) {
    m_Points.InsertAt(i, p);
    return i;
  }
  return m_Points.Add(p);
}

// Missing bulges become 0 and surplus ones are ignored. Returns the index of the last vertex
// added, or -1 for an empty list.
int JPolyLine::addVertexAt(JPoint3dArray points, CDoubleArray bulges) {
  int last = -1;
  for (int i = 0; i < points.GetSize(); ++i)
    last = addVertexAt(points[i],
                       i < static_cast<int>(bulges.size()) ? bulges[static_cast<size_t>(i)] : 0.0);
  return last;
}

// Index writes come straight from scripts: an index far past the end would pad the
// list with millions of entries, so such writes are refused instead.
static bool GrowthAllowed(int i, int count) {
  if (i < 0 || i >= JPolyLine::kMaxVertices) return false;
  // At most kMaxIndexGrowth entries can be added by one write: i equal to count adds one.
  return i < count || i - count < JPolyLine::kMaxIndexGrowth;
}

// A gap before i is filled with vertices at the origin.
int JPolyLine::setPointAt(int i, JPoint3d p) {
  if (!GrowthAllowed(i, m_Points.GetSize())) return 0;
  while (i >= m_Points.GetSize()) m_Points.Add(JPoint3d(0, 0, 0));
  m_Points[i] = p;
  return 1;
}

int JPolyLine::setBulgeAt(int i, double b) {
  if (!GrowthAllowed(i, static_cast<int>(m_Bulges.size()))) return 0;
  if (i >= static_cast<int>(m_Bulges.size())) m_Bulges.resize(static_cast<size_t>(i) + 1, 0.0);
  m_Bulges[static_cast<size_t>(i)] = b;
  return 1;
}

int JPolyLine::setPointStart(JPoint3d p) {
  if (m_Points.IsEmpty()) return 0;
  m_Points[0] = p;
  return 1;
}

// Writes the last stored vertex even when the polyline is closed, where getPointEnd() reads the
// first.
int JPolyLine::setPointEnd(JPoint3d p) {
  if (m_Points.IsEmpty()) return 0;
  m_Points[m_Points.GetSize() - 1] = p;
  return 1;
}

// Takes out vertex i and the bulge of the segment leaving it. MergePline() uses this to close a
// ring: A B C A with bulges 1 2 3 4 becomes A B C with 1 2 3, and 3 now shapes the closing segment
// from C to A.
int JPolyLine::removeVertexAt(int i) {
  if (i < 0) return 0;
  int removed = 0;
  if (i < m_Points.GetSize()) {
    m_Points.RemoveAt(i);
    removed = 1;
  }
  if (i < static_cast<int>(m_Bulges.size())) {
    m_Bulges.erase(m_Bulges.begin() + i);
    removed = 1;
  }
  return removed;
}

void JPolyLine::setClosed(int c) { m_bClosed = c; }

void JPolyLine::setWidth(double w) {
  // Widths per vertex take precedence over m_dWidth when drawing, so they have to go for the new
  // width to show.
  m_StartWidths.clear();
  m_EndWidths.clear();
  m_dWidth = w;
}

void JPolyLine::setElevation(double z) {
  for (auto& p : m_Points) p.z = z;
}

void JPolyLine::regular() {
  while (static_cast<int>(m_Bulges.size()) < m_Points.GetSize()) m_Bulges.push_back(0.0);
}

void JPolyLine::reverse() {
  // The loop below reads a bulge for each vertex, so the list must be filled up first.
  regular();
  const int n = m_Points.GetSize();
  if (n < 2) return;
  m_Points.reverse();
  // New segment j runs backwards over old segment n-2-j; the closing segment keeps
  // its place at the end. Entries past the last vertex are left where they are.
  CDoubleArray bulges = m_Bulges;
  // An arc run the other way bends to the other side, hence the sign. With 4 vertices, bulges 1 2
  // 3 4 become -3 -2 -1 -4.
  for (int j = 0; j <= n - 2; ++j)
    bulges[static_cast<size_t>(j)] = -m_Bulges[static_cast<size_t>(n - 2 - j)];
  bulges[static_cast<size_t>(n - 1)] = -m_Bulges[static_cast<size_t>(n - 1)];
  m_Bulges.swap(bulges);
}

int JPolyLine::removeSameVertex() {
  JPoint3dArray kept;
  CDoubleArray keptBulges;
  const int n = m_Points.GetSize();
  for (int i = 0; i < n; ++i) {
    // Compared with every vertex kept so far, not just the previous one, so A B C A loses its last
    // vertex. The first of equal vertices stays, with its bulge.
    if (kept.FindPoint(m_Points[i], 1e-5) >= 0) continue;
    kept.Add(m_Points[i]);
    if (i < static_cast<int>(m_Bulges.size()))
      keptBulges.push_back(m_Bulges[static_cast<size_t>(i)]);
  }
  const int dropped = n - kept.GetSize();
  m_Points = kept;
  m_Bulges = keptBulges;
  return dropped;
}

// ---- archive ----

int JPolyLine::ESerialize(plat::CArchive& ar) {
  // Reading and writing share these calls, so their order is the record layout. They come before
  // the version number and so cannot depend on it.
  if (!JImage::ESerialize(ar)) return 0;
  if (!m_Points.ESerialize(ar)) return 0;
  if (!m_Bulges.ESerialize(ar)) return 0;
  if (!CStringOpr::ESerialize(ar, m_saExtra)) return 0;
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_bFill);
    quorview::WriteArchiveText(ar, m_sExtra);
    quorview::WriteArchiveText(ar, m_sHatch);
    if (!m_StartWidths.ESerialize(ar) || !m_EndWidths.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_bClosed);
    if (!m_Normal.ESerialize(ar)) return 0;
    ar << static_cast<int32_t>(m_nEdge);
    return 1;
  }
  // The vertices may have changed: a list compiled for the old ones is stale.
  ReleaseDisplayList();
  int32_t version = 0, value = 0;
  ar >> version;
  // A record newer than this code has a layout it cannot follow. Returning 0 here or later leaves
  // the members read so far changed.
  if (version < 0 || version > kRecordVersion) return 0;
  ar >> value;
  m_bFill = value;
  m_sExtra = quorview::ReadArchiveText(ar);
  m_sHatch = quorview::ReadArchiveText(ar);
  if (version >= 1 && (!m_StartWidths.ESerialize(ar) || !m_EndWidths.ESerialize(ar))) return 0;
  // For older records m_bClosed, and below version 4 m_nEdge, keep the value they had before
  // reading.
  if (version >= 2) {
    ar >> value;
    m_bClosed = value;
  }
  if (version >= 3) {
    if (!m_Normal.ESerialize(ar)) return 0;
  } else {
    m_Normal = JPoint3d(0, 0, 1);
  }
  if (version >= 4) {
    ar >> value;
    m_nEdge = value;
  }
  return 1;
}

namespace {

const JEntityType g_polyLineEntityType(JPolyLine::desc(), &JPolyLine::RxInit,
                                       JEntityType::kOpaqueWhenFilled);

}  // namespace
