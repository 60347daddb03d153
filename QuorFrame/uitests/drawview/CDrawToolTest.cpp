// The mouse tools of the drawing view, driven by clicks and drags on a real view.
#include "DrawViewFixture.h"
#include "QuorFrame/ui/CSelectTool.h"
#include "QuorView/JPolyLine.h"
#include "QuorMouseTest.h"

namespace {

// Fixture for the mouse tools: each case starts from three fitted, unselected lines and clicks at
// places given in drawing units, which Pixel() turns into whole client pixels. The active tool is
// the static CDrawTool::c_drawShape, so it belongs to no single view, and a case that draws sets
// it first.
class DrawToolTest : public DrawViewTest {
 protected:
  void SetUp() override {
    DrawViewTest::SetUp();
    // Apart so that no entity's box holds another's points.
    l1 = AddLine(view, 0, 0, 200, 0, 7);
    l2 = AddLine(view, 0, 300, 200, 300, 7);
    l3 = AddLine(view, 400, 0, 600, 300, 7);
    // Init() fits the drawing, so the zoom is read after it. The lines span 600 x 300 units in 400
    // x 300 pixels: the width decides, 600 / 400 x 1.1, about 1.65 units a pixel.
    view->Init();
    z = view->GetZoomLevel();
  }

  void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(view, Qt::LeftButton, mods, at);
  }

  // Allows a millionth of a pixel at the fitted zoom, since the sites' offsets cost some
  // floating-point digits.
  void ExpectPoint(const JPoint3d& got, double x, double y) {
    EXPECT_NEAR(got.x, x, z * 1e-6);
    EXPECT_NEAR(got.y, y, z * 1e-6);
  }

  std::vector<JImage*> Selection() const { return view->GetSelection(); }

  JLine *l1 = nullptr, *l2 = nullptr, *l3 = nullptr;
  double z = 1;
};

TEST_P(DrawToolTest, ClicksSelectAddAndClear) {
  Click(Pixel(100, 0));
  EXPECT_EQ(Selection(), std::vector<JImage*>{l1});
  Click(Pixel(100, 300), Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::vector<JImage*>{l1, l2}));
  // A click on an entity already selected keeps the selection.
  Click(Pixel(50, 0));
  EXPECT_EQ(Selection().size(), 2u);
  // Empty space without Shift empties it, and releasing there selects nothing more.
  Click(Pixel(300, 150));
  EXPECT_TRUE(Selection().empty());
  // Shift and a double click on a selected entity takes it out again.
  Click(Pixel(100, 0));
  // The preceding plain click selects l1 alone, so an empty selection afterwards can only come
  // from the double click taking it out.
  quortest::DoubleClick(view, Qt::LeftButton, Qt::ShiftModifier, Pixel(100, 0));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, Pixel(100, 0));
  EXPECT_TRUE(Selection().empty());
}

TEST_P(DrawToolTest, DraggingASelectedEntityMovesTheWholeSelection) {
  Click(Pixel(100, 0));
  Click(Pixel(100, 300), Qt::ShiftModifier);
  // Client y grows downwards and drawing y upwards, so 20 pixels down gives a negative dy: about
  // -49.5 and -33 units at 1.65 units a pixel.
  const QPoint from = Pixel(100, 0), to = from + QPoint(-30, 20);  // left and down
  const JPoint3d a = view->ClientToDrawing(from), b = view->ClientToDrawing(to);
  const double dx = b.x - a.x, dy = b.y - a.y;
  EXPECT_NEAR(dx, -30 * z, z * 1e-6);
  EXPECT_NEAR(dy, -20 * z, z * 1e-6);
  Drag(from, to);
  ExpectPoint(l1->m_StartPoint, X(0) + dx, Y(0) + dy);
  ExpectPoint(l1->m_EndPoint, X(200) + dx, Y(0) + dy);
  ExpectPoint(l2->m_EndPoint, X(200) + dx, Y(300) + dy);
  // l3 was not selected and must stay where it was.
  ExpectPoint(l3->m_EndPoint, X(600), Y(300));
  EXPECT_EQ(Selection().size(), 2u);
  // What is painted moved with it.
  const QImage img = Grab();
  // Moving entities leaves the view's mapping alone, so Pixel(100, 300) still names the old place
  // of l2's midpoint: ink at the shifted spot, none at the old one.
  EXPECT_GT(InkNear(img, Pixel(100, 300) + QPoint(-30, 20), 1), 0);
  EXPECT_EQ(InkNear(img, Pixel(100, 300) + QPoint(0, 0), 1), 0);
}

TEST_P(DrawToolTest, CtrlDragLeavesACopyBehind) {
  Click(Pixel(100, 0));
  // Off the midpoint: a press on the one selected entity's grip would resize it.
  Drag(Pixel(40, 0), Pixel(40, 0) + QPoint(0, 40), Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(view->GetObjects()->size(), 4u);
  // The new entity is appended to the list. It is the copy that keeps the old coordinates, while
  // l1 itself moves 40 pixels down and stays selected.
  auto* copy = dynamic_cast<JLine*>(view->GetObjects()->back());
  ASSERT_TRUE(copy);
  ExpectPoint(copy->m_StartPoint, X(0), Y(0));
  ExpectPoint(copy->m_EndPoint, X(200), Y(0));
  EXPECT_NEAR(l1->m_StartPoint.y, Y(0) - 40 * z, z * 1e-6);
  EXPECT_EQ(Selection(), std::vector<JImage*>{l1});
}

TEST_P(DrawToolTest, AGripDragMovesThatGripOnlyAndTheCursorShowsIt) {
  Click(Pixel(500, 150));
  ASSERT_EQ(Selection(), std::vector<JImage*>{l3});
  // With l3 selected, its end grip gives the cross, its midpoint the move cursor and empty space
  // the arrow.
  Hover(Pixel(600, 300));
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
  Hover(Pixel(500, 150));
  EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
  Hover(Pixel(300, 250));
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

  const QPoint to = Pixel(600, 300) + QPoint(20, 10);
  Drag(Pixel(600, 300), to);
  ExpectPoint(l3->m_StartPoint, X(400), Y(0));
  // The expected end is the drawing point under the release pixel, not the old end plus an offset:
  // Pixel() yields whole pixels, and the grip lands exactly under the pointer.
  const JPoint3d end = view->ClientToDrawing(to);
  ExpectPoint(l3->m_EndPoint, end.x, end.y);
  EXPECT_GT(InkNear(Grab(), to, 2), 0);
}

TEST_P(DrawToolTest, AViewThatRefusesEditingStillSelects) {
  // With editing off the press still selects l1, but the 50-pixel drag must not move it.
  view->m_bEditEntities = 0;
  Drag(Pixel(100, 0), Pixel(100, 0) + QPoint(50, 50));
  EXPECT_EQ(Selection(), std::vector<JImage*>{l1});
  ExpectPoint(l1->m_StartPoint, X(0), Y(0));
  ExpectPoint(l1->m_EndPoint, X(200), Y(0));
}

TEST_P(DrawToolTest, BandSelectionMeetsTheSameEntitiesEitherWay) {
  // Drawing y points up, so a is the upper left corner and b the lower right; l3 starts at x =
  // 400, beyond the band's 250.
  const QPoint a = Pixel(-20, 330), b = Pixel(250, -20);  // around l1 and l2 only
  Drag(a, b);
  EXPECT_EQ(Selection(), (std::vector<JImage*>{l1, l2}));
  EXPECT_TRUE(view->GetBandRect().isNull());
  // Emptied in between, so the reversed band cannot pass on the selection left by the first.
  Click(Pixel(300, 150));
  ASSERT_TRUE(Selection().empty());
  Drag(b, a);
  EXPECT_EQ(Selection(), (std::vector<JImage*>{l1, l2}));
  // Shift keeps what is selected and adds the band's.
  Drag(Pixel(380, 330), Pixel(620, -20), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::vector<JImage*>{l1, l2, l3}));
}

TEST_P(DrawToolTest, TheLineToolDrawsALineAndAClickOnlySelects) {
  CDrawTool::c_drawShape = shapeLine;
  const QPoint a(250, 60), b(340, 130);
  Drag(a, b);
  ASSERT_EQ(view->GetObjects()->size(), 4u);
  auto* drawn = dynamic_cast<JLine*>(view->GetObjects()->back());
  ASSERT_TRUE(drawn);
  const JPoint3d pa = view->ClientToDrawing(a), pb = view->ClientToDrawing(b);
  ExpectPoint(drawn->m_StartPoint, pa.x, pa.y);
  ExpectPoint(drawn->m_EndPoint, pb.x, pb.y);
  EXPECT_EQ(Selection(), std::vector<JImage*>{drawn});
  // A finished drag leaves the line tool active; only the click without movement below falls back
  // to the selection tool, and it adds no entity.
  EXPECT_EQ(CDrawTool::c_drawShape, shapeLine);
  EXPECT_GT(InkNear(Grab(), (a + b) / 2, 1), 0);

  Click(Pixel(100, 300));
  EXPECT_EQ(view->GetObjects()->size(), 4u);
  EXPECT_EQ(Selection(), std::vector<JImage*>{l2});
  EXPECT_EQ(CDrawTool::c_drawShape, shapeSelection);
}

TEST_P(DrawToolTest, ThePolylineToolAddsVerticesByClickAndFreehand) {
  CDrawTool::c_drawShape = shapePoly;
  const QPoint first(250, 60);
  Click(first);
  ASSERT_EQ(view->GetObjects()->size(), 4u);
  auto* poly = dynamic_cast<JPolyLine*>(view->GetObjects()->back());
  ASSERT_TRUE(poly);
  const JPoint3d p = view->ClientToDrawing(first);
  // The first click already makes three points: two at the click and a third one unit to its
  // right. Every later click adds one.
  ASSERT_EQ(poly->m_Points.GetSize(), 3);
  EXPECT_EQ(poly->m_Points[0].x, p.x);
  EXPECT_EQ(poly->m_Points[1].x, p.x);
  EXPECT_EQ(poly->m_Points[2].x, p.x + 1.0);
  EXPECT_EQ(poly->m_Points[2].y, p.y);
  EXPECT_EQ(Selection(), std::vector<JImage*>{poly});

  Click(QPoint(330, 90));
  EXPECT_EQ(poly->m_Points.GetSize(), 4);
  // Freehand: each move with the button held adds the point under the pointer.
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 140));
  for (int i = 1; i <= 3; ++i) QTest::mouseMove(view, QPoint(300 - 10 * i, 140));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(270, 140));
  // Four points so far, one for the press and release as with a click, and three for the moves to
  // x = 290, 280 and 270: eight, the last at index 7.
  ASSERT_EQ(poly->m_Points.GetSize(), 8);
  const JPoint3d last = view->ClientToDrawing(QPoint(270, 140));
  EXPECT_EQ(poly->m_Points[7].x, last.x);
  EXPECT_EQ(CDrawTool::c_drawShape, shapePoly);

  // A click on the first vertex ends it; the polyline stays.
  Click(first);
  EXPECT_EQ(CDrawTool::c_drawShape, shapeSelection);
  // The closing click adds no vertex of its own. The ink is then looked for at (315, 115), halfway
  // between the vertices at (330, 90) and (300, 140).
  EXPECT_EQ(poly->m_Points.GetSize(), 8);
  EXPECT_GT(InkNear(Grab(), QPoint(315, 115), 2), 0);

  // A double click ends the next one too.
  CDrawTool::c_drawShape = shapePoly;
  Click(QPoint(50, 250));
  quortest::DoubleClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(80, 250));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(80, 250));
  EXPECT_EQ(CDrawTool::c_drawShape, shapeSelection);
  // Three lines and two polylines.
  EXPECT_EQ(view->GetObjects()->size(), 5u);
}

// Deleting the polyline being drawn (or the view holding it) ends the gesture: the next
// click starts a new polyline instead of reaching the deleted one.
TEST_P(DrawToolTest, APolylineDeletedWhileDrawnIsForgotten) {
  CDrawTool::c_drawShape = shapePoly;
  Click(QPoint(250, 60));
  // The first click left the new polyline selected, so clearing deletes the very entity the tool
  // still points to. The tool is found through a static list and outlives both entity and view, so
  // its pointer has to be reset in either case.
  view->OnEditClear();
  EXPECT_EQ(static_cast<CPolyTool*>(CDrawTool::FindTool(shapePoly))->m_pPolyline, nullptr);
  EXPECT_EQ(CDrawTool::c_drawShape, shapeSelection);
  CDrawTool::c_drawShape = shapePoly;
  Click(QPoint(250, 60));
  ASSERT_EQ(view->GetObjects()->size(), 4u);
  // Three points mean a fresh start; a continued polyline would have more.
  EXPECT_EQ(dynamic_cast<JPolyLine*>(view->GetObjects()->back())->m_Points.GetSize(), 3);
  delete view;
  // Keeps the fixture from holding a pointer to the deleted view.
  view = nullptr;
  EXPECT_EQ(static_cast<CPolyTool*>(CDrawTool::FindTool(shapePoly))->m_pPolyline, nullptr);
}

// A plain TEST, because the tool list does not depend on a site. Each shape's value, 0 to 5, is
// also its tool's index in c_tools, and a value without a tool yields null.
TEST(DrawToolList, OneToolOfEachShapeInConstructionOrder) {
  ASSERT_EQ(CDrawTool::c_tools.size(), 6u);
  for (int shape = 0; shape <= 5; ++shape) {
    CDrawTool* tool = CDrawTool::FindTool(static_cast<DrawShape>(shape));
    ASSERT_NE(tool, nullptr) << shape;
    EXPECT_EQ(CDrawTool::c_tools[static_cast<std::size_t>(shape)], tool);
  }
  EXPECT_NE(dynamic_cast<CSelectTool*>(CDrawTool::FindTool(shapeSelection)), nullptr);
  EXPECT_NE(dynamic_cast<CPolyTool*>(CDrawTool::FindTool(shapePoly)), nullptr);
  EXPECT_EQ(CDrawTool::FindTool(static_cast<DrawShape>(9)), nullptr);
}

// Runs every TEST_P above once per entry of kSites, with the site's name as the suffix; GoogleTest
// needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(Sites, DrawToolTest, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
