#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorEzdxfDrawing.h"
#include "QuorGLTestApp.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/ui/CViewCtrl.h"
#include "UiRecorder.h"

namespace {

struct Sent {
  unsigned message;
  std::uintptr_t first;
  void* second;
};

class ViewCtrlTest : public ::testing::Test {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override {
    quortest::GLApp();
    ctrl.resize(100, 100);
    ctrl.m_notifyParent = [this](unsigned m, std::uintptr_t a, void* b) { sent.push_back({m, a, b}); };
    // Entities spanning 100 × 50 units.
    item.Database().m_ImageArray.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(100, 50, 0), "0"));
    item.m_bFitAll = 1;
    ctrl.UpdatePreview(item);
    ctrl.Init();
  }
  ImageSetup item;
  CViewCtrl ctrl;
  std::vector<Sent> sent;
};

TEST(CViewCtrlStates, ViewStateTable) {
  struct Case {
    int colour, black, state;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{0, 0, 3}}) {
    EXPECT_EQ(CViewCtrl::GetViewStateByColor(c.colour, c.black), c.state);
    int colour = -1, black = -1;
    CViewCtrl::GetColorByViewState(colour, black, c.state);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(black, c.black);
  }
  int colour = -1, black = -1;
  CViewCtrl::GetColorByViewState(colour, black, 7);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(black, 0);
}

TEST_F(ViewCtrlTest, FitsWithAMarginAndCentres) {
  EXPECT_NEAR(ctrl.GetZoomLevel(), 1.03, 1e-9);
  ctrl.m_ptMouse = QPoint(50, 50);
  const JPoint3d c = ctrl.GetMouseCurrentPoint();
  EXPECT_NEAR(c.x, 50, 1e-9);
  EXPECT_NEAR(c.y, 25, 1e-9);
}

TEST_F(ViewCtrlTest, WheelZoomsAboutTheMouseAndDragPans) {
  const double z = ctrl.GetZoomLevel();
  ctrl.m_ptMouse = QPoint(30, 70);
  const JPoint3d before = ctrl.GetMouseCurrentPoint();
  ctrl.OnWheel(120, QPoint(30, 70), false);
  EXPECT_NEAR(ctrl.GetZoomLevel(), z / 1.5, 1e-9);
  const JPoint3d after = ctrl.GetMouseCurrentPoint();
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  ctrl.OnWheel(-120, QPoint(30, 70), true);
  EXPECT_NEAR(ctrl.GetZoomLevel(), z / 1.5 * 1.05, 1e-9);
  // Outside the client area the zoom is refused.
  ctrl.m_ptMouse = QPoint(300, 10);
  EXPECT_EQ(ctrl.SetZoomLevel(2), 0);

  const double zoom = ctrl.GetZoomLevel();
  const double left = ctrl.m_rcWorld.left;
  ctrl.OnLButtonDown(QPoint(40, 40));
  ctrl.OnMouseMove(QPoint(50, 40));
  ctrl.OnLButtonUp(QPoint(50, 40));
  EXPECT_NEAR(ctrl.m_rcWorld.left, left - 10 * zoom, 1e-9);
  EXPECT_EQ(ctrl.m_nMouseState, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ViewCtrlTest, RectangleDragTellsTheParent) {
  QLabel info;
  ctrl.m_pInfoWnd = &info;
  ctrl.m_nRectMode = 1;
  int x0 = 0, y0 = 0;
  // The client points of plan (0, 0) and (10, 5).
  const double zoom = ctrl.GetZoomLevel();
  const double left = ctrl.m_rcWorld.left, bottom = ctrl.m_rcWorld.bottom;
  x0 = static_cast<int>(std::lround((0 - left) / zoom));
  y0 = static_cast<int>(std::lround(100 - (0 - bottom) / zoom));
  const int x1 = static_cast<int>(std::lround((10 - left) / zoom));
  const int y1 = static_cast<int>(std::lround(100 - (5 - bottom) / zoom));
  ctrl.OnLButtonDown(QPoint(x0, y0));
  EXPECT_EQ(ctrl.m_nRectMode, 2);
  ctrl.OnMouseMove(QPoint(x1, y1));
  ctrl.OnLButtonUp(QPoint(x1, y1));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, 32863u);
  EXPECT_EQ(sent[0].second, &ctrl);
  JRect rc;
  ASSERT_EQ(ctrl.GetRect(rc), 1);
  EXPECT_NEAR(rc.minPoint().x, 0, zoom);
  EXPECT_NEAR(rc.minPoint().y, 0, zoom);
  EXPECT_NEAR(rc.maxPoint().x, 10, zoom);
  EXPECT_NEAR(rc.maxPoint().y, 5, zoom);
  EXPECT_FALSE(info.text().isEmpty());

  ctrl.OnRButtonDown(QPoint(1, 1));
  ctrl.OnLButtonDblClk(QPoint(1, 1));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].message, CViewCtrl::kRightButtonDown);
  EXPECT_EQ(sent[1].second, nullptr);
  EXPECT_EQ(sent[2].message, CViewCtrl::kLeftDoubleClick);

  CViewCtrl empty;
  JRect none;
  EXPECT_EQ(empty.GetRect(none), 0);
  EXPECT_EQ(empty.SetRect(JRect(1, 4, 3, 2)), 1);
  ASSERT_EQ(empty.GetRect(none), 1);
  EXPECT_NEAR(none.Width(), 2, 1e-4);
  EXPECT_NEAR(none.Height(), 2, 1e-4);
  EXPECT_EQ(empty.m_pRectLine->m_Points.GetSize(), 5);
}

TEST_F(ViewCtrlTest, PaintsTheItemOnItsBackground) {
  ctrl.m_nViewState = 1;  // colours on white
  QImage white = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(white.pixel(2, 2), qRgb(255, 255, 255));
  int ink = 0;
  for (int y = 0; y < white.height(); ++y)
    for (int x = 0; x < white.width(); ++x) ink += white.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 20);  // the diagonal line
  ctrl.m_nViewState = 2;  // white on black
  QImage black = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(black.pixel(2, 2), qRgb(0, 0, 0));
}

// ---- the preview beside ezdxf's own drawing of the same file ----

// A drawing with its own line types, lines by layer and by block (in two references),
// 3-D faces over a text and a solid hatch with a round hole; every line 40 units long.
const char* kStyledDrawing = R"PY(
import sys, ezdxf
path, ox, oy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
doc.header["$LTSCALE"] = 2.0
doc.linetypes.new("DASHED", dxfattribs={"description": "own dashes", "pattern": [0.75, 0.5, -0.25]})
doc.linetypes.new("QV_OWN", dxfattribs={"description": "file only", "pattern": [3.0, 2.0, -0.5, 0.0, -0.5]})
doc.layers.add("L_RED", color=1, linetype="DASHED")
doc.layers.add("L_BLUE", color=5, linetype="QV_OWN")
blk = doc.blocks.new("B")
blk.add_line((0, 0), (40, 0), dxfattribs={"layer": "0", "color": 0, "linetype": "BYBLOCK"})
blk.add_line((0, 4), (40, 4), dxfattribs={"layer": "0"})
blk.add_line((0, 8), (40, 8), dxfattribs={"layer": "L_RED"})
msp = doc.modelspace()
msp.add_line((ox, oy), (ox + 40, oy), dxfattribs={"layer": "L_RED"})
msp.add_line((ox, oy + 10), (ox + 40, oy + 10), dxfattribs={"color": 3, "linetype": "QV_OWN", "ltscale": 0.5})
msp.add_line((ox, oy + 20), (ox + 40, oy + 20), dxfattribs={"layer": "L_BLUE"})
msp.add_line((ox, oy + 30), (ox + 40, oy + 30), dxfattribs={"layer": "L_BLUE", "linetype": "CONTINUOUS", "color": 2})
msp.add_blockref("B", (ox, oy + 40), dxfattribs={"layer": "L_BLUE", "color": 6, "linetype": "DASHED"})
msp.add_blockref("B", (ox, oy + 60), dxfattribs={"layer": "L_RED"})
msp.add_text("UNDER THE FACES", dxfattribs={"height": 3, "color": 2, "insert": (ox + 52, oy + 14)})
msp.add_3dface([(ox + 50, oy, 5), (ox + 90, oy, 6), (ox + 90, oy + 30, 7)])
msp.add_3dface([(ox + 50, oy, 5), (ox + 90, oy + 30, 7), (ox + 50, oy + 30, 6)])
hatch = msp.add_hatch(color=1)
hatch.paths.add_polyline_path([(ox + 50, oy + 40), (ox + 90, oy + 40), (ox + 90, oy + 70), (ox + 50, oy + 70)], flags=1)
hatch.paths.add_edge_path(flags=0).add_arc((ox + 70, oy + 55), 6, 0, 360)
doc.saveas(path)
)PY";

constexpr int kSide = 880;        // pixels of both pictures
constexpr double kPerUnit = 8.0;  // pixels per drawing unit: the window is 110 units

bool Ink(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) > 90; }

struct Runs {
  std::vector<int> dashes;  // lengths of the inked runs of 5 pixels and more
  int dots = 0;             // inked runs shorter than that: a line type's dots
  int longest = 0;
  int r = 0, g = 0, b = 0;  // mean colour of the ink
};

// The inked runs along the picture row of drawing height y between two columns: the row
// of the most ink within two pixels of where y maps.
Runs RowRuns(const QImage& img, double yPixel, int x0, int x1) {
  Runs best;
  int bestInk = -1;
  for (int y = static_cast<int>(std::lround(yPixel)) - 2; y <= std::lround(yPixel) + 2; ++y) {
    if (y < 0 || y >= img.height()) continue;
    Runs runs;
    int ink = 0, run = 0;
    long r = 0, g = 0, b = 0;
    for (int x = x0; x <= x1 + 1; ++x) {
      const bool on = x <= x1 && Ink(img.pixel(x, y));
      if (on) {
        ++ink, ++run;
        r += qRed(img.pixel(x, y)), g += qGreen(img.pixel(x, y)), b += qBlue(img.pixel(x, y));
      } else if (run > 0) {
        if (run >= 5)
          runs.dashes.push_back(run);
        else
          ++runs.dots;
        runs.longest = std::max(runs.longest, run);
        run = 0;
      }
    }
    if (ink > bestInk) {
      bestInk = ink;
      if (ink > 0) runs.r = r / ink, runs.g = g / ink, runs.b = b / ink;
      best = runs;
    }
  }
  return best;
}

double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The share of inked pixels in a rectangle of the picture.
double InkShare(const QImage& img, int x0, int y0, int x1, int y1) {
  int ink = 0, all = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x, ++all) ink += Ink(img.pixel(x, y));
  return all ? static_cast<double>(ink) / all : 0;
}

class PreviewAgainstEzdxf : public ::testing::TestWithParam<JPoint3d> {
 protected:
  static void SetUpTestSuite() { quortest::GLApp(); }

  // The preview control's picture of the window (-10, -10)-(100, 100) about o, shown as
  // a window of its own; also saved beside the peer's for a person to look at.
  QImage Preview(const std::string& dxf, const JPoint3d& o, const std::string& png) {
    ImageSetup item;
    EXPECT_EQ(JDatabaseDxf::ReadDxf(item.Database(), dxf), 1);
    CViewCtrl ctrl;
    ctrl.resize(kSide, kSide);
    ctrl.m_nViewState = 0;  // colours on black
    ctrl.UpdatePreview(item);
    ctrl.m_rcWorld = JRect(o.x - 10, o.y + 100, o.x + 100, o.y - 10);
    ctrl.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    const QImage img = ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.save(QString::fromStdString(png));
    return img;
  }
};

TEST_P(PreviewAgainstEzdxf, LineTypesLayersBlocksFacesAndHatches) {
  const JPoint3d o = GetParam();
  const std::string dir = quortest::FreshDir("preview-ezdxf");
  const std::string dxf = dir + "/styled.dxf", peerPng = dir + "/ezdxf.png";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kStyledDrawing, {dxf, std::to_string(o.x), std::to_string(o.y)}, out), 0) << out;
  const int rc = quortest::EzdxfPicture(dxf, peerPng, o.x - 10, o.y - 10, o.x + 100, o.y + 100, kSide, kSide, out);
  if (rc == 3) GTEST_SKIP() << "python3-matplotlib is missing (scripts/setup installs it)";
  ASSERT_EQ(rc, 0) << out;
  const QImage peer = QImage(QString::fromStdString(peerPng)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(peer.width(), kSide);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const QImage mine = Preview(dxf, o, dir + "/preview.png");
  if (const char* keep = std::getenv("QUOR_KEEP_PICTURES")) {
    mine.save(QString(keep) + "/preview.png");
    peer.save(QString(keep) + "/ezdxf.png");
  }
  auto col = [](double x) { return static_cast<int>(std::lround((x + 10) * kPerUnit)); };
  auto row = [](double y) { return (100 - y) * kPerUnit; };

  // Every line: the same colour, solid or dashed alike, dashes of the same length.
  for (double y : {0.0, 10.0, 20.0, 30.0, 40.0, 44.0, 48.0, 60.0, 64.0, 68.0}) {
    SCOPED_TRACE("line at " + std::to_string(y));
    const Runs a = RowRuns(mine, row(y), col(0) + 2, col(40) - 2);
    const Runs b = RowRuns(peer, row(y), col(0) + 2, col(40) - 2);
    ASSERT_FALSE(b.dashes.empty());
    EXPECT_NEAR(a.r, b.r, 60);
    EXPECT_NEAR(a.g, b.g, 60);
    EXPECT_NEAR(a.b, b.b, 60);
    const bool solid = b.dashes.size() == 1;
    EXPECT_EQ(a.dashes.size() == 1, solid) << a.dashes.size() << " against " << b.dashes.size();
    if (solid) continue;
    EXPECT_NEAR(Median(a.dashes), Median(b.dashes), 2.5);
    EXPECT_NEAR(static_cast<double>(a.dashes.size()), static_cast<double>(b.dashes.size()),
                0.15 * b.dashes.size() + 1);
    // Dots (QV_OWN has one between each two dashes) are points of the pen's width; the
    // peer's rendering loses one now and then where a dot falls between two pixels.
    EXPECT_NEAR(a.dots, b.dots, 0.25 * b.dots + 1) << a.dots << " dots against " << b.dots;
    if (b.dots > 0) EXPECT_GE(a.dots, static_cast<int>(a.dashes.size()) - 1);
  }

  // The 3-D faces are their edges: the inside of the faces shows the text and little else.
  const double facesMine = InkShare(mine, col(51), row(29), col(89), row(1));
  const double facesPeer = InkShare(peer, col(51), row(29), col(89), row(1));
  EXPECT_LT(facesMine, 0.2);
  EXPECT_NEAR(facesMine, facesPeer, 0.1);
  const double textMine = InkShare(mine, col(52), row(17), col(75), row(14));
  EXPECT_GT(textMine, 0.05);
  EXPECT_GT(InkShare(peer, col(52), row(17), col(75), row(14)), 0.05);

  // The hatch fills its ring and leaves its hole open, as ezdxf draws it: no line of
  // the fill runs across the hole.
  const double inHole = InkShare(mine, col(66), row(59), col(74), row(51));
  EXPECT_LE(inHole, InkShare(peer, col(66), row(59), col(74), row(51)) + 0.002);
  for (const auto& [x, y, filled] : {std::tuple{70.0, 55.0, false}, std::tuple{55.0, 45.0, true},
                                     std::tuple{70.0, 66.0, true}, std::tuple{85.0, 55.0, true}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const QRgb m = mine.pixel(col(x), static_cast<int>(row(y))), p = peer.pixel(col(x), static_cast<int>(row(y)));
    EXPECT_EQ(Ink(p), filled);
    EXPECT_EQ(Ink(m), filled);
    if (filled) EXPECT_GT(qRed(m), 200);
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, PreviewAgainstEzdxf,
                         ::testing::Values(JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)));

}  // namespace
