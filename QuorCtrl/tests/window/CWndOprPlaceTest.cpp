#include <gtest/gtest.h>

#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorCtrl/window/CWndRect.h"
#include "QuorStd/CDataFile.h"
#include "QuorWidgetTest.h"
#include "platform/Folders.h"

namespace {

class PlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    file = plat::UniqueTempPath("place", ".ini");
  }
  std::string file;
};

TEST_F(PlaceTest, SavedPlacementComesBackOnAFreshWindow) {
  QDialog a;
  a.setWindowTitle("Data [1]: a/b");
  a.setGeometry(120, 90, 320, 240);
  a.show();
  quortest::Settle(20);
  CWndOpr::SaveWindowPlace(&a, file);
  CDataFile f(file);
  // The caption is the section, with the characters a file name cannot hold removed.
  EXPECT_EQ(f.GetData("Data {1} ab", "Ver", std::string()), "5.6.60105");
  EXPECT_EQ(f.GetData("Data {1} ab", "Lenth", 0), 44);
  EXPECT_EQ(f.GetData("Data {1} ab", "right", 0), 440);

  QDialog b;
  b.setWindowTitle("Data [1]: a/b");
  b.setGeometry(10, 10, 100, 100);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&b, file, 1), 1);
  b.show();
  quortest::Settle(20);
  EXPECT_EQ(b.geometry(), QRect(120, 90, 320, 240));
  // The same placement again changes nothing.
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&b, file, 1), 0);

  // Without the size flag only the place comes back.
  QDialog c;
  c.setWindowTitle("Data [1]: a/b");
  c.setGeometry(0, 0, 200, 150);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&c, file, 0), 1);
  EXPECT_EQ(c.geometry(), QRect(120, 90, 200, 150));

  // Cleared: nothing to restore.
  CWndOpr::ClearSaveWindowPlace(&a, "Data [1]: a/b", file);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&c, file, 1), 0);
  // A missing file: 0 and the window is left alone.
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&c, file + ".none", 1), 0);
}

TEST_F(PlaceTest, StoredRecordsAreFittedAndMappedAsTheyWereWritten) {
  QWidget w;
  w.setGeometry(0, 0, 300, 200);
  CDataFile f(file);
  const std::string sec = "Quorvid_Dialog";  // the empty caption
  f.SetData(sec, "Ver", "5.6.60105");
  f.SetData(sec, "left", -50);
  f.SetData(sec, "top", 10);
  f.SetData(sec, "right", 150);
  f.SetData(sec, "bottom", 110);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&w, file, 1), 1);
  EXPECT_EQ(w.geometry(), QRect(0, 10, 200, 100));  // kept on the screen

  // Minimised with flags 2 comes back maximised, with flags 0 restored.
  f.SetData(sec, "showCmd", 2);
  f.SetData(sec, "flags", 2);
  QWidget m;
  m.setGeometry(0, 0, 300, 200);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&m, file, 1), 1);
  EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(m.windowState() & Qt::WindowMinimized);
  f.SetData(sec, "flags", 0);
  QWidget r;
  r.setGeometry(0, 0, 300, 200);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&r, file, 1), 1);
  EXPECT_EQ(r.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowNoState);

  // Another version is ignored.
  f.SetData(sec, "Ver", "5.6.0");
  QWidget v;
  v.setGeometry(5, 5, 50, 50);
  EXPECT_EQ(CWndOpr::LoadWindowPlace(&v, file, 1), 0);
  EXPECT_EQ(v.geometry(), QRect(5, 5, 50, 50));
}

TEST_F(PlaceTest, RectanglesOnTheScreenAndAsText) {
  const CWndRect screen = CWndOpr::VirtualScreen();
  struct Case {
    CWndRect in, out;
  } cases[] = {
      {{-50, 10, 150, 110}, {0, 10, 200, 110}},
      {{10, -5, 60, 45}, {10, 0, 60, 50}},
      {{screen.right - 10, 0, screen.right + 90, 50}, {screen.right - 100, 0, screen.right, 50}},
      // Larger than the screen: left and top win.
      {{-10, 0, screen.right + 10, 50}, {0, 0, screen.right + 20, 50}},
  };
  for (const Case& c : cases) {
    CWndRect r = c.in;
    CWndOpr::MoveRectInWindow(r, 0);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
  }
  CWndRect low(0, screen.bottom - 20, 100, screen.bottom);
  CWndOpr::MoveRectInWindow(low, 1);
  EXPECT_EQ(low.bottom, screen.bottom - CWndOpr::CaptionHeight());

  EXPECT_EQ(CWndOpr::GetDataToString(CWndRect(1, 2, 3, 4)), "1.000000,2.000000,3.000000,4.000000");
  CWndRect r(9, 9, 9, 9);
  EXPECT_EQ(CWndOpr::SetDataByString(r, "1.9,2,3"), 1);
  EXPECT_EQ(r, CWndRect(1, 2, 3, 9));
  CWndOpr::SetDataByString(r, "-7.8,x,5");
  EXPECT_EQ(r, CWndRect(-7, 2, 3, 9));
}

TEST_F(PlaceTest, ShowDialogToleratesFourPixelsOffTheScreen) {
  for (int left : {-3, -5}) {
    QDialog d(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    d.show();
    quortest::Settle(10);
    d.setGeometry(left, 20, 100, 80);
    quortest::Settle(10);
    ASSERT_EQ(d.geometry().x(), left);
    CWndOpr::ShowDialog(&d);
    quortest::Settle(10);
    EXPECT_EQ(d.geometry().x(), left == -3 ? -3 : 0);
    EXPECT_TRUE(d.isVisible());
  }
}

class BarFrame : public QMainWindow {
 public:
  BarFrame() {
    tools = addToolBar("Tools");
    tools->addAction("A");
    left = new QDockWidget("Left", this);
    left->setObjectName("left");
    left->setWidget(new QLabel("left"));
    addDockWidget(Qt::LeftDockWidgetArea, left);
    right = new QDockWidget("Right", this);
    right->setObjectName("right");
    right->setWidget(new QLabel("right"));
    addDockWidget(Qt::RightDockWidgetArea, right);
    tools->setObjectName("tools");
    statusBar()->showMessage("ready");
    setCentralWidget(new QLabel("centre"));
    resize(600, 400);
  }
  QToolBar* tools;
  QDockWidget* left;
  QDockWidget* right;
};

TEST_F(PlaceTest, BarStateKeepsHiddenBarsHiddenAndDocksAsLastSaved) {
  {
    BarFrame f;
    f.show();
    quortest::Settle(20);
    f.left->hide();  // closed by the user
    EXPECT_EQ(CWndOpr::SaveBarState(&f, "FrameParam.BarState", file), 1);
  }
  CDataFile d(file);
  EXPECT_EQ(d.GetData("FrameParam.BarState", "Ver", std::string()), "5.6.60105");
  EXPECT_EQ(d.GetData("FrameParam.BarState", "Bars", 0), 3);  // no status bar
  EXPECT_EQ(d.GetData("FrameParam.BarState1", "Visible", 1), 0);
  EXPECT_EQ(d.GetData("FrameParam.BarState1", "MRUDockID", 0), 1);  // left area
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(d.GetData("FrameParam.BarState" + std::to_string(i), "BarID", 0), CWndOpr::kStatusBarId);

  BarFrame g;
  g.show();
  quortest::Settle(20);
  EXPECT_FALSE(g.left->isHidden());
  EXPECT_EQ(CWndOpr::LoadBarState(&g, "FrameParam.BarState", file), 1);
  quortest::Settle(20);
  EXPECT_TRUE(g.left->isHidden());  // as stored, not shown again
  EXPECT_TRUE(g.right->isVisible());
  EXPECT_TRUE(g.statusBar()->isVisible());

  // Floating at one save and docked at the next: docked after the next load.
  g.left->show();
  g.right->setFloating(true);
  quortest::Settle(20);
  CWndOpr::SaveBarState(&g, "FrameParam.BarState", file);
  EXPECT_EQ(d.GetData("FrameParam.BarState2", "Floating", 0), 1);
  g.right->setFloating(false);
  quortest::Settle(20);
  CWndOpr::SaveBarState(&g, "FrameParam.BarState", file);
  BarFrame h;
  h.show();
  h.right->setFloating(true);
  quortest::Settle(20);
  CWndOpr::LoadBarState(&h, "FrameParam.BarState", file);
  quortest::Settle(20);
  EXPECT_FALSE(h.right->isFloating());
  EXPECT_EQ(h.dockWidgetArea(h.right), Qt::RightDockWidgetArea);
  EXPECT_TRUE(h.left->isVisible());

  // A record of the status bar's id is dropped on load.
  d.SetData("FrameParam.BarState0", "BarID", CWndOpr::kStatusBarId);
  d.SetData("FrameParam.BarState0", "Visible", 0);
  BarFrame k;
  k.show();
  quortest::Settle(20);
  CWndOpr::LoadBarState(&k, "FrameParam.BarState", file);
  EXPECT_TRUE(k.statusBar()->isVisible());
  EXPECT_EQ(CWndOpr::SaveBarState(nullptr, "x", file), 0);
  EXPECT_EQ(CWndOpr::LoadBarState(nullptr, "x", file), 0);
}

// The frame's layout record goes to Qt only as it was saved: Qt's restore crashes on
// some damaged records (here a dock-area field made huge), so one whose checksum no
// longer matches is passed over and the bar records alone apply.
TEST_F(PlaceTest, DamagedLayoutRecordIsPassedOver) {
  {
    BarFrame f;
    f.show();
    quortest::Settle(20);
    f.resizeDocks({f.left}, {230}, Qt::Horizontal);
    f.tools->hide();
    quortest::Settle(20);
    ASSERT_EQ(f.left->width(), 230);
    ASSERT_EQ(CWndOpr::SaveBarState(&f, "FrameParam.BarState", file), 1);
  }
  CDataFile d(file);
  const std::string saved = d.GetData("FrameParam.BarState", "DockState", std::string());
  ASSERT_FALSE(d.GetData("FrameParam.BarState", "DockStateSum", std::string()).empty());
  {
    BarFrame g;
    g.show();
    quortest::Settle(20);
    EXPECT_EQ(CWndOpr::LoadBarState(&g, "FrameParam.BarState", file), 1);
    quortest::Settle(20);
    EXPECT_EQ(g.left->width(), 230);  // a size only the layout record holds
    EXPECT_TRUE(g.tools->isHidden());
  }
  QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(saved));
  // Qt's record: start marker, version, then the dock areas' marker and their fields.
  ASSERT_GT(bytes.size(), 20);
  ASSERT_EQ(bytes.left(9), QByteArray("\0\0\0\xff\0\0\0\0\xfd", 9));
  for (int i = 13; i < 17; ++i) bytes[i] = '\x7f';
  const std::string damaged[] = {bytes.toBase64().toStdString(),
                                 saved.substr(0, 40) + "Ming(for ISO2128QDate2)" + saved.substr(40)};
  for (const std::string& state : damaged) {
    d.SetData("FrameParam.BarState", "DockState", state);
    BarFrame g;
    g.show();
    quortest::Settle(20);
    EXPECT_EQ(CWndOpr::LoadBarState(&g, "FrameParam.BarState", file), 1);
    quortest::Settle(20);
    EXPECT_NE(g.left->width(), 230);
    EXPECT_TRUE(g.tools->isHidden());  // the bar records still apply
    EXPECT_FALSE(g.left->isHidden());
  }
}

TEST_F(PlaceTest, ForeignBarStateVersionKeepsThePresentLayout) {
  CDataFile d(file);
  d.SetData("IMAGE.BarState", "Ver", "4.0");
  d.SetData("IMAGE.BarState", "Bars", 1);
  d.SetData("IMAGE.BarState0", "BarID", 2);
  d.SetData("IMAGE.BarState0", "Visible", 0);
  BarFrame f;
  f.show();
  quortest::Settle(20);
  EXPECT_EQ(CWndOpr::LoadBarState(&f, "IMAGE.BarState", file), 0);  // nothing applied
  EXPECT_TRUE(f.left->isVisible());
  EXPECT_EQ(d.GetData("IMAGE.BarState", "Ver", std::string()), "5.6.60105");
}

TEST_F(PlaceTest, BarStateFromAFileWithoutOurRecordChangesNothing) {
  const std::string garbage(
      "\x7f"
      "ELF\x02\x01\x01\0[x]\nBars=7\n\xff\xfe=\n",
      24);
  for (const std::string& content :
       {std::string(), garbage, std::string("[Other]\nVer=5.6.60105\n")}) {
    { std::ofstream(file, std::ios::binary) << content; }
    BarFrame f;
    f.right->setFloating(true);
    f.left->hide();
    f.show();
    quortest::Settle(20);
    EXPECT_EQ(CWndOpr::LoadBarState(&f, "FrameParam.BarState", file), 0);
    quortest::Settle(20);
    EXPECT_TRUE(f.right->isFloating());
    EXPECT_TRUE(f.left->isHidden());
    EXPECT_TRUE(f.tools->isVisible());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);  // not rewritten
  }
  // A section with the right version but no bars and no layout is not a saved state either.
  CDataFile(file).SetData("FrameParam.BarState", "Ver", "5.6.60105");
  BarFrame g;
  g.left->hide();
  EXPECT_EQ(CWndOpr::LoadBarState(&g, "FrameParam.BarState", file), 0);
  EXPECT_TRUE(g.left->isHidden());
}

TEST_F(PlaceTest, DamagedPlacementIsFittedToTheScreen) {
  const CWndRect screen = CWndOpr::VirtualScreen();
  const int usableH = screen.Height() - CWndOpr::CaptionHeight();
  struct Case {
    int left, top, right, bottom;
    QRect expected;  // -1 width/height: the screen's
  } cases[] = {
      {40, 30, 2000000000, 2000000000, QRect(0, 0, screen.Width(), usableH)},
      {-2000000000, -2000000000, 2000000000, 2000000000, QRect(0, 0, screen.Width(), usableH)},
      {300, 200, 100, 50, QRect(300, 200, 200, 150)},  // inverted: the present size
      {2000000000, 2000000000, 2000000100, 2000000080,
       QRect(screen.Width() - 100, usableH - 80, 100, 80)},
  };
  for (const Case& c : cases) {
    CDataFile d(file);
    const std::string sec = "Damaged";
    d.SetData(sec, "Ver", "5.6.60105");
    d.SetData(sec, "showCmd", 1);
    d.SetData(sec, "left", c.left);
    d.SetData(sec, "top", c.top);
    d.SetData(sec, "right", c.right);
    d.SetData(sec, "bottom", c.bottom);
    QDialog w;
    w.setWindowTitle("Damaged");
    w.setGeometry(10, 10, 200, 150);
    EXPECT_EQ(CWndOpr::LoadWindowPlace(&w, file, 1), 1);
    EXPECT_EQ(w.geometry(), c.expected)
        << c.left << "," << c.top << "," << c.right << "," << c.bottom;
  }
}

TEST_F(PlaceTest, DockBesideAnotherBar) {
  BarFrame f;
  auto* extra = new QDockWidget("Extra", &f);
  extra->setWidget(new QLabel("extra"));
  f.show();
  quortest::Settle(20);
  CWndOpr::DockControlBarLeftOf(&f, extra, f.right);
  quortest::Settle(20);
  EXPECT_EQ(f.dockWidgetArea(extra), Qt::RightDockWidgetArea);
  EXPECT_FALSE(extra->isFloating());

  auto* t2 = new QToolBar("T2", &f);
  t2->addAction("B");
  CWndOpr::DockControlBarLeftOf(&f, t2, f.tools);
  quortest::Settle(20);
  EXPECT_EQ(f.toolBarArea(t2), Qt::TopToolBarArea);
  EXPECT_EQ(t2->geometry().y(), f.tools->geometry().y());  // same row
  EXPECT_GT(t2->geometry().x(), f.tools->geometry().x());
}

TEST_F(PlaceTest, ClassNamesInTheFormCallersCompare) {
  QDialog dlg;
  QMainWindow frame;
  QLineEdit* edit = new QLineEdit(&dlg);
  EXPECT_EQ(CWndOpr::GetClass(&dlg), "#32770");
  EXPECT_EQ(CWndOpr::IsDialog(&dlg), 1);
  EXPECT_EQ(CWndOpr::IsEditControl(edit), 1);
  EXPECT_EQ(CWndOpr::IsControlClass(edit), 1);
  EXPECT_EQ(CWndOpr::IsControlClass("RICHEDIT20W"), 1);
  EXPECT_EQ(CWndOpr::IsControlClass("#32770"), 0);
  EXPECT_EQ(CWndOpr::IsRichEditControl("RichEdit50W"), 1);
  EXPECT_EQ(CWndOpr::GetClassEx(&frame), "MfcFrame");
  EXPECT_EQ(CWndOpr::IsClassEx(&frame, "MfcWnd"), 1);
  EXPECT_EQ(CWndOpr::IsClassEx(std::string("MfcFrameMDIChild"), std::string("MfcFrame")), 1);
  EXPECT_EQ(CWndOpr::IsClassEx(std::string("MfcFrame"), std::string("MfcFrameMDI")), 0);
  EXPECT_EQ(CWndOpr::GetClass(nullptr), "");
  EXPECT_EQ(CWndOpr::IsClass(nullptr, "edit"), 0);
}

TEST_F(PlaceTest, FullScreenTogglesAndRestores) {
  QWidget w;
  w.setGeometry(30, 40, 200, 100);
  w.show();
  quortest::Settle(20);
  EXPECT_EQ(CWndOpr::FullScreen(&w), 1);
  quortest::Settle(20);
  EXPECT_TRUE(w.windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(CWndOpr::FullScreen(&w), 1);
  quortest::Settle(20);
  EXPECT_FALSE(w.windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(w.geometry(), QRect(30, 40, 200, 100));
  EXPECT_EQ(CWndOpr::FullScreen(nullptr), 0);
}

// The per-bar records alone (a file without the saved Qt layout, as an older version or
// another program writes it) decide which bars show, both ways: a closed bar stays
// closed and a bar recorded open is shown again.
TEST_F(PlaceTest, BarVisibilityComesFromTheRecordsWithoutTheSavedLayout) {
  {
    BarFrame f;
    f.show();
    quortest::Settle(20);
    f.left->hide();
    f.tools->hide();
    ASSERT_EQ(CWndOpr::SaveBarState(&f, "FrameParam.BarState", file), 1);
  }
  CDataFile d(file);
  ASSERT_FALSE(d.GetData("FrameParam.BarState", "DockState", std::string()).empty());
  d.delKeyParam("FrameParam.BarState", "DockState");

  BarFrame g;
  g.show();
  g.right->hide();  // recorded open: shown by the load
  quortest::Settle(20);
  EXPECT_EQ(CWndOpr::LoadBarState(&g, "FrameParam.BarState", file), 1);
  quortest::Settle(20);
  EXPECT_TRUE(g.left->isHidden());
  EXPECT_TRUE(g.tools->isHidden());
  EXPECT_TRUE(g.right->isVisible());
  EXPECT_TRUE(g.statusBar()->isVisible());
}

}  // namespace
