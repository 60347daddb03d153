// Images in the text: sizes, shadows, strips and animation, and where images may come
// from (bundles, the caller's handles, files inside the image folder, never libraries).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "HtmlTestDrawer.h"

using htmltest::CountPixels;
using htmltest::Render;

namespace {
// qRgb gives full alpha, so the pixels are opaque and the drawn colour can be compared exactly.
QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}
}  // namespace

// Each test gets a new drawer, but the bitmaps go into the bundle behind Application(), which is
// not part of the fixture. Numbers 501 and 502 are filled in again before each test.
class HtmlImages : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    CPPHtmlResources::Application().AddBitmap(501, Solid(32, 16, qRgb(255, 0, 0)));
    // Four 16-pixel frames with blue values 60, 120, 180 and 240, so one colour tells which frame
    // was drawn: index 2 must give 60 * 3 = 180.
    QImage strip(64, 16, QImage::Format_ARGB32);
    for (int i = 0; i < 4; ++i)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) strip.setPixel(i * 16 + x, y, qRgb(0, 0, 60 * (i + 1)));
    CPPHtmlResources::Application().AddBitmap(502, strip);
  }
  HtmlTestDrawer d;
};

TEST_F(HtmlImages, BitmapIsDrawnAtItsSizeAndShadowWidensTheAdvance) {
  QSize sz;
  const QImage img = Render(d, "<bmp idres=501 width=50%>", &sz);
  // Half of 32 is 16, and the measured size is one pixel more than the content. Only the width
  // shrinks: the height stays 16, hence 16 * 16 red pixels.
  EXPECT_EQ(sz.width(), 16 + 1);
  EXPECT_EQ(CountPixels(img, qRgb(255, 0, 0)), 16 * 16);

  const QImage shadowed = Render(d, "<a msg=m><bmp idres=501 width=50% style=s></a>", &sz);
  // The shadow adds 4 pixels each way, 16 + 4 = 20, and the link area includes it. The red count
  // stays 256 because the shadow must not cover the picture.
  EXPECT_EQ(sz.width(), 20 + 1);
  ASSERT_EQ(d.m_arrLinks.size(), 1u);
  EXPECT_EQ(d.m_arrLinks[0].right - d.m_arrLinks[0].left, 20);
  EXPECT_EQ(d.m_arrLinks[0].bottom - d.m_arrLinks[0].top, 20);
  EXPECT_EQ(CountPixels(shadowed, qRgb(255, 0, 0)), 16 * 16);
  EXPECT_GT(htmltest::CountNonWhite(shadowed), 16 * 16);  // and its shadow beside it
}

TEST_F(HtmlImages, GreyEffectAndDisabledLook) {
  const QImage grey = Render(d, "<bmp idres=501 style=g>");
  EXPECT_EQ(CountPixels(grey, qRgb(255, 0, 0)), 0);
  // qGray weighs the channels as (11r + 16g + 5b) / 32, so pure red becomes 2805 / 32 = 87 in all
  // three channels.
  const int g = qGray(255, 0, 0);
  EXPECT_EQ(CountPixels(grey, qRgb(g, g, g)), 32 * 16);
  d.EnableOutput(false);
  d.SetDisabledColor(0x00FF00);
  const QImage off = Render(d, "<bmp idres=501>");
  // The disabled look replaces the picture's own colours: all 512 opaque pixels take the disabled
  // colour.
  EXPECT_EQ(CountPixels(off, qRgb(0, 255, 0)), 32 * 16);
}

TEST_F(HtmlImages, StripFramesAndAnimation) {
  QSize sz;
  const QImage third = Render(d, "<ilst idres=502 index=2>", &sz);
  EXPECT_EQ(sz, QSize(17, 17));
  EXPECT_EQ(CountPixels(third, qRgb(0, 0, 180)), 16 * 16);
  Render(d, "<ilst idres=502 index=4>", &sz);  // past the last frame: nothing
  EXPECT_EQ(sz, QSize(0, 0));
  Render(d, "<ilst idres=502 cx=100>", &sz);  // frames wider than the strip: none at all
  EXPECT_EQ(sz, QSize(0, 0));

  Render(d, "<ilst idres=502 speed=2>", &sz);
  ASSERT_EQ(d.m_arrAni.size(), 1u);
  // 64 pixels of strip divided into 16-pixel frames gives four.
  EXPECT_EQ(d.m_arrAni[0].nMaxImages, 4);
  std::vector<int> frames;
  std::vector<bool> moved;
  // With speed=2 the frame moves on every second tick. The first tick only counts, ticks 2, 4 and
  // 6 show frames 1, 2 and 3, and tick 8 wraps to 0. OnTimer answers true just on those moving
  // ticks.
  for (int i = 0; i < 8; ++i) {
    moved.push_back(d.OnTimer());
    frames.push_back(d.m_arrAni[0].nIndex);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
  EXPECT_EQ(moved, (std::vector<bool>{false, true, false, true, false, true, false, true}));
}

TEST_F(HtmlImages, ImageListWithoutSourceAndWithoutList) {
  QSize sz;
  Render(d, "<ilst index=0>", &sz);
  EXPECT_EQ(sz, QSize(0, 0));
  // Without idres the tag draws from this list. It holds three 16-pixel images, so index 2 is the
  // last one and index 3 measures as nothing.
  d.SetImageList(Solid(48, 16, qRgb(0, 128, 0)), 16, 16, 3, 0xFF00FF);
  const QImage img = Render(d, "<ilst index=2>", &sz);
  EXPECT_EQ(sz, QSize(17, 17));
  EXPECT_EQ(CountPixels(img, qRgb(0, 128, 0)), 16 * 16);
  Render(d, "<ilst index=3>", &sz);
  EXPECT_EQ(sz, QSize(0, 0));
}

TEST_F(HtmlImages, HandlesOnlyFromTheCallersRegistry) {
  QSize sz;
  Render(d, "<bmp handle=12345>", &sz);
  // The number is only a key into what the caller registered; an unknown key takes no space at
  // all.
  EXPECT_EQ(sz, QSize(0, 0));
  d.RegisterImageHandle(12345, Solid(8, 8, qRgb(0, 0, 255)));
  const QImage img = Render(d, "<bmp handle=12345>", &sz);
  EXPECT_EQ(CountPixels(img, qRgb(0, 0, 255)), 64);
}

TEST_F(HtmlImages, LibrariesNamedInMarkupAreNeverLoaded) {
  QSize sz;
  // Without a bundle from the caller the number names nothing.
  Render(d, "<bmp iddll=77 srcdll=\"/usr/lib/x86_64-linux-gnu/libc.so.6\">", &sz);
  EXPECT_EQ(sz, QSize(0, 0));
  // The drawer is given a pointer, so the bundle has to outlive the last Render that uses it.
  CPPHtmlResources bundle;
  bundle.AddBitmap(77, Solid(10, 10, qRgb(0, 255, 255)));
  d.SetResourceDll(&bundle);
  const QImage img = Render(d, "<bmp iddll=77 srcdll=\"/tmp/anything.so\">", &sz);
  // The bitmap comes from the caller's bundle whatever srcdll names: 10 * 10 = 100 pixels.
  EXPECT_EQ(CountPixels(img, qRgb(0, 255, 255)), 100);
}

TEST_F(HtmlImages, FilesOnlyInsideTheImageFolder) {
  QTemporaryDir tmp;
  ASSERT_TRUE(QDir(tmp.path()).mkpath("help/pics"));
  const QString help = tmp.filePath("help");
  ASSERT_TRUE(Solid(6, 6, qRgb(255, 0, 255)).save(help + "/pics/in.png"));
  ASSERT_TRUE(Solid(6, 6, qRgb(255, 0, 255)).save(tmp.filePath("out.png")));
  // The page lies directly in the image folder, so pics/in.png means the same file whether it is
  // resolved from the page or from the folder.
  d.SetImageFolder(help.toStdString());
  d.SetBaseFilePath((help + "/page.html").toStdString());
  QSize sz;
  const QImage in = Render(d, "<img file=pics/in.png>", &sz);
  EXPECT_EQ(CountPixels(in, qRgb(255, 0, 255)), 36);
  // An absolute path is accepted when it points inside the folder; the place decides, not the
  // form.
  const QImage abs = Render(d, "<img file=\"" + (help + "/pics/in.png").toStdString() + "\">", &sz);
  EXPECT_EQ(CountPixels(abs, qRgb(255, 0, 255)), 36);
  // The third path starts inside the folder and then climbs out, so comparing only its beginning
  // would let it through. The last one lies inside but does not exist.
  for (const std::string& bad : {std::string("../out.png"), tmp.filePath("out.png").toStdString(),
                                 std::string("pics/../../out.png"), std::string("missing.png")}) {
    Render(d, "<img file=\"" + bad + "\">", &sz);
    EXPECT_EQ(sz, QSize(0, 0)) << bad;
  }
}

TEST_F(HtmlImages, TableBackgroundImageIsTiled) {
  CPPHtmlResources::Application().AddBitmap(503, Solid(4, 4, qRgb(10, 200, 30)));
  QSize sz;
  const QImage img = Render(d, "<table background=\"idres:503\" cellspacing=5><tr><td></td></tr></table>", &sz);
  // More than two tiles wide, so one 4-pixel image cannot fill the area and it has to be repeated.
  EXPECT_GT(sz.width(), 8);
  // Free columns stretch the table across the whole drawing rectangle.
  EXPECT_EQ(CountPixels(img, qRgb(10, 200, 30)), sz.width() * (sz.height() - 1));
}
