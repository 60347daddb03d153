// The drawing-library window as a person uses it: opened once per caller pointer,
// browsing a library folder into the list and the preview, choosing a drawing, the
// list's view styles, the panes that stay hidden across a restart, and a failed load
// that leaves the caller no pointer to a deleted frame.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdio>
#include <QPointer>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "../../tests/dwglib/DibBytes.h"
#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CFrameLib.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewLibLeft.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGLTestApp.h"
#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::FreshDir;
using quortest::WriteFile;

namespace {

class FrameLibTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { quortest::GLApp(); }
  void SetUp() override {
    lib = FreshDir("framelib");
    fs::create_directories(lib + "/walls");
    WriteFile(lib + "/walls/w1.dwg", dibtest::BinaryDrawing(dibtest::Small24()));
    WriteFile(lib + "/walls/w2.dwg", "w2");
    WriteFile(lib + "/top.dwg", "top");
    const CDataFile sett(FrameGlobeInfo()->GetSettFile());
    // The shared section and each label's own, which an earlier frame may have written.
    for (const char* label : {"", "桌面", "桌面1", "桌面2"}) {
      sett.SetData(CViewLibLeft::SectionOf(label), "m_sStartPath", lib);
      sett.SetData(CViewLibLeft::SectionOf(label), "m_sCurrentDwg", "");
    }
  }
  void TearDown() override {
    if (frame) frame->close();
    quortest::SettleRounds();
  }
  std::string lib;
  CFrameLib* frame = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

// A frame whose bars cannot be made.
class BrokenFrame : public CFrameLib {
 protected:
  int OnCreate() override { return -1; }
};

TEST_F(FrameLibTest, OneFramePerCallerPointerAndNoneAfterAFailedLoad) {
  frame = new BrokenFrame;
  QPointer<CFrameLib> guard(frame);
  EXPECT_FALSE(CFrameLib::LoadInitFrame(frame, nullptr));
  EXPECT_EQ(frame, nullptr);
  EXPECT_TRUE(guard.isNull());
  // The next call makes a new frame instead of restoring a deleted one.
  CFrameLib::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle().toStdString(), "图库");
  EXPECT_TRUE(frame->isVisible());

  CFrameLib* same = frame;
  frame->showMinimized();
  CFrameLib::CreateFrame(frame, nullptr);
  EXPECT_EQ(frame, same);
  EXPECT_FALSE(frame->isMinimized());

  frame->close();
  quortest::SettleRounds();
  EXPECT_EQ(frame, nullptr);  // gone with its window
}

TEST_F(FrameLibTest, BrowsingFillsTheListAndChoosingHidesTheWindow) {
  CFrameLib::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  frame->resize(900, 600);
  quortest::SettleRounds();
  EXPECT_EQ(frame->GetSlider()->GetViewCount(), 3);
  EXPECT_EQ(frame->GetSlider()->GetButton(0)->GetButtonTitle(), "桌面");
  CViewLibLeft* tree = frame->GetViewLeft();
  CViewBmp* list = frame->GetViewBmp();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);

  // A folder: its drawings; the preview stays as it was.
  frame->GetViewImage()->m_sPreviewFile = "before";
  ASSERT_TRUE(tree->PopulateTree(lib + "/walls"));
  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0), "w1.dwg");
  EXPECT_EQ(frame->GetViewImage()->m_sPreviewFile, "before");

  // A drawing: the drawings of its folder with it selected, and in the preview.
  ASSERT_TRUE(tree->PopulateTree(lib + "/top.dwg"));
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_TRUE(list->IsSelected(0));
  EXPECT_EQ(frame->GetViewImage()->m_sPreviewFile, lib + "/top.dwg");

  // Choosing it leaves it for the caller and hides the window.
  EXPECT_TRUE(frame->OnCommand(CViewBmp::ID_INSERT));
  EXPECT_EQ(CViewBmp::m_strPathCurDwg, lib + "/top.dwg");
  EXPECT_EQ(CViewBmp::m_strFileCurDwg, "top.dwg");
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(FrameLibTest, ViewStylesAndTheirMarks) {
  CFrameLib::CreateFrame(frame, nullptr);
  CViewBmp* list = frame->GetViewBmp();
  ASSERT_TRUE(frame->GetViewLeft()->PopulateTree(lib + "/walls"));
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_VIEW_THUMBNAIL)->isChecked());

  frame->OnCommand(CFrameLib::ID_VIEW_DETAILS);
  frame->OnCommand(CFrameLib::ID_VIEW_DETAILS);
  ASSERT_EQ(list->GetColumnCount(), 4);
  const char* titles[] = {"名称", "大小", "修改时间", "位置"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetColumnTitle(i), titles[i]);
  EXPECT_EQ(list->GetItemText(0, 3), lib + "/walls/w1.dwg");
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_VIEW_DETAILS)->isChecked());
  EXPECT_FALSE(frame->GetAction(CFrameLib::ID_VIEW_LINEUP)->isEnabled());

  frame->OnCommand(CFrameLib::ID_VIEW_THUMBNAIL);
  EXPECT_EQ(list->GetColumnCount(), 0);
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_VIEW_THUMBNAIL)->isChecked());
  EXPECT_FALSE(frame->GetAction(CFrameLib::ID_VIEW_LARGEICON)->isChecked());
  frame->OnCommand(CFrameLib::ID_VIEW_SMALLICON);
  EXPECT_FALSE(frame->GetAction(CFrameLib::ID_VIEW_THUMBNAIL)->isChecked());
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_VIEW_SMALLICON)->isChecked());
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_VIEW_LINEUP)->isEnabled());
  EXPECT_FALSE(list->m_bThumbnail);
  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemImage(0), 1);
}

TEST_F(FrameLibTest, HiddenPanesStayHiddenAfterReopening) {
  CFrameLib::CreateFrame(frame, nullptr);
  frame->resize(900, 600);
  quortest::SettleRounds();
  frame->OnCommand(CFrameLib::ID_FRAME_TREE);
  frame->OnCommand(CFrameLib::ID_FRAME_DWGVIEW);
  EXPECT_FALSE(frame->GetAction(CFrameLib::ID_FRAME_TREE)->isChecked());
  EXPECT_FALSE(frame->GetAction(CFrameLib::ID_FRAME_DWGVIEW)->isChecked());
  EXPECT_TRUE(frame->GetAction(CFrameLib::ID_FRAME_BMPVIEW)->isChecked());
  frame->close();
  quortest::SettleRounds();
  ASSERT_EQ(frame, nullptr);

  CFrameLib::CreateFrame(frame, nullptr);
  quortest::SettleRounds();
  EXPECT_TRUE(frame->GetSplitter(0)->IsSideHidden(0));
  EXPECT_TRUE(frame->GetSplitter(1)->IsSideHidden(1));
  EXPECT_FALSE(frame->GetSplitter(1)->IsSideHidden(0));
  frame->OnCommand(CFrameLib::ID_FRAME_TREE);
  frame->OnCommand(CFrameLib::ID_FRAME_DWGVIEW);
  EXPECT_FALSE(frame->GetSplitter(0)->IsSideHidden(0));
  EXPECT_FALSE(frame->GetSplitter(1)->IsSideHidden(1));
}

TEST_F(FrameLibTest, LooksComplete) {
  CFrameLib::CreateFrame(frame, nullptr);
  frame->resize(900, 600);
  ASSERT_TRUE(frame->GetViewLeft()->PopulateTree(lib + "/walls"));
  CViewBmp* list = frame->GetViewBmp();
  list->LoadThumbnails();
  quortest::SettleRounds(10);
  const QImage shot = frame->grab().toImage();
  const char* out = std::getenv("QUOR_SHOT_DIR");
  if (out) shot.save(QString::fromStdString(std::string(out) + "/framelib.png"));
  // The list shows the drawing's thumbnail: red from its preview somewhere in the list.
  const QImage listShot = list->grab().toImage();
  bool red = false;
  for (int y = 0; y < listShot.height() && !red; ++y)
    for (int x = 0; x < listShot.width() && !red; ++x)
      red = listShot.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_TRUE(red);
  EXPECT_GT(frame->GetViewLeft()->width(), 50);
  EXPECT_GT(list->height(), 50);

  // The table: four readable columns.
  frame->OnCommand(CFrameLib::ID_VIEW_DETAILS);
  quortest::SettleRounds(5);
  if (out) frame->grab().toImage().save(QString::fromStdString(std::string(out) + "/framelib-details.png"));
  EXPECT_TRUE(list->GetReportView()->isVisible());
  EXPECT_EQ(list->GetItemText(0, 1), "0KB");
}

bool HasRed(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(255, 0, 0)) return true;
  return false;
}

// Settles until every thumbnail of the list is read; false when they stop coming.
bool AllThumbnailsRead(CViewBmp* list) {
  int last = list->PendingThumbnails() + 1;
  while (list->PendingThumbnails() > 0) {
    if (list->PendingThumbnails() >= last) {
      // No progress in a round: give the queued reads a few more rounds.
      quortest::SettleRounds(5);
      if (list->PendingThumbnails() >= last) return false;
    }
    last = list->PendingThumbnails();
    quortest::SettleRounds(1);
  }
  return true;
}

// A folder of 1,000 scripts and 1,000 drawings: the list shows the drawings only, each
// with its thumbnail once they are read, and again when the folder is opened a second
// time, from the cache.
TEST_F(FrameLibTest, AFolderOfAThousandScriptsAndDrawingsShowsEveryThumbnail) {
  const std::string big = lib + "/big";
  fs::create_directories(big);
  const std::string drawing = dibtest::BinaryDrawing(dibtest::Small24());
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%04d.dwg", i);
    WriteFile(big + name, drawing);
    std::snprintf(name, sizeof name, "/s%04d.qcf", i);
    WriteFile(big + name, "x");
  }
  CFrameLib::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  frame->resize(900, 600);
  quortest::SettleRounds();
  CViewBmp* list = frame->GetViewBmp();
  ASSERT_TRUE(frame->GetViewLeft()->PopulateTree(big));
  ASSERT_EQ(list->GetItemCount(), 1000);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(list->GetItemText(i).substr(5), ".dwg") << list->GetItemText(i);
  ASSERT_TRUE(AllThumbnailsRead(list));
  EXPECT_TRUE(HasRed(list->GetImage(list->GetItemImage(999)).toImage()));
  EXPECT_TRUE(HasRed(list->GetImage(list->GetItemImage(0)).toImage()));

  // Away and back: the same list, its thumbnails from the cache.
  ASSERT_TRUE(frame->GetViewLeft()->PopulateTree(lib + "/walls"));
  EXPECT_EQ(list->GetItemCount(), 2);
  ASSERT_TRUE(frame->GetViewLeft()->PopulateTree(big));
  ASSERT_EQ(list->GetItemCount(), 1000);
  ASSERT_TRUE(AllThumbnailsRead(list));
  EXPECT_TRUE(HasRed(list->GetImage(list->GetItemImage(500)).toImage()));
  // What a person sees: the first thumbnails on screen.
  EXPECT_TRUE(HasRed(list->grab().toImage()));
}

}  // namespace
