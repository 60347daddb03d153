// The dimension-style page hosted in a page view: where its style comes from, what the
// person edits, what Save writes, and the scales that only shape the sample.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "PageTestUtil.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/ui/CDlgDimStyle.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JText.h"
#include "QuorView/ui/CViewCtrl.h"
#include "UiRecorder.h"

namespace {

// Each test gets a new page in a new view, with no settings files and one known system text style.
// The frame-wide values a test may change outlive it, so they are copied in SetUp and put back in
// TearDown.
class DimPage : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    cfg = STDGlobeInfo()->GetCfgsFile();
    // Without these files the page has to fall back on its defaults, such as the name QRCAD.
    // Removing a file that does not exist is no error here.
    for (const std::string& f : {cfg, STDGlobeInfo()->GetDefaultCfgsFile()})
      std::filesystem::remove(f);
    CFrameGlobeInfo* g = FrameGlobeInfo();
    // The drawing settings are initialised before the copies are taken, so TearDown puts back
    // initialised values.
    g->InitDwgSetting();
    savedFonts = g->m_arSysFont;
    savedStyle = g->m_dimStyle;
    savedBinding = g->m_optionBinding;
    // The save test relies on this entry: its tag, its style name and its height 2.5 must turn up
    // in the saved style's font.
    g->m_arSysFont.assign({JFont("尺寸标注", "QR_DIM", "txt.shx", "hztxt.shx", 2.5, 0.7)});
    view = std::make_unique<CViewOptions>();
    view->resize(600, 600);
    // The plain pointer is enough, because the view owns the page once SetDialog has taken it.
    dlg = new CDlgDimStyle();
    dlg->Create(view.get());
    view->SetDialog(dlg);
    view->SizeView();
    view->show();
    quortest::Settle(20);
  }
  void TearDown() override {
    // The view goes first and takes the page with it, so no page is alive while the frame's values
    // are replaced.
    view.reset();
    CFrameGlobeInfo* g = FrameGlobeInfo();
    g->m_arSysFont = savedFonts;
    g->m_dimStyle = savedStyle;
    g->m_optionBinding = savedBinding;
  }
  // Writes a style file that differs from the defaults in its name and in m_dAsz, the value shown
  // in grid row 3. A failed ASSERT leaves this helper only, not the test that called it.
  static void WriteStyle(const std::string& file, double asz) {
    JDimStyle s;
    s.m_dAsz = asz;
    s.m_sName = "FILE";
    ASSERT_EQ(s.SaveAllData("FKEY_DIMSTYLE_SYSTEM", file), 1);
  }
  // Column 1 holds the values. The tests use row 2 for m_sBlk and row 3 for m_dAsz.
  std::string Cell(int row) { return dlg->m_grid->GetItemText(row, 1); }
  // Selecting everything first makes the insert replace the old text. The Return at the end is
  // what commits the entry to the page.
  void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    // Typed as an input method delivers it (the key simulator knows ASCII only).
    edit->insert(QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
    quortest::Settle();
  }

  // The recorder is declared before the host that points to it. Members are destroyed in reverse
  // order, so the host is gone before the recorder.
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string cfg;
  std::unique_ptr<CViewOptions> view;
  CDlgDimStyle* dlg = nullptr;
  JFontArray savedFonts;
  JDimStyle savedStyle;
  COptionBinding savedBinding;
};

// Finds the first image of kind TEXT in the preview and returns its text. The kind is checked
// before the cast. With no such image the answer is empty, so a comparison fails instead of
// crashing.
std::string SampleName(CDlgDimStyle* dlg) {
  JImageArray& images = dlg->m_wndPreview->m_image.Database().m_ImageArray;
  for (int i = 0; i < images.GetSize(); ++i)
    if (images[i]->IsA() == "TEXT") return static_cast<JText*>(images[i])->m_sText;
  return std::string();
}

TEST_F(DimPage, SampleFollowsTheStyleAndTheSampleScales) {
  view->OnSetActive();
  JImageArray& images = dlg->m_wndPreview->m_image.Database().m_ImageArray;
  ASSERT_EQ(images.GetSize(), 11);
  // The view is the sample's extent enlarged by a tenth about its centre.
  JRect expect = images.GetRect();
  // The tolerance is relative to the extent, as the sample's size is not fixed here. An extent 100
  // wide would need a view 110 wide, with 5 more on each side.
  EXPECT_NEAR(dlg->m_wndPreview->m_rcWorld.Width(), expect.Width() * 1.1, expect.Width() * 1e-9);
  EXPECT_NEAR(dlg->m_wndPreview->m_rcWorld.cenPoint().x, expect.cenPoint().x,
              expect.Width() * 1e-9);
  EXPECT_EQ(SampleName(dlg), "样式名称：QRCAD_1_1");
  dlg->m_editDrawScale->setText("100");
  // The arrow steps from the text standing in the field, 100 to 150, and the sample's name must
  // follow without a Return.
  QTest::mouseClick(dlg->m_spinDrawUp, Qt::LeftButton);
  EXPECT_EQ(SampleName(dlg), "样式名称：QRCAD_150_1");
  Type(dlg->m_editStyleName, "ST");
  EXPECT_EQ(SampleName(dlg), "样式名称：ST_150_1");
  // Something is drawn: the preview is not one colour.
  const QImage img = dlg->m_wndPreview->grab().toImage();
  const QRgb first = img.pixel(0, 0);
  bool varied = false;
  // Every second pixel in both directions is compared with the corner pixel, and the search stops
  // at the first difference.
  for (int y = 0; y < img.height() && !varied; y += 2)
    for (int x = 0; x < img.width() && !varied; x += 2) varied = img.pixel(x, y) != first;
  EXPECT_TRUE(varied);
}

TEST_F(DimPage, ActivationLoadsTheConfigurationOrTheBoundFile) {
  // The two files differ in m_dAsz, 2.5 against 3.75, so cell 3 tells which one was loaded.
  WriteStyle(cfg, 2.5);
  const std::string bound = quortest::FreshDir("dimbound") + "/standard.ini";
  WriteStyle(bound, 3.75);
  FrameGlobeInfo()->m_optionBinding.m_sBindingFile = bound;

  view->OnSetActive();
  // The checks below read cells by row number, so the test stops here if the number of rows is
  // different.
  ASSERT_EQ(dlg->m_grid->GetRowCount(), 22);
  EXPECT_EQ(Cell(3), "2.5");
  EXPECT_EQ(Cell(9), "0.3");  // not in the file: the default
  EXPECT_EQ(dlg->m_editStyleName->text().toStdString(), "FILE");
  EXPECT_TRUE(dlg->m_grid->isEnabled());

  // Each change of the flag is followed by OnSetActive, after which both the source of the values
  // and the grid's lock must match the flag.
  view->m_bBinding = 1;
  view->OnSetActive();
  EXPECT_EQ(Cell(3), "3.75");
  EXPECT_FALSE(dlg->m_grid->isEnabled());
  view->m_bBinding = 0;
  view->OnSetActive();
  EXPECT_EQ(Cell(3), "2.5");
  EXPECT_TRUE(dlg->m_grid->isEnabled());
}

TEST_F(DimPage, GridEditsReachTheStyleAndSaveWritesSectionAndFrameStyle) {
  view->OnSetActive();
  // The grid takes a caption and the style stores a block name: this caption becomes the empty
  // name, the next one "_OBLIQUE".
  ASSERT_TRUE(dlg->m_grid->ValidateAndModifyCellContents(2, 1, "实心闭合"));
  EXPECT_EQ(dlg->m_dimStyle.m_sBlk, "");
  ASSERT_TRUE(dlg->m_grid->ValidateAndModifyCellContents(2, 1, "倾斜"));
  EXPECT_EQ(dlg->m_dimStyle.m_sBlk, "_OBLIQUE");
  ASSERT_TRUE(dlg->m_grid->ValidateAndModifyCellContents(3, 1, "1.8"));
  EXPECT_EQ(dlg->m_dimStyle.m_dAsz, 1.8);
  Type(dlg->m_editStyleName, "院标");

  const std::string file = quortest::FreshDir("dimsave") + "/QuorCADCfg.ini";
  // One save through the view does two things checked below: it writes the section to the file and
  // hands the style to the frame.
  view->SaveFile("", file);
  // A new style object is filled from the file, so these values cannot come from the page's
  // memory.
  JDimStyle back;
  back.LoadAllData("FKEY_DIMSTYLE_SYSTEM", file);
  EXPECT_EQ(back.m_dAsz, 1.8);
  EXPECT_EQ(back.m_sBlk, "_OBLIQUE");
  EXPECT_EQ(back.m_sName, "院标");
  const JDimStyle& frame = FrameGlobeInfo()->m_dimStyle;
  EXPECT_EQ(frame.m_dAsz, 1.8);
  EXPECT_EQ(frame.m_font.TextTag, "尺寸标注");
  EXPECT_EQ(frame.m_font.StyleName, "QR_DIM");
  EXPECT_EQ(frame.m_font.Height, dlg->m_dimStyle.m_dTxt);
  EXPECT_EQ(dlg->m_dimStyle.m_dTxt, 2.5);  // the system text style's height

  // Reset drops what was edited on the page: 1.8 gives way to 1.4 and the typed name to QRCAD,
  // although both were just saved to a separate file.
  view->OnReset();
  EXPECT_EQ(dlg->m_editStyleName->text().toStdString(), "QRCAD");
  EXPECT_EQ(Cell(3), "1.4");
  EXPECT_EQ(Cell(9), "0.3");
  EXPECT_EQ(Cell(10), "3");
}

TEST_F(DimPage, SpinArrowsStepTheScales) {
  view->OnSetActive();
  struct Case {
    const char* start;
    QToolButton* button;
    // Typed values need not be stops themselves: 2 goes up to 5, but 5 goes down to 1. At the
    // lowest stop, 1, the down arrow changes nothing.
    const char* want;
  } cases[] = {{"100", dlg->m_spinDrawUp, "150"}, {"2", dlg->m_spinDrawUp, "5"},
               {"5", dlg->m_spinDrawDown, "1"},   {"1", dlg->m_spinDrawDown, "1"},
               {"100", dlg->m_spinPlotUp, "150"}, {"150", dlg->m_spinPlotDown, "100"}};
  for (const Case& c : cases) {
    // The button decides which of the two fields is set and read back.
    QLineEdit* edit = (c.button == dlg->m_spinDrawUp || c.button == dlg->m_spinDrawDown)
                          ? dlg->m_editDrawScale
                          : dlg->m_editPlotScale;
    edit->setText(QString::fromUtf8(c.start));
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(edit->text().toStdString(), c.want) << c.start;
  }
}

// The scales beside the sample are not stored: the page says so where they are typed,
// and typing them changes no file and no drawing setting.
TEST_F(DimPage, ScalesAreMarkedSampleOnlyAndNeverStored) {
  view->OnSetActive();
  ASSERT_NE(dlg->m_sampleOnly, nullptr);
  EXPECT_TRUE(dlg->m_sampleOnly->isVisible());
  EXPECT_EQ(dlg->m_sampleOnly->text().toStdString(), CDlgDimStyle::kSampleOnly);
  // The line above compares with the constant, whatever it says. This one checks that the words
  // "not saved" are really part of it.
  EXPECT_NE(dlg->m_sampleOnly->text().indexOf(QString::fromUtf8("不保存")), -1);
  // Placed with the two scale fields, below them.
  EXPECT_GT(dlg->m_sampleOnly->geometry().top(), dlg->m_editPlotScale->geometry().bottom());
  // The gap of less than 80 pixels keeps the note beside the fields it speaks of.
  EXPECT_LT(dlg->m_sampleOnly->geometry().top() - dlg->m_editPlotScale->geometry().bottom(), 80);

  const double drawBefore = CJDwgSet::GetDrawScale();
  Type(dlg->m_editDrawScale, "250");
  Type(dlg->m_editPlotScale, "75");
  const std::string file = quortest::FreshDir("dimscale") + "/QuorCADCfg.ini";
  view->SaveFile("", file);
  const std::string bytes = quortest::ReadFile(file);
  EXPECT_EQ(bytes.find("250"), std::string::npos);
  // The equals sign ties 75 to the start of a value, so a stored 0.75 is not mistaken for the
  // typed scale.
  EXPECT_EQ(bytes.find("=75"), std::string::npos);
  EXPECT_EQ(CJDwgSet::GetDrawScale(), drawBefore);
  // The next fill shows the drawing settings' scale again.
  view->LoadFile("", file);
  EXPECT_EQ(dlg->m_editDrawScale->text().toDouble(), drawBefore);
}

TEST_F(DimPage, ANonNumberScaleIsReportedAndNothingRead) {
  view->OnSetActive();
  const double asz = dlg->m_dimStyle.m_dAsz;
  // The changed cell is the probe: if the style still has its old value after ReadPage, the bad
  // scale stopped the whole read and not just its own field.
  dlg->m_grid->SetItemText(3, 1, "9");
  dlg->m_editPlotScale->setText("abc");
  dlg->ReadPage();
  // The recorder collects the message, so no box waits for a person. Exactly one is expected, and
  // the check also guards the index below.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请输入一个数字。");
  EXPECT_EQ(dlg->m_dimStyle.m_dAsz, asz);
}

// In a page narrower or wider than the page's template the grid gives or takes the
// width: the preview and the controls on the right never cover it.
TEST_F(DimPage, GridTakesTheWidthAndNothingCoversIt) {
  // The fixture's view is 600 wide, so the loop covers a narrower page, the same width and a wider
  // one.
  for (int width : {480, 600, 900}) {
    view->resize(width, 600);
    view->SizeView();
    quortest::Settle(10);
    const QRect grid = dlg->m_grid->geometry();
    const QRect preview = dlg->m_wndPreview->geometry();
    // QRect::right() is the last column inside the rectangle, so strictly less means that the two
    // share no column.
    EXPECT_LT(grid.right(), preview.left()) << width;
    EXPECT_LE(preview.right(), dlg->width()) << width;
    // The lower limit keeps a narrow page from squeezing the grid away to make room for the rest.
    EXPECT_GT(grid.width(), 150) << width;
  }
}

}  // namespace
