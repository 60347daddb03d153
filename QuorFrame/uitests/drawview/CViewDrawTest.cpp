// The drawing view driven as a user drives it: fit, wheel zoom, pan, window zoom,
// picking, the status read-out, what it paints, the clipboard, files and printing.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DrawViewFixture.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"

namespace {

// Expected rectangle (left, top, right, bottom) against the view's, to a millionth of
// a pixel at the view's own zoom.
// Entity extents are widened by a hundred-thousandth of a unit, hence the tolerance.
void ExpectRect(const JRect& got, double l, double t, double r, double b, double zoom) {
  const double tol = zoom * 1e-5;
  EXPECT_NEAR(got.left, l, tol);
  EXPECT_NEAR(got.top, t, tol);
  EXPECT_NEAR(got.right, r, tol);
  EXPECT_NEAR(got.bottom, b, tol);
}

}  // namespace

// A 1000 x 500 frame fitted into 400 x 300 pixels: 2.5 units a pixel, times the margin.
TEST_P(DrawViewTest, FitCentresTheDrawingWithAMarginAndPaintsItsLines) {
  AddLine(view, 0, 0, 1000, 0);
  AddLine(view, 1000, 0, 1000, 500);
  AddLine(view, 1000, 500, 0, 500);
  AddLine(view, 0, 500, 0, 0);
  AddLine(view, 0, 250, 1000, 250);
  view->Init();
  const double z = 2.5 * 1.1;
  EXPECT_NEAR(view->GetZoomLevel(), z, z * 1e-7);
  ExpectRect(view->m_rcImages, X(500) - 200 * z, Y(250) + 150 * z, X(500) + 200 * z,
             Y(250) - 150 * z, z);

  // The middle line runs along the middle row; the space between the lines is empty.
  const QImage img = Grab();
  ASSERT_EQ(img.width(), kW);
  const int row = Pixel(0, 250).y();
  EXPECT_NEAR(row, 150, 1);
  int inked = 0;
  for (int x = Pixel(0, 0).x() + 5; x < Pixel(1000, 0).x() - 5; ++x)
    inked += InkNear(img, QPoint(x, row), 1) > 0;
  EXPECT_EQ(inked, Pixel(1000, 0).x() - Pixel(0, 0).x() - 10);
  EXPECT_EQ(InkNear(img, Pixel(250, 125), 10), 0);
  EXPECT_EQ(InkNear(img, Pixel(750, 375), 10), 0);
  // The frame's corners are drawn where the mapping puts them.
  for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 500}, {0, 500}})
    EXPECT_GT(InkNear(img, Pixel(x, y), 1), 0) << x << "," << y;
}

// Zoomed in to a millimetre and a half a pixel, a line is drawn on the pixel column its
// coordinates map to, however far the site lies from the origin.
TEST_P(DrawViewTest, ZoomedInLinesStayOnTheirPixels) {
  AddLine(view, 0, 0, 1000, 500);
  AddLine(view, 500.2, 250.0, 500.2, 250.3, 7);
  view->Init();
  JRect r(X(499.9), Y(250.3), X(500.5), Y(250.0));
  view->SetImagesRect(r);
  EXPECT_NEAR(view->GetZoomLevel(), 0.0015, 0.0015 * 1e-6);
  const QImage img = Grab();
  const QPointF want = view->DrawingToClient(JPoint3d(X(500.2), Y(250.15), 0));
  const int row = static_cast<int>(want.y());
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    if ((img.pixel(x, row) & 0xFFFFFF) == 0xFFFFFF) {
      if (first < 0) first = x;
      last = x;
    }
  EXPECT_NEAR(first, want.x(), 1.0);
  EXPECT_NEAR(last, want.x(), 1.0);
}

TEST_P(DrawViewTest, ResizingKeepsTheShownRectangle) {
  AddLine(view, 0, 0, 1000, 500);
  view->Init();
  const JRect shown = view->m_rcImages;
  view->resize(kW + 100, kH - 50);
  quortest::Settle();
  EXPECT_TRUE(view->m_rcImages == shown);
}

TEST_P(DrawViewTest, FitOfAnEmptyViewPutsTheOriginAtTheCentre) {
  view->Init();
  EXPECT_NEAR(view->GetZoomLevel(), 1.1, 1e-12);
  ExpectRect(view->m_rcImages, -220, 165, 220, -165, 1.1);
}

TEST_P(DrawViewTest, WheelZoomsAboutThePointer) {
  AddLine(view, 0, 0, 1000, 500);
  view->Init();
  struct Case {
    int delta;
    Qt::KeyboardModifiers mods;
    double factor;
  };
  for (const Case& c :
       {Case{120, Qt::NoModifier, 1 / 1.5}, Case{120, Qt::ControlModifier, 1 / 1.05},
        Case{-120, Qt::NoModifier, 1.5}, Case{-120, Qt::ControlModifier, 1.05}}) {
    const QPoint at(97, 211);
    const double before = view->GetZoomLevel();
    const JPoint3d under = view->ClientToDrawing(at);
    Wheel(at, c.delta, c.mods);
    EXPECT_NEAR(view->GetZoomLevel(), before * c.factor, before * 1e-9);
    const JPoint3d still = view->ClientToDrawing(at);
    EXPECT_NEAR(still.x, under.x, before * 1e-6);
    EXPECT_NEAR(still.y, under.y, before * 1e-6);
  }
  // A pointer outside the client area changes nothing.
  const JRect keep = view->m_rcImages;
  Wheel(QPoint(kW + 20, 10), 120);
  EXPECT_TRUE(view->m_rcImages == keep);
}

// Zooming in for ever used to reach a level of 0, from which nothing zoomed out again;
// out for ever grew without end. The level stays within a billion times the drawing's
// size either way, and the view answers the wheel again at once.
TEST_P(DrawViewTest, ZoomStopsAtItsLimitsAndComesBack) {
  AddLine(view, 0, 0, 1000, 500);
  view->Init();
  const QPoint at(200, 150);
  const JPoint3d centre = view->ClientToDrawing(at);
  for (int i = 0; i < 2500; ++i) Wheel(at, 120);
  const double finest = view->GetZoomLevel();
  EXPECT_NEAR(finest, 1000 * 1e-9, 1000 * 1e-9 * 0.02);
  EXPECT_NEAR(view->ClientToDrawing(at).x, centre.x, 1e-3);
  Wheel(at, -120);
  EXPECT_NEAR(view->GetZoomLevel(), finest * 1.5, finest * 0.05);
  for (int i = 0; i < 2500; ++i) Wheel(at, -120);
  const double coarsest = view->GetZoomLevel();
  EXPECT_NEAR(coarsest, 1000 * 1e9, 1000 * 1e9 * 1e-6);
  Wheel(at, 120);
  EXPECT_NEAR(view->GetZoomLevel(), coarsest / 1.5, coarsest * 1e-6);
  EXPECT_EQ(view->SetZoomLevel(std::nan("")), 0);
}

TEST_P(DrawViewTest, DraggingPansTheDrawingWithThePointer) {
  AddLine(view, 0, 0, 1000, 500);
  view->Init();
  const double z = view->GetZoomLevel();
  // Middle button: 100 pixels right and 40 down move the view 100 z left and 40 z up.
  JRect before = view->m_rcImages;
  Drag(QPoint(150, 100), QPoint(250, 140), Qt::MiddleButton);
  ExpectRect(view->m_rcImages, before.left - 100 * z, before.top + 40 * z, before.right - 100 * z,
             before.bottom + 40 * z, z);
  EXPECT_FALSE(view->m_bPanning);
  // With the tools off the left button pans too, from where it went down.
  view->m_bUseTools = 0;
  before = view->m_rcImages;
  Drag(QPoint(300, 200), QPoint(260, 180));
  ExpectRect(view->m_rcImages, before.left + 40 * z, before.top - 20 * z, before.right + 40 * z,
             before.bottom - 20 * z, z);
  // The drawn line follows: its start is 60 pixels right and 20 down of where it was.
  EXPECT_GT(InkNear(Grab(), Pixel(0, 0), 1), 0);
}

TEST_P(DrawViewTest, WindowZoomShowsTheAskedRectangleWhole) {
  AddLine(view, 0, 0, 1000, 500);
  view->Init();
  JRect want(X(100), Y(300), X(300), Y(200));  // 200 x 100: the width decides, 0.5 a pixel
  view->SetImagesRect(want);
  ExpectRect(view->m_rcImages, X(100), Y(250) + 75, X(300), Y(250) - 75, 0.5);
  JRect invalid(X(1), Y(1), X(1), Y(1));
  invalid.left = X(5);  // right < left: not a rectangle
  const JRect keep = view->m_rcImages;
  view->SetImagesRect(invalid);
  EXPECT_TRUE(view->m_rcImages == keep);
}

TEST_P(DrawViewTest, ClickPicksTheTopmostEntityUnderThePointer) {
  JLine* first = AddLine(view, 0, 0, 1000, 500);
  JLine* second = AddLine(view, 0, 500, 1000, 0);
  AddLine(view, 0, 0, 10, 0);
  view->Init();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, Pixel(500, 250));
  ASSERT_EQ(view->GetSelection().size(), 1u);
  EXPECT_EQ(view->GetSelection()[0], second);
  EXPECT_EQ(view->ObjectAt(JPoint3d(X(100), Y(50), 0)), second);  // inside both boxes
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, Pixel(1000, 500));
  EXPECT_TRUE(view->IsSelected(second));
  EXPECT_EQ(view->GetSelection().size(), 1u) << "the top entity again";
  EXPECT_EQ(view->ObjectAt(JPoint3d(X(500), Y(600), 0)), nullptr);
  (void)first;
}

// The distance between two picked points is the drawing's, whatever the site.
TEST_P(DrawViewTest, PointsUnderThePointerMeasureTheDrawing) {
  AddLine(view, 0, 0, 300, 400);
  view->Init();
  const JPoint3d a = view->GetMouseCurrentPoint(Pixel(0, 0));
  const JPoint3d b = view->GetMouseCurrentPoint(Pixel(300, 400));
  const double z = view->GetZoomLevel();
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 500.0, 2 * z);
  EXPECT_EQ(view->m_ptMouse, Pixel(300, 400));
}

TEST_P(DrawViewTest, StatusPanesShowThePointAndTheCounts) {
  QMainWindow frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  std::array<QLabel*, 3> panes{};
  for (QLabel*& pane : panes) frame.statusBar()->addWidget(pane = new QLabel(&frame));
  frame.setCentralWidget(view);
  frame.resize(kW, kH + 60);
  frame.show();
  quortest::Settle();
  view->m_bShowStatus = 1;
  for (int i = 0; i < 10; ++i) AddLine(view, i * 100, 0, i * 100 + 50, 500);
  view->Init();
  for (int i = 0; i < 3; ++i) view->Select((*view->GetObjects())[i * 3], 1);
  const QPoint at(123, 77);
  Hover(at);
  const double zx = (view->m_rcImages.right - view->m_rcImages.left) / view->width();
  const double zy = (view->m_rcImages.top - view->m_rcImages.bottom) / view->height();
  char want[64];
  std::snprintf(want, sizeof want, "%.2f, %.2f", view->m_rcImages.left + 123 * zx,
                view->m_rcImages.top - 77 * zy);
  EXPECT_EQ(panes[1]->text().toStdString(), want);
  EXPECT_EQ(panes[2]->text().toStdString(), "选中 3 实体, 全图 10 实体");
  EXPECT_TRUE(panes[0]->text().isEmpty());
  // Without a status bar nothing is written and nothing fails.
  frame.takeCentralWidget()->setParent(nullptr);
  Hover(at);
}

TEST_P(DrawViewTest, GripsShowOnlyWhileTheViewIsActive) {
  JLine* line = AddLine(view, 0, 0, 1000, 500, 7);
  view->Init();
  view->Select(line, 0);
  view->RedrawNow();
  // Inside the midpoint's 10-pixel grip but clear of the line itself.
  const QPoint mid = Pixel(500, 250);
  const QPoint inGrip(mid.x() - 3, mid.y() - 4);
  EXPECT_EQ(InkNear(Grab(), inGrip, 0), 1);
  view->OnActivateView(false);
  view->RedrawNow();
  EXPECT_EQ(InkNear(Grab(), inGrip, 0), 0);
}

TEST_P(DrawViewTest, SetImagesFitsOrKeepsTheViewAndGetImagesCopies) {
  JDatabase db;
  db.m_ImageArray.Add(
      new JLine(JPoint3d(X(0), Y(0), 0), JPoint3d(X(100), Y(100), 0), std::string()));
  view->SetImages(db, 1);
  EXPECT_NEAR(view->GetZoomLevel(), 100.0 / 300 * 1.1, 1e-9);
  const JRect fitted = view->m_rcImages;
  db.m_ImageArray.Add(
      new JLine(JPoint3d(X(0), Y(0), 0), JPoint3d(X(5000), Y(0), 0), std::string()));
  view->SetImages(db, 0);
  EXPECT_TRUE(view->m_rcImages == fitted) << "a valid view is kept";
  EXPECT_EQ(view->GetObjects()->size(), 2u);
  view->SetImages(db, 1);
  EXPECT_NEAR(view->GetZoomLevel(), 5000.0 / 400 * 1.1, 1e-9);

  JDatabase out;
  view->GetImages(out);
  ASSERT_EQ(out.m_ImageArray.GetSize(), 2);
  EXPECT_NE(out.m_ImageArray[1], (*view->GetObjects())[1]);
  EXPECT_EQ(static_cast<JLine*>(out.m_ImageArray[1])->m_EndPoint.x, X(5000));
  EXPECT_TRUE(view->GetImagesRect() == view->m_rcImages);
}

TEST_P(DrawViewTest, CommandsSelectAllClearAndCut) {
  for (int i = 0; i < 4; ++i) AddLine(view, i * 10, 0, i * 10 + 5, 5);
  view->Init();
  EXPECT_FALSE(view->IsCommandEnabled(CViewDraw::ID_EDIT_COPY));
  EXPECT_TRUE(view->OnCommand(CViewDraw::ID_EDIT_SELECT_ALL));
  EXPECT_EQ(view->GetSelection().size(), 4u);
  view->Deselect((*view->GetObjects())[0]);
  view->Deselect((*view->GetObjects())[3]);
  EXPECT_TRUE(view->OnCommand(CViewDraw::ID_EDIT_CUT));
  EXPECT_EQ(view->GetObjects()->size(), 2u);
  EXPECT_TRUE(view->GetSelection().empty());
  EXPECT_TRUE(view->IsCommandEnabled(CViewDraw::ID_EDIT_PASTE));
  EXPECT_TRUE(view->OnCommand(CViewDraw::ID_EDIT_PASTE));
  EXPECT_EQ(view->GetObjects()->size(), 4u);
  EXPECT_FALSE(view->OnCommand(1234));
  // Hint 3 takes the listed entities out of the list (the caller keeps them); never the
  // selection itself.
  std::vector<JImage*> taken{(*view->GetObjects())[0]};
  view->OnUpdate(nullptr, CViewDraw::HINT_REMOVE, &taken);
  EXPECT_EQ(view->GetObjects()->size(), 3u);
  delete taken[0];
  view->Select((*view->GetObjects())[0], 0);
  view->OnUpdate(nullptr, CViewDraw::HINT_REMOVE,
                 const_cast<std::vector<JImage*>*>(&view->GetSelection()));
  EXPECT_EQ(view->GetObjects()->size(), 3u);
  EXPECT_TRUE(view->OnCommand(CViewDraw::ID_MENUITEM_NEW));
}

// A cut whose copy does not reach the clipboard deletes nothing.
TEST_P(DrawViewTest, CutKeepsWhatTheClipboardRefused) {
  struct Refusing : plat::UiRecorder {
    bool SetClipboard(const std::map<std::string, std::string>&) override { return false; }
  } refusing;
  plat::SetUiHost(&refusing);
  JLine* a = AddLine(view, 0, 0, 100, 50);
  view->Select(a, 0);
  view->OnEditCut();
  EXPECT_EQ(view->GetObjects()->size(), 1u);
  ASSERT_EQ(refusing.messages.size(), 1u);
  EXPECT_EQ(refusing.messages[0].text, "选中的实体无法复制到剪贴板。");
  plat::SetUiHost(&rec);
}

// What a view that shows no drawing answers through the base.
namespace {
class CountingView : public CViewDrawBase {
 public:
  void GetImages(JDatabase& db) override {
    db.m_ImageArray.Add(
        new JLine(JPoint3d(x0, y0, 0), JPoint3d(x0 + 30, y0 - 20, 0), std::string()));
  }
  double x0 = 0, y0 = 0;
};
}  // namespace

TEST_P(DrawViewTest, TheBaseViewDoesNothingButMeasureWhatItHandsOut) {
  CountingView base;
  base.x0 = X(10);
  base.y0 = Y(50);
  JDatabase db;
  base.SetImages(db, 1);
  JRect r(X(0), Y(1), X(1), Y(0));
  base.SetImagesRect(r);
  EXPECT_EQ(base.Get3DCtrl(), nullptr);
  const JRect got = base.GetImagesRect();
  EXPECT_NEAR(got.left, X(10), 1e-4);
  EXPECT_NEAR(got.right, X(40), 1e-4);
  EXPECT_NEAR(got.top, Y(50), 1e-4);
  EXPECT_NEAR(got.bottom, Y(30), 1e-4);
}

// The record: a 32-bit count, then per entity its type name as a wide archive string
// and its own record.
TEST_P(DrawViewTest, CopyAndPasteCarryEntitiesThroughTheClipboard) {
  JLine* a = AddLine(view, 0, 0, 100, 50, 3);
  JLine* b = AddLine(view, 10, 20, 30, 40, 5);
  view->Init();
  view->Select(b, 0);
  view->Select(a, 1);
  view->OnEditCopy();
  std::string block;
  ASSERT_TRUE(
      rec.GetClipboard("application/x-qt-windows-mime;value=\"QuorDraw Draw Sample\"", block));
  const unsigned char head[] = {2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'L', 0, 'I', 0, 'N', 0, 'E', 0};
  ASSERT_GT(block.size(), sizeof head);
  EXPECT_EQ(std::memcmp(block.data(), head, sizeof head), 0);

  CViewDraw* other = MakeView();
  AddLine(other, 7, 7, 8, 8);
  other->OnEditPaste();
  ASSERT_EQ(other->GetObjects()->size(), 3u);
  auto* pb = dynamic_cast<JLine*>((*other->GetObjects())[1]);
  auto* pa = dynamic_cast<JLine*>((*other->GetObjects())[2]);
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pb->m_StartPoint.x, X(10));
  EXPECT_EQ(pb->m_EndPoint.y, Y(40));
  EXPECT_EQ(pb->m_nColor, 5);
  EXPECT_EQ(pa->m_EndPoint.x, X(100));
  EXPECT_EQ(pa->m_nColor, 3);
  EXPECT_TRUE(other->GetSelection().empty());
  EXPECT_TRUE(rec.messages.empty());
  delete other;
}

// Through the window session's clipboard (Qt's) as well as the recorder's.
TEST_P(DrawViewTest, CopyAndPasteThroughTheQtClipboard) {
  plat::UiHost* qt = quortest::HostAtAppStart();
  if (!qt) GTEST_SKIP() << "no window library host in this program";
  plat::SetUiHost(qt);
  JLine* a = AddLine(view, 0, 0, 100, 50, 3);
  view->Select(a, 0);
  view->OnEditCopy();
  CViewDraw* other = MakeView();
  EXPECT_TRUE(other->IsCommandEnabled(CViewDraw::ID_EDIT_PASTE));
  other->OnEditPaste();
  ASSERT_EQ(other->GetObjects()->size(), 1u);
  EXPECT_EQ(static_cast<JLine*>(other->GetObjects()->front())->m_EndPoint.x, X(100));
  delete other;
  plat::SetUiHost(&rec);
}

// Any process can fill the clipboard: a block that is not a whole record pastes
// nothing, says so, and never throws.
TEST_P(DrawViewTest, AHostileClipboardBlockPastesNothing) {
  JLine* a = AddLine(view, 0, 0, 100, 50);
  AddLine(view, 10, 20, 30, 40);
  view->Select(a, 0);
  const std::string one = view->CopyRecord();  // count 1 and one whole line
  ASSERT_GT(one.size(), 4u);
  const std::string body = one.substr(4);
  auto count = [](std::int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
  // A type name no entity class carries: "QQQQ" as a narrow string record.
  const std::string unknown = std::string("\x04", 1) + "QQQQ" + std::string(16, '\0');

  struct Case {
    const char* what;
    std::string block;
  };
  const Case cases[] = {
      {"empty", ""},
      {"short count", std::string("\x01\x00", 2)},
      {"negative count", count(-1) + body},
      {"count beyond the bytes", count(1000000000) + body},
      {"two announced, one there", count(2) + body},
      {"second entry cut short", count(2) + body + body.substr(0, body.size() / 2)},
      {"unknown type after a good one", count(2) + body + unknown},
      {"garbage body", count(1) + body.substr(0, 12) + std::string(body.size(), '\xFF')},
      {"over the cap", count(CViewDraw::kMaxPasteEntities + 1) +
                           std::string(6 * (CViewDraw::kMaxPasteEntities + 1), '\x01')},
  };
  for (const Case& c : cases) {
    rec.messages.clear();
    EXPECT_EQ(view->PasteNative(c.block), 0) << c.what;
    EXPECT_EQ(view->GetObjects()->size(), 2u) << c.what;
    ASSERT_EQ(rec.messages.size(), 1u) << c.what;
    EXPECT_EQ(rec.messages[0].text, "剪贴板中的图形数据无效或已损坏，未粘贴任何实体。");
    EXPECT_EQ(rec.messages[0].caption, "Quorvid软件");
  }
  // The same entry, whole, twice: both pasted.
  rec.messages.clear();
  EXPECT_EQ(view->PasteNative(count(2) + body + body), 2);
  EXPECT_EQ(view->GetObjects()->size(), 4u);
  EXPECT_TRUE(rec.messages.empty());
}

TEST_P(DrawViewTest, NativeFilesOpenAndSaveThroughTheFileDialog) {
  AddLine(view, 0, 0, 100, 50, 2);
  AddLine(view, 0, 50, 100, 0, 4);
  view->Init();
  const std::string dir = quortest::FreshDir("drawview");
  rec.fileDialogAnswers.push_back({true, {dir + "/a.jif"}});
  view->OnMenuitemSaveas();
  ASSERT_EQ(rec.fileDialogs.size(), 1u);
  EXPECT_FALSE(rec.fileDialogs[0].open);
  EXPECT_EQ(rec.fileDialogs[0].filter, "Quorsketch文件 (*.Jif)|*.Jif||");

  CViewDraw* other = MakeView();
  rec.fileDialogAnswers.push_back({true, {dir + "/a.jif"}});
  other->OnMenuitemOpen();
  ASSERT_EQ(other->GetObjects()->size(), 2u);
  auto* l = dynamic_cast<JLine*>((*other->GetObjects())[1]);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->m_StartPoint.y, Y(50));
  EXPECT_EQ(l->m_nColor, 4);
  EXPECT_NEAR(other->GetZoomLevel(), 100.0 / 400 * 1.1 * 1.0, 1e-9 * 100);

  // A cancelled dialog changes nothing; a file that is no drawing empties the view.
  rec.fileDialogAnswers.push_back({false, {}});
  other->OnMenuitemOpen();
  EXPECT_EQ(other->GetObjects()->size(), 2u);
  quortest::WriteFile(dir + "/bad.jif", "not a drawing");
  EXPECT_EQ(other->OpenFile(dir + "/bad.jif"), 0);
  EXPECT_TRUE(other->GetObjects()->empty());
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_NE(rec.messages[0].text.find("bad.jif"), std::string::npos);
  delete other;
}

// A letter page is 612 x 792 points.
TEST_P(DrawViewTest, PrintingWritesAPdfPageOfThePageSize) {
  AddLine(view, 0, 0, 100, 50);
  view->Init();
  view->ComputePageSize();
  EXPECT_EQ(view->GetSize(), QSize(850, 1100));
  const std::string path = quortest::FreshDir("drawprint") + "/p.pdf";
  ASSERT_EQ(view->PrintToPdf(path), 1);
  const std::string pdf = quortest::ReadFile(path);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::size_t box = pdf.find("/MediaBox [");
  ASSERT_NE(box, std::string::npos);
  double v[4] = {};
  const char* at = pdf.c_str() + box + 11;
  for (double& d : v) d = std::strtod(at, const_cast<char**>(&at));
  EXPECT_NEAR(v[0], 0, 0.01);
  EXPECT_NEAR(v[1], 0, 0.01);
  EXPECT_NEAR(v[2], 612, 0.01);
  EXPECT_NEAR(v[3], 792, 0.01);
  EXPECT_EQ(view->PrintToPdf("/nonexistent-dir/p.pdf"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sites, DrawViewTest, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });
