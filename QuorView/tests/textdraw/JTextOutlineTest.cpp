// Text outlines: SHX stroke lines, TrueType glyph outlines with faces and point sets,
// the 3-D text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/TrueTypeFont.h"
#include "ShxTestFonts.h"
#include "platform/Encoding.h"
#include "../ViewTestUtil.h"

namespace {

const char* kFace = "DejaVu Sans";

bool HaveFace() { return !TrueTypeFontCache::ResolveFacePath(kFace).empty(); }

JText TrueTypeText(const std::string& s, int fill = 1) {
  JText t;
  t.m_sText = s;
  t.m_Font.FontName = kFace;
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  t.m_dHeight = 10;
  t.m_nFill = fill;
  t.m_nColor = 3;
  return t;
}

using viewtest::Types;

// Every point of every polyline of the list.
std::vector<JPoint3d> OutlinePoints(JImageArray& list) {
  std::vector<JPoint3d> out;
  for (int i = 0; i < list.GetSize(); ++i)
    if (JPolyLine* p = dynamic_cast<JPolyLine*>(list[i]))
      for (int k = 0; k < p->m_Points.GetSize(); ++k) out.push_back(p->m_Points[k]);
  return out;
}

bool InTriangle(const JFace3d& f, double x, double y) {
  JPoint3d a, b, c;
  if (!f.getVertexAt(0, a, 0) || !f.getVertexAt(1, b, 0) || !f.getVertexAt(2, c, 0)) return false;
  auto side = [](const JPoint3d& p, const JPoint3d& q, double x, double y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  };
  const double d1 = side(a, b, x, y), d2 = side(b, c, x, y), d3 = side(c, a, x, y);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

class TextOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    IShxDraw::ResetFontCache();
    shxfonts::Install("Txt.shx", shxfonts::kNormal);
    shxfonts::Install("hztxt.shx", shxfonts::kBig, true);
  }
};

TEST_F(TextOutline, ShxTextsExplodeIntoPlacedStrokeLines) {
  JText t;
  t.m_sText = "AB";
  t.m_InsertPoint = JPoint3d(10, 20, 5);
  t.m_dHeight = 6;
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  t.m_nColor = 4;
  JImageArray out;
  EXPECT_EQ(t.explodeText(out), 1);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(t.m_bOutlineDirty, 0);
  JLine* b = dynamic_cast<JLine*>(out[2]);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->m_StartPoint.x, 18, 1e-9);
  EXPECT_NEAR(b->m_StartPoint.y, 20, 1e-9);
  EXPECT_NEAR(b->m_StartPoint.z, 5, 1e-9);
  EXPECT_NEAR(b->m_EndPoint.y, 24, 1e-9);
  EXPECT_EQ(b->m_sXData, "1");
  EXPECT_EQ(b->m_nColor, 4);

  // Vanishing height and width factor are repaired in the text itself.
  t.m_dHeight = 0;
  t.m_dWidthFactor = 0;
  t.explodeText(out);
  EXPECT_EQ(t.m_dHeight, 0.001);
  EXPECT_EQ(t.m_dWidthFactor, 1.0);
}

TEST_F(TextOutline, OutlinesLieInThePlaneOfTheNormal) {
  for (const JPoint3d& n : {JPoint3d(0, -0.5, std::sqrt(0.75)), JPoint3d(1, 0, 0), JPoint3d(0.6, 0, 0.8)}) {
    JText t;
    t.m_sText = "AB";
    t.m_dHeight = 6;
    t.m_Normal = n;
    t.m_InsertPoint = JPoint3d(1, 2, 3);
    JImageArray out;
    t.explodeText(out);
    ASSERT_EQ(out.GetSize(), 3);
    double extent = 0;
    for (int i = 0; i < out.GetSize(); ++i) {
      JLine* l = dynamic_cast<JLine*>(out[i]);
      for (const JPoint3d& p : {l->m_StartPoint, l->m_EndPoint}) {
        const JPoint3d d = p - t.m_InsertPoint;
        EXPECT_NEAR(d.x * n.x + d.y * n.y + d.z * n.z, 0, 1e-9) << n.x << "," << n.y << "," << n.z;
        extent = std::max(extent, d.length());
      }
    }
    EXPECT_GT(extent, 4);
  }
}

TEST_F(TextOutline, ShxTextsExtrudeIntoWallsAndRaisedLines) {
  JText t;
  t.m_sText = "B";
  t.m_dHeight = 6;
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  t.SetDepth(2);
  JImageArray out;
  t.explodeText(out);
  EXPECT_EQ(Types(out), (std::vector<std::string>{"LINE", "SOLID", "LINE"}));
  JBoundingBox wall = out[1]->GetBox();
  EXPECT_NEAR(wall.ptMin.z, 0, 1e-9);
  EXPECT_NEAR(wall.ptMax.z, 2, 1e-9);
  EXPECT_NEAR(dynamic_cast<JLine*>(out[2])->m_StartPoint.z, 2, 1e-9);
}

TEST_F(TextOutline, TrueTypeTextsGiveOutlinesThenOneFaceSolidPerCharacter) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  JText t = TrueTypeText("AB");
  JImageArray out;
  t.explodeText(out);
  std::vector<std::string> types = Types(out);
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(types[types.size() - 2], "SOLID");
  EXPECT_EQ(types.back(), "SOLID");
  EXPECT_EQ(out[out.GetSize() - 2]->m_sXData, "0");
  EXPECT_EQ(out[out.GetSize() - 1]->m_sXData, "1");
  std::vector<std::string> tags;
  for (int i = 0; i + 2 < out.GetSize(); ++i) {
    EXPECT_EQ(types[i], "POLYLINE");
    tags.push_back(out[i]->m_sXData);
    EXPECT_EQ(out[i]->m_nColor, 3);
  }
  // "A" has an outer and an inner contour, "B" an outer and two inner ones.
  EXPECT_EQ(tags, (std::vector<std::string>{"0", "0", "1", "1", "1"}));
  // Each contour returns to its start; no vertex repeats the one before it.
  for (int i = 0; i + 2 < out.GetSize(); ++i) {
    JPolyLine* p = dynamic_cast<JPolyLine*>(out[i]);
    ASSERT_NE(p, nullptr);
    const int n = p->m_Points.GetSize();
    EXPECT_EQ(p->m_bClosed, 0);
    EXPECT_NEAR(p->m_Points[0].x, p->m_Points[n - 1].x, 1e-9);
    EXPECT_NEAR(p->m_Points[0].y, p->m_Points[n - 1].y, 1e-9);
    for (int k = 1; k < n; ++k)
      EXPECT_FALSE(p->m_Points[k].x == p->m_Points[k - 1].x && p->m_Points[k].y == p->m_Points[k - 1].y);
  }
  // Glyphs sit side by side, the second right of the first; B's stem starts near the
  // advance of A.
  double maxA = -1e9, minB = 1e9;
  for (int i = 0; i + 2 < out.GetSize(); ++i) {
    JPolyLine* p = dynamic_cast<JPolyLine*>(out[i]);
    for (int k = 0; k < p->m_Points.GetSize(); ++k) {
      if (p->m_sXData == "0") maxA = std::max(maxA, p->m_Points[k].x);
      if (p->m_sXData == "1") minB = std::min(minB, p->m_Points[k].x);
    }
  }
  EXPECT_GT(minB, maxA - 1.0);
  EXPECT_LT(minB, maxA + 3.0);

  // Fill modes: outlines only; point sets, one per outline.
  JText plain = TrueTypeText("AB", 0);
  plain.explodeText(out);
  EXPECT_EQ(Types(out), std::vector<std::string>(5, "POLYLINE"));
  JText dots = TrueTypeText("AB", 2);
  dots.explodeText(out);
  ASSERT_EQ(Types(out), std::vector<std::string>(5, "POINT"));
  EXPECT_EQ(out[4]->m_sXData, "1");
  EXPECT_GT(dynamic_cast<JPoint*>(out[4])->m_ptList.GetSize(), 3);
}

TEST_F(TextOutline, EachGlyphStartsOneAdvanceAfterTheLast) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  // The pen moves by the advance only: the outline already holds the side bearing.
  auto font = TrueTypeFontCache::Find(kFace);
  ASSERT_NE(font, nullptr);
  const TrueTypeFont::VMetrics vm = font->GetVMetrics();
  const TrueTypeFont::HMetrics hm = font->GetHMetrics(font->GlyphIndex('I'));
  ASSERT_GT(hm.leftBearing, 0);
  (void)vm;
  // The drawing's em: the height of 10 taken as points at 96 dots an inch.
  const double s = 10.0 * 96 / 72 / font->UnitsPerEm();
  JText t = TrueTypeText("II", 0);
  JImageArray out;
  t.explodeText(out);
  ASSERT_EQ(out.GetSize(), 2);
  JPolyLine* a = dynamic_cast<JPolyLine*>(out[0]);
  JPolyLine* b = dynamic_cast<JPolyLine*>(out[1]);
  ASSERT_EQ(a->m_Points.GetSize(), b->m_Points.GetSize());
  double minA = 1e9;
  for (int k = 0; k < a->m_Points.GetSize(); ++k) {
    EXPECT_NEAR(b->m_Points[k].x - a->m_Points[k].x, hm.advance * s, 1e-9);
    minA = std::min(minA, a->m_Points[k].x);
  }
  EXPECT_NEAR(minA, hm.leftBearing * s, 1e-9);
}

TEST_F(TextOutline, InnerContoursStayOpenInTheFaces) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  JText t = TrueTypeText("O");
  JImageArray out;
  t.explodeText(out);
  ASSERT_EQ(Types(out), (std::vector<std::string>{"POLYLINE", "POLYLINE", "SOLID"}));
  JSolid* solid = dynamic_cast<JSolid*>(out[2]);
  ASSERT_GT(solid->m_Faces.GetSize(), 0);
  JRect r = out[0]->GetRect();
  r.add(out[1]->GetRect());  // the outer contour holds the inner one
  const double cx = (r.minPoint().x + r.maxPoint().x) / 2, cy = (r.minPoint().y + r.maxPoint().y) / 2;
  const double ringX = r.minPoint().x + 0.3;  // inside the stroke of the ring
  int centre = 0, ring = 0;
  for (int i = 0; i < solid->m_Faces.GetSize(); ++i) {
    centre += InTriangle(solid->m_Faces[i], cx, cy) ? 1 : 0;
    ring += InTriangle(solid->m_Faces[i], ringX, cy) ? 1 : 0;
  }
  EXPECT_EQ(centre, 0);
  EXPECT_GT(ring, 0);
}

TEST_F(TextOutline, CharactersOutsideCodePage936AndUnknownFaces) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  // ő has no code-page-936 form; it is drawn from its own glyph, not as "?".
  ASSERT_FALSE(plat::CanEncodeGbk("ő"));
  JText t = TrueTypeText("ő", 0), q = TrueTypeText("?", 0);
  JImageArray a, b;
  t.explodeText(a);
  q.explodeText(b);
  ASSERT_GT(a.GetSize(), 0);
  EXPECT_NE(a.GetSize(), b.GetSize());
  // An unknown face is outlined with the default face.
  if (TrueTypeFontCache::Find("No Such Face")) {
    JText u = TrueTypeText("A", 0);
    u.m_Font.FontName = "No Such Face";
    u.explodeText(a);
    EXPECT_GT(a.GetSize(), 0);
  }
}

TEST_F(TextOutline, AlignmentAndPrecisionSettings) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  JText t = TrueTypeText("AV", 0);
  t.m_nHorzAlign = 2;
  t.m_InsertPoint = JPoint3d(100, 50, 0);
  JImageArray out;
  t.explodeText(out);
  double maxX = -1e9;
  for (const JPoint3d& p : OutlinePoints(out)) maxX = std::max(maxX, p.x);
  // Right-aligned as the drawing aligns it: the advances end on the insertion point, so
  // the ink stops short of it by the side bearing after "V".
  auto face = TrueTypeFontCache::Find(kFace);
  ASSERT_NE(face, nullptr);
  const double s = 10.0 * 96 / 72 / face->UnitsPerEm();
  const int gv = face->GlyphIndex('V');
  std::vector<TrueTypeFont::Vertex> verts;
  ASSERT_TRUE(face->GetGlyphShape(gv, verts));
  double inkV = -1e9;
  for (const TrueTypeFont::Vertex& v : verts) inkV = std::max(inkV, v.x);
  EXPECT_NEAR(maxX, 100 - (face->GetHMetrics(gv).advance - inkV) * s, 1e-6);

  // A precision of zero or below is clamped: a finite, bounded outline.
  JText curvy = TrueTypeText("OS", 0);
  double& precision = STDGlobeInfo()->m_dTrueTypeScale;
  const double saved = precision;
  std::size_t coarse = 0, fine = 0;
  for (double p : {0.0, -3.0}) {
    precision = p;
    curvy.explodeText(out);
    const std::vector<JPoint3d> pts = OutlinePoints(out);
    ASSERT_FALSE(pts.empty());
    for (const JPoint3d& q : pts) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    coarse = pts.size();
  }
  precision = 10;
  curvy.explodeText(out);
  fine = OutlinePoints(out).size();
  precision = saved;
  EXPECT_GT(fine, coarse);
}

TEST_F(TextOutline, ThreeDimensionalTrueTypeText) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  JText t = TrueTypeText("I");
  t.SetDepth(2);
  t.m_dAngle = 1.0;  // plays no part in a 3-D text
  JImageArray out;
  t.explodeText(out);
  int bottom = 0, top = 0, walls = 0;
  for (int i = 0; i < out.GetSize(); ++i) {
    if (out[i]->IsA() != "SOLID") continue;
    JBoundingBox b = out[i]->GetBox();
    if (std::fabs(b.ptMax.z) < 1e-9) ++bottom;
    else if (std::fabs(b.ptMin.z - 2) < 1e-9) ++top;
    else if (std::fabs(b.ptMin.z) < 1e-9 && std::fabs(b.ptMax.z - 2) < 1e-9) ++walls;
  }
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top, 1);
  EXPECT_GE(walls, 4);  // "I" is a rectangle: four sides at least
  // Unrotated: the stem of "I" stands upright.
  JRect r = out.GetBox().GetRect();
  EXPECT_GT(r.Height(), r.Width());
}

TEST_F(TextOutline, TextsExplodeOnSeveralThreadsAtOnce) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  TrueTypeFontCache::Reset();
  IShxDraw::ResetFontCache();
  JText ref = TrueTypeText("Quorvid 测量", 0);
  JImageArray want;
  ref.explodeText(want);
  TrueTypeFontCache::Reset();
  std::vector<int> counts(6, 0);
  std::vector<std::thread> threads;
  for (int k = 0; k < 6; ++k) {
    threads.emplace_back([&counts, k] {
      for (int r = 0; r < 10; ++r) {
        JText t = TrueTypeText("Quorvid 测量", 0);
        JText s;
        s.m_sText = "AB";
        JImageArray out, lines;
        t.explodeText(out);
        s.explodeText(lines);
        counts[k] += out.GetSize() + lines.GetSize();
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int c : counts) EXPECT_EQ(c, 10 * (want.GetSize() + 3));
}

// A filled text's extent is taken from its outlines alone; asking for it first changes
// nothing in what the text explodes into, for the text and for a copy made meanwhile.
TEST(TextOutlineExtent, ExtentFirstThenExplodeGivesTheFacesAndTheSameBox) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 87.5)}) {
    JText direct = TrueTypeText("场地 Ag");
    direct.m_InsertPoint = at;
    direct.m_dAngle = 0.4;
    JText lazy = direct;
    JImageArray full = direct.explode();
    const JBoundingBox fullBox = full.GetBox();

    const JBoundingBox box = lazy.GetBox();  // the extent first
    JText copy = lazy;
    for (JText* t : {&lazy, &copy}) {
      JImageArray parts = t->explode();
      ASSERT_EQ(Types(parts), Types(full));
      const JBoundingBox partsBox = parts.GetBox();
      const double size = (fullBox.ptMax - fullBox.ptMin).length();
      for (const auto& [a, b] : {std::pair{partsBox.ptMin, fullBox.ptMin}, std::pair{partsBox.ptMax, fullBox.ptMax}}) {
        EXPECT_NEAR(a.x, b.x, 1e-9 * size);
        EXPECT_NEAR(a.y, b.y, 1e-9 * size);
      }
    }
    // The extent taken from the outlines is the box of outlines and faces together.
    const double size = (fullBox.ptMax - fullBox.ptMin).length();
    EXPECT_NEAR(box.ptMin.x, fullBox.ptMin.x, 1e-9 * size);
    EXPECT_NEAR(box.ptMin.y, fullBox.ptMin.y, 1e-9 * size);
    EXPECT_NEAR(box.ptMax.x, fullBox.ptMax.x, 1e-9 * size);
    EXPECT_NEAR(box.ptMax.y, fullBox.ptMax.y, 1e-9 * size);
    int solids = 0;
    for (int i = 0; i < full.GetSize(); ++i) solids += full[i] && full[i]->IsA() == "SOLID";
    EXPECT_GT(solids, 0);
  }
}

// The extent of a flat TrueType text is measured from its glyph points without making
// its outlines: it must be the extent the outlines have once they are made, for every
// alignment, angle, width factor and plane, at the origin and at survey coordinates.
TEST_F(TextOutline, MeasuredExtentIsThatOfTheOutlines) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  struct Case {
    int h, v, fill;
    double angle, factor, height;
    JPoint3d normal;
  };
  const Case cases[] = {
      {0, 3, 1, 0.0, 1.0, 10, JPoint3d(0, 0, 1)},   {1, 1, 0, 0.7, 0.8, 2.5, JPoint3d(0, 0, 1)},
      {2, 0, 2, -2.1, 1.3, 0.3, JPoint3d(0, 0, 1)}, {1, 2, 1, 0.3, 1.0, 5, JPoint3d(0, 0, -1)},
      {0, 3, 1, 0.0, 1.0, 4, JPoint3d(0.3, 0.4, 0.866)},
  };
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(512345.5, 4012345.25, 120.0),
                             JPoint3d(39512345.5, 4012345.25, 0.0)}) {
    for (const Case& c : cases) {
      JText t = TrueTypeText("Ag 测量 xy", c.fill);
      t.m_nHorzAlign = c.h;
      t.m_nVertAlign = c.v;
      t.m_dAngle = c.angle;
      t.m_dWidthFactor = c.factor;
      t.m_dHeight = c.height;
      t.m_Normal = c.normal;
      t.m_InsertPoint = at;
      const JBoundingBox measured = t.GetBox();
      EXPECT_EQ(t.m_Outlines.GetSize(), 0) << "the outlines are not made to measure";
      JImageArray outlines;
      JText copy(t);
      copy.explodeText(outlines, 0);
      // A text's box holds its insertion point too.
      JBoundingBox made = outlines.GetBox();
      made.AddBox(at);
      const double size = (made.ptMax - made.ptMin).length();
      ASSERT_GT(size, 0);
      const double tol = 1e-9 * size;
      EXPECT_NEAR(measured.ptMin.x, made.ptMin.x, tol) << c.h << c.v;
      EXPECT_NEAR(measured.ptMin.y, made.ptMin.y, tol) << c.h << c.v;
      EXPECT_NEAR(measured.ptMin.z, made.ptMin.z, tol) << c.h << c.v;
      EXPECT_NEAR(measured.ptMax.x, made.ptMax.x, tol) << c.h << c.v;
      EXPECT_NEAR(measured.ptMax.y, made.ptMax.y, tol) << c.h << c.v;
      EXPECT_NEAR(measured.ptMax.z, made.ptMax.z, tol) << c.h << c.v;
      // Exploding makes what the fill asks for: outlines and one face solid a character.
      JImageArray parts = t.explode();
      int solids = 0, polylines = 0;
      for (int i = 0; i < parts.GetSize(); ++i) {
        solids += parts[i]->IsA() == "SOLID";
        polylines += parts[i]->IsA() == "POLYLINE";
      }
      EXPECT_EQ(solids > 0, c.fill == 1);
      EXPECT_EQ(polylines > 0, c.fill != 2);
    }
  }
}

// An unrotated text is measured from the boxes its face keeps of each glyph; the box must
// be, to the bit, the one of every glyph point placed as the outlines are: for every
// alignment, width factor and height, faces with curves of both kinds, repeated and
// unknown characters, at the origin and at survey coordinates, measured first with the
// boxes kept and again after the flattening precision changed (the boxes are kept by it).
TEST_F(TextOutline, UnrotatedExtentFromKeptGlyphBoxesIsThatOfTheGlyphPoints) {
  if (!HaveFace()) GTEST_SKIP() << "fontconfig finds no " << kFace;
  // The box as the glyph points give it, point by point.
  auto byPoints = [](const JText& t) {
    JText probe(t);
    JText::GlyphPlacement at;
    JBoundingBox box;
    EXPECT_TRUE(probe.PlacementAsDrawn(std::string(), probe.m_dAngle, at));
    JMatrix turn, move;
    turn.Rotating(JVector(0, 0, 1, 0), JVector(probe.m_Normal));
    move.Translation(JPoint3d(0, 0, 0), probe.m_InsertPoint);
    probe.ForEachGlyphRing(std::string(), [&](JPoint3dArray& ring, int) {
      for (int i = 0; i < ring.GetSize(); ++i) {
        JPoint3d q = ring[i];
        at.Place(q);
        turn.Transform(q);
        move.Transform(q);
        box.AddBox(q);
      }
    });
    return box;
  };
  auto bits = [](const JPoint3d& p) {
    return std::vector<uint64_t>{std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y),
                                 std::bit_cast<uint64_t>(p.z)};
  };
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const double precision = globe->m_dTrueTypeScale;
  const std::string faces[] = {kFace, "WenQuanYi Zen Hei", "Droid Sans Fallback"};
  const std::string texts[] = {"Ag 测量 xy", "0123456789", "WWW...iii", "路 K0+120.5 \xE2\x80\x94", " x "};
  int measured = 0;
  for (const double setting : {precision, precision * 3.0 + 0.5}) {
    globe->m_dTrueTypeScale = setting;
    for (const std::string& face : faces) {
      if (TrueTypeFontCache::ResolveFacePath(face).empty()) continue;
      for (const std::string& text : texts)
        for (int h = 0; h <= 2; ++h)
          for (int v = 0; v <= 3; ++v)
            for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(512345.5, 4012345.25, 120.0),
                                       JPoint3d(39512345.5, 4012345.25, -3.0)}) {
              JText t = TrueTypeText(text, 0);
              t.m_Font.FontName = face;
              t.m_nHorzAlign = h;
              t.m_nVertAlign = v;
              t.m_dWidthFactor = (h + v) % 2 ? 0.7 : 1.25;
              t.m_dHeight = v == 1 ? 0.35 : 3.0;
              t.m_InsertPoint = at;
              const JBoundingBox want = byPoints(t);
              for (int again = 0; again < 2; ++again) {
                JText m(t);
                JBoundingBox got;
                ASSERT_TRUE(m.MeasureOutlines(got));
                EXPECT_EQ(bits(got.ptMin), bits(want.ptMin)) << face << " '" << text << "' " << h << v;
                EXPECT_EQ(bits(got.ptMax), bits(want.ptMax)) << face << " '" << text << "' " << h << v;
              }
              ++measured;
            }
    }
  }
  globe->m_dTrueTypeScale = precision;
  EXPECT_GT(measured, 0);
}

}  // namespace
