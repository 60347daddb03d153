// Polyline properties by key, text form, grips, moves and transforms, rectangle
// selection, crossings with other entities, the drawing point list and the normal.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "core/NumberText.h"
#include "platform/NumText.h"

namespace {

const char* const kFieldSep = "=|=";

std::string NumListText(const CDoubleArray& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ':';
    out += quorview::NumText(values[i]);
  }
  return out;
}

std::string PointListText(const JPoint3dArray& points) { return points.GetDataToString(":"); }

bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

enum class Key { None, Points, Bulges, StartWidths, EndWidths, Width, Fill, Hatch, Closed, Edge };

Key KeyOf(const std::string& k) {
  if (k == "10") return Key::Points;
  if (k == "42" || SameNoCase(k, "BULGE")) return Key::Bulges;
  if (k == "40") return Key::StartWidths;
  if (k == "41") return Key::EndWidths;
  if (k == "43" || SameNoCase(k, "WIDTH")) return Key::Width;
  if (SameNoCase(k, "FILL")) return Key::Fill;
  if (k == "2" || SameNoCase(k, "HATCH") || SameNoCase(k, "IMAGE")) return Key::Hatch;
  if (SameNoCase(k, "CLOSE") || k == "70") return Key::Closed;
  if (SameNoCase(k, "EDGE")) return Key::Edge;
  return Key::None;
}

}  // namespace

// ---- properties by key ----

int JPolyLine::SetEnt(const std::string& key, const std::string& value) {
  if (key.empty()) return 0;
  switch (KeyOf(key)) {
    case Key::Points:
      m_Points.SetDataByString(value, ":");
      break;
    case Key::Bulges:
      m_Bulges.SetDataByString(value, ":");
      break;
    case Key::StartWidths:
      m_StartWidths.SetDataByString(value, ":");
      break;
    case Key::EndWidths:
      m_EndWidths.SetDataByString(value, ":");
      break;
    case Key::Width:
      m_dWidth = quorview::ReadDouble(value);
      break;
    case Key::Fill:
      m_bFill = quorview::ReadInt(value);
      break;
    case Key::Hatch:
      m_sHatch = value;
      break;
    case Key::Closed:
      m_bClosed = quorview::ReadInt(value);
      break;
    case Key::Edge:
      m_nEdge = quorview::ReadInt(value);
      break;
    case Key::None:
      return JImage::SetEnt(key, value);
  }
  // Every key here changes the outline: the cached extent and the compiled list are
  // stale, and the next GetRect/GetBox/Render rebuilds them.
  m_Rect.clear();
  m_Box.clear();
  ReleaseDisplayList();
  return 1;
}

std::string JPolyLine::GetEnt(const std::string& key) {
  switch (KeyOf(key)) {
    case Key::Points:
      return PointListText(m_Points);
    case Key::Bulges:
      return NumListText(m_Bulges);
    case Key::StartWidths:
      return NumListText(m_StartWidths);
    case Key::EndWidths:
      return NumListText(m_EndWidths);
    case Key::Width:
      return quorview::NumText(m_dWidth);
    case Key::Fill:
      return std::to_string(m_bFill);
    case Key::Hatch:
      return m_sHatch;
    case Key::Closed:
      return std::to_string(m_bClosed);
    case Key::Edge:
      return std::to_string(m_nEdge);
    case Key::None:
      break;
  }
  // The characteristic points: every vertex in order.
  if (SameNoCase(key, "POINT")) return PointListText(m_Points) + kFieldSep;
  return JImage::GetEnt(key);
}

// ---- text form ----

std::string JPolyLine::GetDataToString() {
  const std::vector<std::string> fields = {
      desc(),
      PointListText(m_Points),
      NumListText(m_Bulges),
      quorview::NumText(m_dWidth),
      std::to_string(m_bFill),
      m_sLayer,
      std::to_string(m_nColor),
      m_sHatch,
      NumListText(m_StartWidths),
      NumListText(m_EndWidths),
      std::to_string(m_bClosed),
  };
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += kFieldSep;
    out += fields[i];
  }
  return out;
}

int JPolyLine::SetDataByString(const std::string& text) {
  std::vector<std::string> f;
  CStringOpr::SpliteStrToAry(text, kFieldSep, f);
  if (f.empty()) return 0;
  const size_t n = f.size();
  if (n > 1) m_Points.SetDataByString(f[1], ":");
  if (n > 2) m_Bulges.SetDataByString(f[2], ":");
  if (n > 3) m_dWidth = quorview::ReadDouble(f[3]);
  if (n > 4) m_bFill = quorview::ReadInt(f[4]);
  if (n > 5) m_sLayer = f[5];
  if (n > 6) m_nColor = quorview::ReadInt(f[6]);
  if (n > 7) m_sHatch = f[7];
  if (n > 8) m_StartWidths.SetDataByString(f[8], ":");
  if (n > 9) m_EndWidths.SetDataByString(f[9], ":");
  if (n > 10) m_bClosed = quorview::ReadInt(f[10]);
  ReleaseDisplayList();
  m_Rect.clear();
  m_Box.clear();
  GetBox();  // rebuilds the plan rectangle along with the box
  return 1;
}

// ---- grips, moves, transforms ----

int JPolyLine::GetHandleCount() { return m_Points.GetSize() + 1; }

JPoint3d JPolyLine::GetHandle(int i) {
  if (i >= 1 && i <= m_Points.GetSize()) return m_Points[i - 1];
  return JImage::GetHandle(i);
}

JCursor JPolyLine::GetHandleCursor(int i) {
  return (i >= 1 && i <= m_Points.GetSize()) ? JCursor::Cross : JCursor::SizeAll;
}

void JPolyLine::MoveHandleTo(int i, JPoint3d p) {
  if (i == 0) {
    const JPoint3d h = GetHandle(0);
    for (auto& v : m_Points) CGeometry3D::MovePtTo(v, h, p);
  } else if (i >= 1 && i <= m_Points.GetSize()) {
    m_Points[i - 1] = p;
  } else {
    return;
  }
  // A moved grip leaves the cached extent stale; the next GetRect recomputes it.
  m_Rect.clear();
  m_Box.clear();
  ReleaseDisplayList();
}

void JPolyLine::MoveTo(const JRect& r) {
  const JPoint3d from = r.minPoint(), to = r.maxPoint();
  for (auto& v : m_Points) CGeometry3D::MovePtTo(v, from, to);
  m_Rect.clear();
  m_Box.clear();
  ReleaseDisplayList();
}

int JPolyLine::transformBy(const JMatrix& m) {
  for (auto& v : m_Points) m.Transform(v);
  JVector n;
  m.Transform(JVector(m_Normal), n);
  n.Normalize();
  m_Normal = JPoint3d(n.x, n.y, n.z);
  // A mirroring matrix turns every arc the other way round: without negating the
  // bulges each arc would bow to the wrong side of its chord.
  const auto& a = m.m;
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (det < 0)
    for (double& b : m_Bulges) b = -b;
  m_Rect.clear();
  m_Box.clear();
  ReleaseDisplayList();
  return 0;
}

// ---- selection and crossings ----

int JPolyLine::Intersects(const JRect& r) {
  JPoint3d a(r.left, r.top, 0), b(r.right, r.bottom, 0);
  bool crossing = false;
  if (b.x < a.x) {
    std::swap(a.x, b.x);
    crossing = true;
  }
  if (b.y < a.y) std::swap(a.y, b.y);
  const JRect window(a, b);
  if (window.IsIncludeThisRect(GetRect())) return 1;
  if (!crossing) return 0;

  const JPoint3d corners[4] = {JPoint3d(a.x, b.y, 0), JPoint3d(a.x, a.y, 0), JPoint3d(b.x, a.y, 0),
                               JPoint3d(b.x, b.y, 0)};
  // The pieces themselves are tested, arcs and the closing segment included: a
  // crossing window through a bow or the closing edge selects the polyline.
  JImageArray pieces = explode(1);
  for (int e = 0; e < 4; ++e) {
    const JPoint3d& p = corners[e];
    const JPoint3d& q = corners[(e + 1) % 4];
    for (int i = 0; i < pieces.GetSize(); ++i) {
      JImage* piece = pieces[i];
      if (piece->IsA() == "ARC") {
        auto* arc = static_cast<JArc*>(piece);
        double s = 0, t = 0;
        arc->GetClockwiseAngle(s, t);
        JPoint3d o1, o2;
        if (CGeometry3D::IsLineArcIntersect(o1, o2, p, q, arc->m_ptCenter, arc->m_dRadius, s, t,
                                            0) > 0)
          return 1;
      } else if (piece->IsA() == "LINE") {
        JPoint3d s, t, out;
        static_cast<JCurve*>(piece)->getPointStart(s);
        static_cast<JCurve*>(piece)->getPointEnd(t);
        const int hit = CGeometry3D::GetLineIntersect(p, q, s, t, out);
        if (hit == 1 || hit == 2) return 1;
      }
    }
  }
  return 0;
}

namespace {

// Plan extent of a piece, widened by the on-segment tolerance, so that two pieces whose
// extents do not touch cannot cross.
struct PieceBox {
  double left, bottom, right, top;
};

PieceBox BoxOf(JImage* piece) {
  const JRect r = piece->GetRect();
  const double pad = 0.002 + 1e-9 * (std::fabs(r.left) + std::fabs(r.right) + std::fabs(r.top) +
                                     std::fabs(r.bottom));
  return {std::min(r.left, r.right) - pad, std::min(r.top, r.bottom) - pad,
          std::max(r.left, r.right) + pad, std::max(r.top, r.bottom) + pad};
}

bool Touch(const PieceBox& a, const PieceBox& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

}  // namespace

JPoint3dArray JPolyLine::Inter(JImage* other, int mode) {
  JPoint3dArray out;
  if (!other) return out;
  JImageArray mine = explode(1);
  const int nMine = mine.GetSize();
  auto isEnd = [](int i, int n) { return i == 0 || i == n - 1; };
  if (other->IsA() == "POLYLINE") {
    JImageArray theirs = static_cast<JPolyLine*>(other)->explode(1);
    const int nTheirs = theirs.GetSize();
    // Their pieces sorted by the left edge of their extent: each of my pieces meets only
    // those that start before it ends. The pairs are still taken in the order of the
    // plain double loop, so the crossings come out in the same order.
    std::vector<PieceBox> boxes(static_cast<std::size_t>(nTheirs));
    std::vector<int> byLeft(static_cast<std::size_t>(nTheirs));
    for (int j = 0; j < nTheirs; ++j) {
      boxes[j] = BoxOf(theirs[j]);
      byLeft[j] = j;
    }
    std::sort(byLeft.begin(), byLeft.end(),
              [&](int a, int b) { return boxes[a].left < boxes[b].left; });
    std::vector<int> candidates;
    for (int i = 0; i < nMine; ++i) {
      if (mine[i]->IsC() != "CURVE") continue;
      auto* a = static_cast<JCurve*>(mine[i]);
      const PieceBox box = BoxOf(mine[i]);
      candidates.clear();
      for (int k : byLeft) {
        if (boxes[k].left > box.right) break;
        if (Touch(box, boxes[k])) candidates.push_back(k);
      }
      // Extensions count only where both pieces are ends of their polylines: an
      // inner piece's extension runs along the rest of its own polyline. Such pairs
      // are always tried, since an extension reaches past the extents.
      if (mode && isEnd(i, nMine)) {
        candidates.push_back(0);
        candidates.push_back(nTheirs - 1);
      }
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      for (int j : candidates) {
        const int m = (isEnd(i, nMine) && isEnd(j, nTheirs)) ? mode : 0;
        out.Append(a->Inter(theirs[j], m));
      }
    }
  } else {
    const PieceBox theirBox = BoxOf(other);
    for (int i = 0; i < nMine; ++i) {
      if (mine[i]->IsC() != "CURVE") continue;
      const int m = isEnd(i, nMine) ? mode : 0;
      if (!m && other->IsC() == "CURVE" && other->IsA() != "CIRCLE" && other->IsA() != "ARC" &&
          !Touch(BoxOf(mine[i]), theirBox))
        continue;
      out.Append(static_cast<JCurve*>(mine[i])->Inter(other, m));
    }
  }
  out.RemoveSamePoint();
  return out;
}

JPoint3dArray JPolyLine::GetPoint(int smooth, double a, double b) const {
  JPoint3dArray out = smooth ? GetSmoothPoint(a, b) : m_Points;
  if (!out.IsEmpty() && m_bClosed && (out.first() - out.last()).length2() > 1e-5)
    out.Add(out.first());
  return out;
}

int JPolyLine::InitNormalByPoints() {
  if (m_Points.GetSize() < 3) return 0;
  const JVector v(m_Points);
  // Collinear vertices span no plane: the normal stays as it was.
  if (!v.isValid()) return 0;
  m_Normal = JPoint3d(v.x, v.y, v.z);
  return 1;
}
