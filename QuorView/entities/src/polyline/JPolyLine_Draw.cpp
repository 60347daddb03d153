// Polyline drawing on a 2-D device, rendering through the renderer, and extents.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JLineType.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "platform/DrawDevice.h"

namespace {

// True for an empty name or "solid" in any mix of case. Only ASCII capitals are folded, by adding
// 32, so the result does not depend on the locale.
bool IsSolidHatch(const std::string& hatch) {
  if (hatch.empty()) return true;
  if (hatch.size() != 5) return false;
  static const char kSolid[] = "solid";
  for (size_t i = 0; i < 5; ++i) {
    const char c =
        (hatch[i] >= 'A' && hatch[i] <= 'Z') ? static_cast<char>(hatch[i] + 32) : hatch[i];
    if (c != kSolid[i]) return false;
  }
  return true;
}

// Device coordinates are truncated toward zero, as integer device units were.
plat::DrawPoint Dev(const JPoint3d& p, double scale) {
  return {std::trunc(p.x * scale), std::trunc(p.y * scale)};
}

// The width lists may be shorter than the vertex list; a missing width counts as 0.
double ListValue(const CDoubleArray& values, int i) {
  return (i >= 0 && i < static_cast<int>(values.size())) ? values[static_cast<size_t>(i)] : 0.0;
}

bool AnyWide(const CDoubleArray& values) {
  for (double v : values)
    if (v > 1e-5) return true;
  return false;
}

// Appends the device points of the segment p1-p2 with bulge b (arcs in steps of a few
// degrees), without p1.
void AppendSegment(std::vector<std::pair<double, double>>& out, const JPoint3d& p1,
                   const JPoint3d& p2, double b, double scale) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y, L = std::hypot(dx, dy);
  // A bulge near 0 would blow up the division below, and the negated test also sends a length that
  // is not a number this way.
  if (std::fabs(b) < 1e-5 || !(L > 0)) {
    const plat::DrawPoint d = Dev(p2, scale);
    out.emplace_back(d.x, d.y);
    return;
  }
  // The centre lies on the chord's perpendicular bisector, k chord lengths from its middle. From
  // (0,0) to (2,0) with bulge 1, k is 0, the centre (1,0), the radius 1 and the sweep half a turn,
  // passing counter-clockwise through (1,-1).
  const double k = (1 - b * b) / (4 * b);
  const double cx = (p1.x + p2.x) / 2 - dy * k, cy = (p1.y + p2.y) / 2 + dx * k;
  const double r = std::hypot(p1.x - cx, p1.y - cy);
  const double a0 = std::atan2(p1.y - cy, p1.x - cx), sweep = 4 * std::atan(b);
  // A full turn gets 144 steps of 2.5 degrees, a half circle 72; at least 2, so that even a short
  // arc has a point off its chord.
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (2 * M_PI) * 144)), 2, 144);
  for (int i = 1; i < n; ++i) {
    const double t = a0 + sweep * i / n;
    out.emplace_back(std::trunc((cx + r * std::cos(t)) * scale),
                     std::trunc((cy + r * std::sin(t)) * scale));
  }
  // The end comes from p2 itself and not from the angle, so rounding leaves no gap before the next
  // segment.
  const plat::DrawPoint d = Dev(p2, scale);
  out.emplace_back(d.x, d.y);
}

}  // namespace

bool JPolyLine::IsFilledArea() const { return m_bFill != 0; }

int JPolyLine::Draw(plat::CDC* dc, JPoint3d base, double scale, int colourOption) {
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(JDrawingStyles::ColourOf(*this), colourOption));
  JPoint3dArray points = m_Points;
  points -= base;
  // Too few vertices counts as drawn, even without a device; a null device gives 0 only when there
  // is something to draw.
  if (points.GetSize() < 2) return 1;
  if (!dc) return 0;

  plat::DrawPen pen;
  pen.color = colour;
  pen.style = plat::PenStyle::Solid;
  // A thin pen one unit wide, or a pen as wide as the constant width on the device.
  pen.width = (m_bFill || m_dWidth < 1e-5) ? 1.0 : std::trunc(m_dWidth * scale);
  plat::DrawBrush brush;
  brush.color = colour;
  brush.hollow = false;
  // The old pen and brush are put back at the end, so no branch below may return early.
  const plat::DrawPen oldPen = dc->SelectPen(pen);
  const plat::DrawBrush oldBrush = dc->SelectBrush(brush);

  if (m_bFill && IsSolidHatch(m_sHatch)) {
    std::vector<plat::DrawPoint> poly;
    poly.reserve(static_cast<size_t>(points.GetSize()));
    // The fill joins the vertices by straight edges; bulges are not used here.
    for (const auto& p : points) poly.push_back(Dev(p, scale));
    dc->Polygon(poly);
  } else if (const JLinePattern* pattern = (m_bFill || m_dWidth >= 1e-5 || AnyWide(m_StartWidths) ||
                                             AnyWide(m_EndWidths))
                                                ? nullptr
                                                : JDrawingStyles::PatternOf(*this)) {
    // A thin patterned outline is dashed as one path, so the pattern runs on through
    // the vertices.
    if (m_bClosed) points.Add(points.first());
    std::vector<std::pair<double, double>> path;
    const plat::DrawPoint d0 = Dev(points[0], scale);
    path.emplace_back(d0.x, d0.y);
    // When closed, the last round reads the bulge of the last original vertex, which shapes the
    // closing segment.
    for (int i = 1; i < points.GetSize(); ++i)
      AppendSegment(path, points[i - 1], points[i], getBulgeAt(i - 1), scale);
    // The pattern is scaled with the drawing, because the path is already in device units.
    StrokePattern(dc, path, pattern, scale * JDrawingStyles::PatternScaleOf(*this), 1.0);
  } else {
    if (m_bClosed || m_bFill) points.Add(points.first());
    // The base is already subtracted from the points, so the arcs and quads below are drawn from a
    // zero base.
    const JPoint3d origin(0, 0, 0);
    for (int i = 1; i < points.GetSize(); ++i) {
      const JPoint3d& p1 = points[i - 1];
      const JPoint3d& p2 = points[i];
      const double b = getBulgeAt(i - 1);
      const double sw = ListValue(m_StartWidths, i - 1);
      const double ew = ListValue(m_EndWidths, i - 1);
      const bool wideEnds = sw > 1e-5 || ew > 1e-5;
      // Two equal points define no circle, so such a segment goes on to the branches below
      // whatever its bulge.
      if (std::fabs(b) >= 1e-5 && !m_bFill && p1 != p2) {
        const JVector v = GetVector(points, i);
        const JPoint3d normal(v.x, v.y, v.z);
        JPoint3d centre;
        double radius = 0, start = 0, end = 0;
        const int dir = CGeometry3D::PolyToArc(normal, p1, p2, b, centre, radius, start, end);
        JArc arc(centre, radius, start, end, dir, std::string());
        arc.m_Normal = normal;
        arc.m_dWidth = m_dWidth >= 1e-5 ? m_dWidth : 0.0;
        // An arc carries a single width, so a tapering one takes the narrower end: 4 to 2 is drawn
        // 2 wide.
        if (wideEnds) arc.m_dWidth = std::min(sw, ew);
        arc.m_nColor = JDrawingStyles::ColourOf(*this);
        arc.Draw(dc, origin, scale, colourOption);
      } else if (!m_bFill && wideEnds) {
        // A tapering straight segment is drawn as a filled quad, each end moved half its width to
        // both sides. From (0,0) to (10,0) with widths 2 and 4 the corners are A (0,1), B (0,-1),
        // D (10,-2) and C (10,2).
        const double a = CGeometry3D::GetAngle(p1, p2, 1);
        JPoint3d A = p1, B = p1, C = p2, D = p2;
        CGeometry3D::MovePtTo(A, sw / 2, a + M_PI / 2);
        CGeometry3D::MovePtTo(B, sw / 2, a + 3 * M_PI / 2);
        CGeometry3D::MovePtTo(D, ew / 2, a + 3 * M_PI / 2);
        CGeometry3D::MovePtTo(C, ew / 2, a + M_PI / 2);
        JPolyLine quad;
        // The order A, B, D, C walks round the outline; with C and D swapped the edges would
        // cross.
        quad.m_Points = JPoint3dArray(A, B, D, C);
        // The fill flag also keeps the nested Draw() out of this branch, so the recursion is one
        // level deep.
        quad.m_bFill = 1;
        quad.m_nColor = JDrawingStyles::ColourOf(*this);
        quad.Draw(dc, origin, scale, colourOption);
      } else {
        // Uses the pen selected above, so a constant width is already in it. The edges of a
        // hatched fill come here too.
        const plat::DrawPoint d1 = Dev(p1, scale), d2 = Dev(p2, scale);
        dc->MoveTo(d1.x, d1.y);
        dc->LineTo(d2.x, d2.y);
      }
    }
    // The hatch pattern of a hatched fill is not drawn here.
  }

  dc->SelectPen(oldPen);
  dc->SelectBrush(oldBrush);
  return 1;
}

void JPolyLine::Render(JPoint3d base, JBoundingBox& box, unsigned long flags, int colourOption) {
  if (!isValid()) return;
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  // A handle of -100 marks an entity drawn as part of another one: it goes into the list its owner
  // has open and compiles none of its own.
  const bool ownList = m_nDisplayList != -100;
  // BeginList frees the list this entity compiled before.
  if (ownList && !r->BeginList(m_nDisplayList)) return;

  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);

  JDatabase temp;
  // The polyline is broken into simpler entities in a temporary database, and those are what gets
  // rendered.
  explodeWidth(temp, 1);
  JImageArray& parts = temp.m_ImageArray;
  for (int i = 0; i < parts.GetSize(); ++i) {
    JImage* e = parts[i];
    if (!e) continue;
    // Set before Render(), or a part would try to begin a list inside the one already open.
    e->m_nDisplayList = -100;
    e->m_nColor = m_nColor;
    e->Render(base, box, flags, colourOption);
  }

  // Closes the list begun above, so nothing between the two may return.
  if (ownList) r->EndList();
}

JRect JPolyLine::GetRect() {
  // An invalid rectangle means not measured yet. Code that moves vertices must clear it, or the
  // old extent is returned.
  if (!m_Rect.isValidRect(0)) measureExtent();
  return m_Rect;
}

JBoundingBox JPolyLine::GetBox() {
  // Cached apart from the rectangle, so both have to be cleared after a change.
  if (!m_Box.isValid(0.0)) measureExtent();
  return m_Box;
}
