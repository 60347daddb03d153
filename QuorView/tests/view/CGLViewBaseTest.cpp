#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGLViewBase.h"
#include "QuorView/JSolid.h"

namespace {

// A view with a client area and a count of redraw requests.
class TestView : public CGLViewBase {
 public:
  TestView(int w = 800, int h = 600) {
    InitState(1000.0, 0, 1);
    ReSize(w, h);
  }
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

JSolid* CubeAt(double x, double y, double z, double size) {
  auto* s = new JSolid();
  s->CreateBox(size, size, size, 0);
  s->m_ptPosition = JPoint3d(x, y, z);
  s->TransFace2Position();
  return s;
}

}  // namespace

TEST(CGLViewBase, OrthographicBoxOfAClientSize) {
  JCamera c;
  c.m_dDistance = 1000;
  c.m_vPan = JVector(0, 0, 0, 0);
  JPoint3d lo, hi;
  CGLViewBase::OrthoBox(1000, 500, c, lo, hi);
  EXPECT_DOUBLE_EQ(lo.x, -2000);
  EXPECT_DOUBLE_EQ(hi.x, 2000);
  EXPECT_DOUBLE_EQ(lo.y, -1000);
  EXPECT_DOUBLE_EQ(hi.y, 1000);
  EXPECT_DOUBLE_EQ(lo.z, -5000000);
  EXPECT_DOUBLE_EQ(hi.z, 5000000);
  // Tall window, with pan: the pan is subtracted.
  c.m_vPan = JVector(10, 20, 30, 0);
  CGLViewBase::OrthoBox(500, 1000, c, lo, hi);
  EXPECT_DOUBLE_EQ(lo.x, -1010);
  EXPECT_DOUBLE_EQ(hi.y, 2000 - 20);
  EXPECT_DOUBLE_EQ(lo.z, -5000000 - 30);
}

TEST(CGLViewBase, HistoryRecordsOneCameraPerDragAndGoesBack) {
  TestView v;  // the size change recorded one camera
  ASSERT_EQ(v.m_cameraHistory.GetSize(), 1);
  v.RotateView({100, 100}, {110, 100}, false);
  v.RotateView({100, 100}, {120, 100}, false);
  v.StopRotation();
  v.ZoomView({100, 100}, {110, 90});
  EXPECT_EQ(v.m_cameraHistory.GetSize(), 3);
  const JCamera third = v.m_cameraHistory[2];
  v.PreviousCamera();
  EXPECT_EQ(v.m_cameraHistory.GetSize(), 2);
  EXPECT_TRUE(v.m_camera == [&] {
    JCamera c = third;
    c.m_nAction = v.m_camera.m_nAction;
    return c;
  }());
  EXPECT_GT(v.refreshes, 0);
}

TEST(CGLViewBase, HistoryIsCapped) {
  TestView v;
  for (int i = 0; i < 1000; ++i) {
    v.m_camera.m_dDistance = 1000 + i;
    v.ReSize(800, 600);
  }
  EXPECT_EQ(v.m_cameraHistory.GetSize(), CGLViewBase::kHistoryLimit);
  // The newest are kept.
  EXPECT_DOUBLE_EQ(v.m_cameraHistory[CGLViewBase::kHistoryLimit - 1].m_dDistance, 1999);
}

TEST(CGLViewBase, ZoomPanAndRotateDrags) {
  struct Case {
    CViewPoint to;
    double factor;
  };
  // From (100, 100): right and up zooms in, left or down zooms out, right and down out.
  for (const Case& c : {Case{{110, 90}, 1 / 1.05}, Case{{90, 100}, 1.05},
                        Case{{100, 110}, 1.05}, Case{{110, 110}, 1.05}}) {
    TestView v;
    v.ZoomView({100, 100}, c.to);
    EXPECT_NEAR(v.m_camera.m_dDistance, 1000 * c.factor, 1e-9);
  }

  TestView w;
  w.ZoomView({0, 0}, {10, -10});  // a zoom drag runs
  const double d = w.m_camera.m_dDistance;
  w.ZoomView({5, 5}, 2.0);
  EXPECT_DOUBLE_EQ(w.m_camera.m_dDistance, d);
  w.StopZooming();
  w.ZoomView({5, 5}, 2.0);
  EXPECT_DOUBLE_EQ(w.m_camera.m_dDistance, 2 * d);
  EXPECT_EQ(w.m_bZooming, 0);

  TestView p;
  p.PanView({0, 0}, {100, 0});
  EXPECT_DOUBLE_EQ(p.m_camera.m_vPan.x, 250);
  p.PanView({0, 0}, {100, 40});  // the drag goes on from its last point
  EXPECT_DOUBLE_EQ(p.m_camera.m_vPan.x, 250);
  EXPECT_DOUBLE_EQ(p.m_camera.m_vPan.y, -100);

  TestView r;
  r.m_camera.m_vRotate.z = 358;
  r.RotateView({100, 100}, {110, 100}, false);  // 10 pixels to the right: z grows by 5
  EXPECT_DOUBLE_EQ(r.m_camera.m_vRotate.z, 3);
  TestView a;
  a.m_camera.m_vRotate = JVector(10, 20, 30, 0);
  a.RotateView({100, 100}, {110, 104}, true);  // Alt: y instead of z
  EXPECT_DOUBLE_EQ(a.m_camera.m_vRotate.y, 25);
  EXPECT_DOUBLE_EQ(a.m_camera.m_vRotate.z, 30);
  EXPECT_DOUBLE_EQ(a.m_camera.m_vRotate.x, 12);
}

TEST(CGLViewBase, StandardViewsSetTheAnglesAndRecord) {
  struct Case {
    void (CGLViewBase::*view)();
    double x, y, z;
  };
  for (const Case& c : {Case{&CGLViewBase::TopView, 0, 0, 0},
                        Case{&CGLViewBase::BottomView, -180, 0, 0},
                        Case{&CGLViewBase::FrontView, -90, 0, 0},
                        Case{&CGLViewBase::BackView, -90, 0, -180},
                        Case{&CGLViewBase::LeftView, -90, 0, -90},
                        Case{&CGLViewBase::RightView, -90, 0, 90},
                        Case{&CGLViewBase::AxonView, -45, 0, -45}}) {
    TestView v;
    v.m_camera.m_dDistance = 77;
    (v.*c.view)();
    EXPECT_EQ(v.m_camera.m_vRotate.x, c.x);
    EXPECT_EQ(v.m_camera.m_vRotate.y, c.y);
    EXPECT_EQ(v.m_camera.m_vRotate.z, c.z);
    EXPECT_EQ(v.m_camera.m_dDistance, 77);
    EXPECT_EQ(v.m_cameraHistory.GetSize(), 2);
    EXPECT_EQ(v.refreshes, 1);
  }
  TestView v;
  v.m_camera.m_vPan = JVector(5, 5, 5, 0);
  v.m_camera.m_dDistance = 3;
  v.ResetView();
  EXPECT_EQ(v.m_camera.m_dDistance, 1000);
  EXPECT_EQ(v.m_camera.m_vPan.x, 0);
}

TEST(CGLViewBase, ScreenAndModelPointsRoundTrip) {
  TestView v(640, 480);
  v.m_camera.m_ptTarget = JPoint3d(1500, -200, 30);
  v.m_camera.m_vRotate = JVector(-30, 10, 60, 0);
  for (const auto& q : std::vector<std::pair<int, int>>{{0, 0}, {320, 240}, {639, 1}, {17, 400}}) {
    JPoint3d p;
    v.ScreenToPoint(q.first, q.second, p, 1);
    int x = 0, y = 0;
    v.PointToScreen(p, x, y, 1);
    EXPECT_NEAR(x, q.first, 1) << q.first;
    EXPECT_NEAR(y, 480 - q.second - 1, 1) << q.second;
  }
  // The client centre shows the target.
  JPoint3d c;
  v.ScreenToPoint(320, 240, c, 1);
  EXPECT_NEAR(c.x, 1.5, 0.01);
  EXPECT_NEAR(c.y, -0.2, 0.01);
}

TEST(CGLViewBase, FittingShowsTheWholeModel) {
  TestView v(400, 300);
  v.FitAll();  // an empty drawing: nothing changes
  EXPECT_EQ(v.m_camera.m_dDistance, 1000);
  EXPECT_EQ(v.refreshes, 0);

  v.m_database.m_ImageArray.Add(CubeAt(100, 200, 5, 4));
  v.m_database.m_ImageArray.Add(CubeAt(130, 210, 5, 4));
  v.m_database.m_ImageArray.GetBox();
  v.TopView();
  v.FitAll();
  EXPECT_EQ(v.refreshes, 2);
  // Every corner of the model lies on screen, and the model fills most of one side.
  const JBoundingBox box = v.m_database.m_ImageArray.m_Box;
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (double x : {box.ptMin.x, box.ptMax.x})
    for (double y : {box.ptMin.y, box.ptMax.y}) {
      int sx = 0, sy = 0;
      v.PointToScreen(JPoint3d(x, y, box.ptMax.z), sx, sy, 1);
      minX = std::min(minX, sx), maxX = std::max(maxX, sx);
      minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
  EXPECT_GE(minX, -1);
  EXPECT_LE(maxX, 401);
  EXPECT_GE(minY, -1);
  EXPECT_LE(maxY, 301);
  EXPECT_GT(maxX - minX, 300);

  // The caller's box is not changed by a fit.
  JBoundingBox mine(0, 10, 0, 10, 0, 10);
  v.ZoomWindow(mine);
  EXPECT_DOUBLE_EQ(mine.ptMax.x, 10);
}

TEST(CGLViewBase, FitInATurnedViewKeepsEveryCornerOnScreen) {
  // A 5 km road corridor, 40 m wide and 25 m high, along x; in a turned view the
  // outermost screen points are corners other than the box's minimum and maximum.
  struct Case {
    double x0, y0;
    JVector rotate;
  };
  const Case cases[] = {{0, 0, JVector(-45, 0, -45, 0)},
                        {500000, 3400000, JVector(-45, 0, -45, 0)},
                        {0, 0, JVector(-60, 0, 30, 0)},
                        {500000, 3400000, JVector(-60, 0, 30, 0)},
                        {39500000, 4000000, JVector(-70, 0, -120, 0)}};
  for (const Case& c : cases) {
    TestView v(800, 600);
    v.m_camera.m_vRotate = c.rotate;
    JBoundingBox road(c.x0, c.x0 + 5000, c.y0, c.y0 + 40, 100, 125);
    v.ZoomWindow(road);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int k = 0; k < 8; ++k) {
      const JPoint3d p((k & 1) ? road.ptMax.x : road.ptMin.x, (k & 2) ? road.ptMax.y : road.ptMin.y,
                       (k & 4) ? road.ptMax.z : road.ptMin.z);
      int sx = 0, sy = 0;
      v.PointToScreen(p, sx, sy, 1);
      minX = std::min<double>(minX, sx), maxX = std::max<double>(maxX, sx);
      minY = std::min<double>(minY, sy), maxY = std::max<double>(maxY, sy);
    }
    SCOPED_TRACE(::testing::Message() << "at " << c.x0 << " turned " << c.rotate.z);
    EXPECT_GE(minX, -1);
    EXPECT_LE(maxX, 801);
    EXPECT_GE(minY, -1);
    EXPECT_LE(maxY, 601);
    // The tighter direction touches the edges, centred.
    const double fillX = (maxX - minX) / 800, fillY = (maxY - minY) / 600;
    EXPECT_NEAR(std::max(fillX, fillY), 1.0, 0.01);
    EXPECT_NEAR((minX + maxX) / 2, 400, 4);
    EXPECT_NEAR((minY + maxY) / 2, 300, 4);
  }
}

TEST(CGLViewBase, ZoomWindowOfADraggedRectangle) {
  TestView v(800, 600);
  v.ZoomWindow(CRect(200, 150, 600, 450));  // centred, half each way
  EXPECT_NEAR(v.m_camera.m_dDistance, 625, 1e-9);
  EXPECT_NEAR(v.m_camera.m_vPan.x, 0, 1e-9);
  EXPECT_NEAR(v.m_camera.m_vPan.y, 0, 1e-9);
  // Off centre to the right: the pan moves the window's content left.
  TestView w(800, 600);
  w.ZoomWindow(CRect(500, 250, 700, 350));
  EXPECT_LT(w.m_camera.m_vPan.x, 0);
}

TEST(CGLViewBase, ViewBoxHoldsTheCornersAndCentre) {
  TestView v(200, 100);
  v.TopView();
  JBoundingBox b;
  v.GetViewBox(b);
  // Top view with distance 1000 on a wide window: ±2 by ±1 model units.
  EXPECT_NEAR(b.ptMin.x, -2, 0.02);
  EXPECT_NEAR(b.ptMax.x, 2, 0.02);
  EXPECT_NEAR(b.ptMax.y, 1, 0.02);
}

TEST(CGLViewBase, TrackballTurnsAboutTheDragAxis) {
  TestView v(300, 300);
  JMatrix m, n;
  v.drag_ball(150, 150, 150, 150, m, n);
  EXPECT_TRUE(m == JMatrix());
  v.drag_ball(150, 150, 180, 150, m, n);
  EXPECT_FALSE(m == JMatrix());
}

TEST(CGLViewBase, NavigationCubePiecesAndButtons) {
  JImageArray list;
  CGLViewBase::DrawNavigation(list, JPoint3d(1, 2, 3), 3, 3, 3);
  ASSERT_EQ(list.GetSize(), 26);
  int faces[26];
  for (int i = 0; i < 26; ++i) faces[i] = static_cast<JSolid*>(list.GetAt(i))->m_Faces.GetSize();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(faces[i], 1);
  for (int i = 6; i < 14; ++i) EXPECT_EQ(faces[i], 3);
  for (int i = 14; i < 26; ++i) EXPECT_EQ(faces[i], 2);
  // Panel 0 (z+): the middle third at z = 3 + 1.5, facing +z, counter-clockwise.
  const JFace3d& top = static_cast<JSolid*>(list.GetAt(0))->m_Faces[0];
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(top.m_aVertex[k].m_ptPos.z, 4.5);
    EXPECT_NEAR(std::fabs(top.m_aVertex[k].m_ptPos.x - 1), 0.5, 1e-12);
  }
  const JPoint3d a = top.m_aVertex[0].m_ptPos, b = top.m_aVertex[1].m_ptPos,
                 c = top.m_aVertex[2].m_ptPos;
  EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
  // Every face of every piece faces out of the cube.
  for (int i = 0; i < 26; ++i) {
    const JFace3dArray& fs = static_cast<JSolid*>(list.GetAt(i))->m_Faces;
    for (int f = 0; f < fs.GetSize(); ++f) {
      const JVertexArray& q = fs[f].m_aVertex;
      const JPoint3d u = q[1].m_ptPos - q[0].m_ptPos, w = q[2].m_ptPos - q[0].m_ptPos;
      const JPoint3d nrm(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
      const JPoint3d out = q[0].m_ptPos - JPoint3d(1, 2, 3);
      EXPECT_GT(nrm.x * out.x + nrm.y * out.y + nrm.z * out.z, 0) << i << " " << f;
    }
  }

  JImageArray buttons;
  CGLViewBase::DrawButton(buttons, JPoint3d(0, 0, 0), "范围", 2, 1);
  ASSERT_EQ(buttons.GetSize(), 2);
  EXPECT_EQ(buttons.GetAt(0)->IsA(), "SOLID");
  EXPECT_EQ(buttons.GetAt(1)->IsA(), "TEXT");

  TestView v;
  EXPECT_EQ(v.ButtonLabels(), (std::vector<std::string>{"范围", "窗口", "上一个", "显示边", "关透明"}));
  v.m_nDisplayMode |= 0x100;
  v.m_camera.m_bAntiAliasing = 0;
  EXPECT_EQ(v.ButtonLabels()[3], "隐藏边");
  EXPECT_EQ(v.ButtonLabels()[4], "开透明");
}

TEST(CGLViewBase, PickedNamesResolveToOneWidgetPart) {
  TestView v;
  v.TopView();  // looking down z: the z+ panel is nearest
  v.m_nNaviNameBase = 256;
  CGLViewBase::DrawNavigation(v.m_naviImages, JPoint3d(0, 0, 0), 3, 3, 3);
  v.m_naviImages.Add(CubeAt(0, 0, 0, 3));  // the body
  const int b = 256;
  // A button wins over a cube piece named before it.
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{b + 0, b + 30}), b + 30);
  // Panel z+ (offset 0) against an edge of the bottom (offset 14): the panel is nearer.
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{b + 14, b + 0}), b + 0);
  // The bottom panel (1) against the edge P4-P5 on top (18): the edge.
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{b + 1, b + 18}), b + 18);
  // The body, the tripod and scene names designate nothing.
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{b + 26, b + 27, 3}), -1);
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{}), -1);
  v.m_nNaviNameBase = -1;
  EXPECT_EQ(v.GetSelectNaviButton(CIntArray{b + 30}), -1);
}

TEST(CGLViewBase, WidgetActions) {
  TestView v;
  v.m_nNaviNameBase = 256;
  const int b = 256;
  struct Case {
    int off;
    double x, y, z;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{2, -90, 0, 90}, Case{6, 225, 0, 45},
                        Case{13, -45, 0, 135}, Case{14, 225, 0, 0}, Case{25, 270, 0, 135}}) {
    EXPECT_TRUE(v.ActOnNaviPart(b + c.off));
    EXPECT_EQ(v.m_camera.m_vRotate.x, c.x) << c.off;
    EXPECT_EQ(v.m_camera.m_vRotate.y, c.y) << c.off;
    EXPECT_EQ(v.m_camera.m_vRotate.z, c.z) << c.off;
  }
  EXPECT_FALSE(v.ActOnNaviPart(b + 26));  // body
  EXPECT_FALSE(v.ActOnNaviPart(b + 27));  // tripod
  EXPECT_TRUE(v.ActOnNaviPart(b + 29));
  EXPECT_EQ(v.m_bZoomWindow, 1);
  EXPECT_EQ(v.m_bZoomWindowArmed, 1);
  EXPECT_TRUE(v.ActOnNaviPart(b + 32));
  EXPECT_EQ(v.m_camera.m_bAntiAliasing, 0);

  // The edges button toggles the bit and discards the lists of solids with edges.
  auto* edged = CubeAt(0, 0, 0, 1);
  edged->AddEdge(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0));
  edged->m_nDisplayList = 12345;
  auto* plain = CubeAt(0, 0, 0, 1);
  plain->m_nDisplayList = 54321;
  v.m_database.m_ImageArray.Add(edged);
  v.m_database.m_ImageArray.Add(plain);
  EXPECT_TRUE(v.ActOnNaviPart(b + 31));
  EXPECT_EQ(v.m_nDisplayMode & 0x100, 0x100u);
  EXPECT_EQ(edged->m_nDisplayList, -1);
  EXPECT_EQ(plain->m_nDisplayList, 54321);
  plain->m_nDisplayList = -1;
}

TEST(CGLViewBase, SelectionColoursFollowThePalette) {
  TestView v;
  for (int i = 0; i < 9; ++i) v.m_database.m_ImageArray.Add(CubeAt(i, 0, 0, 1));
  v.m_database.m_aId1 = CIntArray{1, 2, 3, 4, 5, 6, 7, 8, 99};
  v.m_database.m_aId2 = CIntArray{9};
  v.SetSelectJImageColor();
  const int expected[8] = {151, 6, 196, 96, 56, 16, 151, 6};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(v.m_database.m_ImageArray.GetAt(i)->m_nSelectColor, expected[i]);
  EXPECT_EQ(v.m_database.m_ImageArray.GetAt(8)->m_nSelectColor, 151);
  EXPECT_EQ(v.EntityByName(0), nullptr);
  EXPECT_EQ(v.EntityByName(10), nullptr);
}

TEST(CGLViewBase, HitRecordsAreReadByTheirOwnLength) {
  // Records: (1 name: 7), (0 names), (2 names: 9, 10), (1 name: 11).
  const std::vector<std::uint32_t> buf = {1, 0, 0, 7, 0, 0, 0, 2, 0, 0, 9, 10, 1, 0, 0, 11};
  CIntArray names{42};
  EXPECT_TRUE(CGLViewBase::ReadHitRecords(buf.data(), buf.size(), 4, 2048, names));
  EXPECT_EQ(names, (CIntArray{7, 9, 11}));
  // At most maxRecords records.
  EXPECT_TRUE(CGLViewBase::ReadHitRecords(buf.data(), buf.size(), 4, 1, names));
  EXPECT_EQ(names, CIntArray{7});
  // No hit leaves the list; an overflow is reported and leaves it too.
  names = CIntArray{5};
  EXPECT_TRUE(CGLViewBase::ReadHitRecords(buf.data(), buf.size(), 0, 2048, names));
  EXPECT_EQ(names, CIntArray{5});
  EXPECT_FALSE(CGLViewBase::ReadHitRecords(buf.data(), buf.size(), -1, 2048, names));
  EXPECT_EQ(names, CIntArray{5});
  // A count that claims more than the buffer holds stops the reading.
  const std::vector<std::uint32_t> cut = {1, 0, 0, 3, 100, 0, 0, 4};
  EXPECT_TRUE(CGLViewBase::ReadHitRecords(cut.data(), cut.size(), 2, 2048, names));
  EXPECT_EQ(names, CIntArray{3});
}

namespace {
int g_selectRuns = 0;
void CountSelect() { ++g_selectRuns; }
}  // namespace

TEST(CGLViewBase, FrontMostEntityOfAPick) {
  // Hand-laid records (count, nearest, farthest, name): terrain 1 far, building 2 near,
  // label 3 between, a widget part 300 nearest of all.
  const std::vector<std::uint32_t> buf = {1, 900, 990, 1, 1, 200, 400, 2,
                                          1, 500, 500, 3, 1, 10, 10, 300};
  CIntArray names;
  std::vector<std::uint32_t> depths;
  ASSERT_TRUE(CGLViewBase::ReadHitRecords(buf.data(), buf.size(), 4, 2048, names, &depths));
  EXPECT_EQ(names, (CIntArray{1, 2, 3, 300}));
  EXPECT_EQ(depths, (std::vector<std::uint32_t>{900, 200, 500, 10}));
  EXPECT_EQ(CGLViewBase::FrontMost(names, depths, 3), 2);
  EXPECT_EQ(CGLViewBase::FrontMost(CIntArray{3, 1}, {500, 500}, 3), 3);  // ties: the first
  EXPECT_EQ(CGLViewBase::FrontMost(CIntArray{300}, {10}, 3), 0);         // no entity
  EXPECT_EQ(CGLViewBase::FrontMost(CIntArray{}, {}, 3), 0);
}

TEST(CGLViewBase, SelectionChangeRunsTheRegistryFunction) {
  g_selectRuns = 0;
  CGLViewBase::NotifySelectionChanged();  // not registered: nothing happens
  STDGlobeInfo()->AddFunction("QUOR3D_SELECT_SINGLE", &CountSelect);
  CGLViewBase::NotifySelectionChanged();
  EXPECT_EQ(g_selectRuns, 1);
  STDGlobeInfo()->DelFunction("QUOR3D_SELECT_SINGLE", 0);
}
