// The shape interpreter: every command, arcs, bad operands and runaway fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/CShpDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "ShxTestFonts.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

struct Seg {
  double x0, y0, x1, y1;
};

std::vector<Seg> Segs(JImageArray& list) {
  std::vector<Seg> out;
  for (int i = 0; i < list.GetSize(); ++i) {
    JLine* l = dynamic_cast<JLine*>(list[i]);
    if (l) out.push_back({l->m_StartPoint.x, l->m_StartPoint.y, l->m_EndPoint.x, l->m_EndPoint.y});
  }
  return out;
}

// A font of one shape (65) with the given definition, plus any extra SHP text.
std::unique_ptr<CShpFile> Font(const std::string& def, const std::string& extra = "", int modes = 0) {
  return shxfonts::FromShp("*0,4,t\n6,2," + std::to_string(modes) + ",0\n*65,9,S\n" + def + "\n" + extra);
}

std::vector<Seg> DrawDef(const std::string& def, const std::string& extra = "", int modes = 0,
                         tagShpExtents* ext = nullptr) {
  auto font = Font(def, extra, modes);
  EXPECT_NE(font, nullptr);
  JImageArray out;
  tagShpExtents e = CShpDraw::Draw(*font, font->FindShape(65), JPoint3d(0, 0, 0), 1.0, out);
  if (ext) *ext = e;
  return Segs(out);
}

void ExpectSegs(const std::vector<Seg>& got, const std::vector<Seg>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x0, want[i].x0, 1e-9) << what << " #" << i;
    EXPECT_NEAR(got[i].y0, want[i].y0, 1e-9) << what << " #" << i;
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9) << what << " #" << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9) << what << " #" << i;
  }
}

}  // namespace

TEST(CShpDraw, CommandsMoveAndDrawAsDefined) {
  struct Case {
    const char* def;
    std::vector<Seg> segs;
  };
  const Case cases[] = {
      // vectors, pen up and down
      {"1,014,2,010,1,040,0", {{0, 0, 0, 1}, {1, 1, 5, 1}}},
      // code 8 draws with the pen down from the start
      {"8,(-2,-6),010,0", {{0, 0, -2, -6}, {-2, -6, -1, -6}}},
      // code 9: pairs until (0,0)
      {"2,9,(1,1),(2,0),(0,0),1,010,0", {{3, 1, 4, 1}}},
      // code 3 divides, code 4 multiplies
      {"3,2,020,4,4,010,0", {{0, 0, 1, 0}, {1, 0, 3, 0}}},
      // code 3 with 0 leaves the scale (no infinite coordinates)
      {"3,0,010,0", {{0, 0, 1, 0}}},
      // push and pop; a pop from an empty stack changes nothing
      {"5,020,6,014,0", {{0, 0, 2, 0}, {0, 0, 0, 1}}},
      {"6,010,0", {{0, 0, 1, 0}}},
      // code 14 in a font without vertical mode skips the next command only
      {"14,020,010,0", {{0, 0, 1, 0}}},
      {"14,8,(5,5),010,0", {{0, 0, 1, 0}}},
      {"14,9,(5,5),(1,1),(0,0),010,0", {{0, 0, 1, 0}}},
      {"14,10,(1,002),010,0", {{0, 0, 1, 0}}},
      // arcs move the pen to their end: octant arcs (counter-clockwise, clockwise)
      {"2,10,(1,002),1,010,0", {{-1, 1, 0, 1}}},
      {"2,10,(1,082),1,010,0", {{-1, -1, 0, -1}}},
      // bulge arcs: a half circle to (2,0), then a straight group to (2,2)
      {"2,12,(2,0,127),1,010,0", {{2, 0, 3, 0}}},
      {"2,13,(2,0,127),(0,2,0),(0,0),1,010,0", {{2, 2, 3, 2}}},
      // the end byte stops the shape
      {"010,0,010", {{0, 0, 1, 0}}},
  };
  for (const Case& c : cases) ExpectSegs(DrawDef(c.def), c.segs, c.def);
}

TEST(CShpDraw, VerticalFontsRunVerticalOnlyCommands) {
  ExpectSegs(DrawDef("14,020,010,0", "", 1), {{0, 0, 2, 0}, {2, 0, 3, 0}}, "vertical");
}

TEST(CShpDraw, ArcsAreDrawnOnTheirCircle) {
  struct Case {
    const char* def;
    double cx, cy, r, endX, endY;
  };
  const double d0 = (45 + 56 * 45.0 / 256) * M_PI / 180, d1 = (90 + 34 * 45.0 / 256) * M_PI / 180;
  const Case cases[] = {
      {"10,(1,002),0", -1, 0, 1, -1, 1},
      {"10,(2,000),0", -2, 0, 2, 0, 0},  // count 0: the full circle
      {"12,(2,0,127),0", 1, 0, 1, 2, 0},
      // fractional arc from 54.8° to 96° of radius 3
      {"11,(56,34,0,3,012),0", -3 * std::cos(d0), -3 * std::sin(d0), 3, -3 * std::cos(d0) + 3 * std::cos(d1),
       -3 * std::sin(d0) + 3 * std::sin(d1)},
  };
  for (const Case& c : cases) {
    const std::vector<Seg> segs = DrawDef(c.def);
    ASSERT_GE(segs.size(), 2u) << c.def;
    for (const Seg& s : segs) {
      EXPECT_NEAR(std::hypot(s.x1 - c.cx, s.y1 - c.cy), c.r, 1e-9) << c.def;
      EXPECT_NEAR(std::hypot(s.x0 - c.cx, s.y0 - c.cy), c.r, 1e-9) << c.def;
    }
    EXPECT_NEAR(segs.front().x0, 0, 1e-12) << c.def;
    EXPECT_NEAR(segs.back().x1, c.endX, 1e-9) << c.def;
    EXPECT_NEAR(segs.back().y1, c.endY, 1e-9) << c.def;
  }
  // A positive bulge turns counter-clockwise: from (0,0) to (2,0) the arc passes below.
  tagShpExtents e;
  DrawDef("12,(2,0,127),0", "", 0, &e);
  EXPECT_NEAR(e.minPt.y, -1, 1e-9);
  EXPECT_NEAR(e.maxPt.y, 0, 1e-9);
}

TEST(CShpDraw, SubshapesShareTheStateAndStopAtTheDepthLimit) {
  // 66 calls 65 after halving the scale; the halving stays after the call returns.
  ExpectSegs(DrawDef("040,0", "*66,5,C\n3,2,7,65,040,0\n"), {{0, 0, 4, 0}}, "plain");
  auto font = Font("040,0", "*66,5,C\n3,2,7,65,040,0\n*67,5,R\n010,7,67,0\n");
  JImageArray out;
  CShpDraw::Draw(*font, font->FindShape(66), JPoint3d(0, 0, 0), 1.0, out);
  ExpectSegs(Segs(out), {{0, 0, 2, 0}, {2, 0, 4, 0}}, "subshape");

  // A shape that calls itself: one stroke per level, then it stops.
  out.Reset();
  CShpDraw::Draw(*font, font->FindShape(67), JPoint3d(0, 0, 0), 1.0, out);
  EXPECT_EQ(out.GetSize(), CShpDraw::kMaxSubshapeDepth + 1);
}

TEST(CShpDraw, RunawayFontsEndWithFiniteResults) {
  // Eleven shapes, each calling the next 300 times: far beyond any command budget.
  CShpFile font;
  for (int n = 1; n <= 11; ++n) {
    auto s = std::make_unique<CShape>();
    s->m_nNumber = n;
    std::vector<unsigned char> b;
    if (n == 1) b.push_back(2);
    for (int k = 0; k < 300; ++k) {
      b.push_back(7);
      b.push_back(static_cast<unsigned char>(n + 1));
    }
    b.push_back(0x10);
    b.push_back(0);
    s->ReadSpecByteBinary(b.data(), static_cast<int>(b.size()));
    font.m_mapShapes[n] = std::move(s);
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JImageArray out;
  tagShpExtents e = CShpDraw::Draw(font, font.FindShape(1), JPoint3d(0, 0, 0), 1.0, out);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_GT(e.maxPt.x, 0);
  EXPECT_TRUE(std::isfinite(e.maxPt.x));
  EXPECT_EQ(ui.diagnostics.size(), 1u);

  // A shape drawn alone has the lines of one character: a circle that calls itself
  // four times stops there, with a note.
  auto circles = Font("1,10,(4,000),7,65,7,65,7,65,7,65,0");
  out.Reset();
  ui.diagnostics.clear();
  CShpDraw::Draw(*circles, circles->FindShape(65), JPoint3d(0, 0, 0), 1.0, out);
  EXPECT_EQ(out.GetSize(), CShpDraw::kLinesPerCharacter);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("shape 65"), std::string::npos) << ui.diagnostics[0];

  // The scale multiplied past the range of a double: the shape stops, nothing infinite.
  std::string def;
  for (int k = 0; k < 200; ++k) def += "4,255,";
  def += "010,0";
  tagShpExtents big;
  const std::vector<Seg> segs = DrawDef(def, "", 0, &big);
  for (const Seg& s : segs) EXPECT_TRUE(std::isfinite(s.x1) && std::isfinite(s.y1));
  EXPECT_TRUE(std::isfinite(big.maxPt.x));
}

TEST(CShpDraw, TruncatedOperandsEndTheShape) {
  const std::vector<std::vector<unsigned char>> defs = {
      {3}, {4}, {7}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1, 2, 3, 4}, {12, 1, 1}, {13, 1, 1}};
  for (const auto& d : defs) {
    CShpFile font;
    font.m_nEncoding = 0;  // two-byte subshape numbers
    auto s = std::make_unique<CShape>();
    s->m_nNumber = 1;
    s->ReadSpecByteBinary(d.data(), static_cast<int>(d.size()));
    // A stated byte count beyond the bytes held must not be read either.
    s->m_nByteCount = 1000;
    font.m_mapShapes[1] = std::move(s);
    JImageArray out;
    tagShpExtents e = CShpDraw::Draw(font, font.FindShape(1), JPoint3d(0, 0, 0), 1.0, out);
    EXPECT_EQ(out.GetSize(), 0) << int(d[0]);
    EXPECT_EQ(e.minPt.x, 0) << int(d[0]);
    EXPECT_EQ(e.maxPt.x, 0) << int(d[0]);
  }
}

TEST(CShpDraw, YDownSubtractsShapeY) {
  auto font = Font("014,8,(1,2),0");
  JImageArray out;
  tagShpExtents e = CShpDraw::Draw(*font, font->FindShape(65), JPoint3d(10, 10, 3), 2.0, out, 0);
  ExpectSegs(Segs(out), {{10, 10, 10, 8}, {10, 8, 12, 4}}, "y down");
  EXPECT_EQ(e.minPt.y, 4);
  EXPECT_EQ(e.maxPt.x, 12);
  EXPECT_EQ(dynamic_cast<JLine*>(out[0])->m_StartPoint.z, 3);
}

TEST(CShpDraw, NullShapeAndSimpleVector) {
  CShpFile font;
  JImageArray out;
  tagShpExtents e = CShpDraw::Draw(font, nullptr, JPoint3d(1, 2, 0), 1.0, out);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(e.minPt.x, 1);
  EXPECT_EQ(e.maxPt.y, 2);

  // Direction 5 is (-0.5, 1); length 2 at scale 3.
  JPoint3d p = CShpDraw::DrawSimple(JPoint3d(0, 0, 0), 0x25, 3.0, 1, out);
  EXPECT_DOUBLE_EQ(p.x, -3);
  EXPECT_DOUBLE_EQ(p.y, 6);
  EXPECT_EQ(out.GetSize(), 1);
  p = CShpDraw::DrawSimple(p, 0x25, 3.0, 0, out, 0);
  EXPECT_DOUBLE_EQ(p.y, 0);
  EXPECT_EQ(out.GetSize(), 1);
}

TEST(CShpDraw, LineTransformsAlignStretchAndRotate) {
  // One stroke box from (0,0) to (8,4), base at the origin.
  auto make = [](JImageArray& l) {
    l.Reset();
    l.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(8, 4, 0), ""));
  };
  JImageArray l;
  struct Case {
    int h, v;
    double w, a;
    Seg want;
  };
  const Case cases[] = {
      {0, 3, 1, 0, {0, 0, 8, 4}},
      {2, 3, 1, 0, {-8, 0, 0, 4}},    // right end on the base
      {2, 3, 2, 0, {-16, 0, 0, 4}},   // stretched, right end stays
      {1, 1, 1, 0, {-4, -2, 4, 2}},   // centred on the base
      {0, 0, 1, 0, {0, -4, 8, 0}},    // top on the base
      {0, 3, 1, M_PI / 2, {0, 0, -4, 8}},
  };
  for (const Case& c : cases) {
    make(l);
    CShpDraw::TransformShxText(l, JPoint3d(0, 0, 5), c.w, c.a, c.h, c.v);
    ExpectSegs(Segs(l), {c.want}, "h" + std::to_string(c.h) + " v" + std::to_string(c.v));
    EXPECT_EQ(dynamic_cast<JLine*>(l[0])->m_EndPoint.z, 5);
  }
}
