// The 2-D preview dialog driven as a person would: its registry of non-modal dialogs,
// its colour switches, its quarter turns and its saved pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "PreviewFileCheck.h"
#include "QuorFrame/ui/CDlgImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "QuorMouseTest.h"

namespace {

namespace fs = std::filesystem;

template <class W>
W* Ctl(QWidget* dlg, int id) {
  return dynamic_cast<W*>(static_cast<CResizingDialog*>(dlg)->GetDlgItem(id));
}

void Click(QWidget* dlg, int id) {
  QWidget* w = static_cast<CResizingDialog*>(dlg)->GetDlgItem(id);
  ASSERT_NE(w, nullptr) << id;
  QTest::mouseClick(w, Qt::LeftButton);
}

// A 10 × 5 m diagonal at the origin or at survey coordinates.
ImageSetup Drawing(double x0, double y0) {
  ImageSetup item;
  item.Database().m_ImageArray.Add(
      new JLine(JPoint3d(x0, y0, 0), JPoint3d(x0 + 10, y0 + 5, 0), "0"));
  item.m_bFitAll = 1;
  return item;
}

JLine* FirstLine(CDlgImage& dlg) {
  return dynamic_cast<JLine*>(dlg.m_viewCtrl.m_image.Database().m_ImageArray.GetAt(0));
}

class DlgImageTest : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  void TearDown() override {
    for (const char* key : {CDlgImage::kDefaultKey, "OTHER_PREVIEW"})
      if (CRegWnd* w = STDGlobeInfo()->WndLookUp(key, "")) w->DestroyWindow();
    quortest::Settle();
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

TEST_F(DlgImageTest, OneNonModalDialogPerKeyUntilItIsClosed) {
  int bNew = -1;
  EXPECT_EQ(CDlgImage::OpenDlgDoNoModal(nullptr, 0, "", &bNew), nullptr);
  EXPECT_EQ(bNew, 1);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CDlgImage::kDefaultKey, ""), nullptr);

  CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", &bNew);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(bNew, 1);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->m_sKey, CDlgImage::kDefaultKey);
  EXPECT_EQ(dlg->m_btnClose.text().toStdString(), "关闭");
  EXPECT_EQ(dlg->windowTitle().toStdString(), "预览图纸");

  dlg->showMinimized();
  EXPECT_EQ(CDlgImage::OpenDlgDoNoModal(nullptr, 1, CDlgImage::kDefaultKey, &bNew), dlg);
  EXPECT_EQ(bNew, 0);
  EXPECT_FALSE(dlg->isMinimized());

  CDlgImage* other = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "OTHER_PREVIEW", &bNew);
  EXPECT_NE(other, dlg);
  EXPECT_EQ(bNew, 1);

  // Closed with its button: the key is free and the object goes.
  QPointer<CDlgImage> watch(dlg);
  Click(dlg, CDlgImage::IDC_CLOSE);
  quortest::Settle();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CDlgImage::kDefaultKey, ""), nullptr);
  EXPECT_EQ(CDlgImage::OpenDlgDoNoModal(nullptr, 0, "", &bNew), nullptr);
  EXPECT_EQ(bNew, 1);
  EXPECT_EQ(CDlgImage::OpenDlgDoNoModal(nullptr, 0, "OTHER_PREVIEW", &bNew), other);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DlgImageTest, ModalDialogConfirmsAndEndsItsLoop) {
  CDlgImage dlg;
  dlg.m_viewCtrl.UpdatePreview(Drawing(0, 0));
  dlg.m_sTitle = "Plan A";
  dlg.setModal(true);
  dlg.show();
  quortest::Settle();
  EXPECT_EQ(dlg.m_btnClose.text().toStdString(), "确 定");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Plan A");
  EXPECT_TRUE(Ctl<QCheckBox>(&dlg, CDlgImage::IDC_WHOLE)->isChecked());
  Click(&dlg, CDlgImage::IDC_CLOSE);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CDlgImage::kDefaultKey, ""), nullptr);
}

TEST_F(DlgImageTest, ColourBoxAndBackgroundGiveTheViewColour) {
  CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  ASSERT_NE(dlg, nullptr);
  // Starts as colours on black.
  EXPECT_EQ(dlg->m_viewCtrl.m_nViewState, 0);
  struct Case {
    bool colour;
    int background;  // radio id to click
    int mode;
  };
  for (const Case& c :
       {Case{false, CDlgImage::IDC_BLACK, 2}, Case{true, CDlgImage::IDC_WHITE, 1},
        Case{false, CDlgImage::IDC_WHITE, 3}, Case{true, CDlgImage::IDC_BLACK, 0}}) {
    if (Ctl<QCheckBox>(dlg, CDlgImage::IDC_COLOR)->isChecked() != c.colour)
      Click(dlg, CDlgImage::IDC_COLOR);
    Click(dlg, c.background);
    EXPECT_EQ(dlg->m_viewCtrl.m_nViewState, c.mode) << c.colour << " " << c.background;
    EXPECT_EQ(dlg->GetViewColor(), c.mode);
    EXPECT_EQ(dlg->m_bColor, c.colour ? 1 : 0);
    EXPECT_EQ(dlg->m_nBackground, c.background == CDlgImage::IDC_WHITE ? 0 : 1);
  }
}

// Right turns are clockwise quarter turns about the origin: (x, y) -> (y, -x).
TEST_F(DlgImageTest, QuarterTurnsAboutTheOriginAndFourComeBack) {
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 0)}) {
    CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
    ASSERT_NE(dlg, nullptr);
    dlg->m_viewCtrl.UpdatePreview(Drawing(at.x, at.y));
    dlg->m_viewCtrl.Init();
    const double tol = 1e-9 * 10;  // of the line's size
    Click(dlg, CDlgImage::IDC_ROTATE_R);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.x, at.y, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.y, -at.x, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_EndPoint.x, at.y + 5, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_EndPoint.y, -(at.x + 10), tol);
    // The preview follows the drawing: its middle still shows the line.
    const QImage shown = dlg->m_viewCtrl.grab().toImage();
    const QRgb back = shown.pixel(1, 1);
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) drawn += shown.pixel(x, y) != back;
    EXPECT_GT(drawn, 50);

    Click(dlg, CDlgImage::IDC_ROTATE_L);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.x, at.x, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.y, at.y, tol);
    for (int i = 0; i < 4; ++i) Click(dlg, CDlgImage::IDC_ROTATE_R);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.x, at.x, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_StartPoint.y, at.y, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_EndPoint.x, at.x + 10, tol);
    EXPECT_NEAR(FirstLine(*dlg)->m_EndPoint.y, at.y + 5, tol);
    dlg->DestroyWindow();
    quortest::Settle();
  }
}

// The picture's format follows the chosen name: a PNG name gets PNG bytes (never a
// metafile), a metafile name a metafile (never a raster), a bare name the first filter's
// BMP, and a name the dialog does not offer is refused and said.
TEST_F(DlgImageTest, SavesTheFormatTheNameAsksFor) {
  const std::string dir = quortest::FreshDir("dlgimage-save");
  CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  ASSERT_NE(dlg, nullptr);
  dlg->m_viewCtrl.UpdatePreview(Drawing(500000, 4000000));
  dlg->m_viewCtrl.Init();
  const QSize area = dlg->m_viewCtrl.size();
  ASSERT_GT(area.width(), 100);

  struct Case {
    std::string name, written;
    char kind;  // 'p' PNG, 'b' BMP, 'w' metafile, '-' nothing
  };
  for (const Case& c : {Case{"plan.png", "plan.png", 'p'}, Case{"plan.BMP", "plan.BMP", 'b'},
                        Case{"plan.wmf", "plan.wmf", 'w'}, Case{"bare", "bare.bmp", 'b'},
                        Case{"plan.jpg", "plan.jpg", '-'}}) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.fileDialogAnswers.push_back({true, {dir + "/" + c.name}});
    Click(dlg, CDlgImage::IDC_SAVEBMP);
    ASSERT_FALSE(ui.fileDialogs.empty());
    EXPECT_FALSE(ui.fileDialogs.back().open);
    EXPECT_EQ(ui.fileDialogs.back().filter,
              "BITMAP File(*.bmp)|*.bmp|PNG File(*.png)|*.png|WMF File(*.wmf)|*.wmf||");
    const std::string path = dir + "/" + c.written;
    const std::string bytes = quortest::ReadFile(path);
    if (c.kind == '-') {
      EXPECT_FALSE(fs::exists(path));
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "不能保存为JPG格式的图片，可选的格式：BMP、PNG、WMF。");
      EXPECT_EQ(ui.messages[0].caption, "Quorvid软件");
      continue;
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(frametest::IsPng(bytes), c.kind == 'p');
    EXPECT_EQ(frametest::IsBmp(bytes), c.kind == 'b');
    std::map<std::uint32_t, int> records;
    EXPECT_EQ(frametest::IsEmf(bytes, &records), c.kind == 'w');
    if (c.kind == 'w') {
      // The line itself is in it (a polyline or a line-to).
      EXPECT_GT(records[4] + records[54], 0);
      continue;
    }
    // A raster of the preview area, pixel for pixel.
    QImage back;
    ASSERT_TRUE(back.load(QString::fromStdString(path)));
    EXPECT_EQ(back.size(), area);
    const QImage shown = dlg->m_viewCtrl.grab().toImage();
    EXPECT_EQ(back.pixel(2, 2) & 0xFFFFFF, shown.pixel(2, 2) & 0xFFFFFF);
  }

  // Cancelled: nothing written, nothing said.
  const auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  ui.messages.clear();
  ui.fileDialogAnswers.push_back({false, {}});
  Click(dlg, CDlgImage::IDC_SAVEBMP);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), before);
  EXPECT_TRUE(ui.messages.empty());
}

// "选择范围" makes the next drag in the preview pick a rectangle; "全图" brings the whole
// drawing back after a zoom; a right-button press or a double click in the preview
// closes the dialog.
TEST_F(DlgImageTest, PreviewGestures) {
  CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  ASSERT_NE(dlg, nullptr);
  dlg->m_viewCtrl.UpdatePreview(Drawing(500000, 4000000));
  dlg->m_viewCtrl.Init();
  CViewCtrl& view = dlg->m_viewCtrl;
  const double fitted = view.GetZoomLevel();

  Click(dlg, CDlgImage::IDC_RECT);
  EXPECT_EQ(view.m_nRectMode, 1);
  const QPoint a(view.width() / 4, view.height() / 4), b(view.width() / 2, view.height() / 2);
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
  QTest::mouseMove(&view, b);
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_EQ(view.m_nRectMode, 0);
  JRect picked;
  ASSERT_TRUE(view.GetRect(picked));
  // A quarter of the view's width, at the drawing's scale.
  EXPECT_NEAR(picked.Width(), (b.x() - a.x()) * fitted, fitted * 1.5);

  view.m_ptMouse = b;
  view.SetZoomLevel(fitted / 8);
  Click(dlg, CDlgImage::IDC_SHOWALL);
  EXPECT_NEAR(view.GetZoomLevel(), fitted, fitted * 1e-9);

  QPointer<CDlgImage> watch(dlg);
  QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, b);
  quortest::Settle();
  EXPECT_TRUE(watch.isNull());

  dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  watch = dlg;
  quortest::DoubleClick(&dlg->m_viewCtrl, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  quortest::Settle();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CDlgImage::kDefaultKey, ""), nullptr);
}

TEST_F(DlgImageTest, PlacementComesBackWithTheNextDialog) {
  CDlgImage* dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  ASSERT_NE(dlg, nullptr);
  dlg->resize(640, 500);
  quortest::Settle();
  Click(dlg, CDlgImage::IDC_CLOSE);
  quortest::Settle();
  dlg = CDlgImage::OpenDlgDoNoModal(nullptr, 1, "", nullptr);
  ASSERT_NE(dlg, nullptr);
  quortest::Settle();
  EXPECT_EQ(dlg->size(), QSize(640, 500));
  // The preview grew with the dialog; the close button kept to the bottom-right corner.
  const QSize grown = QSize(640, 500) - QSize(560, 440);
  EXPECT_EQ(dlg->m_viewCtrl.size(), QSize(544, 346) + grown);
  EXPECT_EQ(dlg->m_btnClose.pos(), QPoint(464, 400) + QPoint(grown.width(), grown.height()));
}

}  // namespace
