// The echo functions writing into a real output window, checked on what it shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>

#include <fstream>
#include <string>

#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ui/COutputFrame.h"
#include "QuorFrame/ui/COutputRichView.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"

namespace {

class OutputWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    if (!STDGlobeInfo()->HasFunction("QC_echoText")) CRunJSOffice::init();
    frame = new COutputFrame();
    view = new COutputRichView();
    frame->AddOutView(view, view, "Output");
    // Laid out as shown but kept off the screen: a window on the screen leaves input
    // devices that the program's exit tears down after Qt's own statics.
    frame->setAttribute(Qt::WA_DontShowOnScreen);
    frame->resize(400, 200);
    frame->show();
    frame->Register("outputTestWnd");
    RunningScript()->m_sRunWnd = "outputTestWnd";
    quortest::Settle(20);
  }
  void TearDown() override {
    RunningScript()->m_sRunWnd.clear();
    RunningScript()->m_sCurPath.clear();
    delete frame;
  }
  static void Call(const char* name, const std::string& a, const std::string& b = "") {
    STDGlobeInfo()->RunFunction(name, {a, b, ""});
    quortest::Settle(20);
  }
  // What the window shows; grabbing lays the hidden frame and its tab out first.
  QImage Grab() const { return frame->grab().toImage(); }
  // Pixels of the window that are clearly red, with their mean x.
  int RedPixels(double* meanX) const {
    const QImage img = Grab();
    int n = 0;
    double sx = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) {
          ++n;
          sx += x;
        }
      }
    if (meanX) *meanX = n ? sx / n : -1;
    return n;
  }

  COutputFrame* frame = nullptr;
  COutputRichView* view = nullptr;
};

TEST_F(OutputWindow, EchoTextShowsRedBoldCentredText) {
  Call("QC_echoText", "WWWWWW", "c=255,0,0/b/h=10/a=c");
  EXPECT_EQ(view->toPlainText().toStdString(), "WWWWWW");
  double meanX = 0;
  EXPECT_GT(RedPixels(&meanX), 30);
  const QRect area(view->mapTo(frame, QPoint(0, 0)), view->size());
  EXPECT_GT(area.width(), 300);
  EXPECT_NEAR(meanX, area.center().x(), area.width() * 0.1);
  QTextCursor c(view->document());
  c.movePosition(QTextCursor::NextCharacter);
  EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 10.0);
  // A clear first empties the view; the colour is the view's until a call sets it.
  Call("QC_echoText", "plain", "cls/c=0,0,0");
  EXPECT_EQ(view->toPlainText().toStdString(), "plain");
  EXPECT_EQ(RedPixels(nullptr), 0);
}

TEST_F(OutputWindow, EchoOpenShowsTheRtfFile) {
  const std::string dir = quortest::FreshDir("output_open");
  {
    std::ofstream(dir + "/doc.rtf")
        << "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs40\\cf1 Loaded \\'d6\\'d0\\par"
           "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}";
  }
  RunningScript()->m_sCurPath = dir + "/script.qcf";
  Call("QC_echoOpen", "doc.rtf");
  const std::string text = view->toPlainText().toStdString();
  EXPECT_NE(text.find("Loaded \xE4\xB8\xAD"), std::string::npos) << text;
  EXPECT_NE(text.find("a"), std::string::npos);
  EXPECT_GT(RedPixels(nullptr), 30);
  // What the view saves reads back with the same text.
  const std::string saved = view->SaveRTF();
  COutputRichView again;
  ASSERT_TRUE(again.LoadRTF(saved));
  EXPECT_EQ(again.toPlainText(), view->toPlainText());
  // A file that is not RTF leaves the view as it was.
  {
    std::ofstream(dir + "/bad.rtf") << "not rtf";
  }
  Call("QC_echoOpen", "bad.rtf");
  EXPECT_EQ(view->toPlainText().toStdString(), text);
}

TEST_F(OutputWindow, EchoImageEmbedsAnExistingPng) {
  const std::string dir = quortest::FreshDir("output_image");
  QImage green(40, 30, QImage::Format_RGB32);
  green.fill(QColor(0, 200, 0));
  ASSERT_TRUE(green.save(QString::fromStdString(dir + "/g.png")));
  RunningScript()->m_sCurPath = dir + "/script.qcf";
  Call("QC_echoText", "before", "");
  Call("QC_echoImage", "g.png");
  EXPECT_EQ(view->PictureCount(), 1);
  const QImage img = Grab();
  int greenPixels = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.green() > 150 && c.red() < 60 && c.blue() < 60) ++greenPixels;
    }
  EXPECT_GE(greenPixels, 40 * 30 * 9 / 10);
  EXPECT_TRUE(std::ifstream(dir + "/g.png").good());  // the script's file stays
  // The picture goes into the saved RTF as PNG data.
  EXPECT_NE(view->SaveRTF().find("\\pngblip"), std::string::npos);
  // A source that is no picture and no picture function: nothing is embedded.
  Call("QC_echoImage", "1:2");
  EXPECT_EQ(view->PictureCount(), 1);
}

}  // namespace
