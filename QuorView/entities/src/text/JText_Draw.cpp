// Text drawing on the 2-D device and rendering through the renderer. SHX texts draw
// the cached stroke lines; any other text is written with a device font sized,
// stretched and turned by the text's members, then measured for its cell rectangle
// and the left end of its baseline.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JLineType.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "QuorView/TrueTypeFont.h"
#include "core/AngleConst.h"
#include "platform/DrawDevice.h"
#include "textdraw/FaceMeasureDC.h"

namespace {

using quorview::kPi;
constexpr double kLeastHeight = 1e-5;
constexpr double kDescent = 0.17;
constexpr double kAscent = 0.83;
constexpr double kWidthDivisor = 2.3;
constexpr int kMetafileDpi = 96;
constexpr double kFlatDepth = 1.00001e-5;

// Truncation toward zero into the device's integer range.
int Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// a × b ÷ c rounded half away from zero, as the Windows MulDiv rounds.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  const int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

unsigned AlignFlags(int h, int v) {
  unsigned flags = (v == 2 || v == 3) ? plat::TA_BOTTOM : plat::TA_TOP;
  if (h == 1)
    flags |= plat::TA_CENTER;
  else if (h == 2)
    flags |= plat::TA_RIGHT;
  else
    flags |= plat::TA_LEFT;
  return flags;
}

// Whether a plane of this normal is the plan seen from above, where a device font writes
// the text as it lies (a normal of no direction counts as the plan's own).
bool FacesUp(const JPoint3d& n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 0) || !std::isfinite(len)) return true;
  return n.z > 0 && std::fabs(n.x) <= 1e-9 * len && std::fabs(n.y) <= 1e-9 * len;
}

// Turns the cache from the XY plane into the text's plane and onto its insertion point.
void PlaceOutlines(JImageArray& list, const JPoint3d& normal, const JPoint3d& insert) {
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), JVector(normal));
  list.transformBy(turn);
  JMatrix move;
  move.Translation(JPoint3d(0, 0, 0), insert);
  list.transformBy(move);
}

// The plan directions of a text's baseline and up, in its plane (as a placement leaves
// it: +Z turned onto the normal), with its mirror flags.
void TextAxes(const JPoint3d& normal, double angle, int mirror, JVector& along, JVector& up) {
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), JVector(normal.x, normal.y, normal.z, 0));
  JVector ex, ey;
  turn.Transform(JVector(1, 0, 0, 0), ex);
  turn.Transform(JVector(0, 1, 0, 0), ey);
  const double c = std::cos(angle), s = std::sin(angle);
  const double fu = (mirror & 2) ? -1.0 : 1.0, fv = (mirror & 4) ? -1.0 : 1.0;
  along = JVector(fu * (c * ex.x + s * ey.x), fu * (c * ex.y + s * ey.y), fu * (c * ex.z + s * ey.z), 0);
  up = JVector(fv * (-s * ex.x + c * ey.x), fv * (-s * ex.y + c * ey.y), fv * (-s * ex.z + c * ey.z), 0);
}

// The reflection of the text's mirror flags about its insertion point, for outlines
// made at the origin turned by angle.
JMatrix MirrorAbout(double angle, int mirror) {
  JMatrix m;
  m.Identity();
  const double c = std::cos(angle), s = std::sin(angle);
  // I − 2 d dᵀ for each flipped direction d (the baseline, the up direction).
  auto flip = [&m](double dx, double dy) {
    JMatrix r;
    r.Identity();
    r.m[0][0] = 1 - 2 * dx * dx;
    r.m[0][1] = r.m[1][0] = -2 * dx * dy;
    r.m[1][1] = 1 - 2 * dy * dy;
    m = m * r;
  };
  if (mirror & 2) flip(c, s);
  if (mirror & 4) flip(-s, c);
  return m;
}

}  // namespace

bool JText::DrawMirroredGlyphs(plat::CDC* dc, const std::string& face, JPoint3d origin, double scale,
                               std::uint32_t colour) {
  GlyphPlacement at;
  if (!PlacementAsDrawn(face, 0.0, at)) return false;
  JVector along, up;
  TextAxes(m_Normal, m_dAngle, m_nMirror, along, up);
  std::vector<std::vector<plat::DrawPoint>> rings;
  JRect extent;
  bool first = true;
  ForEachGlyphRing(face, [&](JPoint3dArray& ring, int) {
    std::vector<plat::DrawPoint> out;
    out.reserve(static_cast<std::size_t>(ring.GetSize()));
    for (int i = 0; i < ring.GetSize(); ++i) {
      JPoint3d q = ring[i];
      at.Place(q);  // (along, up) about the insertion point
      const double wx = m_InsertPoint.x + q.x * along.x + q.y * up.x;
      const double wy = m_InsertPoint.y + q.x * along.y + q.y * up.y;
      out.push_back({(wx - origin.x) * scale, (wy - origin.y) * scale});
      if (first) {
        extent = JRect(wx, wy, wx, wy);
        first = false;
      } else {
        extent.add(JPoint3d(wx, wy, 0));
      }
    }
    if (out.size() > 2) rings.push_back(std::move(out));
  });
  if (rings.empty()) return false;
  const plat::DrawPen oldPen = dc->SelectPen(plat::DrawPen{colour, 0, plat::PenStyle::Solid});
  const plat::DrawBrush oldBrush = dc->SelectBrush(plat::DrawBrush{colour, false});
  dc->PolyPolygon(rings, plat::FILL_WINDING);
  dc->SelectBrush(oldBrush);
  dc->SelectPen(oldPen);
  if (!m_Rect.isValid(0)) m_Rect = extent;
  return true;
}

int JText::Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) {
  if (std::fabs(m_dHeight) < kLeastHeight) return 0;
  const std::uint32_t colour = static_cast<std::uint32_t>(GetRGBByIndex(JDrawingStyles::ColourOf(*this), colourOption));

  JFont f = m_Font;
  if (f.TextTag.empty() && f.BigFontName.empty()) {
    f.FontName = IShxDraw::kDefaultFont;
    f.BigFontName = IShxDraw::kDefaultBigFont;
  }

  // A shape font that is not installed: a TrueType face draws the text instead.
  const std::string standIn = f.IsShx() ? IShxDraw::StandInFace(f.FontName) : std::string();
  if (f.IsShx() && standIn.empty()) {
    if (m_bOutlineDirty || m_Outlines.GetSize() == 0) {
      m_Outlines.Reset();
      IShxDraw::DrawShxText(m_sText, JPoint3d(0, 0, 0), m_dHeight, m_dWidthFactor, m_dAngle,
                            m_nHorzAlign, m_nVertAlign, f.FontName, f.BigFontName, m_Outlines);
      m_bOutlineDirty = 0;
      if (m_nMirror & 6) m_Outlines.transformBy(MirrorAbout(m_dAngle, m_nMirror));
      PlaceOutlines(m_Outlines, m_Normal, m_InsertPoint);
      // The extents follow the rebuilt cache, so a changed text is not selected or
      // zoomed by its old outline.
      if (m_Outlines.GetSize() > 0) {
        JBoundingBox b = m_Outlines.GetBox();
        m_Box = JBoundingBox(b.ptMin, b.ptMax);
        m_Rect = m_Box.GetRect();
      }
    }
    if (m_Outlines.GetSize() > 0) {
      m_Outlines.SetColor(JDrawingStyles::ColourOf(*this));
      if (dc) {
        for (int i = 0; i < m_Outlines.GetSize(); ++i) {
          JImage* e = m_Outlines[i];
          if (e && e->IsA() == "LINE") e->Draw(dc, origin, scale, colourOption);
        }
      }
      if (!m_Rect.isValid(0)) m_Rect = m_Outlines.GetBox().GetRect();
      return 1;
    }
    // No shape font gave lines: the device font of the stored face stands in.
  }

  if (!dc) return 1;

  if ((m_nMirror & 6) || !FacesUp(m_Normal)) {
    const std::string face = standIn.empty() ? m_Font.FontName : standIn;
    if (DrawMirroredGlyphs(dc, face, origin, scale, colour)) return 1;
  }

  const plat::DrawPen oldPen = dc->SelectPen(plat::DrawPen{colour, 0, plat::PenStyle::Solid});
  const bool metafile = dc->IsMetafile();
  const int dpi = metafile ? kMetafileDpi : dc->DpiY();

  plat::DrawFont font;
  font.face = standIn.empty() ? m_Font.FontName : standIn;
  font.weight = 0;
  font.height = -MulDiv(Trunc(m_dHeight * scale), dpi, 72);
  font.escapement = Trunc((2 * kPi - m_dAngle) * 180.0 / kPi * 10.0);
  if (std::fabs(font.height) <= 0.99999) {
    dc->SelectPen(oldPen);
    return 1;
  }
  if (!metafile) {
    // The width factor scales the face's own widths (1 keeps them), so the drawing
    // matches the outlines its extent is taken from. Without the face the average
    // width is guessed from the height.
    const double wf = std::fabs(m_dWidthFactor);
    const std::shared_ptr<const TrueTypeFont> face = TrueTypeFontCache::Find(font.face);
    if (face && face->UnitsPerEm() > 0 && face->AverageCharWidth() > 0)
      font.width = wf == 1.0 ? 0.0
                             : std::fabs(font.height) * wf * face->AverageCharWidth() / face->UnitsPerEm();
    else
      font.width = Trunc(std::fabs(font.height) * wf / kWidthDivisor);
  }
  const plat::DrawFont oldFont = dc->SelectFont(font);

  dc->SetTextColor(colour);
  dc->SetBkMode(plat::BK_TRANSPARENT);
  dc->SetTextAlign(AlignFlags(m_nHorzAlign, m_nVertAlign));

  const double X = (m_InsertPoint.x - origin.x) * scale;
  const double Y = (m_InsertPoint.y - origin.y) * scale;

  // Measured and written alike: the control sequences expanded.
  const std::string shown = DecodeText(m_sText);
  const plat::DrawSize ext = dc->GetTextExtent(shown);
  const double cx = ext.cx, cy = ext.cy;
  const double d = kDescent * cy;
  const double e = Trunc(kAscent * cy);

  JPoint3d T(X, Y, 0);
  const double up = m_dAngle + kPi / 2;
  switch (m_nVertAlign) {
    case 0: CGeometry3D::MovePtTo(T, d, up, m_Normal); break;
    case 1: CGeometry3D::MovePtTo(T, e / 2, up, m_Normal); break;
    case 2: break;
    default: CGeometry3D::MovePtTo(T, -d, up, m_Normal); break;
  }
  dc->TextOut(Trunc(T.x), Trunc(T.y), shown);
  dc->SelectFont(oldFont);

  JPoint3d B(X, Y, 0);
  const double down = m_dAngle + 3 * kPi / 2;
  switch (m_nVertAlign) {
    case 0: CGeometry3D::MovePtTo(B, e - d, down, m_Normal); break;
    case 1: CGeometry3D::MovePtTo(B, e / 2, down, m_Normal); break;
    case 2: CGeometry3D::MovePtTo(B, d, up, m_Normal); break;
    default: break;
  }
  if (m_nHorzAlign == 1)
    CGeometry3D::MovePtTo(B, cx / 2, m_dAngle + kPi, m_Normal);
  else if (m_nHorzAlign == 2)
    CGeometry3D::MovePtTo(B, cx, m_dAngle + kPi, m_Normal);
  if (std::fabs(GetDepth()) < kFlatDepth && scale != 0)
    m_AlignPoint = JPoint3d(B.x / scale + origin.x, B.y / scale + origin.y, 0);

  if (!m_Rect.isValid(0)) SetCellRect(X, Y, cx, d, e, scale, origin);

  dc->SelectPen(oldPen);
  return 1;
}

void JText::SetCellRect(double X, double Y, double cx, double d, double e, double scale,
                        const JPoint3d& origin) {
  const double u = m_dAngle, v = m_dAngle + kPi / 2;
  JPoint3d C(X, Y, 0);
  CGeometry3D::MovePtTo(C, d / 2, v);

  double top = 0, bottom = 0;
  switch (m_nVertAlign) {
    case 0: top = 0; bottom = -(e - d / 2); break;
    case 1: top = e / 2 - d; bottom = -(e / 2 + d); break;
    default: top = e - d / 2; bottom = 0; break;
  }
  double left = 0, right = cx;
  if (m_nHorzAlign == 1) {
    left = -cx / 2;
    right = cx / 2;
  } else if (m_nHorzAlign == 2) {
    left = -cx;
    right = 0;
  }
  auto corner = [&](double along, double across) {
    JPoint3d p = C;
    CGeometry3D::MovePtTo(p, across, v, m_Normal);
    CGeometry3D::MovePtTo(p, along, u, m_Normal);
    return p;
  };
  const JPoint3d lt = corner(left, top), lb = corner(left, bottom);
  const JPoint3d rt = corner(right, top), rb = corner(right, bottom);
  JRect r(lt, lb, 1);
  r.add(rt);
  r.add(rb);
  r /= JPoint3d(scale, scale, 0);
  if (!r.isValid(0)) r = JRect(lt.x, lt.y + 1, lt.x + 1, lt.y);
  r += origin;
  m_Rect = r;
}

void JText::Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption) {
  if (std::fabs(m_dHeight) < 1e-10) return;
  JRenderer* r = JRenderer::Current();
  const bool ownList = m_nDisplayList != -100;
  if (ownList) {
    if (!r) return;
    if (!r->BeginList(m_nDisplayList)) {
      m_nDisplayList = -1;
      return;
    }
    m_bOutlineDirty = 1;
  }
  JGLOpr::DrawColorIndex(m_nColor, m_dAlpha, colourOption);
  if (m_bOutlineDirty || m_bFacesPending || m_Outlines.GetSize() == 0) {
    explodeText(m_Outlines);
    m_bOutlineDirty = 0;
    m_bFacesPending = 0;
  }
  if (m_Outlines.GetSize() > 0) {
    if (!m_Box.isValid(0)) {
      JBoundingBox b = m_Outlines.GetBox();
      m_Box = JBoundingBox(b.ptMin, b.ptMax);
    }
    for (int i = 0; i < m_Outlines.GetSize(); ++i) {
      JImage* e = m_Outlines[i];
      if (!e) continue;
      e->m_nDisplayList = -100;
      e->Render(origin, box, flags, colourOption);
    }
  }
  if (ownList) r->EndList();
}

// Measured on a copy, so the text's own cache, baseline point and rectangle stay as
// they are and the cell is that of the unturned text even when a rectangle is cached.
JRect JText::getTextLength() {
  JText probe(*this);
  probe.m_nDisplayList = -1;
  probe.m_dAngle = 0;
  probe.m_Outlines.Reset();
  probe.m_bOutlineDirty = 1;
  probe.m_Rect.clear();
  probe.m_Box.clear();
  textdraw::CFaceMeasureDC dc(kMetafileDpi, true);
  probe.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  return probe.m_Rect;
}
