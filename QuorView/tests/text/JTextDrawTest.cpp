// Text drawing into the recording device, rendering through the recording renderer,
// and the extents that drawing and the outline cache settle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QuorArchiveTest.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorStd/JFont.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JText.h"
#include "QuorViewTestGeom.h"
#include "TextFonts.h"
#include "platform/DrawDevice.h"

namespace {

using quortest::viewgeom::kPi;

using texttest::TextFontTest;

// A text in a TrueType style: the tag keeps the drawing off the shape-font defaults.
JText DeviceText(const std::string& s, double height) {
  JText t;
  t.m_Font = JFont("T", "Sans", "DejaVu Sans", "", height, 1.0);
  t.m_sText = s;
  t.m_dHeight = height;
  t.m_InsertPoint = JPoint3d(10, 20, 0);
  t.m_nColor = 1;
  return t;
}

const plat::DrawOp& OnlyText(const plat::CRecordDC& dc) {
  auto texts = dc.OfKind(plat::DrawOp::Text);
  EXPECT_EQ(texts.size(), 1u);
  static plat::DrawOp none;
  return texts.empty() ? none : *texts[0];
}

}  // namespace

TEST_F(TextFontTest, DrawTooSmallDrawsNothing) {
  JText t = DeviceText("AB", 0);
  plat::CRecordDC dc;
  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 0);
  t.m_dHeight = 9e-6;
  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 0);
  EXPECT_TRUE(dc.ops.empty());
}

// Centre/middle (the defaults) at scale 1: the whole measured chain, worked by hand.
// Font height −MulDiv(12, 96, 72) = −16, width 0 (a width factor of 1 keeps the face's
// own widths); the recorder measures "AB" as 16 × 16, so d = 2.72 and e = trunc(13.28) = 13.
TEST_F(TextFontTest, DrawDeviceFontCentredMiddle) {
  JText t = DeviceText("AB", 12);
  plat::CRecordDC dc;
  const plat::DrawPen before{0x123456, 3, plat::PenStyle::Dash};
  dc.SelectPen(before);
  const plat::DrawFont beforeFont{"Prev", -5, 0, 0, 0, false};
  dc.SelectFont(beforeFont);

  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 1);
  const plat::DrawOp& op = OnlyText(dc);
  EXPECT_EQ(op.text, "AB");
  EXPECT_EQ(op.font.face, "DejaVu Sans");
  EXPECT_EQ(op.font.height, -16);
  EXPECT_EQ(op.font.width, 0);
  EXPECT_EQ(op.font.escapement, 3600);
  EXPECT_EQ(op.font.weight, 0);
  EXPECT_EQ(op.align, plat::TA_CENTER | plat::TA_TOP);
  EXPECT_EQ(op.color, static_cast<std::uint32_t>(GetRGBByIndex(1, 0)));
  EXPECT_EQ(op.pen.color, static_cast<std::uint32_t>(GetRGBByIndex(1, 0)));
  ASSERT_EQ(op.pts.size(), 1u);
  EXPECT_EQ(op.pts[0].x, 10);  // written e / 2 above the insertion point, truncated
  EXPECT_EQ(op.pts[0].y, 26);
  EXPECT_EQ(dc.GetBkMode(), plat::BK_TRANSPARENT);
  EXPECT_EQ(dc.GetPen(), before);
  EXPECT_EQ(dc.GetFont(), beforeFont);

  // Baseline start: e / 2 down, then half the width back.
  EXPECT_NEAR(t.m_AlignPoint.x, 2, 1e-9);
  EXPECT_NEAR(t.m_AlignPoint.y, 13.5, 1e-9);
  EXPECT_EQ(t.m_AlignPoint.z, 0);
  // The cell: from C = (10, 21.36), 3.78 up and 9.22 down, 8 either side.
  EXPECT_NEAR(t.m_Rect.left, 2, 1e-5);
  EXPECT_NEAR(t.m_Rect.right, 18, 1e-5);
  EXPECT_NEAR(t.m_Rect.top, 25.14, 1e-5);
  EXPECT_NEAR(t.m_Rect.bottom, 12.14, 1e-5);
}

// Left/baseline with an origin and scale 2: height −MulDiv(24, 96, 72) = −32, width 0,
// "AB" 32 × 32, d = 5.44, e = 26; device point (10, 30).
TEST_F(TextFontTest, DrawDeviceFontBaselineWithOriginAndScale) {
  JText t = DeviceText("AB", 12);
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  plat::CRecordDC dc;
  EXPECT_EQ(t.Draw(&dc, JPoint3d(5, 5, 0), 2.0, 0), 1);
  const plat::DrawOp& op = OnlyText(dc);
  EXPECT_EQ(op.font.height, -32);
  EXPECT_EQ(op.font.width, 0);
  EXPECT_EQ(op.align, plat::TA_LEFT | plat::TA_BOTTOM);
  EXPECT_EQ(op.pts[0].x, 10);
  EXPECT_EQ(op.pts[0].y, 24);  // d below the baseline point: 30 − 5.44, truncated
  // The baseline start of a left/baseline text is its insertion point.
  EXPECT_NEAR(t.m_AlignPoint.x, 10, 1e-9);
  EXPECT_NEAR(t.m_AlignPoint.y, 20, 1e-9);
  // Cell in device units x 10..42, y 32.72..56; back in drawing units.
  EXPECT_NEAR(t.m_Rect.left, 10, 1e-5);
  EXPECT_NEAR(t.m_Rect.right, 26, 1e-5);
  EXPECT_NEAR(t.m_Rect.bottom, 21.36, 1e-5);
  EXPECT_NEAR(t.m_Rect.top, 33, 1e-5);
}

TEST_F(TextFontTest, DrawAlignmentFlags) {
  const unsigned top = plat::TA_TOP, bottom = plat::TA_BOTTOM;
  const struct {
    int h, v;
    unsigned flags;
  } cases[] = {
      {0, 0, plat::TA_LEFT | top},      {1, 0, plat::TA_CENTER | top},
      {2, 1, plat::TA_RIGHT | top},     {0, 2, plat::TA_LEFT | bottom},
      {1, 3, plat::TA_CENTER | bottom}, {2, 3, plat::TA_RIGHT | bottom},
      {5, 7, plat::TA_LEFT | top},      {-1, 2, plat::TA_LEFT | bottom},
  };
  for (const auto& c : cases) {
    JText t = DeviceText("A", 12);
    t.m_nHorzAlign = c.h;
    t.m_nVertAlign = c.v;
    plat::CRecordDC dc;
    t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
    EXPECT_EQ(OnlyText(dc).align, c.flags) << c.h << "," << c.v;
  }
}

// The font width is the face's average character width (its OS/2 table's) times the
// width factor; a factor of 1 leaves the width to the face.
TEST_F(TextFontTest, DrawFontSizeByDeviceResolution) {
  const auto face = texttest::DejaVu();
  if (!face) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  const double avg = double(face->AverageCharWidth()) / face->UnitsPerEm();
  ASSERT_GT(avg, 0.3);
  ASSERT_LT(avg, 0.7);
  const struct {
    int dpi;
    bool metafile;
    double height, widthFactor;
    double fontHeight, fontWidth;
  } cases[] = {
      {96, false, 5, 1, -7, 0},  // MulDiv rounds 6.67 up
      {300, false, 12, 1, -50, 0},
      {300, false, 12, 0.6, -50, 50 * 0.6 * avg},
      {96, false, 5, -2, -7, 7 * 2 * avg},
      {300, true, 12, 0.6, -16, 0},  // a metafile sizes at 96 dpi and leaves the width to the face
      {96, true, 3, 1, -4, 0},
  };
  for (const auto& c : cases) {
    JText t = DeviceText("AB", c.height);
    t.m_dWidthFactor = c.widthFactor;
    plat::CRecordDC dc(c.dpi, c.metafile);
    t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
    const plat::DrawOp& op = OnlyText(dc);
    EXPECT_EQ(op.font.height, c.fontHeight) << c.dpi << " " << c.height;
    EXPECT_NEAR(op.font.width, c.fontWidth, 1e-9) << c.dpi << " " << c.height << " " << c.widthFactor;
  }
}

TEST_F(TextFontTest, DrawEscapementFollowsTheAngle) {
  JText t = DeviceText("A", 12);
  t.m_dAngle = kPi / 2;
  plat::CRecordDC dc;
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_EQ(OnlyText(dc).font.escapement, 2700);
}

TEST_F(TextFontTest, DrawFontThatRoundsToNothingWritesNothing) {
  JText t = DeviceText("AB", 0.5);  // trunc(0.5) = 0 device units
  plat::CRecordDC dc;
  const plat::DrawPen before{0x00FF00, 2, plat::PenStyle::Dot};
  dc.SelectPen(before);
  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 1);
  EXPECT_TRUE(dc.OfKind(plat::DrawOp::Text).empty());
  EXPECT_EQ(dc.GetPen(), before);
}

TEST_F(TextFontTest, DrawWritesAndMeasuresTheDecodedText) {
  JText t = DeviceText("45%%d", 12);
  t.m_nHorzAlign = 0;
  plat::CRecordDC dc;
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_EQ(OnlyText(dc).text, "45\u00B0");
  // Three characters of 8 units: the cell is 24 wide.
  EXPECT_NEAR(t.m_Rect.Width(), 24, 1e-5);
}

TEST_F(TextFontTest, DrawKeepsTheAlignPointOfA3DTextAndAValidRectangle) {
  JText t = DeviceText("AB", 12);
  t.SetDepth(1);
  t.m_AlignPoint = JPoint3d(0.1, 0.2, 0.3);
  t.m_Rect = JRect(0, 50, 50, 0);
  plat::CRecordDC dc;
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_EQ(t.m_AlignPoint.x, 0.1);
  EXPECT_EQ(t.m_AlignPoint.z, 0.3);
  EXPECT_EQ(t.m_Rect.right, 50);
}

TEST_F(TextFontTest, DrawNullDeviceWithoutShapeFontsDoesNothing) {
  JText t = DeviceText("AB", 12);
  EXPECT_EQ(t.Draw(nullptr, JPoint3d(0, 0, 0), 1.0, 0), 1);
  EXPECT_EQ(t.m_AlignPoint.x, 0);
}

// ---- shape fonts ----

TEST_F(TextFontTest, DefaultTextDrawsWithTheDefaultShapeFont) {
  InstallStrokeFont("Txt.shx");
  JText t;  // no style: "Txt.shx" and "hztxt.shx"
  t.m_sText = "AB";
  t.m_dHeight = 4;
  t.m_nColor = 3;
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 3;
  t.m_InsertPoint = JPoint3d(100, 50, 0);
  plat::CRecordDC dc;
  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 1);
  EXPECT_TRUE(dc.OfKind(plat::DrawOp::Text).empty());
  auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 2u);  // the up stroke of A, the right stroke of B
  for (const plat::DrawOp* l : lines)
    EXPECT_EQ(l->pen.color, static_cast<std::uint32_t>(GetRGBByIndex(3, 0)));
  EXPECT_EQ(t.m_bOutlineDirty, 0);
  ASSERT_EQ(t.m_Outlines.GetSize(), 2);
  for (int i = 0; i < t.m_Outlines.GetSize(); ++i) {
    EXPECT_EQ(t.m_Outlines[i]->IsA(), "LINE");
    EXPECT_EQ(t.m_Outlines[i]->m_nColor, 3);
  }
  // The strokes stand on the insertion point: A rises the full height from it.
  const JRect r = t.m_Rect;
  EXPECT_NEAR(r.left, 100, 1e-5);
  EXPECT_NEAR(r.bottom, 50, 1e-5);
  EXPECT_NEAR(r.top, 54, 1e-5);
  EXPECT_EQ(t.m_Font.FontName, "");  // the defaults were not written into the style
}

TEST_F(TextFontTest, ShapeFontCacheIsReusedUntilTheTextChanges) {
  JText t = StrokeText("A", 4, 0, 3);
  plat::CRecordDC dc;
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  ASSERT_EQ(t.m_Outlines.GetSize(), 1);
  const JImage* first = t.m_Outlines[0];
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_EQ(t.m_Outlines[0], first);  // a repaint reuses the cache

  // A change through a property key shows in the next drawing and in the extents.
  t.SetEnt("10", "30,0,0");
  dc.Clear();
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->pts[0].x, 30, 1e-5);
  EXPECT_NEAR(t.GetRect().left, 30, 1e-5);
}

TEST_F(TextFontTest, ShapeTextOnANullDeviceStillBuildsItsCacheAndRectangle) {
  JText t = StrokeText("B", 4, 0, 3);
  EXPECT_EQ(t.Draw(nullptr, JPoint3d(0, 0, 0), 1.0, 0), 1);
  EXPECT_EQ(t.m_Outlines.GetSize(), 1);
  EXPECT_TRUE(t.m_Rect.isValid(0));
  EXPECT_NEAR(t.m_Rect.right - t.m_Rect.left, 2, 1e-5);
}

TEST_F(TextFontTest, MissingShapeFontFallsBackToTheDeviceFont) {
  JText t;
  t.m_Font = JFont("T", "S", "nowhere.shx", "");
  t.m_sText = "AB";
  t.m_dHeight = 12;
  plat::CRecordDC dc;
  EXPECT_EQ(t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0), 1);
  // An installed TrueType face that has Chinese glyphs stands in; the style keeps its name.
  const std::string face = OnlyText(dc).font.face;
  EXPECT_NE(face, "nowhere.shx");
  ASSERT_FALSE(TrueTypeFontCache::ResolveFacePath(face).empty()) << face;
  const auto standIn = TrueTypeFontCache::Find(face);
  ASSERT_TRUE(standIn);
  EXPECT_NE(standIn->GlyphIndex(U'中'), 0);
  EXPECT_NE(standIn->GlyphIndex(U'A'), 0);
  EXPECT_EQ(t.m_Font.FontName, "nowhere.shx");
}

// ---- extents and the dirty flag ----

TEST_F(TextFontTest, GetRectFollowsChangesMadeThroughKeysTransformsAndRecords) {
  JText t = StrokeText("B", 4, 0, 3);
  EXPECT_NEAR(t.GetRect().left, 0, 1e-5);
  EXPECT_EQ(t.m_bOutlineDirty, 0);

  t.SetEnt("10", "10,0,0");
  EXPECT_NEAR(t.GetRect().left, 10, 1e-5);

  JMatrix m;
  m.Translation(5, 0, 0);
  t.transformBy(m);
  EXPECT_NEAR(t.GetRect().left, 15, 1e-5);
  EXPECT_NEAR(t.GetBox().ptMin.x, 15, 1e-5);

  JText other = t;
  other.m_InsertPoint = JPoint3d(-7, 0, 0);
  const std::string bytes = quortest::StoreRecord(other);
  ASSERT_EQ(quortest::LoadRecord(t, bytes), 1);
  EXPECT_NEAR(t.GetRect().left, -7, 1e-5);
}

TEST_F(TextFontTest, ExplodeRebuildsAStaleCache) {
  InstallStrokeFont("tst.shx");
  JText t(JPoint3d(0, 0, 0), "B", 0.0, JFont("T", "S", "tst.shx", "", 4.0, 1.0), 0, 3);
  t.SetEnt("10", "0,100,0");
  JImageArray parts = t.explode();
  ASSERT_EQ(parts.GetSize(), 1);
  ASSERT_EQ(parts[0]->IsA(), "LINE");
  EXPECT_NEAR(static_cast<JLine*>(parts[0])->m_StartPoint.y, 100, 1e-5);
}

TEST_F(TextFontTest, TextLengthIsTheUnturnedCellAndLeavesTheTextAlone) {
  JText t = DeviceText("AB", 12);
  t.m_nHorzAlign = 0;
  t.m_nVertAlign = 2;
  t.m_dAngle = kPi / 2;
  t.m_Rect = JRect(0, 1, 1, 0);  // a cached rectangle is not the answer
  t.m_AlignPoint = JPoint3d(7, 7, 0);
  const JRect r = t.getTextLength();
  // Metafile device: height −16 (the em), no width, so "AB" is as wide as the face sets
  // it at that em, from (10, 20).
  EXPECT_NEAR(r.left, 10, 1e-5);
  if (const auto face = texttest::DejaVu()) {
    EXPECT_NEAR(r.right, 10 + texttest::Advances(*face, "AB", 16), 1e-5);
  }
  EXPECT_EQ(t.m_dAngle, kPi / 2);
  EXPECT_EQ(t.m_Rect.right, 1);
  EXPECT_EQ(t.m_AlignPoint.x, 7);
}

// ---- rendering ----

TEST_F(TextFontTest, RenderCompilesTheCacheIntoTheTextsOwnList) {
  JText t = StrokeText("AB", 4);
  JBoundingBox box;
  {
    JText idle = t;  // no renderer: nothing happens
    idle.Render(JPoint3d(0, 0, 0), box, 0, 0);
    EXPECT_EQ(idle.m_nDisplayList, -1);
  }
  JRecordRenderer r;
  JRendererScope scope(&r);
  t.Render(JPoint3d(0, 0, 0), box, 0, 0);
  const int first = t.m_nDisplayList;
  ASSERT_GE(first, 0);
  const auto* calls = r.ListCalls(first);
  ASSERT_NE(calls, nullptr);
  int vertices = 0;
  for (const auto& c : *calls) vertices += c.kind == JRecordRenderer::Call::Vertex;
  EXPECT_EQ(vertices, 4);  // two strokes
  EXPECT_EQ(t.m_Outlines.GetSize(), 2);
  for (int i = 0; i < t.m_Outlines.GetSize(); ++i) EXPECT_EQ(t.m_Outlines[i]->m_nDisplayList, -100);
  EXPECT_TRUE(r.calls.empty());

  // A second rendering replaces the list; the old one is freed.
  t.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_NE(t.m_nDisplayList, first);
  EXPECT_EQ(r.LiveLists().size(), 1u);
  EXPECT_EQ(r.ListCalls(first), nullptr);
}

TEST_F(TextFontTest, RenderInsideTheOwnersListMakesNoListOfItsOwn) {
  JText t = StrokeText("A", 4);
  t.m_nDisplayList = -100;
  JRecordRenderer r;
  JRendererScope scope(&r);
  JBoundingBox box;
  t.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_EQ(t.m_nDisplayList, -100);
  EXPECT_TRUE(r.LiveLists().empty());
  EXPECT_FALSE(r.OfKind(JRecordRenderer::Call::Vertex).empty());
}

TEST_F(TextFontTest, RenderWithoutAListLeavesTheNumberUnset) {
  JText t = StrokeText("A", 1.0);
  JRecordRenderer r;
  r.maxLists = 1;
  int held = -1;
  ASSERT_TRUE(r.BeginList(held));
  r.EndList();
  JRendererScope scope(&r);
  JBoundingBox box;
  t.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_EQ(t.m_nDisplayList, -1);
  t.m_dHeight = 0;  // too small: no list is asked for at all
  t.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_EQ(t.m_nDisplayList, -1);
}

// Without a tag and a big font the style's face gives way to the shape-font defaults
// (the style is an unresolved one); with a tag its face is used.
TEST_F(TextFontTest, UntaggedStyleDrawsWithTheDefaultShapeFont) {
  InstallStrokeFont("Txt.shx");
  JText t;
  t.m_Font.FontName = "DejaVu Sans";
  t.m_sText = "B";
  t.m_dHeight = 4;
  plat::CRecordDC dc;
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_TRUE(dc.OfKind(plat::DrawOp::Text).empty());
  EXPECT_EQ(dc.OfKind(plat::DrawOp::Line).size(), 1u);

  t.m_Font.TextTag = "T";
  t.SetEnt("FONT", "DejaVu Sans");  // marks the cache out of date
  dc.Clear();
  t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  EXPECT_EQ(OnlyText(dc).font.face, "DejaVu Sans");
  EXPECT_TRUE(dc.OfKind(plat::DrawOp::Line).empty());
}
