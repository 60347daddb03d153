// A drawing's own line types and its by-layer and by-block colours and line types, read
// from a file ezdxf wrote and drawn on a recording device, against what ezdxf's drawing
// add-on resolves for every line of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JLineType.h"
#include "platform/DrawDevice.h"
#include "platform/UiHooks.h"

namespace drawing_styles {

// Lines 40 units long, one every 10 units up; inside the block, one every 4 units.
// Each line prints as: its height above the origin, ezdxf's colour and the pattern
// ezdxf's drawing strokes it with (on and off lengths in drawing units, none: solid).
const char* kScript = R"PY(
import sys, ezdxf
from ezdxf.addons.drawing.properties import RenderContext
path, ox, oy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
doc.header["$LTSCALE"] = 2.0
# DASHED as this file has it, far finer than the suite's own file; QV_OWN only here.
doc.linetypes.new("DASHED", dxfattribs={"description": "own dashes", "pattern": [0.75, 0.5, -0.25]})
doc.linetypes.new("QV_OWN", dxfattribs={"description": "file only", "pattern": [3.0, 2.0, -0.5, 0.0, -0.5]})
doc.layers.add("L_RED", color=1, linetype="DASHED")
doc.layers.add("L_BLUE", color=5, linetype="QV_OWN")
blk = doc.blocks.new("B")
blk.add_line((0, 0), (40, 0), dxfattribs={"layer": "0", "color": 0, "linetype": "BYBLOCK"})
blk.add_line((0, 4), (40, 4), dxfattribs={"layer": "0"})
blk.add_line((0, 8), (40, 8), dxfattribs={"layer": "L_RED"})
blk.add_line((0, 12), (40, 12), dxfattribs={"layer": "L_RED", "color": 0, "linetype": "BYBLOCK"})
msp = doc.modelspace()
msp.add_line((ox, oy), (ox + 40, oy), dxfattribs={"layer": "L_RED"})
msp.add_line((ox, oy + 10), (ox + 40, oy + 10), dxfattribs={"color": 3, "linetype": "QV_OWN", "ltscale": 0.5})
msp.add_line((ox, oy + 20), (ox + 40, oy + 20), dxfattribs={"layer": "L_BLUE"})
msp.add_line((ox, oy + 30), (ox + 40, oy + 30), dxfattribs={"layer": "L_BLUE", "linetype": "CONTINUOUS", "color": 2})
ins = msp.add_blockref("B", (ox, oy + 40), dxfattribs={"layer": "L_BLUE", "color": 6, "linetype": "DASHED"})
ins2 = msp.add_blockref("B", (ox, oy + 60), dxfattribs={"layer": "L_RED"})
doc.saveas(path)

ctx = RenderContext(doc)
ctx.set_current_layout(msp)
def show(e):
    p = ctx.resolve_all(e)
    pattern = [v * p.linetype_scale for v in p.linetype_pattern]
    print("line %.6f %s %s" % (e.dxf.start.y - oy, p.color[:7],
                                ",".join("%.9g" % v for v in pattern) or "solid"))
for e in msp:
    if e.dxftype() == "LINE":
        show(e)
    else:
        ctx.push_state(ctx.resolve_all(e))
        for v in e.virtual_entities():
            show(v)
        ctx.pop_state()
)PY";

struct Expected {
  std::string colour;           // "#rrggbb"
  std::vector<double> pattern;  // on, off, on, ...; empty: solid
};

std::map<long, Expected> PeerLines(const std::string& out) {
  std::map<long, Expected> lines;
  std::istringstream in(out);
  std::string word, colour, pattern;
  double y = 0;
  while (in >> word) {
    if (word != "line") continue;
    in >> y >> colour >> pattern;
    Expected e{colour, {}};
    if (pattern != "solid") {
      std::istringstream p(pattern);
      std::string v;
      while (std::getline(p, v, ',')) e.pattern.push_back(std::stod(v));
    }
    lines[std::lround(y)] = e;
  }
  return lines;
}

std::string Hex(std::uint32_t bgr) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return text;
}

struct InkRun {
  double from, to;
};

// The inked pieces recorded along the device row y, joined where they touch, in x order;
// a dot is a piece without length.
std::vector<InkRun> InkAlong(const plat::CRecordDC& dc, double y, std::string& colour) {
  std::vector<InkRun> pieces;
  colour.clear();
  for (const plat::DrawOp& op : dc.ops) {
    if (op.kind != plat::DrawOp::Line && op.kind != plat::DrawOp::Dot) continue;
    const plat::DrawPoint a = op.pts.front(), b = op.pts.back();
    if (std::fabs(a.y - y) > 0.5 || std::fabs(b.y - y) > 0.5) continue;
    pieces.push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
    colour = Hex(op.pen.color);
  }
  std::sort(pieces.begin(), pieces.end(), [](const InkRun& a, const InkRun& b) { return a.from < b.from; });
  std::vector<InkRun> runs;
  for (const InkRun& r : pieces) {
    if (!runs.empty() && r.from <= runs.back().to + 1e-9)
      runs.back().to = std::max(runs.back().to, r.to);
    else
      runs.push_back(r);
  }
  return runs;
}

TEST(DrawingStyles, FileLineTypesAndByLayerAndByBlockAsEzdxfResolvesThem) {
  constexpr double kScale = 10.0;  // device units per drawing unit
  for (const JPoint3d o : {JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)}) {
    SCOPED_TRACE(o.x);
    const std::string path = quortest::FreshDir("styles") + "/styles.dxf";
    std::string out;
    ASSERT_EQ(quortest::RunPython(kScript, {path, std::to_string(o.x), std::to_string(o.y)}, out), 0)
        << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << out;
    const std::map<long, Expected> expected = PeerLines(out);
    ASSERT_EQ(expected.size(), 12u) << out;

    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    EXPECT_DOUBLE_EQ(db.m_dLineTypeScale, 2.0);
    bool defined = false;
    ASSERT_NE(db.m_LineTypes.Find("qv_own", defined), nullptr);
    EXPECT_EQ(db.m_LineTypes.Find("QV_OWN", defined)->elements, (std::vector<double>{2.0, -0.5, 0.0, -0.5}));
    EXPECT_EQ(db.m_LineTypes.Find("CONTINUOUS", defined), nullptr);
    EXPECT_TRUE(defined);

    plat::CRecordDC dc;
    const JRect view(o.x - 10, o.y + 100, o.x + 50, o.y - 10);
    ASSERT_EQ(db.m_ImageArray.Draw(&dc, o, view, kScale, 0, nullptr), 1);

    for (const auto& [y, want] : expected) {
      SCOPED_TRACE("line at " + std::to_string(y) + " " + want.colour);
      std::string colour;
      const std::vector<InkRun> runs = InkAlong(dc, y * kScale, colour);
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(colour, want.colour);
      EXPECT_NEAR(runs.front().from, 0, 1.0);
      if (want.pattern.empty()) {
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_NEAR(runs[0].to, 40 * kScale, 1.0);
        continue;
      }
      double period = 0;
      for (double v : want.pattern) period += v;
      ASSERT_GE(runs.size(), static_cast<std::size_t>(40 / period) * want.pattern.size() / 2);
      // Dash i and the gap after it, in order from the start point; a dot is a point.
      double at = 0;
      for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        const double on = want.pattern[(2 * i) % want.pattern.size()] * kScale;
        const double off = want.pattern[(2 * i + 1) % want.pattern.size()] * kScale;
        EXPECT_NEAR(runs[i].from, at, 1.5) << "dash " << i;
        EXPECT_NEAR(runs[i].to - runs[i].from, on, on == 0 ? 1e-9 : 1.5) << "dash " << i;
        at += on + off;
      }
    }
  }
}

// The styles scope: the drawing's own types before the suite's file, by-layer values
// through the layer, and nothing resolved outside every scope.
TEST(DrawingStyles, LookUpOrderAndScope) {
  JLayerArray layers;
  layers.push_back(JLayer("Walls", "Walls", 3, "OWN_DASH"));
  JLineTypeTable own;
  own.Set("own_dash", JLinePattern{{2, -1}});
  own.Set("Solid_Here", JLinePattern{{5}});
  JLine line(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "walls");
  line.m_nColor = 256;
  line.m_sLineType = "BYLAYER";
  line.m_dLineTypeScale = 0.5;
  EXPECT_EQ(JDrawingStyles::ColourOf(line), 256);
  EXPECT_EQ(JDrawingStyles::LineTypeOf(line), "CONTINUOUS");
  EXPECT_EQ(JDrawingStyles::PatternOf(line), nullptr);
  {
    JDrawingStyles styles;
    styles.layers = &layers;
    styles.lineTypes = &own;
    styles.lineTypeScale = 4;
    const JDrawingStylesScope scope(styles);
    EXPECT_EQ(JDrawingStyles::ColourOf(line), 3);
    EXPECT_EQ(JDrawingStyles::LineTypeOf(line), "OWN_DASH");
    ASSERT_NE(JDrawingStyles::PatternOf(line), nullptr);
    EXPECT_EQ(JDrawingStyles::PatternOf(line)->elements, (std::vector<double>{2, -1}));
    EXPECT_DOUBLE_EQ(JDrawingStyles::PatternScaleOf(line), 2.0);
    // Defined here without a gap: solid, even where the suite's file has dashes.
    line.m_sLineType = "solid_here";
    EXPECT_EQ(JDrawingStyles::PatternOf(line), nullptr);
    line.m_sLineType = "BYBLOCK";
    EXPECT_EQ(JDrawingStyles::LineTypeOf(line), "CONTINUOUS");
    line.m_nColor = 0;
    EXPECT_EQ(JDrawingStyles::ColourOf(line), 0);
    line.m_sLayer = "no such layer";
    line.m_nColor = 256;
    EXPECT_EQ(JDrawingStyles::ColourOf(line), 256);
  }
  EXPECT_EQ(JDrawingStyles::Current().layers, nullptr);
  EXPECT_DOUBLE_EQ(JDrawingStyles::Current().lineTypeScale, 1.0);
}

}  // namespace drawing_styles
