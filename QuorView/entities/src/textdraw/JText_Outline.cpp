// Text outlines: SHX stroke lines, TrueType glyph outlines, filled faces, point sets and
// the extruded 3-D text.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JQuat.h"
#include "QuorView/JSolid.h"
#include "QuorView/JTessellator.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "QuorView/TrueTypeFont.h"
#include "platform/Encoding.h"
#include "TextCell.h"

namespace {

constexpr double kLeast = 1e-5;
constexpr double kSmooth = 24.0;
constexpr double kSmoothLen = 1.0;
// The flattening precision setting is clamped to this least value, so the step stays
// finite and positive whatever the settings hold.
constexpr double kLeastPrecision = 0.01;

JPoint3d Plain(double x, double y) { return JPoint3d(x, y, 0); }

// Wall between s and t down to the base plane (depth h below them); null when the two
// points coincide in plan.
JSolid* Wall(const JPoint3d& s, const JPoint3d& t, double h, const std::string& tag, int colour) {
  JPoint3dArray pts;
  pts.Add(JPoint3d(s.x, s.y, s.z));
  pts.Add(JPoint3d(s.x, s.y, s.z - h));
  pts.Add(JPoint3d(t.x, t.y, t.z - h));
  pts.Add(JPoint3d(t.x, t.y, t.z));
  CDoubleArray bulges;
  for (int i = 0; i < 4; ++i) bulges.push_back(0.0);
  JPolyLine outline(pts, bulges, 1, 0.0, std::string(), 1.0);
  auto wall = std::make_unique<JSolid>();
  if (!wall->CreatePlane(&outline, kSmooth, kSmoothLen)) return nullptr;
  wall->m_sXData = tag;
  wall->m_nColor = colour;
  return wall.release();
}

// What explodeText and the extent measure both start from: the font drawn with, the
// TrueType face standing in for a missing shape font, and the least height and width
// factor the text is held to. Whether the shape font is missing is asked of the
// style's own name: ValidShxFileExist only knows the listed fonts.
struct OutlineSetup {
  JFont font;
  std::string standIn;
  bool shapeStrokes = false;  // a shape font that is there draws strokes
};

OutlineSetup PrepareOutline(JText& t) {
  OutlineSetup s;
  s.font = t.GetFont();
  s.font.ValidShxFileExist();
  if (!(std::fabs(t.m_dHeight) >= kLeast)) t.m_dHeight = 0.001;
  if (!(std::fabs(t.m_dWidthFactor) >= kLeast)) t.m_dWidthFactor = 1.0;
  if (s.font.IsShx())
    s.standIn = IShxDraw::StandInFace(t.m_Font.IsShx() ? t.m_Font.FontName : s.font.FontName);
  s.shapeStrokes = s.font.IsShx() && s.standIn.empty();
  return s;
}

// The outline points of one glyph in font units, ring by ring, curves flattened at
// step: add(point) for each (the points inside a curve marked "-1"), end() before each
// new ring and after the last. Nothing for a glyph whose data is damaged.
template <class Add, class End>
void WalkGlyph(const TrueTypeFont& font, int glyph, double step, std::vector<TrueTypeFont::Vertex>& verts, Add add,
               End end) {
  if (!font.GetGlyphShape(glyph, verts)) return;
  JPoint3d cur = Plain(0, 0);
  for (const TrueTypeFont::Vertex& v : verts) {
    const JPoint3d to = Plain(v.x, v.y);
    switch (v.type) {
      case TrueTypeFont::Vertex::kMove:
        end();
        cur = to;
        add(cur);
        break;
      case TrueTypeFont::Vertex::kLine:
        cur = to;
        add(cur);
        break;
      case TrueTypeFont::Vertex::kCurve:
      case TrueTypeFont::Vertex::kCubic: {
        JPoint3dArray samples = v.type == TrueTypeFont::Vertex::kCurve
                                    ? FlattenQuadBezier(cur, Plain(v.cx, v.cy), to, step)
                                    : FlattenCubicBezier(cur, Plain(v.cx, v.cy), Plain(v.cx1, v.cy1), to, step);
        // Points inside a curve are marked, its ends are not.
        for (int i = 1; i + 1 < samples.GetSize(); ++i) samples[i].SetID("-1");
        for (int i = 0; i < samples.GetSize(); ++i) add(samples[i]);
        cur = to;
        break;
      }
      default:
        break;
    }
  }
  end();
}

// The flattening step of a face's outlines (font units) and the scale from font units
// to the text's height; false for a face without usable metrics.
bool GlyphScale(const TrueTypeFont& font, double height, double& step, double& scale) {
  const TrueTypeFont::VMetrics vm = font.GetVMetrics();
  const double units = static_cast<double>(vm.ascent) - vm.descent;
  if (!(units > 0)) return false;
  double precision = STDGlobeInfo()->m_dTrueTypeScale;
  if (!(precision >= kLeastPrecision)) precision = kLeastPrecision;
  step = units / 10.0 / precision;
  // The em the drawing gives the text: its height taken as points at 96 dots an inch.
  const double em = font.UnitsPerEm() > 0 ? font.UnitsPerEm() : units;
  scale = std::fabs(height) * textdraw::kPixelsPerPoint / em;
  return true;
}

// Whether a matrix moves x by x alone and y by y alone, each growing with itself, so
// that a box of points lands where the points' own box does.
bool KeepsAxes(const JMatrix& m) {
  return m.m[0][0] > 0 && m.m[1][1] > 0 && m.m[0][1] == 0 && m.m[0][2] == 0 && m.m[1][0] == 0 &&
         m.m[1][2] == 0 && m.m[2][0] == 0 && m.m[2][1] == 0;
}

}  // namespace

int JText::explodeText(JImageArray& out, int fill) {
  const JPoint3d p = m_InsertPoint;
  const OutlineSetup setup = PrepareOutline(*this);
  const std::string& fn = setup.font.FontName;
  const std::string& bn = setup.font.BigFontName;
  const std::string& standIn = setup.standIn;
  const int is3D = Is3D();
  const double a = is3D ? 0.0 : m_dAngle;
  out.Reset();

  if (setup.shapeStrokes) {
    IShxDraw::DrawShxText(m_sText, JPoint3d(0, 0, 0), m_dHeight, m_dWidthFactor, a, m_nHorzAlign,
                          m_nVertAlign, fn, bn, out);
    m_bOutlineDirty = 0;
    out.SetColor(m_nColor);
  } else {
    JImageArray outlines;
    TrueTypeContour(outlines, standIn);
    PlaceAsDrawn(outlines, standIn, a);
    outlines.SetColor(m_nColor);
    if (fill == 2) {
      for (int i = 0; i < outlines.GetSize(); ++i) {
        JPolyLine* poly = outlines[i] && outlines[i]->IsA() == "POLYLINE" ? dynamic_cast<JPolyLine*>(outlines[i]) : nullptr;
        if (!poly) continue;
        JPoint* pt = new JPoint();
        pt->m_ptList = poly->GetSmoothPoint(kSmooth, kSmoothLen);
        pt->m_sXData = poly->m_sXData;
        pt->m_nColor = m_nColor;
        out.Add(pt);
      }
    }
    // The outlines themselves go to out (they are not needed apart from it); the faces
    // only read them.
    JImagePtrArray kept;
    kept = outlines;
    outlines.JImagePtrArray::Reset();
    JImageArray owner;  // owns the outlines that out does not take
    if (fill != 2 && !is3D) {
      for (int i = 0; i < kept.GetSize(); ++i) out.Add(kept[i]);
    } else {
      for (int i = 0; i < kept.GetSize(); ++i) owner.Add(kept[i]);
    }
    if (fill == 1 || is3D) {
      // One group per character: the longest runs of outlines with the same tag.
      int i = 0;
      while (i < kept.GetSize()) {
        JImageArray group;  // borrows; detached before it goes out of scope
        int j = i;
        while (j < kept.GetSize() && kept[j]->m_sXData == kept[i]->m_sXData) group.Add(kept[j++]);
        Build3D(out, group, is3D);
        group.JImagePtrArray::Reset();
        i = j;
      }
    }
  }

  if (is3D) {
    const double h = m_dWidth;
    JImageArray raised(out);
    JMatrix up;
    up.Translation(JPoint3d(0, 0, 0), JPoint3d(0, 0, h));
    raised.transformBy(up);
    const int count = raised.GetSize();
    for (int i = 0; i < count; ++i) {
      JImage* e = raised[i];
      if (!e) continue;
      const std::string type = e->IsA();
      std::vector<JPoint3d> pts;
      bool ring = false;
      if (type == "LINE") {
        if (JLine* line = dynamic_cast<JLine*>(e)) pts = {line->m_StartPoint, line->m_EndPoint};
      } else if (type == "POLYLINE") {
        if (JPolyLine* poly = dynamic_cast<JPolyLine*>(e)) {
          const JPoint3dArray ptsOf = poly->GetPoint(0, kSmooth, kSmoothLen);
          for (int k = 0; k < ptsOf.GetSize(); ++k) pts.push_back(ptsOf[k]);
          ring = true;
        }
      }
      const std::size_t walls = ring ? pts.size() : (pts.size() >= 2 ? pts.size() - 1 : 0);
      for (std::size_t k = 0; k < walls; ++k) {
        const JPoint3d& s = pts[k];
        const JPoint3d& t = pts[(k + 1) % pts.size()];
        if (JSolid* wall = Wall(s, t, h, e->m_sXData, m_nColor)) out.Add(wall);
      }
    }
    out.Append(raised);
  }

  // From the XY plane into the text's plane: +Z turns onto the normal (the opposite
  // turn would tilt any text whose normal leans away from +Z the wrong way).
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), JVector(m_Normal));
  out.transformBy(turn);
  if (is3D) {
    JQuat q;
    q.makeRotate(m_AlignPoint.x, JVector(1, 0, 0, 0), m_AlignPoint.y, JVector(0, 1, 0, 0), m_AlignPoint.z,
                 JVector(0, 0, 1, 0));
    JMatrix rot;
    rot.setRotate(q);
    out.transformBy(rot);
  }
  JMatrix move;
  move.Translation(JPoint3d(0, 0, 0), p);
  out.transformBy(move);
  return 1;
}

bool JText::MeasureOutlines(JBoundingBox& box) {
  if (Is3D()) return false;
  const OutlineSetup setup = PrepareOutline(*this);
  if (setup.shapeStrokes) return false;
  const std::string& standIn = setup.standIn;
  GlyphPlacement at;
  if (!PlacementAsDrawn(standIn, m_dAngle, at)) {
    box.clear();
    return true;
  }
  // The matrices explodeText applies to the outlines, one after the other, so that the
  // extent is the one the outlines would have.
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), JVector(m_Normal));
  JMatrix move;
  move.Translation(JPoint3d(0, 0, 0), m_InsertPoint);
  box.clear();
  auto put = [&](JPoint3d q) {
    at.Place(q);
    turn.Transform(q);
    move.Transform(q);
    box.AddBox(q);
  };
  if (at.cosine == 1 && at.sine == 0 && KeepsAxes(turn) && KeepsAxes(move)) {
    // Unrotated: every step from font units to the world moves x by x and y by y, and
    // never backwards, so each glyph's own box, placed, bounds what its points do, to
    // the bit. The boxes are kept by the face.
    const std::shared_ptr<const TrueTypeFont> font = OutlineFace(standIn);
    double step = 0, s = 0;
    if (!font || !GlyphScale(*font, m_dHeight, step, s)) return true;
    std::vector<TrueTypeFont::Vertex> verts;
    double pen = 0;
    bool first = true;
    for (char32_t cp : plat::Utf8ToUtf32(DecodeText(m_sText))) {
      const TrueTypeFont::GlyphExtent e = font->KeptGlyphExtent(cp, step, [&] {
        TrueTypeFont::GlyphExtent made;
        const int glyph = font->GlyphIndex(cp);
        made.advance = font->GetHMetrics(glyph).advance;
        // As ForEachGlyphRing keeps them: rings of one point are left out.
        int points = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, fx = 0, fy = 0;
        auto add = [&](const JPoint3d& q) {
          if (!points) fx = q.x, fy = q.y;
          x0 = points ? std::min(x0, q.x) : q.x;
          x1 = points ? std::max(x1, q.x) : q.x;
          y0 = points ? std::min(y0, q.y) : q.y;
          y1 = points ? std::max(y1, q.y) : q.y;
          ++points;
        };
        auto end = [&] {
          if (points > 1) {
            if (!made.any) made.firstX = fx, made.firstY = fy;
            made.minX = made.any ? std::min(made.minX, x0) : x0;
            made.maxX = made.any ? std::max(made.maxX, x1) : x1;
            made.minY = made.any ? std::min(made.minY, y0) : y0;
            made.maxY = made.any ? std::max(made.maxY, y1) : y1;
            made.any = true;
          }
          points = 0;
        };
        WalkGlyph(*font, glyph, step, verts, add, end);
        return made;
      });
      if (e.any) {
        // The box is seeded by the first point as the points would seed it.
        if (first) put(JPoint3d((e.firstX + pen) * s, e.firstY * s, 0));
        first = false;
        put(JPoint3d((e.minX + pen) * s, e.minY * s, 0));
        put(JPoint3d((e.maxX + pen) * s, e.maxY * s, 0));
      }
      pen += e.advance;
    }
    return true;
  }
  ForEachGlyphRing(standIn, [&](JPoint3dArray& ring, int) {
    for (int i = 0; i < ring.GetSize(); ++i) put(ring[i]);
  });
  return true;
}

std::shared_ptr<const TrueTypeFont> JText::OutlineFace(const std::string& sFace) const {
  const std::string face = !sFace.empty()              ? sFace
                           : m_Font.FontName.empty() ? TrueTypeFontCache::kDefaultFace
                                                     : m_Font.FontName;
  return TrueTypeFontCache::Find(face);
}

void JText::ForEachGlyphRing(const std::string& sFace,
                             const std::function<void(JPoint3dArray&, int)>& ringDone) const {
  const std::shared_ptr<const TrueTypeFont> font = OutlineFace(sFace);
  if (!font) return;
  double step = 0, s = 0;
  if (!GlyphScale(*font, m_dHeight, step, s)) return;

  // Text goes to glyphs by Unicode code point, decoded as the drawing writes it.
  const std::u32string cps = plat::Utf8ToUtf32(DecodeText(m_sText));
  std::vector<TrueTypeFont::Vertex> verts;
  JPoint3dArray ring;
  double pen = 0;
  int k = 0;
  for (char32_t cp : cps) {
    const int glyph = font->GlyphIndex(cp);
    const TrueTypeFont::HMetrics hm = font->GetHMetrics(glyph);
    // Points in font units (glyph space, its side bearing included), placed at the pen
    // and scaled to the height.
    auto add = [&](const JPoint3d& q) {
      JPoint3d r((q.x + pen) * s, q.y * s, 0);  // on the baseline
      r.SetID(q.sID());
      ring.Add(r);
    };
    auto keep = [&]() {
      if (ring.GetSize() > 1) ringDone(ring, k);
      ring.RemoveAll();
    };
    WalkGlyph(*font, glyph, step, verts, add, keep);
    ++k;
    pen += hm.advance;
  }
}

void JText::TrueTypeContour(JImageArray& out, const std::string& sFace) {
  ForEachGlyphRing(sFace, [&out](JPoint3dArray& ring, int k) {
    CDoubleArray bulges;
    for (int i = 0; i < ring.GetSize(); ++i) bulges.push_back(0.0);
    JPolyLine* poly = new JPolyLine(ring, bulges, 0, 0.0, std::string(), 1.0);
    poly->m_sXData = std::to_string(k);
    out.Add(poly);
  });
}

bool JText::PlacementAsDrawn(const std::string& sFace, double angle, GlyphPlacement& out) const {
  const std::shared_ptr<const TrueTypeFont> font = OutlineFace(sFace);
  if (!font) return false;
  const TrueTypeFont::VMetrics vm = font->GetVMetrics();
  const double em = font->UnitsPerEm() > 0 ? font->UnitsPerEm() : static_cast<double>(vm.ascent) - vm.descent;
  const double k = std::fabs(m_dHeight) * textdraw::kPixelsPerPoint / em;
  const double ascent = vm.ascent * k, descent = -vm.descent * k;
  // The cell and its reference point as the device drawing sets them.
  const textdraw::TextCell cell = textdraw::CellOf(ascent + descent, m_nVertAlign);
  out.baseline = cell.shift + (cell.bottom ? descent : -ascent);
  double units = 0;
  for (char32_t cp : plat::Utf8ToUtf32(DecodeText(m_sText)))
    units += font->GetHMetrics(font->GlyphIndex(cp)).advance;
  out.widthFactor = std::fabs(m_dWidthFactor);
  const double cx = units * k * out.widthFactor;
  out.left = m_nHorzAlign == 1 ? -cx / 2 : m_nHorzAlign == 2 ? -cx : 0.0;
  out.cosine = std::cos(angle);
  out.sine = std::sin(angle);
  return true;
}

void JText::PlaceAsDrawn(JImageArray& list, const std::string& sFace, double angle) const {
  GlyphPlacement at;
  if (list.GetSize() == 0 || !PlacementAsDrawn(sFace, angle, at)) return;
  for (int i = 0; i < list.GetSize(); ++i) {
    JPolyLine* poly = dynamic_cast<JPolyLine*>(list[i]);
    if (!poly) continue;
    for (int j = 0; j < poly->m_Points.GetSize(); ++j) at.Place(poly->m_Points[j]);
  }
}

void JText::TransformTextContour(JImageArray* list, const JPoint3d& base, double height, double widthFactor,
                                 double angle, int horzAlign, int vertAlign, int) {
  if (!list || list->GetSize() == 0) return;
  bool any = false;
  double left = 0, right = 0;
  for (int i = 0; i < list->GetSize(); ++i) {
    JImage* e = (*list)[i];
    if (!e) continue;
    const JRect r = e->GetRect();
    if (!r.isValid(0) && !(r.Width() == 0 && r.Height() > 0)) continue;
    const double l = r.minPoint().x, rt = r.maxPoint().x;
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, rt) : rt;
    any = true;
  }
  JPoint3d off(0, -height / 4, 0);
  if (vertAlign == 0) off.y -= height / 2;
  if (vertAlign == 2 || vertAlign == 3) off.y += height / 2;
  if (horzAlign == 1) off.x -= (left + right) / 2;
  if (horzAlign == 2) off.x -= right;
  JMatrix m;
  m.Translation(base, JPoint3d(off.x, off.y, off.z));
  list->transformBy(m);
  if (widthFactor != 1.0) {
    m.Scaling(widthFactor, 1.0, 1.0);
    list->transformBy(m);
  }
  if (angle != 0.0) {
    m.Rotating(base, -angle);
    list->transformBy(m);
  }
  if (base.x != 0 || base.y != 0 || base.z != 0) {
    m.Translation(JPoint3d(0, 0, 0), base);
    list->transformBy(m);
  }
}

int JText::Build3D(JImageArray& out, JImageArray& group, int is3D) {
  if (group.GetSize() == 0) return 0;
  JTessellator tess(kSmooth, kSmoothLen);
  JImagePtrArray outlines;
  outlines = group;
  tess.Tess(outlines, JVector(0, 0, 1, 0));
  if (tess.m_Faces.GetSize() > 0) {
    JSolid* solid = new JSolid(tess.m_Faces);
    solid->m_nColor = m_nFillColor >= 0 ? m_nFillColor : m_nColor;
    solid->m_sXData = group[0]->m_sXData;
    out.Add(solid);
  }
  if (is3D) tess.GetContour(out, group[0]);
  return 1;
}
