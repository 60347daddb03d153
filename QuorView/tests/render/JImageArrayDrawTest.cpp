// Fitting, clipping and limits of entity-list drawing; order, passes, budget and list
// ownership of entity-list rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JSolid.h"
#include "platform/DrawDevice.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

using Call = JRecordRenderer::Call;
constexpr unsigned kRender = 0x1C00, kSelect = 0x1C02;

// An entity with a fixed extent that draws its diagonal and counts its calls.
class DrawProbe : public JImage {
 public:
  explicit DrawProbe(JRect r, std::string type = "PROBE") : type_(std::move(type)) { m_Rect = r; }
  std::string IsA() const override { return type_; }
  JRect GetRect() override { return m_Rect; }
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int) override {
    ++draws;
    lastScale = scale;
    dc->MoveTo((m_Rect.left - origin.x) * scale, (m_Rect.bottom - origin.y) * scale);
    dc->LineTo((m_Rect.right - origin.x) * scale, (m_Rect.top - origin.y) * scale);
    return 1;
  }
  void Render(JPoint3d, JBoundingBox&, unsigned long, int) override {
    JRenderer* r = JRenderer::Current();
    if (!r || !r->BeginList(m_nDisplayList)) return;
    r->Begin(JRenderer::Points);
    r->End();
    r->EndList();
  }
  int draws = 0;
  double lastScale = 0;

 private:
  std::string type_;
};

// A solid that claims a face count without holding the faces.
class CountedSolid : public JSolid {
 public:
  explicit CountedSolid(int faces, double alpha = 1.0) : faces_(faces) { m_dAlpha = alpha; }
  int GetFaceCount() override { return faces_; }

 private:
  int faces_;
};

JRect Screen(double l, double t, double r, double b) {
  JRect rc;
  rc.left = l, rc.top = t, rc.right = r, rc.bottom = b;
  return rc;
}

class ListDrawTest : public ::testing::Test {
 protected:
  void TearDown() override { JImageArray::SetDrawLimits(50001, JImageArray::kDefaultMaxRenderFaces); }
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(ListDrawTest, ZoomScaleTakesTheLargerRatio) {
  EXPECT_DOUBLE_EQ(JImageArray::ZoomScale(JRect(0, 50, 100, 0), JRect(0, 300, 300, 0)), 6.0);
  EXPECT_DOUBLE_EQ(JImageArray::ZoomScale(JRect(0, 50, 100, 0), JRect(0, 50, 100, 0)), 1.0);
  EXPECT_DOUBLE_EQ(JImageArray::ZoomScale(JRect(0, 10, 10, 0), JRect(0, 20, 40, 0)), 4.0);
}

// Device ends of the probe's diagonal after fitting extent into a 200 × 200 device.
struct Fit {
  JRect extent;
  int alignX, alignY;
  double zoom;
  double x0, y0, x1, y1;
};

TEST_F(ListDrawTest, FitPlacesTheExtentByAlignmentAndZoom) {
  const JRect wide(0, 50, 100, 0), tall(0, 100, 50, 0);
  const Fit cases[] = {
      {wide, 0, 0, 1.0, 0, 100, 200, 0},    // touches the top
      {wide, 0, 2, 1.0, 0, 200, 200, 100},  // touches the bottom
      {wide, 1, 1, 1.0, 0, 150, 200, 50},   // centred
      {tall, 0, 0, 1.0, 0, 200, 100, 0},    // touches the left
      {tall, 2, 0, 1.0, 100, 200, 200, 0},  // touches the right
      {tall, 1, 1, 1.0, 50, 200, 150, 0},
      {wide, 0, 0, 0.5, 5, 55, 105, 5},     // 2.5 % of the window stays free
  };
  for (const Fit& f : cases) {
    JImageArray list;
    list.Add(new DrawProbe(f.extent));
    plat::CRecordDC dc;
    ASSERT_EQ(list.Draw(&dc, Screen(0, 0, 200, 200), f.extent, f.alignX, f.alignY, f.zoom,
                        1000.0, -1, nullptr),
              1);
    auto lines = dc.OfKind(plat::DrawOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    const auto& p = lines[0]->pts;
    const std::string label = std::to_string(f.alignX) + "/" + std::to_string(f.alignY) + "/" +
                              std::to_string(f.zoom);
    EXPECT_NEAR(p[0].x, f.x0, 0.05) << label;
    EXPECT_NEAR(p[0].y, f.y0, 0.05) << label;
    EXPECT_NEAR(p[1].x, f.x1, 0.05) << label;
    EXPECT_NEAR(p[1].y, f.y1, 0.05) << label;
  }
}

// Draws in logical units what texts and arcs draw: a pen, an arc, a font, a text.
class LogicalProbe : public DrawProbe {
 public:
  LogicalProbe() : DrawProbe(JRect(0, 10, 10, 0)) {}
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int) override {
    dc->SelectPen({0x0000FF, 10, plat::PenStyle::Solid});
    dc->Arc((5 - origin.x) * scale, (5 - origin.y) * scale, 2 * scale, 0.25, 1.0);
    dc->SelectFont({"DejaVu Sans", -30, 20, 450, 400, false});
    dc->SetTextAlign(plat::TA_CENTER | plat::TA_BASELINE);
    dc->TextOut(0, 0, "ab");
    extent = dc->GetTextExtent("ab");
    return 1;
  }
  plat::DrawSize extent;
};

TEST_F(ListDrawTest, FittedMappingScalesPensFontsAndTurnsArcsWithTheYAxis) {
  JImageArray list;
  auto* probe = new LogicalProbe;
  list.Add(probe);
  plat::CRecordDC dc;
  // 10 × 10 drawing units, unit 100: 1000 logical units onto 200 pixels.
  ASSERT_EQ(list.Draw(&dc, Screen(0, 0, 200, 200), JRect(0, 10, 10, 0), 1, 1, 1, 100.0, -1,
                      nullptr),
            1);
  auto arcs = dc.OfKind(plat::DrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->cx, 100, 0.5);
  EXPECT_NEAR(arcs[0]->cy, 100, 0.5);
  EXPECT_NEAR(arcs[0]->r, 40, 1e-9);
  // Y turned up: a counter-clockwise logical arc runs the other way in device terms,
  // so it still covers the same points as seen.
  EXPECT_NEAR(arcs[0]->start, -0.25, 1e-12);
  EXPECT_NEAR(arcs[0]->sweep, -1.0, 1e-12);
  EXPECT_NEAR(arcs[0]->pen.width, 2, 1e-9);
  auto texts = dc.OfKind(plat::DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0]->font.height, -6, 1e-9);
  EXPECT_NEAR(texts[0]->font.width, 4, 1e-9);
  // The text turns with the Y axis as the arc does: 45° from +x towards −y in logical
  // terms runs from +x towards +y on the device.
  EXPECT_EQ(texts[0]->font.escapement, 3150);
  EXPECT_EQ(texts[0]->align, plat::TA_CENTER | plat::TA_BASELINE);
  EXPECT_NEAR(texts[0]->pts[0].x, 100, 0.5);
  EXPECT_NEAR(probe->extent.cx, 40, 1e-9);  // two cells of width 20, in logical units
  EXPECT_NEAR(probe->extent.cy, 30, 1e-9);
}

TEST_F(ListDrawTest, MetafilesGetTheSameWindowAsOtherDevices) {
  const JRect extent(10, 70, 130, 20);
  auto draw = [&](bool metafile) {
    JImageArray list;
    list.Add(new DrawProbe(extent));
    auto dc = std::make_unique<plat::CRecordDC>(96, metafile);
    list.Draw(dc.get(), Screen(20, 10, 420, 310), extent, 1, 1, 1.0, 1.0, 0, nullptr);
    return dc;
  };
  auto screen = draw(false), meta = draw(true);
  auto a = screen->OfKind(plat::DrawOp::Line), b = meta->OfKind(plat::DrawOp::Line);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(a[0]->pts[i].x, b[0]->pts[i].x);
    EXPECT_DOUBLE_EQ(a[0]->pts[i].y, b[0]->pts[i].y);
  }
  // Inside the device rectangle, not stretched: 120 × 50 drawn at 400 / 120 per unit.
  EXPECT_NEAR(a[0]->pts[1].x - a[0]->pts[0].x, 400.0, 2.0);
  EXPECT_NEAR(a[0]->pts[0].y - a[0]->pts[1].y, 50 * 400.0 / 120, 2.0);
  EXPECT_TRUE(screen->OfKind(plat::DrawOp::Clip).size() == 1);
  EXPECT_TRUE(meta->OfKind(plat::DrawOp::Clip).empty());  // metafiles are never clipped
}

TEST_F(ListDrawTest, BackgroundAndClippingFollowTheColourOption) {
  struct Case {
    int option;
    bool fill;
    std::uint32_t colour;
  };
  const Case cases[] = {{-1, false, 0}, {0, true, 0x000000}, {1, true, 0xFFFFFF},
                        {2, true, 0x000000}, {3, true, 0xFFFFFF}};
  for (const Case& c : cases) {
    JImageArray list;
    list.Add(new DrawProbe(JRect(0, 10, 10, 0)));
    plat::CRecordDC dc;
    EXPECT_EQ(list.Draw(&dc, Screen(0, 0, 80, 60), JRect(0, 10, 10, 0), 1, 1, 1, 1, c.option,
                        nullptr),
              1);
    auto fills = dc.OfKind(plat::DrawOp::Fill);
    auto clips = dc.OfKind(plat::DrawOp::Clip);
    ASSERT_EQ(fills.size(), c.fill ? 1u : 0u) << c.option;
    EXPECT_EQ(clips.size(), c.fill ? 1u : 0u) << c.option;
    if (c.fill) {
      EXPECT_EQ(fills[0]->color, c.colour) << c.option;
      EXPECT_EQ(fills[0]->pts[1].x, 80);
      EXPECT_EQ(fills[0]->pts[1].y, 60);
      EXPECT_EQ(clips[0]->pts[1].x, 80);
    }
  }
}

TEST_F(ListDrawTest, NothingToFitReturnsZero) {
  JImageArray empty;
  plat::CRecordDC dc;
  EXPECT_EQ(empty.Draw(nullptr, Screen(0, 0, 10, 10), JRect(0, 1, 1, 0), 1, 1, 1, 1, 0, nullptr),
            0);
  // An empty list with no extent: the background is filled, nothing else.
  EXPECT_EQ(empty.Draw(&dc, Screen(0, 0, 10, 10), JRect(), 1, 1, 1, 1, 0, nullptr), 0);
  EXPECT_EQ(dc.OfKind(plat::DrawOp::Fill).size(), 1u);
  EXPECT_TRUE(dc.OfKind(plat::DrawOp::Clip).empty());

  // A window that truncates to nothing, or a zoom that gives no window.
  JImageArray list;
  auto* probe = new DrawProbe(JRect(0, 1, 1, 0));
  list.Add(probe);
  for (double zoom : {1.0, 0.0, -2.0, std::nan("")}) {
    const double unit = zoom == 1.0 ? 1e-9 : 1.0;
    plat::CRecordDC dc2;
    EXPECT_EQ(list.Draw(&dc2, Screen(0, 0, 10, 10), JRect(0, 1, 1, 0), 1, 1, zoom, unit, 0,
                        nullptr),
              0)
        << zoom;
  }
  EXPECT_EQ(probe->draws, 0);
}

// The unit is lowered when the extent's half-size would not fit in 32 bits; how far the
// extent lies from the origin does not matter, since entities draw relative to its centre.
TEST_F(ListDrawTest, HugeExtentsLowerTheUnitTo32Bits) {
  JImageArray list;
  auto* probe = new DrawProbe(JRect(0, 2e9, 6e9, 0));
  list.Add(probe);
  plat::CRecordDC dc;
  ASSERT_EQ(list.Draw(&dc, Screen(0, 0, 300, 100), JRect(0, 2e9, 6e9, 0), 1, 1, 1, 1.0, 0,
                      nullptr),
            1);
  EXPECT_DOUBLE_EQ(probe->lastScale, 2147483648.0 / 3e9);
  auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->pts[0].x, 0, 0.5);
  EXPECT_NEAR(lines[0]->pts[1].x, 300, 0.5);

  // A 10-unit extent at a zone-prefixed easting keeps a unit of a thousand.
  for (double x0 : {0.0, 3.9e7}) {
    JImageArray near;
    auto* p = new DrawProbe(JRect(x0, 4e6 + 5, x0 + 10, 4e6));
    near.Add(p);
    plat::CRecordDC dc2;
    ASSERT_EQ(near.Draw(&dc2, Screen(0, 0, 300, 150), JRect(x0, 4e6 + 5, x0 + 10, 4e6), 1, 1, 1,
                        1000.0, 0, nullptr),
              1);
    EXPECT_DOUBLE_EQ(p->lastScale, 1000.0) << x0;
    auto drawn = dc2.OfKind(plat::DrawOp::Line);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0]->pts[0].x, 0, 0.5) << x0;
    EXPECT_NEAR(drawn[0]->pts[1].x, 300, 0.5) << x0;
  }
}

TEST_F(ListDrawTest, ScaleFormSkipsHiddenAndReplacesTinyEntities) {
  JImageArray list;
  auto* tiny = new DrawProbe(JRect(10, 10.1, 10.1, 10));
  auto* narrow = new DrawProbe(JRect(20, 20.1, 21, 20));
  auto* outside = new DrawProbe(JRect(500, 510, 510, 500));
  auto* tinyOutside = new DrawProbe(JRect(500, 500.1, 500.1, 500));
  auto* erased = new DrawProbe(JRect(30, 40, 40, 30));
  erased->m_bErase = 1;
  auto* unmeasured = new DrawProbe(JRect());
  for (JImage* e : std::initializer_list<JImage*>{tiny, narrow, outside, tinyOutside, erased,
                                                  unmeasured})
    list.Add(e);
  tiny->m_nColor = 3;
  plat::CRecordDC dc;
  EXPECT_EQ(list.Draw(&dc, JPoint3d(0, 0, 0), JRect(0, 100, 100, 0), 100.0, 0, nullptr), 1);
  EXPECT_EQ(tiny->draws, 0);
  EXPECT_EQ(narrow->draws, 1);
  EXPECT_EQ(outside->draws, 0);
  EXPECT_EQ(erased->draws, 0);
  EXPECT_EQ(unmeasured->draws, 1);  // no extent yet: drawn to learn it
  // Two lines from the probes drawn in full, one diagonal for the tiny entity in its
  // colour; nothing for the tiny one out of view.
  auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 3u);
  int diagonals = 0;
  for (const auto* op : lines)
    if (std::fabs(op->pts[0].x - 1000) < 1.5 && std::fabs(op->pts[1].y - 1010) < 1.5) {
      ++diagonals;
      EXPECT_EQ(op->pen.color, static_cast<std::uint32_t>(0x00FF00));  // colour 3, green
    }
  EXPECT_EQ(diagonals, 1);
  EXPECT_EQ(list.Draw(nullptr, JPoint3d(), JRect(0, 100, 100, 0), 1, 0, nullptr), 0);
}

TEST_F(ListDrawTest, TextsWithoutExtentAskForASecondDrawing) {
  JImageArray list;
  auto* text = new DrawProbe(JRect(), "TEXT");
  auto* other = new DrawProbe(JRect(), "LINE");
  list.Add(other);
  list.Add(text);
  int unmeasured = 0;
  plat::CRecordDC dc;
  list.Draw(&dc, JPoint3d(), JRect(0, 10, 10, 0), 1, 0, &unmeasured);
  EXPECT_EQ(unmeasured, 1);
  EXPECT_EQ(text->draws, 1);

  JImageArray lines;
  lines.Add(new DrawProbe(JRect(), "LINE"));
  unmeasured = 0;
  lines.Draw(&dc, JPoint3d(), JRect(0, 10, 10, 0), 1, 0, &unmeasured);
  EXPECT_EQ(unmeasured, 0);
}

TEST_F(ListDrawTest, BlockReferencesFindTheirDefinitionInTheSameList) {
  JImageArray list;
  auto* def = new JBlockTable();
  def->m_sBlockName = "B";
  def->m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), ""));
  list.Add(def);
  list.Add(new JBlock(JPoint3d(5, 5, 0), "B", JPoint3d(1, 1, 1), 0.0));
  int unmeasured = 0;
  plat::CRecordDC dc;
  list.Draw(&dc, JPoint3d(), JRect(0, 10, 10, 0), 10.0, 0, &unmeasured);
  auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->pts[0].x, 50, 1);
  EXPECT_NEAR(lines[0]->pts[0].y, 50, 1);
  EXPECT_NEAR(lines[0]->pts[1].x, 60, 1);
  EXPECT_EQ(unmeasured, 1);  // a reference learns its extent while it is drawn
}

TEST_F(ListDrawTest, EntityLimitIsASettingAndIsReported) {
  JImageArray list;
  for (int i = 0; i < 60000; ++i) list.Add(new DrawProbe(JRect(0, 10, 10, 0)));
  plat::CRecordDC dc;
  list.Draw(&dc, JPoint3d(), JRect(0, 10, 10, 0), 1, 0, nullptr);
  EXPECT_EQ(dc.OfKind(plat::DrawOp::Line).size(), 50001u);
  EXPECT_EQ(list.m_bDrawIncomplete, 1);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("incomplete"), std::string::npos);
  EXPECT_NE(ui.diagnostics[0].find("9999"), std::string::npos);

  JImageArray::SetDrawLimits(70000, 0);
  EXPECT_EQ(JImageArray::MaxRenderFaces(), JImageArray::kDefaultMaxRenderFaces);  // 0 leaves it
  EXPECT_GE(JImageArray::MaxRenderFaces(), 10000000);  // site terrains are drawn whole
  dc.Clear();
  list.Draw(&dc, JPoint3d(), JRect(0, 10, 10, 0), 1, 0, nullptr);
  EXPECT_EQ(dc.OfKind(plat::DrawOp::Line).size(), 60000u);
  EXPECT_EQ(list.m_bDrawIncomplete, 0);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

// ---- rendering ----

class ListRenderTest : public ListDrawTest {
 protected:
  JRecordRenderer r;
  JRendererScope scope{&r};
  JBoundingBox box;
};

TEST_F(ListRenderTest, OpaqueSolidsComeBeforeTransparentOnesWithPositionNames) {
  JImageArray list;
  list.Add(new CountedSolid(1, 0.5));  // position 0, transparent
  for (int i = 1; i <= 4; ++i) list.Add(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), ""));
  list.Add(new CountedSolid(1));  // position 5
  list.Render(JPoint3d(), box, 0, kRender, 0);
  // Lines in the first pass, then the opaque solid, then the transparent one.
  EXPECT_EQ(r.LoadedNames(), (std::vector<unsigned>{2, 3, 4, 5, 6, 1}));
  auto pushes = r.OfKind(Call::PushName);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0]->v[0], 0);
  EXPECT_EQ(r.OfKind(Call::PopName).size(), 1u);
  EXPECT_EQ(r.OfKind(Call::PushMatrix).size(), r.OfKind(Call::PopMatrix).size());
  EXPECT_EQ(r.CalledLists().size(), 6u);
  EXPECT_EQ(list.m_bRendering, 0);
  EXPECT_EQ(list.m_bRenderIncomplete, 0);
  EXPECT_EQ(r.OfKind(Call::DefaultMaterial).size(), 1u);
}

TEST_F(ListRenderTest, FilledPolylinesWaitForTheSecondPassUnlit) {
  JImageArray list;
  auto* fill = new JPolyLine();
  fill->m_bFill = 1;
  list.Add(fill);
  list.Add(new CountedSolid(1));
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LoadedNames(), (std::vector<unsigned>{2, 1}));
  // The last lighting switch before the polyline's name turns lighting off.
  int lastLighting = -1;
  for (const Call& c : r.calls) {
    if ((c.kind == Call::Enable || c.kind == Call::Disable) && c.v[0] == static_cast<double>(JRenderer::Lighting))
      lastLighting = c.kind == Call::Enable;
    if (c.kind == Call::LoadName && c.v[0] == 1) break;
  }
  EXPECT_EQ(lastLighting, 0);
}

TEST_F(ListRenderTest, SolidPlacementIsAppliedAroundItsList) {
  JImageArray list;
  auto* s = new CountedSolid(1);
  s->m_ptPosition = JPoint3d(1, 2, 3);
  s->m_dAngleZ = M_PI / 2;
  s->m_dScaleX = 2;
  list.Add(s);
  list.Render(JPoint3d(), box, 0, kRender, 0);
  auto t = r.OfKind(Call::Translate);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->v, (std::vector<double>{1000, 2000, 3000}));
  auto rot = r.OfKind(Call::Rotate);
  ASSERT_EQ(rot.size(), 3u);
  EXPECT_NEAR(rot[2]->v[0], 90.0, 1e-9);
  EXPECT_EQ(rot[2]->v[3], 1.0);
  auto sc = r.OfKind(Call::Scale);
  ASSERT_EQ(sc.size(), 1u);
  EXPECT_EQ(sc[0]->v, (std::vector<double>{2, 1, 1}));
}

// A type from outside the library that the pass places as it places solids.
class PlacedProbe : public DrawProbe {
 public:
  PlacedProbe() : DrawProbe(JRect(0, 1, 1, 0), "PLACED-TEST") {}
  void PushPlacement(JRenderer& renderer) const override { renderer.Translate(7, 8, 9); }
};

TEST_F(ListRenderTest, ThePassPlacesWhatTheTypeNameSaysIsPlaced) {
  JImageArray list;
  list.Add(new PlacedProbe());
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), ""));
  {
    const JEntityType type("PLACED-TEST", nullptr, JEntityType::kRenderedPlaced);
    list.Render(JPoint3d(), box, 0, kRender, 0);
    EXPECT_EQ(r.LoadedNames(), (std::vector<unsigned>{2, 1}));
    auto t = r.OfKind(Call::Translate);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->v, (std::vector<double>{7, 8, 9}));
  }
  // Without the type's traits the entity is drawn in list order and never placed.
  r.Clear();
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LoadedNames(), (std::vector<unsigned>{1, 2}));
  EXPECT_TRUE(r.OfKind(Call::Translate).empty());
}

TEST_F(ListRenderTest, ListsCompileOnceAndFreedListsAreGivenBack) {
  JImageArray list;
  for (int i = 0; i < 3; ++i) list.Add(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), ""));
  list.Render(JPoint3d(), box, 0, kRender, 0);
  const std::vector<int> first = r.LiveLists();
  ASSERT_EQ(first.size(), 3u);
  r.Clear();
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LiveLists(), first);  // called, not compiled again
  EXPECT_EQ(r.CalledLists().size(), 3u);
  EXPECT_TRUE(r.deleted.empty());

  // An entity that changed hands its list back; the next pass frees it and compiles anew.
  const int old = list.GetAt(1)->m_nDisplayList;
  list.GetAt(1)->ReleaseDisplayList();
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.deleted, std::vector<int>{old});
  EXPECT_EQ(r.LiveListCount(), 3);

  // Entities that go hand theirs back too: nothing stays behind.
  list.Reset();
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LiveListCount(), 0);
}

TEST_F(ListRenderTest, ListsOfAnotherRendererAreCompiledAgain) {
  JImageArray list;
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), ""));
  list.Add(new CountedSolid(2));
  {
    JRecordRenderer other;
    JRendererScope s(&other);
    list.Render(JPoint3d(), box, 0, kRender, 0);
    EXPECT_EQ(other.LiveListCount(), 2);
  }  // that renderer and its lists are gone
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LiveListCount(), 2);
  EXPECT_EQ(r.CalledLists().size(), 2u);
  EXPECT_EQ(list.m_bRenderIncomplete, 0);
}

TEST_F(ListRenderTest, FaceBudgetLeavesSolidsForLaterAndSaysSo) {
  JImageArray::SetDrawLimits(0, 100000);
  JImageArray list;
  for (int i = 0; i < 120; ++i) list.Add(new CountedSolid(1000));
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(list.m_nFacesLeftOut, 20 * 1000);
  int withList = 0;
  for (int i = 0; i < 120; ++i) withList += list.GetAt(i)->m_nDisplayList != -1;
  EXPECT_EQ(withList, 100);
  EXPECT_EQ(list.GetAt(0)->m_nDisplayList, -1);  // the order runs from the last position
  EXPECT_NE(list.GetAt(119)->m_nDisplayList, -1);
  EXPECT_EQ(list.m_bRenderIncomplete, 1);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "装载 3D 模型");
  EXPECT_EQ(ui.progress[0].total, 12);
  EXPECT_TRUE(ui.progress[0].ended);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("20 solids over the face limit"), std::string::npos);

  JImageArray::SetDrawLimits(0, 200000);
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(list.m_bRenderIncomplete, 0);
  EXPECT_EQ(list.m_nFacesLeftOut, 0);
  EXPECT_GT(list.GetAt(0)->m_nDisplayList, 0);
}

TEST_F(ListRenderTest, CancelEndsThePassWithCompiledListsKept) {
  ui.cancelProgressAtStep = 0;
  JImageArray list;
  for (int i = 0; i < 10001; ++i) list.Add(new CountedSolid(2));
  list.Render(JPoint3d(), box, 0, kRender, 0);
  int withList = 0;
  for (int i = 0; i < list.GetSize(); ++i) withList += list.GetAt(i)->m_nDisplayList != -1;
  EXPECT_EQ(withList, 9999);
  EXPECT_EQ(list.m_bRenderIncomplete, 1);
  EXPECT_EQ(list.m_bRendering, 0);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].steps.size(), 1u);
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_EQ(r.OfKind(Call::PushMatrix).size(), r.OfKind(Call::PopMatrix).size());
}

// A progress host that empties the list when the pass reports progress, as a command
// arriving from the user interface during a pass would.
class ResettingHost : public plat::UiRecorder {
 public:
  bool ProgressStep(int64_t done, const std::string& text) override {
    if (list && list->m_bRendering) {
      sawRendering = true;
      list->Reset();
    }
    return UiRecorder::ProgressStep(done, text);
  }
  JImageArray* list = nullptr;
  bool sawRendering = false;
};

TEST_F(ListRenderTest, AListEmptiedDuringAPassKeepsItsEntitiesUntilThePassEnds) {
  ResettingHost resetting;
  plat::ScopedUiHost scoped(&resetting);
  JImageArray list;
  for (int i = 0; i < 10001; ++i) list.Add(new CountedSolid(2));
  resetting.list = &list;
  list.Render(JPoint3d(), box, 0, kRender, 0);  // the pass walks entities the reset took out
  EXPECT_TRUE(resetting.sawRendering);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.m_bRendering, 0);
  // The entities went after the pass and handed their lists back.
  r.FlushReleased();
  EXPECT_EQ(r.LiveListCount(), 0);
}

TEST_F(ListRenderTest, ExternalReferencesLimitTheirSolids) {
  JDatabase db;
  JXRef on;
  on.m_sName = "site";
  on.m_nSolidLimit = 1;
  db.m_XRefArray.push_back(on);
  JImageArray list;
  for (int i = 0; i < 3; ++i) {
    auto* s = new CountedSolid(1);
    s->m_sXData = "site";
    s->SetDatabase(&db);
    list.Add(s);
  }
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_EQ(r.LoadedNames(), std::vector<unsigned>{1});  // one solid within the limit
  EXPECT_EQ(db.m_XRefArray[0].m_nSolidCount, 3);
  EXPECT_EQ(db.m_nCurMaterial, -1);

  r.Clear();
  list.Render(JPoint3d(), box, 0, kSelect, 0);  // picking skips them entirely
  EXPECT_TRUE(r.LoadedNames().empty());

  db.m_XRefArray[0].m_nDisplayMode = 2;  // every solid drawn and picked
  r.Clear();
  list.Render(JPoint3d(), box, 0, kSelect, 0);
  EXPECT_EQ(r.LoadedNames(), (std::vector<unsigned>{3, 2, 1}));

  db.m_XRefArray[0].m_bOn = 0;
  r.Clear();
  list.Render(JPoint3d(), box, 0, kRender, 0);
  EXPECT_TRUE(r.LoadedNames().empty());
}

TEST_F(ListRenderTest, NoRendererOrNoOffscreenContextDrawsNothing) {
  JImageArray list;
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), ""));
  {
    JRendererScope none(nullptr);
    list.Render(JPoint3d(), box, 0, kRender, 0);
  }
  EXPECT_EQ(list.GetAt(0)->m_nDisplayList, -1);
  EXPECT_EQ(list.m_bRendering, 0);

  plat::CRecordDC dc;
  JBoundingBox fit = list.GetBox();
  list.Render(&dc, JRect(0, 10, 10, 0), JPoint3d(), fit, 1);
  EXPECT_TRUE(dc.ops.empty());
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("snapshot"), std::string::npos);
  list.Render(&dc, JRect(0, 0, 10, 0), JPoint3d(), fit, 1);  // no height: nothing at all
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

}  // namespace
