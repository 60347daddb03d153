// The table frame inside the host: one frame per kept pointer, its draw command typed
// into the host's command line, and closing it releasing the plug-in's frame slot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "../SheetWindowUtil.h"
#include "QuorWait.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorShots.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/ui/CFrmTable2ACAD.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace {

int g_drawn = 0;
void CountDraw() { ++g_drawn; }

int ShownFrames() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<CFrmTable2ACAD*>(w) && w->isVisible()) ++n;
  return n;
}

class CFrmTable2ACADWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    if (!acDocManager->curDocument()) {
      ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
      opened = acDocManager->curDocument();
    }
    module = (quortest::StageDir() / "bin" / "Quorsheet.arx").string();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(module.c_str(), false));
    g_drawn = 0;
    ASSERT_EQ(acedRegCmds->addCommand("SHEETFRAMETEST", "QD_DRAW", "QD_DRAW", 0, &CountDraw),
              Acad::eOk);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<CFrmTable2ACAD*>(w)) w->close();
    quortest::SettleRounds();
    acedRegCmds->removeGroup("SHEETFRAMETEST");
    cadhost::Host::Current().Input().Clear();
    acrxDynamicLinker->unloadModule(module.c_str());
    // Left open, the document would take the commands later tests' editors send.
    if (opened) acDocManager->closeDocument(opened);
  }
  std::string module;
  AcApDocument* opened = nullptr;
};

TEST_F(CFrmTable2ACADWindowTest, OneFramePerPointerAndItsDrawCommandReachesTheHost) {
  CFrmTable2ACAD* frame = nullptr;
  CFrmTable2ACAD::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs));
  frame->showMinimized();
  quortest::SettleRounds();
  CFrmTable2ACAD* kept = frame;
  CFrmTable2ACAD::CreateFrame(frame, nullptr);
  quortest::SettleRounds();
  EXPECT_EQ(frame, kept) << "the same frame again";
  EXPECT_FALSE(frame->isMinimized()) << "restored";
  EXPECT_EQ(ShownFrames(), 1);
  quortest::SaveShot(frame->grab(), "sheet_frame");

  // Drawing from the frame's picture menu types the draw command; it runs when the
  // host next reads its command line.
  // What the user left half typed at the command line is cancelled first.
  ASSERT_TRUE(sheettest::MenuEnabled(frame, "图像", "绘制"));
  cadhost::Host::Current().Input().Type("LI");
  sheettest::ChooseMenu(frame, "图像", "绘制");
  EXPECT_EQ(g_drawn, 0) << "typed, not run from inside the window's handler";
  cadhost::Host::Current().RunUntilIdle();
  EXPECT_EQ(g_drawn, 1);

  // Closed with an empty slot: the frame goes, the slot stays empty, and the kept
  // pointer, now stale, makes a new frame instead of touching the old one.
  ASSERT_EQ(QSGlobeInfo()->Frame(), nullptr);
  frame->windowHandle()->close();
  quortest::SettleRounds();
  EXPECT_EQ(ShownFrames(), 0);
  EXPECT_EQ(QSGlobeInfo()->Frame(), nullptr);
  CFrmTable2ACAD::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs));
  EXPECT_EQ(ShownFrames(), 1);
}

TEST_F(CFrmTable2ACADWindowTest, ClosingAFrameReleasesTheFrameTheSlotHolds) {
  CFrmTable2ACAD *held = nullptr, *other = nullptr;
  CFrmTable2ACAD::CreateFrame(held, nullptr);
  CFrmTable2ACAD::CreateFrame(other, nullptr);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(held, other) << "two pointers, two frames";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(other, quortest::kStateWaitMs));
  QSGlobeInfo()->SetFrame(held);
  ASSERT_EQ(ShownFrames(), 2);
  other->windowHandle()->close();
  quortest::SettleRounds();
  EXPECT_EQ(QSGlobeInfo()->Frame(), nullptr);
  EXPECT_EQ(ShownFrames(), 0) << "the held frame went with it";

  // A frame left in the slot is closed when the plug-in goes.
  CFrmTable2ACAD* last = nullptr;
  CFrmTable2ACAD::CreateFrame(last, nullptr);
  ASSERT_NE(last, nullptr);
  QSGlobeInfo()->SetFrame(last);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(module.c_str()));
  quortest::SettleRounds();
  EXPECT_EQ(ShownFrames(), 0);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(module.c_str(), false));
}

TEST_F(CFrmTable2ACADWindowTest, UnloadingTheWindowModuleClosesItsFrames) {
  const std::string ui = (quortest::StageDir() / "bin" / "QuorsheetUi.arx").string();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(ui.c_str(), false));
  CFrmTable2ACAD *a = nullptr, *b = nullptr;
  CFrmTable2ACAD::CreateFrame(a, nullptr);
  CFrmTable2ACAD::CreateFrame(b, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(ShownFrames(), 2);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(ui.c_str()));
  int left = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<CFrmTable2ACAD*>(w)) ++left;
  EXPECT_EQ(left, 0) << "not one left behind, shown or hidden";
}

TEST(CFrameTableImageCommands, ThePlainFrameCarriesNone) {
  quortest::GLApp();
  CFrameTable* plain = nullptr;
  ASSERT_TRUE(CFrameTable::LoadInitFrame(plain, nullptr));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plain, quortest::kStateWaitMs));
  plain->UpdateMenuCommands();
  EXPECT_FALSE(sheettest::MenuEnabled(plain, "图像", "绘制"));
  plain->close();
  quortest::SettleRounds();
}

}  // namespace
