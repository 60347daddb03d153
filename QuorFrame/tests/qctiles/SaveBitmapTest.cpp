// Pictures of the run's output: sizes from the parameters and the extent, the view
// rectangle, pixels of entities at survey coordinates, variable bytes, refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "TileFixtures.h"
#include "platform/NumText.h"

namespace {

using namespace qctilestest;
namespace fs = std::filesystem;

// Offsets of survey size. A float near 4000000 moves in steps of 0.25, so coordinates squeezed
// into single precision would shift the picture's pixels.
constexpr double kE = 500000, kN = 4000000;

// SaveBitmap reaches its drawing and script through the global RunningScript(), so the fixture
// lends it two members of its own. TearDown has to take them back, since the fixture is destroyed
// after each test and the global would be left pointing at dead objects.
class SaveBitmapTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    RunningScript()->m_pOut = &out;
    RunningScript()->m_pScript = &script;
  }
  void TearDown() override {
    RunningScript()->m_pOut = nullptr;
    RunningScript()->m_pScript = nullptr;
    TempDirTest::TearDown();
  }
  // Coordinates are relative to (kE, kN). The returned id can go into the list of entities to
  // draw.
  int Line(double x1, double y1, double x2, double y2, int colour = 7) {
    auto* l = new JLine(JPoint3d(kE + x1, kN + y1, 0), JPoint3d(kE + x2, kN + y2, 0), "0");
    l->m_nColor = colour;
    return out.m_db.AddImgToDb(l);
  }
  // A red filled square of side s with its lower-left corner at (x, y).
  int Square(double x, double y, double s) {
    auto* a = new JSolid(JPoint3d(kE + x, kN + y, 0), JPoint3d(kE + x + s, kN + y, 0),
                         JPoint3d(kE + x + s, kN + y + s, 0));
    auto* b = new JSolid(JPoint3d(kE + x, kN + y, 0), JPoint3d(kE + x + s, kN + y + s, 0),
                         JPoint3d(kE + x, kN + y + s, 0));
    a->m_nColor = b->m_nColor = 1;
    out.m_db.AddImgToDb(a);
    return out.m_db.AddImgToDb(b);
  }
  // An empty view or state leaves that choice to SaveBitmap.
  std::string Save(const std::string& ids, const std::string& path, const std::string& w,
                   const std::string& h, const std::string& view = "",
                   const std::string& state = "") {
    return Call(&CRunJImage::SaveBitmap, {ids, path, w, h, view, state});
  }
  static QImage Load(const std::string& path) { return QImage(QString::fromStdString(path)); }

  JScript script;
  CRunJScriptOut out;
};

TEST_F(SaveBitmapTest, PictureSizeComesFromTheParametersOrTheExtent) {
  Line(0, 0, 100, 50);  // extent 100 × 50
  // Stands far to the right, so id 0 must select the first line alone: both together would span
  // 1010 × 100.
  const int tall = Line(1000, 0, 1010, 100);
  struct Case {
    std::string ids, w, h;
    QSize size;
  };
  // A missing height follows the extent: 400 * 50 / 100 = 200. The tall line is 10 × 100 and would
  // need 4000, but is held to 3 * 400 = 1200.
  const Case cases[] = {
      {"0", "400", "", QSize(400, 200)},
      {"0", "400", "0", QSize(400, 200)},
      {"0", "", "", QSize(100, 50)},
      {"0", "", "70", QSize(100, 50)},  // a height alone is not used
      {"0", "300", "90", QSize(300, 90)},
      {std::to_string(tall), "400", "", QSize(400, 1200)},  // at most three times as high
  };
  for (const Case& c : cases) {
    const std::string path = Path("p.png");
    // Otherwise a picture left by the previous case could satisfy this one.
    fs::remove(path);
    ASSERT_EQ(Save(c.ids, path, c.w, c.h), "1") << c.w << "x" << c.h;
    EXPECT_EQ(Load(path).size(), c.size) << c.w << "x" << c.h;
  }
}

TEST_F(SaveBitmapTest, EntitiesAtSurveyCoordinatesLandOnTheirPixels) {
  Square(0, 0, 50);
  Line(0, 0, 100, 100);
  // The view (0..100 wide, 0..100 high) on 200 × 200 pixels: one unit is two pixels.
  const std::string view = plat::CFormat("%f,%f,%f,%f", kE, kN + 100, kE + 100, kN);
  ASSERT_EQ(Save("", Path("w.png"), "200", "200", view, "1"), "1");
  QImage img = Load(Path("w.png"));
  ASSERT_EQ(img.size(), QSize(200, 200));
  EXPECT_EQ(img.pixel(30, 170), qRgb(255, 0, 0));        // inside the square
  // Pixel (170, 100) is the point (85, 50), clear of both the square and the diagonal line.
  EXPECT_EQ(img.pixel(170, 100), qRgb(255, 255, 255));   // state 1: white ground
  ASSERT_EQ(Save("", Path("b.png"), "200", "200", view, "0"), "1");
  img = Load(Path("b.png"));
  EXPECT_EQ(img.pixel(30, 170), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(170, 100), qRgb(0, 0, 0));         // state 0: black ground

  // A view of 0..200 × 0..100 on 400 × 100 pixels keeps left, top and bottom and
  // widens to the picture: right becomes 400, one unit is one pixel.
  const std::string wide = plat::CFormat("%f,%f,%f,%f", kE, kN + 100, kE + 200, kN);
  ASSERT_EQ(Save("", Path("wide.png"), "400", "100", wide, "1"), "1");
  img = Load(Path("wide.png"));
  EXPECT_EQ(img.pixel(25, 75), qRgb(255, 0, 0));
  // At one pixel per unit this is (75, 25), right of the square's edge at 50. Had the view been
  // stretched to fit instead, column 75 would be unit 37.5 and red.
  EXPECT_EQ(img.pixel(75, 75), qRgb(255, 255, 255));
}

TEST_F(SaveBitmapTest, TheExtensionChoosesTheFileKind) {
  Square(0, 0, 10);
  ASSERT_EQ(Save("", Path("p.bmp"), "40", "40"), "1");
  EXPECT_EQ(ReadFile(Path("p.bmp")).substr(0, 2), "BM");
  ASSERT_EQ(Save("", Path("p.jpg"), "40", "40"), "1");
  EXPECT_EQ(ReadFile(Path("p.jpg")).substr(0, 2), "\xFF\xD8");
}

TEST_F(SaveBitmapTest, NothingToDrawOrNowhereToWriteAnswersZeroAndWritesNothing) {
  Line(0, 0, 100, 0);  // flat: no height to take a size from
  struct Case {
    const char* what;
    std::string ids, path, w, h;
  };
  // Most rows differ from a valid request in one respect. With a width alone the flat line still
  // fails, since its height works out as zero.
  const Case cases[] = {
      {"flat extent, no size", "0", Path("flat.png"), "", ""},
      {"flat extent, width only", "0", Path("flat.png"), "200", ""},
      {"no entity, no size", "7", Path("none.png"), "", ""},
      {"no writer for the extension", "0", Path("x.xyz"), "10", "10"},
      {"folder that does not exist", "0", Path("no/x.png"), "10", "10"},
      {"relative path without a script", "0", "x.png", "10", "10"},
      {"picture too large", "0", Path("huge.png"), "100000", "100000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Save(c.ids, c.path, c.w, c.h), "0") << c.what;
    EXPECT_FALSE(fs::exists(c.path)) << c.what;
  }
  // With no output attached even a valid request is refused.
  RunningScript()->m_pOut = nullptr;
  EXPECT_EQ(Save("", Path("n.png"), "10", "10"), "0");
  // Counts the whole folder, so a leftover under another name would show as well.
  EXPECT_EQ(CountFiles(dir), 0);
}

TEST_F(SaveBitmapTest, ThreeDPicturesGoToFilesOrIntoAVariablesBytes) {
  Square(0, 0, 10);
  JVariable pic(0, "", "pic", "");
  script.m_variables.Add(pic);
  // Looks the variable up at each call, because every SaveBitmap3D call into it replaces the
  // bytes.
  auto bytes = [&] {
    const auto& d = script.m_variables[0].m_aData;
    return std::string(d.begin(), d.end());
  };
  // The # after the variable's name sends the picture into the variable. An extension behind it
  // picks the format; without one the bytes are a BMP.
  ASSERT_EQ(Call(&CRunJImage::SaveBitmap3D, {"", "pic#.JPG", "64", "48", "", "1"}), "1");
  EXPECT_EQ(bytes().substr(0, 2), "\xFF\xD8");
  ASSERT_EQ(Call(&CRunJImage::SaveBitmap3D, {"", "pic#", "64", "48", "", "1"}), "1");
  EXPECT_EQ(bytes().substr(0, 2), "BM");
  ASSERT_EQ(Call(&CRunJImage::SaveBitmap3D, {"", Path("three.png"), "64", "48", "", "1"}), "1");
  EXPECT_EQ(Load(Path("three.png")).size(), QSize(64, 48));
  // Only the picture's bytes are left: no temporary file in the test's folder.
  EXPECT_EQ(CountFiles(dir), 1);

  // An id that matches no entity, and below it a width of zero, are refused before a file appears.
  EXPECT_EQ(Call(&CRunJImage::SaveBitmap3D, {"9", Path("none.png"), "64", "48", "", ""}), "0");
  EXPECT_EQ(Call(&CRunJImage::SaveBitmap3D, {"", Path("zero.png"), "0", "48", "", ""}), "0");
  EXPECT_FALSE(fs::exists(Path("none.png")));
  EXPECT_FALSE(fs::exists(Path("zero.png")));
}

}  // namespace
