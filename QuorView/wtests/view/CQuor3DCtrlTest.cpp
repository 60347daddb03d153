#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <QLineEdit>
#include <QOpenGLContext>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>

#include "QuorGLTestApp.h"
#include "QuorShots.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/CStlFileReader.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorView/PreviewSnapshot.h"
#include "QuorView/ViewGlobeInfo.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "QuorView/ui/SharedOffscreenGL.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

namespace {

int g_selectRuns = 0, g_xrefRuns = 0;
void CountSelect() { ++g_selectRuns; }
void CountXRef() { ++g_xrefRuns; }

JSolid* Box(double x, double y, double z, double size, int colour = 1) {
  auto* s = new JSolid();
  s->CreateBox(size, size, size, 0);
  s->m_ptPosition = JPoint3d(x, y, z);
  s->TransFace2Position();
  s->m_nColor = colour;
  return s;
}

bool IsBackground(QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; }

// A terrain of n × n cells of one metre (2 n² triangles) from (x0, y0), its height a
// gentle swell of amplitude hill.
JSolid* Terrain(double x0, double y0, int n, double hill, int colour = 3) {
  auto* s = new JSolid();
  auto z = [&](int i, int j) {
    return hill * std::sin(i * 6.283185307179586 / n) * std::cos(j * 3.141592653589793 / n);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const JPoint3d a(x0 + i, y0 + j, z(i, j)), b(x0 + i + 1, y0 + j, z(i + 1, j));
      const JPoint3d c(x0 + i + 1, y0 + j + 1, z(i + 1, j + 1)), d(x0 + i, y0 + j + 1, z(i, j + 1));
      s->AddFace(a, b, c);
      s->AddFace(a, c, d);
    }
  s->m_nColor = colour;
  return s;
}

// How many pixels of a region are not the black background.
int Drawn(const QImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += IsBackground(img.pixel(x, y)) ? 0 : 1;
  return n;
}

class Ctrl3DTest : public ::testing::Test {
 protected:
  // The application must exist before the fixture's widgets.
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override {
    quortest::GLApp();
    g_selectRuns = g_xrefRuns = 0;
    STDGlobeInfo()->AddFunction("QUOR3D_SELECT_SINGLE", &CountSelect);
    STDGlobeInfo()->AddFunction("QR_OPEN_DLG_XREF_RE", &CountXRef);
    ctrl.resize(240, 200);
    ctrl.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (!ctrl.context() || !ctrl.context()->isValid())
      GTEST_SKIP() << "no OpenGL context on this display";
  }
  void TearDown() override {
    CDataFile(ViewGlobeInfo()->GetSettFile())
        .SetData(CGLView::kSettingsSection, CGLView::kMaxFacesKey, JImageArray::kDefaultMaxRenderFaces);
    JImageArray::SetDrawLimits(0, JImageArray::kDefaultMaxRenderFaces);
    STDGlobeInfo()->DelFunction("QUOR3D_SELECT_SINGLE", 0);
    STDGlobeInfo()->DelFunction("QR_OPEN_DLG_XREF_RE", 0);
  }
  // One box in the middle, seen from the top and fitted.
  void ShowBox() {
    JImageArray list;
    list.Add(Box(0, 0, 0, 1));
    ctrl.UpdatePreview(list);
    view().TopView();
    view().FitAll();
    // Zoomed out so that the box takes the middle third and the corners stay free.
    view().m_camera.m_dDistance *= 3;
  }
  CGLView& view() { return *ctrl.m_pGLView; }
  QImage Frame() { return ctrl.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  CQuor3DCtrl ctrl;
};

TEST_F(Ctrl3DTest, DrawsTheModelTheCubeAndTheButtons) {
  ShowBox();
  QImage img = Frame();
  ASSERT_EQ(img.width(), 240);
  EXPECT_FALSE(IsBackground(img.pixel(120, 100)));   // the box
  EXPECT_TRUE(IsBackground(img.pixel(3, 3)));        // nothing in the top-left corner
  EXPECT_GT(Drawn(img, 0, 130, 70, 200), 30);        // the cube and tripod, lower left
  EXPECT_GT(Drawn(img, 200, 100, 240, 200), 30);     // the buttons, lower right
  EXPECT_EQ(view().m_nNaviNameBase, 1 + 256);

  view().m_bShowNavigation = 0;
  view().m_bShowButtons = 0;
  img = Frame();
  EXPECT_EQ(Drawn(img, 0, 150, 60, 200), 0);
  EXPECT_EQ(Drawn(img, 200, 130, 240, 200), 0);
  EXPECT_FALSE(IsBackground(img.pixel(120, 100)));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Ctrl3DTest, ClickPicksTheEntityUnderTheMouseAndEmptySpaceClears) {
  ShowBox();
  Frame();
  ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl, QPoint(120, 100));
  ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl, QPoint(120, 100));
  EXPECT_EQ(view().m_database.m_aId1, CIntArray{1});
  EXPECT_EQ(g_selectRuns, 1);
  EXPECT_EQ(view().m_database.m_ImageArray.GetAt(0)->m_nSelectColor, 151);

  ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl, QPoint(120, 10));
  EXPECT_TRUE(view().m_database.m_aId1.empty());
  EXPECT_EQ(g_selectRuns, 2);
}

TEST_F(Ctrl3DTest, RectangleOverManyObjectsSelectsThemAll) {
  // More objects than a fixed select buffer of 8192 words (2048 records) holds.
  JImageArray list;
  for (int i = 0; i < 60; ++i)
    for (int j = 0; j < 60; ++j) list.Add(Box(i, j, 0, 0.5));
  ctrl.UpdatePreview(list);
  view().TopView();
  view().FitAll();
  view().m_camera.m_dDistance *= 1.2;
  Frame();
  ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(1, 1));
  ctrl.OnMouseMove(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift | CQuor3DCtrl::kLeftDown,
                   QPoint(238, 198));
  EXPECT_TRUE(CQuor3DCtrl::Band().onScreen);
  EXPECT_EQ(CQuor3DCtrl::Band().style, CQuor3DCtrl::kDashedNot);
  EXPECT_EQ(CQuor3DCtrl::Band().mixMode, 10);
  ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(238, 198));
  EXPECT_FALSE(CQuor3DCtrl::Band().onScreen);
  // Every entity is named (the cube pieces under the rectangle come with them).
  auto entities = [this] {
    std::set<int> found;
    for (int name : view().m_database.m_aId1)
      if (name >= 1 && name <= 3600) found.insert(name);
    return found.size();
  };
  EXPECT_EQ(entities(), 3600u);
  EXPECT_EQ(g_selectRuns, 1);

  // A sweep over empty space keeps the selection.
  view().ZoomView(CViewPoint{0, 0}, 0.001);
  CRect empty(0, 0, 10, 10);
  view().m_camera.m_vPan = JVector(1e7, 1e7, 0, 0);
  view().m_bShowNavigation = view().m_bShowButtons = 0;
  view().SweepSelect(empty);
  EXPECT_EQ(entities(), 3600u);
}

TEST_F(Ctrl3DTest, CubePanelAndButtonsAct) {
  // Large enough that the 13-pixel pick square fits inside a face panel (a third of the
  // cube, which takes a tenth of the window).
  ctrl.resize(500, 500);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ShowBox();
  view().m_camera.m_vRotate = JVector(-8, 0, -8, 0);
  Frame();
  // The middle of the z+ panel, where the last frame drew it.
  const double t = 0.6 * view().m_dTripodSize / 1000;
  JPoint3d top = view().m_ptNavigation;
  top.z += t / 2;
  int x = 0, yUp = 0;
  view().PointToScreen(top, x, yUp, 1);
  int y = ctrl.height() - yUp - 1;
  view().Select(x, y, 1, false);
  EXPECT_EQ(view().m_camera.m_vRotate.x, 0);
  EXPECT_EQ(view().m_camera.m_vRotate.z, 0);
  EXPECT_EQ(view().m_nNaviNameBase, -1);
  EXPECT_TRUE(view().m_database.m_aId1.empty());
  EXPECT_EQ(g_selectRuns, 0);

  // The extents button fits the model again after a zoom out.
  view().FitAll();
  Frame();
  const double fitted = view().m_camera.m_dDistance;
  view().m_camera.m_dDistance *= 50;
  Frame();
  const int m = std::min(ctrl.width(), ctrl.height()) / 20;
  int bx = ctrl.width() - m, by = ctrl.height() - m;
  view().Select(bx, by, 0, false);
  EXPECT_NEAR(view().m_camera.m_dDistance, fitted, fitted * 1e-6);
  EXPECT_EQ(g_selectRuns, 0);
}

// A fitted view keeps the whole model inside when its pane changes shape: first shown
// at another size than it was fitted for, or turned from wide to tall and back.
TEST_F(Ctrl3DTest, FittedModelStaysInsideWhenThePaneChangesShape) {
  struct Case {
    int w0, h0, w1, h1;
    double sx, sy;
    bool hiddenFit;  // fitted while the pane was hidden, as a tab not yet shown
  };
  const Case cases[] = {{300, 200, 200, 300, 200, 50, false}, {200, 300, 300, 200, 50, 200, false},
                        {300, 200, 200, 300, 200, 50, true},  {200, 300, 300, 200, 50, 200, true}};
  for (const JPoint3d origin : {JPoint3d(0, 0, 0), JPoint3d(5e5, 4e6, 100)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << " -> " << c.w1 << "x" << c.h1
                                      << (c.hiddenFit ? " hidden" : "") << " at " << origin.x);
      if (c.hiddenFit) ctrl.hide();
      ctrl.resize(c.w0, c.h0);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      JImageArray list;
      auto* slab = new JSolid();
      slab->CreateBox(c.sx, c.sy, 5, 0);
      slab->m_ptPosition = origin;
      slab->TransFace2Position();
      slab->m_nColor = 1;
      list.Add(slab);
      view().m_database.m_ImageArray.Reset();  // empty: the next preview is fitted as a first one
      ctrl.UpdatePreview(list);
      view().m_bShowNavigation = view().m_bShowButtons = 0;
      view().TopView();
      view().FitAll();
      ctrl.resize(c.w1, c.h1);
      ctrl.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
      ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl.width() == c.w1 && ctrl.height() == c.h1; }));
      const QImage img = Frame();
      ASSERT_EQ(img.width(), c.w1);
      EXPECT_FALSE(IsBackground(img.pixel(c.w1 / 2, c.h1 / 2)));
      const JBoundingBox& box = view().m_database.m_ImageArray.m_Box;
      int lo[2] = {1 << 30, 1 << 30}, hi[2] = {-(1 << 30), -(1 << 30)};
      for (int k = 0; k < 8; ++k) {
        const JPoint3d p((k & 1) ? box.ptMax.x : box.ptMin.x, (k & 2) ? box.ptMax.y : box.ptMin.y,
                         (k & 4) ? box.ptMax.z : box.ptMin.z);
        int x = 0, y = 0;
        view().PointToScreen(p, x, y);
        lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
        lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
      }
      EXPECT_GE(lo[0], -2);
      EXPECT_LE(hi[0], c.w1 + 2);
      EXPECT_GE(lo[1], -2);
      EXPECT_LE(hi[1], c.h1 + 2);
      // Fitted, not merely shrunk: the model's long side fills the pane's matching side.
      EXPECT_GE(std::max(double(hi[0] - lo[0]) / c.w1, double(hi[1] - lo[1]) / c.h1), 0.9);
    }
  }
}

// A zoom the user made survives a size change; the extents button, clicked through the
// window, fits the model to the new shape.
TEST_F(Ctrl3DTest, UserZoomSurvivesAResizeAndTheExtentsButtonFitsAgain) {
  ShowBox();  // fitted, then zoomed out by the fixture
  const double zoomed = view().m_camera.m_dDistance;
  ctrl.resize(200, 320);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl.height() == 320; }));
  Frame();
  EXPECT_DOUBLE_EQ(view().m_camera.m_dDistance, zoomed);

  const int m = std::min(ctrl.width(), ctrl.height()) / 20;
  QTest::mouseClick(ctrl.windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                    QPoint(ctrl.width() - m, ctrl.height() - m));
  QTest::qWait(0);
  EXPECT_NEAR(view().m_camera.m_dDistance, zoomed / 3, zoomed * 1e-6);
  EXPECT_EQ(g_selectRuns, 0);
}

TEST_F(Ctrl3DTest, WheelAndDragsMoveTheCamera) {
  ShowBox();
  const double d = view().m_camera.m_dDistance;
  ctrl.OnMouseWheel(0, 120, QPoint(100, 100));
  EXPECT_NEAR(view().m_camera.m_dDistance, d / 1.3, 1e-9);
  ctrl.OnMouseWheel(CQuor3DCtrl::kCtrl, -120, QPoint(100, 100));
  EXPECT_NEAR(view().m_camera.m_dDistance, d / 1.3 * 1.05, 1e-9);

  const double z = view().m_camera.m_vRotate.z;
  ctrl.OnLButtonDown(0, QPoint(100, 100));
  ctrl.OnMouseMove(CQuor3DCtrl::kLeftDown, QPoint(110, 100));
  EXPECT_NEAR(view().m_camera.m_vRotate.z, std::fmod(z + 5 + 360, 360), 1e-9);
  ctrl.OnLButtonUp(0, QPoint(110, 100));
  EXPECT_EQ(view().m_bRotating, 0);
  EXPECT_FALSE(ctrl.m_sCoord.empty());
  EXPECT_EQ(ctrl.m_sCoord.rfind("X ", 0), 0u);

  ctrl.OnMButtonDown(0, QPoint(100, 100));
  const double px = view().m_camera.m_vPan.x;
  ctrl.OnMouseMove(CQuor3DCtrl::kMiddleDown, QPoint(110, 100));
  EXPECT_GT(view().m_camera.m_vPan.x, px);
  ctrl.OnMButtonUp(0, QPoint(110, 100));

  // Window zoom: released 1 pixel from the press nothing happens, 2 pixels away it zooms.
  view().m_bZoomWindow = 1;
  const double before = view().m_camera.m_dDistance;
  ctrl.OnLButtonDown(0, QPoint(100, 100));
  ctrl.OnLButtonUp(0, QPoint(101, 101));
  EXPECT_EQ(view().m_camera.m_dDistance, before);
  view().m_bZoomWindow = 1;
  ctrl.OnLButtonDown(0, QPoint(100, 100));
  ctrl.OnLButtonUp(0, QPoint(140, 130));
  EXPECT_LT(view().m_camera.m_dDistance, before);
  EXPECT_EQ(view().m_bZoomWindow, 0);
}

TEST_F(Ctrl3DTest, KeysOnlyTheLettersAndDelete) {
  EXPECT_EQ(CQuor3DCtrl::CommandOfKey(0x2E), CQuor3DCtrl::kErase);
  EXPECT_EQ(CQuor3DCtrl::CommandOfKey(0x45), CQuor3DCtrl::kExport);
  EXPECT_EQ(CQuor3DCtrl::CommandOfKey(0x49), CQuor3DCtrl::kImport);
  EXPECT_EQ(CQuor3DCtrl::CommandOfKey(0x65), CQuor3DCtrl::kNoCommand);  // keypad 5
  EXPECT_EQ(CQuor3DCtrl::CommandOfKey(0x69), CQuor3DCtrl::kNoCommand);  // keypad 9

  QKeyEvent keypad5(QEvent::KeyPress, Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier);
  QApplication::sendEvent(&ctrl, &keypad5);
  EXPECT_TRUE(ui.fileDialogs.empty());
  QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
  QApplication::sendEvent(&ctrl, &e);  // the dialog is cancelled (no answer queued)
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_FALSE(ui.fileDialogs[0].open);
  EXPECT_EQ(ui.fileDialogs[0].filter, CQuor3DCtrl::kExportFilter);
}

TEST_F(Ctrl3DTest, EraseMarksThePickedEntities) {
  JImageArray list;
  for (int i = 0; i < 3; ++i) list.Add(Box(i * 2, 0, 0, 1));
  ctrl.UpdatePreview(list);
  view().m_database.m_aId1 = CIntArray{1, 3, 99};
  EXPECT_EQ(ctrl.OnCtrlKey(0x2E), CQuor3DCtrl::kErase);
  JImageArray& l = view().m_database.m_ImageArray;
  EXPECT_EQ(l.GetAt(0)->m_bErase, 1);
  EXPECT_EQ(l.GetAt(1)->m_bErase, 0);
  EXPECT_EQ(l.GetAt(2)->m_bErase, 1);
  EXPECT_EQ(l.GetAt(2)->m_nDisplayList, -1);
  EXPECT_TRUE(view().m_database.m_aId1.empty());
  EXPECT_EQ(g_selectRuns, 1);
}

TEST_F(Ctrl3DTest, ExportAndImportReportTheirResults) {
  ShowBox();
  const std::string dir = plat::ProcessTempDir();
  const std::string stl = dir + "/Model.STL";
  ui.fileDialogAnswers.push_back({true, {stl}});
  EXPECT_EQ(ctrl.OnCtrlKey(0x45), CQuor3DCtrl::kExport);
  ASSERT_TRUE(std::filesystem::exists(stl));
  EXPECT_EQ(CDataFile(ViewGlobeInfo()->GetSettFile()).GetData("CQuor3DCtrl", "sDefExt", std::string()),
            ".STL");
  EXPECT_TRUE(ui.messages.empty());

  // Importing the STL reads it: one solid of twelve triangles.
  view().m_database.m_aId1 = CIntArray{1};
  EXPECT_EQ(ctrl.ImportFile(stl), 1);
  ASSERT_EQ(view().m_database.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(static_cast<JSolid*>(view().m_database.m_ImageArray.GetAt(0))->m_Faces.GetSize(), 12);
  EXPECT_TRUE(view().m_database.m_aId1.empty());

  // An unknown extension, a damaged file and a failing writer are said, and the shown
  // drawing stays.
  const std::string bad = dir + "/broken.stl";
  std::ofstream(bad) << "not an stl";
  EXPECT_EQ(ctrl.ImportFile(dir + "/model.xyz"), 0);
  EXPECT_EQ(ctrl.ImportFile(bad), 0);
  EXPECT_EQ(ctrl.ExportFile(dir + "/model.abc"), 0);
  EXPECT_EQ(ctrl.ExportFile(dir + "/no/such/folder/x.dxf"), 0);
  // The DXF writer says why it failed; the control then says the export failed.
  ASSERT_EQ(ui.messages.size(), 5u);
  EXPECT_NE(ui.messages[0].text.find("不支持的文件类型"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("文件读取失败"), std::string::npos);
  EXPECT_NE(ui.messages[2].text.find("不支持的文件类型"), std::string::npos);
  EXPECT_NE(ui.messages[4].text.find("文件保存失败"), std::string::npos);
  EXPECT_EQ(view().m_database.m_ImageArray.GetSize(), 1);
}

TEST_F(Ctrl3DTest, CancelledPlacementDropsTheMovedEntitiesAndTheStaleNames) {
  JImageArray list;
  for (int i = 0; i < 3; ++i) list.Add(Box(i * 2, 0, 0, 1));
  ctrl.UpdatePreview(list);
  CGLView& v = view();
  v.m_aMoveIds = CIntArray{0};
  v.m_nMoveState = -1;
  ctrl.OnMouseMove(0, QPoint(50, 50));  // the first move starts the placement
  EXPECT_EQ(v.m_nMoveState, 0);
  EXPECT_EQ(g_xrefRuns, 1);
  v.m_database.m_aId1 = CIntArray{3};
  v.m_database.m_aId2 = CIntArray{2};
  ctrl.OnRButtonDown(0, QPoint(50, 50));
  EXPECT_EQ(v.m_database.m_ImageArray.GetSize(), 2);
  EXPECT_TRUE(v.m_database.m_aId1.empty());
  EXPECT_TRUE(v.m_database.m_aId2.empty());
  EXPECT_EQ(v.m_nMoveState, -1);
  EXPECT_TRUE(v.m_aMoveIds.empty());
  EXPECT_EQ(g_xrefRuns, 2);
}

TEST_F(Ctrl3DTest, PaintWithoutAViewShowsTheBackgroundAndSaysSoOnce) {
  ctrl.Close();
  QImage a = Frame();
  QImage b = Frame();
  EXPECT_GE(ctrl.m_nBarePaints, 2);
  EXPECT_TRUE(IsBackground(a.pixel(120, 100)));
  EXPECT_TRUE(IsBackground(b.pixel(5, 5)));
  EXPECT_TRUE(ui.messages.empty());
  quortest::DropFontNotices(ui.diagnostics);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(ctrl.OnCtrlKey(0x45), CQuor3DCtrl::kNoCommand);
  EXPECT_TRUE(ui.fileDialogs.empty());
}

TEST_F(Ctrl3DTest, FailedMakeCurrentIsSaidOnceAndTheViewStopsDrawing) {
  QOpenGLWidget hidden;  // never shown: it has no context
  CGLView v(&hidden, 1000.0, 0);
  EXPECT_EQ(v.EnableRC(1), 0);
  EXPECT_EQ(v.EnableRC(1), 0);
  int x = 5, y = 5;
  v.Select(x, y, 0, false);
  EXPECT_FALSE(v.IsUsable());
  quortest::DropFontNotices(ui.diagnostics);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("EnableRC"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Ctrl3DTest, SnapshotsOfTheControlAndOfAPreviewItem) {
  ShowBox();
  Frame();
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ctrl.SaveBitmap(bytes, ""), 1);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  // The temporary file went again; nothing is left in the private folder.
  for (const auto& entry : std::filesystem::directory_iterator(plat::ProcessTempDir()))
    EXPECT_EQ(entry.path().filename().string().find("~previewbmp"), std::string::npos);
  QImage shot;
  ASSERT_TRUE(shot.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"));
  EXPECT_EQ(shot.width(), 240);
  // The snapshot shows the box but neither cube nor buttons.
  EXPECT_FALSE(IsBackground(shot.pixel(119, 99)));
  EXPECT_EQ(Drawn(shot.convertToFormat(QImage::Format_RGB32), 200, 130, 240, 200), 0);
  EXPECT_EQ(Drawn(shot.convertToFormat(QImage::Format_RGB32), 0, 150, 60, 200), 0);

  ImageSetup item;
  item.Database().m_ImageArray.Add(Box(5, 5, 0, 2));
  item.m_bColor = 1, item.m_bBlack = 0;  // white background
  JRect rect(0, 0, 64, 48);
  ASSERT_EQ(CQuor3DCtrl::SaveBitmap(item, "", rect, nullptr), 1);
  ASSERT_GT(item.m_arImage.size(), 2u);
  EXPECT_EQ(item.m_arImage[0], 'B');
  EXPECT_DOUBLE_EQ(item.m_rcImage.Width(), 64);
  EXPECT_DOUBLE_EQ(item.m_rcImage.Height(), 48);
  QImage pic;
  ASSERT_TRUE(pic.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size())));
  EXPECT_EQ(pic.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_NE(pic.pixel(32, 24), qRgb(255, 255, 255));

  ASSERT_EQ(CQuor3DCtrl::SaveBitmap(item, ".JPG", rect, nullptr), 1);
  EXPECT_EQ(item.m_arImage[0], 0xFF);
  EXPECT_EQ(item.m_arImage[1], 0xD8);
  const std::vector<std::uint8_t> kept = item.m_arImage;
  const std::string png = plat::ProcessTempDir() + "/Item.png";
  ASSERT_EQ(CQuor3DCtrl::SaveBitmap(item, png, rect, nullptr), 1);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(item.m_arImage, kept);
  // A file that cannot be written is reported.
  EXPECT_EQ(CQuor3DCtrl::SaveBitmap(item, plat::ProcessTempDir() + "/none/x.png", rect, nullptr), 0);
}

TEST_F(Ctrl3DTest, TheCoresReachTheSnapshotOfAPreviewItemByName) {
  ASSERT_TRUE(PreviewSnapshot::Available());
  ImageSetup item;
  item.Database().m_ImageArray.Add(Box(5e5, 4e6, 0, 20));
  item.m_bColor = 1, item.m_bBlack = 1;
  ImageSetup direct = item;
  JRect rect(0, 0, 72, 56);
  ASSERT_EQ(CQuor3DCtrl::SaveBitmap(direct, "", rect, nullptr), 1);
  // The same renderer: the very same picture, at the size asked for.
  ASSERT_EQ(PreviewSnapshot::Render(item, 72, 56), 1);
  EXPECT_EQ(item.m_arImage, direct.m_arImage);
  EXPECT_DOUBLE_EQ(item.m_rcImage.Width(), 72);
  EXPECT_DOUBLE_EQ(item.m_rcImage.Height(), 56);
  QImage pic;
  ASSERT_TRUE(pic.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size())));
  EXPECT_TRUE(IsBackground(pic.pixel(1, 1)));
  EXPECT_FALSE(IsBackground(pic.pixel(36, 28)));
  // Nothing to draw into: refused, the item keeps its picture.
  const std::vector<std::uint8_t> kept = item.m_arImage;
  EXPECT_EQ(PreviewSnapshot::Render(item, 0, 56), 0);
  EXPECT_EQ(item.m_arImage, kept);
}

// The cores' 3-D snapshots (a run's shaded bitmaps) get their off-screen target from this
// library once a window session runs; without it they fall back to plan pictures.
TEST_F(Ctrl3DTest, TheCoresSnapshotsHaveAnOffscreenTarget) {
  std::unique_ptr<JOffscreenGL> target = JGLRenderer::CreateOffscreen();
  ASSERT_TRUE(target);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(target->Begin(8, 8));
  EXPECT_TRUE(target->End(rgba));
  EXPECT_EQ(rgba.size(), 8u * 8u * 4u);
}

TEST_F(Ctrl3DTest, LargeTerrainIsDrawnAndALoweredFaceLimitIsShownInTheView) {
  JImageArray list;
  list.Add(Terrain(0, 0, 300, 0));  // 180,000 triangles in one solid
  ASSERT_EQ(list.GetAt(0)->GetFaceCount(), 180000);
  ctrl.UpdatePreview(list);
  view().TopView();
  view().FitAll();
  QImage img = Frame();
  EXPECT_GT(Drawn(img, 60, 40, 180, 160), 120 * 120 * 9 / 10);  // the terrain fills the middle
  EXPECT_EQ(Drawn(img, 0, 0, 18, 18), 0);                       // no note in the corner
  EXPECT_EQ(view().m_database.m_ImageArray.m_nFacesLeftOut, 0);

  // The limit is a setting of the view; a frame it cuts says so in the view itself.
  CDataFile(ViewGlobeInfo()->GetSettFile()).SetData(CGLView::kSettingsSection, CGLView::kMaxFacesKey, 100000);
  view().LoadSettings();
  EXPECT_EQ(JImageArray::MaxRenderFaces(), 100000);
  img = Frame();
  EXPECT_EQ(view().m_database.m_ImageArray.m_nFacesLeftOut, 180000);
  EXPECT_GT(Drawn(img, 0, 0, 18, 18), 100);  // the note, top left
  EXPECT_EQ(Drawn(img, 100, 120, 140, 160), 0);  // the cut terrain is not drawn

  // A value that cannot be a limit keeps the default.
  CDataFile(ViewGlobeInfo()->GetSettFile()).SetData(CGLView::kSettingsSection, CGLView::kMaxFacesKey, -5);
  view().LoadSettings();
  EXPECT_EQ(JImageArray::MaxRenderFaces(), JImageArray::kDefaultMaxRenderFaces);
}

TEST_F(Ctrl3DTest, RubberBandIsVisibleOnDarkAndLightBackgrounds) {
  for (int back : {0, 1}) {
    SCOPED_TRACE(back);
    ShowBox();
    view().m_nBackMode = back;
    const QImage before = Frame();
    ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(20, 20));
    ctrl.OnMouseMove(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift | CQuor3DCtrl::kLeftDown,
                     QPoint(200, 170));
    ASSERT_TRUE(CQuor3DCtrl::Band().onScreen);
    const QImage during = Frame();
    // Band pixels: those of the band's top and left edges that stand out from the
    // background the frame had there.
    auto contrast = [](QRgb a, QRgb b) {
      return std::abs(qGray(a) - qGray(b)) > 100;
    };
    int onTop = 0, onLeft = 0;
    for (int x = 30; x < 190; ++x)
      for (int y = 19; y <= 21; ++y) onTop += contrast(before.pixel(x, y), during.pixel(x, y));
    for (int y = 30; y < 160; ++y)
      for (int x = 19; x <= 21; ++x) onLeft += contrast(before.pixel(x, y), during.pixel(x, y));
    EXPECT_GT(onTop, 50);
    EXPECT_GT(onLeft, 40);
    ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(200, 170));
    EXPECT_FALSE(CQuor3DCtrl::Band().onScreen);
  }
}

TEST_F(Ctrl3DTest, SurveyCoordinatesAreLitAsTheOriginAndSlopesKeepTheirShades) {
  auto render = [this](double x0, double y0) {
    JImageArray list;
    list.Add(Terrain(x0, y0, 120, 25));  // hills of ±25 m over 120 m, pure green
    list.Add(Box(x0 + 60, y0 + 60, 30, 10, 7));  // a building with a roof
    ctrl.UpdatePreview(list);
    view().m_bShowNavigation = view().m_bShowButtons = 0;
    view().m_camera.m_vRotate = JVector(-50, 0, -30, 0);
    view().FitAll();
    return Frame();
  };
  const QImage here = render(0, 0);
  const QImage far = render(500000, 3400000);
  ASSERT_EQ(here.size(), far.size());
  long long diff = 0, green = 0, saturated = 0;
  std::set<int> shades;
  for (int y = 0; y < here.height(); ++y)
    for (int x = 0; x < here.width(); ++x) {
      const QRgb a = here.pixel(x, y), b = far.pixel(x, y);
      diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
              std::abs(qBlue(a) - qBlue(b));
      if (qGreen(a) > 8 && qRed(a) < 8 && qBlue(a) < 8) {  // terrain
        ++green;
        saturated += qGreen(a) >= 250;
        shades.insert(qGreen(a));
      }
    }
  const double pixels = static_cast<double>(here.width()) * here.height();
  // The same picture, up to the odd pixel at an edge.
  EXPECT_LT(diff / pixels, 2.0);
  ASSERT_GT(green, pixels / 4);
  EXPECT_LT(saturated, green / 100);
  EXPECT_GT(shades.size(), 40u);
}

TEST_F(Ctrl3DTest, ClickTakesTheFrontEntityAndABandTakesAll) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000, 3400000, 0)}) {
    SCOPED_TRACE(at.x);
    JImageArray list;
    list.Add(Terrain(at.x, at.y, 40, 0));                // 1: the ground
    list.Add(Box(at.x + 20, at.y + 20, 5, 10, 7));       // 2: a building on it
    list.Add(Box(at.x + 20, at.y + 26, 0.5, 1, 2));      // 3: a low marker beside it
    ctrl.UpdatePreview(list);
    view().TopView();
    view().FitAll();
    view().m_camera.m_dDistance *= 1.1;
    Frame();
    int x = 0, yUp = 0;
    // Near the roof's edge: the marker (a metre off) and the ground lie inside the
    // click's pick square too, both below the roof.
    view().PointToScreen(JPoint3d(at.x + 20, at.y + 24.6, 10), x, yUp, 1);
    const int y = ctrl.height() - yUp - 1;
    ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl, QPoint(x, y));
    ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl, QPoint(x, y));
    EXPECT_EQ(view().m_database.m_aId1, CIntArray{2});

    // Erasing after the click removes the building alone.
    EXPECT_EQ(ctrl.OnCtrlKey(0x2E), CQuor3DCtrl::kErase);
    JImageArray& l = view().m_database.m_ImageArray;
    EXPECT_EQ(l.GetAt(0)->m_bErase, 0);
    EXPECT_EQ(l.GetAt(1)->m_bErase, 1);
    EXPECT_EQ(l.GetAt(2)->m_bErase, 0);

    // With the building gone the marker, standing on the ground, is in front there.
    Frame();
    ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl, QPoint(x, y));
    ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl, QPoint(x, y));
    EXPECT_EQ(view().m_database.m_aId1, CIntArray{3});
    // Away from the marker only the ground is under the mouse.
    view().PointToScreen(JPoint3d(at.x + 35, at.y + 35, 0), x, yUp, 1);
    const int y5 = ctrl.height() - yUp - 1;
    ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl, QPoint(x, y5));
    ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl, QPoint(x, y5));
    EXPECT_EQ(view().m_database.m_aId1, CIntArray{1});

    // A band over the lot takes ground and marker.
    ctrl.OnLButtonDown(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(2, 2));
    ctrl.OnMouseMove(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift | CQuor3DCtrl::kLeftDown,
                     QPoint(150, 150));
    ctrl.OnLButtonUp(CQuor3DCtrl::kCtrl | CQuor3DCtrl::kShift, QPoint(150, 150));
    std::set<int> entities;
    for (int name : view().m_database.m_aId1)
      if (name >= 1 && name <= 3) entities.insert(name);
    EXPECT_EQ(entities, (std::set<int>{1, 3}));
  }
}

}  // namespace

// Terrain in tiles, each a solid of its own as a site model has them, seen from above
// and turned: between tiles that share their edges no background shows, far from the
// origin as at it.
TEST_F(Ctrl3DTest, TerrainTilesMeetWithoutCracksAtSurveyCoordinates) {
  ctrl.resize(400, 300);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  auto render = [this](double x0, double y0, const JVector& turn) {
    JImageArray list;
    constexpr int kTiles = 6, kCells = 15;  // 6 × 6 tiles of 15 m
    for (int i = 0; i < kTiles; ++i)
      for (int j = 0; j < kTiles; ++j) {
        JSolid* tile = Terrain(x0 + i * kCells, y0 + j * kCells, kCells, 0);
        list.Add(tile);
      }
    ctrl.UpdatePreview(list);
    view().m_bShowNavigation = view().m_bShowButtons = 0;
    view().m_camera.m_vRotate = turn;
    view().FitAll();
    // Zoomed in, so that a tile spans some 50 pixels and the ground fills the window.
    view().m_camera.m_dDistance *= 0.5;
    return Frame();
  };
  for (const JVector& turn : {JVector(0, 0, 0, 0), JVector(-40, 0, -25, 0)})
    for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)}) {
      SCOPED_TRACE(testing::Message() << at.x << " " << at.y << " turn " << turn.x);
      const QImage img = render(at.x, at.y, turn);
      quortest::SaveShot(img, QString("terrain-tiles-%1-%2").arg(at.x).arg(turn.x));
      // A crack: background with ground on both sides, across or along, within two pixels.
      auto ground = [&img](int x, int y) { return !IsBackground(img.pixel(x, y)); };
      int cracks = 0, drawn = 0;
      for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x) {
          if (ground(x, y)) {
            ++drawn;
            continue;
          }
          const bool across = ground(x - 1, y) && (ground(x + 1, y) || ground(x + 2, y));
          const bool along = ground(x, y - 1) && (ground(x, y + 1) || ground(x, y + 2));
          cracks += across || along;
        }
      EXPECT_GT(drawn, img.width() * img.height() / 2);
      EXPECT_EQ(cracks, 0);
    }
}

namespace {

// The view's buttons in a small window: each label's ink stands inside its button, tall
// enough to read a CJK character and not a blob filling its box.
TEST_F(Ctrl3DTest, ButtonLabelsAreLegibleInASmallView) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)}) {
    SCOPED_TRACE(at.x);
    ctrl.resize(400, 300);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    JImageArray list;
    list.Add(Box(at.x, at.y, 0, 1));
    ctrl.UpdatePreview(list);
    view().TopView();
    view().FitAll();
    view().m_camera.m_dDistance *= 3;
    const QImage img = Frame();
    quortest::SaveShot(img, QString("buttons-400x300-%1").arg(at.x));
    // The buttons are the lit boxes of the right fifth, one above the other.
    const int x0 = img.width() * 4 / 5;
    auto lit = [&img](int x, int y) { return !IsBackground(img.pixel(x, y)); };
    std::vector<std::pair<int, int>> rows;  // first and last row of each button
    for (int y = 0; y < img.height(); ++y) {
      bool any = false;
      for (int x = x0; x < img.width() && !any; ++x) any = lit(x, y);
      if (!any) continue;
      if (!rows.empty() && y == rows.back().second + 1)
        rows.back().second = y;
      else
        rows.push_back({y, y});
    }
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& [top, bottom] : rows) {
      int left = img.width(), right = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = x0; x < img.width(); ++x)
          if (lit(x, y)) left = std::min(left, x), right = std::max(right, x);
      // Label ink: inside the border, brighter than the button's face by far.
      const int face = qGray(img.pixel(left + 3, top + 2));
      int inkTop = img.height(), inkBottom = -1, inkLeft = img.width(), inkRight = -1, ink = 0;
      for (int y = top + 2; y <= bottom - 2; ++y)
        for (int x = left + 2; x <= right - 2; ++x)
          if (qGray(img.pixel(x, y)) > face + 80) {
            ++ink;
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
          }
      ASSERT_GT(ink, 0) << "no label in the button at rows " << top << "-" << bottom;
      const int h = inkBottom - inkTop + 1, w = inkRight - inkLeft + 1;
      EXPECT_GE(h, 10) << "label rows " << inkTop << "-" << inkBottom;
      EXPECT_GE(2 * w, 3 * h) << "a label of two or three characters, " << w << " x " << h;
      EXPECT_LT(ink, w * h / 2) << "a blob of " << w << " x " << h;
    }
  }
}

}  // namespace

namespace {

// Pictures of preview items one after another share one off-screen context and come out
// as each alone would; one begun while another holds the context gets its own.
TEST_F(Ctrl3DTest, PreviewPicturesShareOneOffscreenContext) {
  auto picture = [](double x, double y, int w, int h) {
    ImageSetup item;
    item.Database().m_ImageArray.Add(Box(x, y, 0, 2));
    item.m_bColor = 1, item.m_bBlack = 0;  // white background
    JRect rect(0, 0, w, h);
    QImage pic;
    if (CQuor3DCtrl::SaveBitmap(item, "", rect, nullptr) == 1)
      pic.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size()));
    return pic.convertToFormat(QImage::Format_RGB32);
  };
  const QImage first = picture(5e5, 4e6, 64, 48);
  ASSERT_EQ(first.size(), QSize(64, 48));
  const int made = CSharedOffscreenGL::ContextsMade();
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const QImage other = picture(i, -i, 30 + i, 40);  // another size, another place
    ASSERT_EQ(other.size(), QSize(30 + i, 40));
    EXPECT_EQ(other.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_NE(other.pixel((30 + i) / 2, 20), qRgb(255, 255, 255));
    EXPECT_EQ(picture(5e5, 4e6, 64, 48), first);  // nothing carried over between pictures
  }
  EXPECT_EQ(CSharedOffscreenGL::ContextsMade(), made);

  CSharedOffscreenGL outer, inner;
  ASSERT_TRUE(outer.Begin(8, 8));
  ASSERT_TRUE(inner.Begin(4, 4));  // its own context: the shared one is taken
  EXPECT_EQ(CSharedOffscreenGL::ContextsMade(), made + 1);
  std::vector<std::uint8_t> a, b;
  EXPECT_TRUE(inner.End(b));
  EXPECT_EQ(b.size(), 4u * 4u * 4u);
  EXPECT_TRUE(outer.End(a));
  EXPECT_EQ(a.size(), 8u * 8u * 4u);
}

}  // namespace

namespace {

// A shown window that gets its first 3-D control stays the window the keyboard types
// into: Qt builds such a window's native surface again, and the rebuilt one was left
// inactive, so a person's next keys went nowhere until they clicked it.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 120000) {  // a bound against a hang only
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

TEST(Ctrl3DJoin, AShownWindowKeepsTheKeyboardWhenItsFirst3DControlJoins) {
  quortest::GLApp();
  QWidget top;
  top.resize(320, 240);
  auto* field = new QLineEdit(&top);
  field->setGeometry(4, 4, 200, 24);
  top.show();
  ASSERT_TRUE(WaitFor([&] { return top.windowHandle() && top.windowHandle()->isExposed(); }));
  top.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return top.isActiveWindow(); }));
  field->setFocus();

  auto* ctrl = new CQuor3DCtrl(&top);
  ctrl->setGeometry(4, 40, 200, 150);
  ctrl->show();
  WaitFor([&] { return top.windowHandle() && top.windowHandle()->isExposed(); });
  EXPECT_TRUE(WaitFor([&] { return top.isActiveWindow(); }));
  // A key given to the window, as the keyboard gives it, reaches the field that had focus.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
  QCoreApplication::sendEvent(top.windowHandle(), &press);
  QCoreApplication::sendEvent(top.windowHandle(), &release);
  EXPECT_EQ(field->text(), "k");
}

}  // namespace
