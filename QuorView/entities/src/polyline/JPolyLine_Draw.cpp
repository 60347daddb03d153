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
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "platform/DrawDevice.h"

namespace {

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

double ListValue(const CDoubleArray& values, int i) {
  return (i >= 0 && i < static_cast<int>(values.size())) ? values[static_cast<size_t>(i)] : 0.0;
}

}  // namespace

bool JPolyLine::IsFilledArea() const { return m_bFill != 0; }

int JPolyLine::Draw(plat::CDC* dc, JPoint3d base, double scale, int colourOption) {
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(m_nColor, colourOption));
  JPoint3dArray points = m_Points;
  points -= base;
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
  const plat::DrawPen oldPen = dc->SelectPen(pen);
  const plat::DrawBrush oldBrush = dc->SelectBrush(brush);

  if (m_bFill && IsSolidHatch(m_sHatch)) {
    std::vector<plat::DrawPoint> poly;
    poly.reserve(static_cast<size_t>(points.GetSize()));
    for (const auto& p : points) poly.push_back(Dev(p, scale));
    dc->Polygon(poly);
  } else {
    if (m_bClosed || m_bFill) points.Add(points.first());
    const JPoint3d origin(0, 0, 0);
    for (int i = 1; i < points.GetSize(); ++i) {
      const JPoint3d& p1 = points[i - 1];
      const JPoint3d& p2 = points[i];
      const double b = getBulgeAt(i - 1);
      const double sw = ListValue(m_StartWidths, i - 1);
      const double ew = ListValue(m_EndWidths, i - 1);
      const bool wideEnds = sw > 1e-5 || ew > 1e-5;
      if (std::fabs(b) >= 1e-5 && !m_bFill && p1 != p2) {
        const JVector v = GetVector(points, i);
        const JPoint3d normal(v.x, v.y, v.z);
        JPoint3d centre;
        double radius = 0, start = 0, end = 0;
        const int dir = CGeometry3D::PolyToArc(normal, p1, p2, b, centre, radius, start, end);
        JArc arc(centre, radius, start, end, dir, std::string());
        arc.m_Normal = normal;
        arc.m_dWidth = m_dWidth >= 1e-5 ? m_dWidth : 0.0;
        if (wideEnds) arc.m_dWidth = std::min(sw, ew);
        arc.m_nColor = m_nColor;
        arc.Draw(dc, origin, scale, colourOption);
      } else if (!m_bFill && wideEnds) {
        const double a = CGeometry3D::GetAngle(p1, p2, 1);
        JPoint3d A = p1, B = p1, C = p2, D = p2;
        CGeometry3D::MovePtTo(A, sw / 2, a + M_PI / 2);
        CGeometry3D::MovePtTo(B, sw / 2, a + 3 * M_PI / 2);
        CGeometry3D::MovePtTo(D, ew / 2, a + 3 * M_PI / 2);
        CGeometry3D::MovePtTo(C, ew / 2, a + M_PI / 2);
        JPolyLine quad;
        quad.m_Points = JPoint3dArray(A, B, D, C);
        quad.m_bFill = 1;
        quad.m_nColor = m_nColor;
        quad.Draw(dc, origin, scale, colourOption);
      } else {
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
  const bool ownList = m_nDisplayList != -100;
  // BeginList frees the list this entity compiled before.
  if (ownList && !r->BeginList(m_nDisplayList)) return;

  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);

  JDatabase temp;
  explodeWidth(temp, 1);
  JImageArray& parts = temp.m_ImageArray;
  for (int i = 0; i < parts.GetSize(); ++i) {
    JImage* e = parts[i];
    if (!e) continue;
    e->m_nDisplayList = -100;
    e->m_nColor = m_nColor;
    e->Render(base, box, flags, colourOption);
  }

  if (ownList) r->EndList();
}

JRect JPolyLine::GetRect() {
  if (!m_Rect.isValidRect(0)) measureExtent();
  return m_Rect;
}

JBoundingBox JPolyLine::GetBox() {
  if (!m_Box.isValid(0.0)) measureExtent();
  return m_Box;
}
