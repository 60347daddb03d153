// The shipped sample as QuorScript's window starts meet it: the script describes a window
// of its own, and each way in (the run frame opening the file, a double-click on an image
// menu's card) shows that window with its parameter grid, its plan and 3-D views and its
// buttons, whose click designs the site into the plan. The run frame that carried it is
// never left on the screen empty and goes when the script's window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "ui/start/StartWindows.h"

namespace fs = std::filesystem;
using quorscript::StartKind;

namespace {

template <class T>
std::vector<T*> Shown() {
  std::vector<T*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) found.push_back(t);
  return found;
}

std::vector<QPointer<CFrameParamWnd>> RunFrames() {
  std::vector<QPointer<CFrameParamWnd>> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<CFrameParamWnd*>(w)) found.emplace_back(f);
  return found;
}

bool Dark(QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; }

int DrawnPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!Dark(img.pixel(x, y))) ++n;
  return n;
}

class SampleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("qscript_sample");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam", {{"m_bAutoPre", "0"}});
    // The sample where the installation keeps it: its own folder is trusted.
    sample = (quortest::StageDir() / "samples" / "site" / "site.qcf").string();
    ASSERT_TRUE(fs::exists(sample));
  }
  void TearDown() override {
    for (CDlgScriptWindow* w : Shown<CDlgScriptWindow>()) w->close();
    for (QPointer<QWidget>& w : windows)
      if (w) w->close();
    quortest::SettleRounds();
  }

  // The window on the screen: the sample's grid, views and buttons; its plan button,
  // clicked through the window, designs the site into the plan.
  void ExpectTheSampleWorks(CDlgScriptWindow* w, const char* shot) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle().toStdString(), "场地设计示例");
    auto* input = dynamic_cast<CScWndInput*>(w->GetWndPtr(-1, "input"));
    auto* strip = dynamic_cast<CScWndButton*>(w->GetWndPtr(-1, "button"));
    auto* preview = dynamic_cast<CScWndPreview*>(w->GetWndPtr(-1, "view"));
    ASSERT_TRUE(input && strip && preview) << "grid, buttons and views";
    ASSERT_GE(input->m_grid->GetRowCount(), 2);
    EXPECT_EQ(input->m_grid->GetItemText(0, 0), "挖方坡率");
    EXPECT_EQ(input->m_grid->GetItemText(1, 0), "填方坡率");
    EXPECT_EQ(input->m_grid->GetItemText(1, 1), "1.5");
    ASSERT_EQ(strip->m_tabButton.count(), 2);
    auto* plan = dynamic_cast<CViewDraw*>(preview->GetView(0));
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->GetObjects()->empty());
    quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {}, strip->m_tabButton.tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plan->GetObjects()->empty(); }, 20000))
        << "the plan button designed nothing";
    quortest::SettleRounds();
    const QImage img = w->grab().toImage();
    quortest::SaveShot(img, QString::fromUtf8(shot));
    EXPECT_GT(DrawnPixels(plan->grab().toImage()), 2000) << "the plan shows the design";
  }

  // Closing the script's window takes the run frame that carried it along.
  void ExpectClosingEndsTheFrame(CDlgScriptWindow* w) {
    std::vector<QPointer<CFrameParamWnd>> frames = RunFrames();
    ASSERT_FALSE(frames.empty());
    w->close();
    for (QPointer<CFrameParamWnd>& f : frames)
      EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 5000)) << "a hidden run frame stayed behind";
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, sample;
  std::vector<QPointer<QWidget>> windows;
};

TEST_F(SampleWindow, TheRunFrameStartShowsTheScriptsOwnWindow) {
  QWidget* w = quorscript::OpenStartWindow(StartKind::kRunFrame, sample);
  windows.emplace_back(w);
  quortest::SettleRounds();
  auto* own = dynamic_cast<CDlgScriptWindow*>(w);
  ASSERT_NE(own, nullptr) << "the start's window is the script's own";
  EXPECT_TRUE(Shown<CFrameParamWnd>().empty()) << "an empty run frame is on the screen";
  ExpectTheSampleWorks(own, "quorscript-sample-window");
  ExpectClosingEndsTheFrame(own);
}

TEST_F(SampleWindow, AnImageMenusCardOpensTheScriptsOwnWindow) {
  const std::string menu = dir + "/sample.mni";
  quortest::WriteFile(menu, "示例,0\r\n***场地|示例|1|1|80|80|1|1|1|1\r\n" + sample + "|场地设计||0|0\r\n");
  auto* m = dynamic_cast<CDlgImgMenu*>(quorscript::OpenStartWindow(StartKind::kImageMenu, menu));
  ASSERT_NE(m, nullptr);
  windows.emplace_back(m);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
  QRect card;
  ASSERT_TRUE(m->m_grid.GetCellRect(0, 0, &card));
  quortest::WindowDoubleClick(m->m_grid.viewport(), Qt::LeftButton, {}, card.center());
  ASSERT_TRUE(QTest::qWaitFor([] { return !Shown<CDlgScriptWindow>().empty(); }, 10000))
      << "no script window after the double-click";
  EXPECT_TRUE(Shown<CFrameParamWnd>().empty()) << "an empty run frame is on the screen";
  CDlgScriptWindow* own = Shown<CDlgScriptWindow>().front();
  ExpectTheSampleWorks(own, "quorscript-menu-sample-window");
  ExpectClosingEndsTheFrame(own);
  EXPECT_TRUE(m->isVisible()) << "the menu stays";
}

}  // namespace
