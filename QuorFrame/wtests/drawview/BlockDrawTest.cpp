// A drawing with a mirrored block reference, written and read back by ezdxf, shown in a
// top-level plan view: the block's lines keep their by-block and by-layer line types
// under the drawing's line-type scale, and texts read mirrored where ezdxf says they
// do (the mirrored block's text, turned; a text written backward; one upside down).
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "QuorFrame/ui/CViewDraw.h"
#include "QuorWait.h"
#include "QuorPython.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLineType.h"
#include "QuorView/JText.h"
#include "QuorGLTestApp.h"
#include "QuorWidgetTest.h"

namespace block_draw {

// Writes the drawing about (ox, oy) and prints what ezdxf reads from it: each line of
// the block with the pattern it is drawn in (drawing units, dash first), each text with
// its insertion point and its baseline and up directions on the plan.
const char* const kScript = R"PY(
import ezdxf, json, sys
from ezdxf.math import OCS, Vec3
ox, oy, path = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
doc = ezdxf.new('R2000', setup=False)
doc.header['$LTSCALE'] = 0.5
for name, pat in (('DASHED', [18.0, 12.0, -6.0]), ('CENTER', [50.0, 32.0, -6.0, 6.0, -6.0])):
    doc.linetypes.new(name, dxfattribs={'description': name, 'pattern': pat})
doc.layers.new('DASH', dxfattribs={'linetype': 'DASHED'})
b = doc.blocks.new('B')
b.add_line((0, 0), (100, 0), dxfattribs={'linetype': 'BYBLOCK'})
b.add_line((0, -20), (100, -20), dxfattribs={'layer': 'DASH', 'linetype': 'BYLAYER'})
b.add_text('L', dxfattribs={'height': 10, 'insert': (10, 10), 'rotation': 30})
msp = doc.modelspace()
msp.add_blockref('B', (ox + 100, oy), dxfattribs={'xscale': -1, 'linetype': 'CENTER'})
msp.add_text('L', dxfattribs={'height': 10, 'insert': (ox + 60, oy + 10), 'text_generation_flag': 2})
msp.add_text('L', dxfattribs={'height': 10, 'insert': (ox + 40, oy + 25), 'text_generation_flag': 4})
doc.saveas(path)

doc = ezdxf.readfile(path)
lts = doc.header.get('$LTSCALE', 1.0)
out = {'lines': [], 'texts': []}
def text_fact(t):
    ocs = OCS(t.dxf.extrusion)
    along = ocs.to_wcs(Vec3.from_deg_angle(t.dxf.rotation))
    up = ocs.to_wcs(Vec3.from_deg_angle(t.dxf.rotation + 90))
    flags = t.dxf.get('text_generation_flag', 0)
    if flags & 2: along = -along
    if flags & 4: up = -up
    p = ocs.to_wcs(t.dxf.insert)
    return {'x': p.x, 'y': p.y, 'along': [along.x, along.y], 'up': [up.x, up.y], 'height': t.dxf.height}
for e in doc.modelspace():
    if e.dxftype() == 'INSERT':
        for v in e.virtual_entities():
            if v.dxftype() == 'LINE':
                lt = v.dxf.get('linetype', 'BYLAYER')
                if lt.upper() == 'BYBLOCK': lt = e.dxf.get('linetype', 'BYLAYER')
                if lt.upper() == 'BYLAYER': lt = doc.layers.get(v.dxf.layer).dxf.linetype
                pattern = doc.linetypes.get(lt).simplified_line_pattern()
                s, t = v.dxf.start, v.dxf.end
                out['lines'].append({'x0': s.x, 'y0': s.y, 'x1': t.x, 'y1': t.y,
                                     'pattern': [x * lts * v.dxf.get('ltscale', 1.0) for x in pattern]})
            elif v.dxftype() == 'TEXT':
                out['texts'].append(text_fact(v))
    elif e.dxftype() == 'TEXT':
        out['texts'].append(text_fact(e))
print(json.dumps(out))
)PY";

struct InkSpan {
  bool ink;
  int length;
};

// Runs of ink along a horizontal line between two columns, looking two rows either side.
std::vector<InkSpan> RunsAlongRow(const QImage& img, int x0, int x1, int row, QRgb background) {
  std::vector<InkSpan> runs;
  for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
    bool ink = false;
    for (int y = std::max(0, row - 2); y <= std::min(img.height() - 1, row + 2) && !ink; ++y)
      ink = (img.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu);
    if (runs.empty() || runs.back().ink != ink)
      runs.push_back({ink, 1});
    else
      ++runs.back().length;
  }
  return runs;
}

// True when the whole runs (the first and last are cut by the ends) follow the pattern
// (pixels, dash first) from some phase, in one direction or the other.
bool FollowsPattern(const std::vector<InkSpan>& runs, const std::vector<double>& pattern) {
  if (runs.size() < 3 || pattern.empty()) return false;
  const int n = static_cast<int>(pattern.size());
  for (int dir : {1, -1})
    for (int phase = 0; phase < n; ++phase) {
      bool ok = true;
      for (std::size_t i = 1; i + 1 < runs.size() && ok; ++i) {
        const int j = ((phase + dir * static_cast<int>(i)) % n + n) % n;
        ok = runs[i].ink == (j % 2 == 0) && std::fabs(runs[i].length - pattern[static_cast<std::size_t>(j)]) <= 3.0;
      }
      if (ok) return true;
    }
  return false;
}

class BlockDrawTest : public ::testing::TestWithParam<JPoint3d> {
 protected:
  void SetUp() override {
    quortest::GLApp();
    JLineTypes::Clear();
  }
  void TearDown() override { JLineTypes::Clear(); }
};

TEST_P(BlockDrawTest, MirroredBlockAsEzdxfReadsIt) {
  const JPoint3d o = GetParam();
  const std::string path = quortest::FreshDir("blockdraw") + "/mirrored.dxf";
  std::string json;
  ASSERT_EQ(quortest::RunPython(kScript, {std::to_string(o.x), std::to_string(o.y), path}, json), 0)
      << json;
  const QJsonObject facts = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  ASSERT_EQ(facts["lines"].toArray().size(), 2) << json;
  ASSERT_EQ(facts["texts"].toArray().size(), 3) << json;

  JDatabase db;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
  EXPECT_DOUBLE_EQ(db.m_dLineTypeScale, 0.5);

  CViewDraw view(nullptr);
  view.resize(700, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, quortest::kStateWaitMs));
  view.SetImages(db, 1);
  JRect r(o.x - 10, o.y + 30, o.x + 110, o.y - 30);  // the upside-down text hangs from y 25
  view.SetImagesRect(r);
  quortest::Settle();
  const QImage img = view.window()->grab().toImage();
  quortest::SaveShot(img, QString("mirrored-block-%1").arg(o.x));
  const QRgb bg = img.pixel(2, 2);
  const QPointF a = view.DrawingToClient(JPoint3d(o.x, o.y, 0));
  const QPointF b = view.DrawingToClient(JPoint3d(o.x + 100, o.y, 0));
  const double k = (b.x() - a.x()) / 100;  // pixels a drawing unit
  ASSERT_GT(k, 3.0);

  for (const QJsonValue& v : facts["lines"].toArray()) {
    const QJsonObject line = v.toObject();
    SCOPED_TRACE(("line at y " + QString::number(line["y0"].toDouble() - o.y)).toStdString());
    std::vector<double> pattern;
    for (const QJsonValue& p : line["pattern"].toArray()) pattern.push_back(p.toDouble() * k);
    ASSERT_FALSE(pattern.empty());
    const QPointF p0 = view.DrawingToClient(JPoint3d(line["x0"].toDouble(), line["y0"].toDouble(), 0));
    const QPointF p1 = view.DrawingToClient(JPoint3d(line["x1"].toDouble(), line["y1"].toDouble(), 0));
    const int left = static_cast<int>(std::ceil(std::min(p0.x(), p1.x()))) + 1;
    const int right = static_cast<int>(std::max(p0.x(), p1.x())) - 1;
    const std::vector<InkSpan> runs = RunsAlongRow(img, left, right, static_cast<int>(std::lround(p0.y())), bg);
    std::string seen;
    for (const InkSpan& run : runs) seen += (run.ink ? "+" : "-") + std::to_string(run.length) + " ";
    EXPECT_TRUE(FollowsPattern(runs, pattern)) << "runs " << seen;
  }

  // Ink of a text in the cell its baseline and up directions give it, against the two
  // cells it would take turned over or written the other way.
  auto inkIn = [&](const QJsonObject& t, double s0, double s1, double t0, double t1) {
    const double h = t["height"].toDouble();
    const QJsonArray al = t["along"].toArray(), up = t["up"].toArray();
    int n = 0;
    for (double s = s0; s <= s1; s += 0.02)
      for (double u = t0; u <= t1; u += 0.02) {
        const double x = t["x"].toDouble() + h * (s * al[0].toDouble() + u * up[0].toDouble());
        const double y = t["y"].toDouble() + h * (s * al[1].toDouble() + u * up[1].toDouble());
        const QPointF q = view.DrawingToClient(JPoint3d(x, y, 0));
        const int px = static_cast<int>(q.x()), py = static_cast<int>(q.y());
        if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
          n += (img.pixel(px, py) & 0xFFFFFFu) != (bg & 0xFFFFFFu);
      }
    return n;
  };
  for (const QJsonValue& v : facts["texts"].toArray()) {
    const QJsonObject t = v.toObject();
    SCOPED_TRACE(("text at x " + QString::number(t["x"].toDouble() - o.x)).toStdString());
    const int cell = inkIn(t, 0.0, 0.6, 0.0, 1.0);
    EXPECT_GT(cell, 100);
    EXPECT_LT(inkIn(t, 0.05, 0.6, -0.8, -0.1), cell / 20);  // turned over (the line below kept out)
    EXPECT_LT(inkIn(t, -0.6, -0.05, 0.05, 1.0), cell / 20);  // not mirrored
    // An L: its stem stands at the insertion point, its foot runs along the baseline.
    EXPECT_GT(inkIn(t, 0.0, 0.15, 0.4, 0.7), 4);
    EXPECT_EQ(inkIn(t, 0.35, 0.6, 0.4, 0.7), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, BlockDrawTest,
                         ::testing::Values(JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)));

}  // namespace block_draw
