// The 3-D preview dialog on a real OpenGL context: its registry of non-modal dialogs,
// its caption, its quarter turns and its saved pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "../../uitests/frames/PreviewFileCheck.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "SceneSolids.h"
#include "QuorFrame/ui/CDlgImage3D.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JSolid.h"
#include "UiRecorder.h"

namespace {

namespace fs = std::filesystem;

using framestest::Box;
using framestest::IsBackground;

class DlgImage3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dlg = CDlgImage3D::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
    quortest::SettleRounds();
    if (!dlg->m_3DCtrl.context() || !dlg->m_3DCtrl.context()->isValid())
      GTEST_SKIP() << "no OpenGL context on this display";
  }
  void TearDown() override {
    if (CRegWnd* w = STDGlobeInfo()->WndLookUp(CDlgImage3D::kDefaultKey, "")) w->DestroyWindow();
    quortest::SettleRounds();
  }
  // What a caller does: the drawing goes into the OpenGL view, seen from above.
  void Show(const JPoint3d& at) {
    CGLView& view = *dlg->m_3DCtrl.m_pGLView;
    view.m_database.m_ImageArray.Add(Box(at, 2));
    view.m_database.m_ImageArray.SetDatabase(&view.m_database);
    view.TopView();
    view.m_bShowNavigation = view.m_bShowButtons = 0;
    quortest::WindowClick(dlg->GetDlgItem(CDlgImage3D::IDC_SHOWALL), Qt::LeftButton);
  }
  JBoundingBox BoxOf() {
    return dlg->m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetAt(0)->GetBox();
  }
  bool CentreDrawn() {
    const QImage img = dlg->m_3DCtrl.grabFramebuffer();
    return !IsBackground(img.pixel(img.width() / 2, img.height() / 2));
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  CDlgImage3D* dlg = nullptr;
};

TEST_F(DlgImage3DTest, OneNonModalDialogPerKeyAndItsCaption) {
  int bNew = -1;
  EXPECT_EQ(CDlgImage3D::OpenDlgDoNoModal(nullptr, 0, "", &bNew), dlg);
  EXPECT_EQ(bNew, 0);
  EXPECT_EQ(CDlgImage3D::OpenDlgDoNoModal(nullptr, 0, "NO_SUCH_PREVIEW", &bNew), nullptr);
  EXPECT_EQ(bNew, 1);

  EXPECT_EQ(dlg->m_sTitle, "预览图纸3D");
  dlg->SetWindowTitle("");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "预览图纸3D");
  dlg->SetWindowTitle("道路.qcf");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "预览图纸3D - 道路.qcf");
  dlg->SetWindowTitle("桥.qcf");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "预览图纸3D - 桥.qcf");

  QPointer<CDlgImage3D> watch(dlg);
  dlg->close();
  quortest::SettleRounds();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(CDlgImage3D::OpenDlgDoNoModal(nullptr, 0, "", &bNew), nullptr);
  EXPECT_EQ(bNew, 1);
}

// Right turns are clockwise quarter turns about the origin: (x, y) -> (y, -x); the view
// follows the drawing wherever the turn takes it.
TEST_F(DlgImage3DTest, QuarterTurnsAboutTheOriginAndFourComeBack) {
  const JPoint3d at(500000, 4000000, 0);
  Show(at);
  EXPECT_TRUE(CentreDrawn());
  const JBoundingBox start = BoxOf();
  const double tol = 1e-9 * 2;
  quortest::WindowClick(dlg->GetDlgItem(CDlgImage3D::IDC_ROTATE_R), Qt::LeftButton);
  JBoundingBox b = BoxOf();
  EXPECT_NEAR(b.XMin(), start.YMin(), tol);
  EXPECT_NEAR(b.XMax(), start.YMax(), tol);
  EXPECT_NEAR(b.YMin(), -start.XMax(), tol);
  EXPECT_NEAR(b.YMax(), -start.XMin(), tol);
  EXPECT_TRUE(CentreDrawn());

  quortest::WindowClick(dlg->GetDlgItem(CDlgImage3D::IDC_ROTATE_L), Qt::LeftButton);
  for (int i = 0; i < 4; ++i)
    quortest::WindowClick(dlg->GetDlgItem(CDlgImage3D::IDC_ROTATE_R), Qt::LeftButton);
  b = BoxOf();
  EXPECT_NEAR(b.XMin(), start.XMin(), tol);
  EXPECT_NEAR(b.YMin(), start.YMin(), tol);
  EXPECT_NEAR(b.XMax(), start.XMax(), tol);
  EXPECT_NEAR(b.YMax(), start.YMax(), tol);
  EXPECT_TRUE(CentreDrawn());
}

// PNG and BMP names get pictures of the view in those formats; a bare name gets the
// first filter's BMP; a metafile cannot be made of the 3-D view and is refused aloud
// rather than skipped in silence.
TEST_F(DlgImage3DTest, SavesTheFormatTheNameAsksFor) {
  Show(JPoint3d(500000, 4000000, 0));
  const std::string dir = quortest::FreshDir("dlgimage3d-save");
  struct Case {
    std::string name, written;
    char kind;  // 'p' PNG, 'b' BMP, '-' nothing
  };
  for (const Case& c : {Case{"plan.png", "plan.png", 'p'}, Case{"plan.bmp", "plan.bmp", 'b'},
                        Case{"bare", "bare.bmp", 'b'}, Case{"plan.wmf", "plan.wmf", '-'}}) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.fileDialogAnswers.push_back({true, {dir + "/" + c.name}});
    quortest::WindowClick(dlg->GetDlgItem(CDlgImage3D::IDC_SAVEBMP), Qt::LeftButton);
    ASSERT_FALSE(ui.fileDialogs.empty());
    EXPECT_EQ(ui.fileDialogs.back().filter, "BITMAP File(*.bmp)|*.bmp|PNG File(*.png)|*.png||");
    const std::string path = dir + "/" + c.written;
    if (c.kind == '-') {
      EXPECT_FALSE(fs::exists(path));
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "不能保存为WMF格式的图片，可选的格式：BMP、PNG。");
      continue;
    }
    EXPECT_TRUE(ui.messages.empty());
    const std::string bytes = quortest::ReadFile(path);
    EXPECT_EQ(frametest::IsPng(bytes), c.kind == 'p');
    EXPECT_EQ(frametest::IsBmp(bytes), c.kind == 'b');
    QImage back;
    ASSERT_TRUE(back.load(QString::fromStdString(path)));
    EXPECT_EQ(back.size(), dlg->m_3DCtrl.size());
    // The box in the middle, the background in the corner.
    EXPECT_FALSE(IsBackground(back.pixel(back.width() / 2, back.height() / 2)));
    EXPECT_TRUE(IsBackground(back.pixel(2, 2)));
  }
}

}  // namespace
