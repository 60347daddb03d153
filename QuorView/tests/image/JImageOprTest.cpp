/*
 * Exercises saving, loading and merging of pictures through real files in the process's temporary
 * folder. The save tests write a small one-coloured image and look at both the raw bytes and the
 * picture Qt decodes from them, so header and pixel errors show separately. The load tests give
 * bytes or paths to the readers and check limits, row order and refusals. The merge tests pass
 * their request through the STDGlobeInfo() parameters, call JGLOpr::MergeBitmap, then read result
 * 0 and the lines a registered pane received.
 */
#include <gtest/gtest.h>

#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "QuorStd/CRedirect.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorView/CDibData.h"
#include "QuorView/ImageLimits.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JImageOpr.h"
#include "platform/Folders.h"

namespace {

using imagetest::Temp;

using imagetest::Get32;
using imagetest::ReadBytes;

QImage Tile(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

TEST(JImageOprTest, BmpWriterUsesTheDepthOfTheDevice) {
  QImage img = Tile(5, 3, qRgb(255, 0, 0));
  img.setPixel(0, 0, qRgb(255, 255, 255));
  // The offset is the 14-byte file header, the 40-byte info header and four bytes per palette
  // colour: 54 + 256 × 4 at 8 bits, 54 + 16 × 4 at 4 bits, 54 + 2 × 4 = 62 at 1 bit. Devices of 16
  // and 32 bits both expect a 24-bit file, which has no palette.
  struct Case {
    int device, bits;
    std::uint32_t offset;
  };
  for (const Case c : {Case{32, 24, 54}, Case{16, 24, 54}, Case{8, 8, 54 + 1024},
                       Case{4, 4, 54 + 64}, Case{1, 1, 62}}) {
    const std::string path = Temp("dev" + std::to_string(c.device) + ".bmp");
    ASSERT_EQ(JImageOpr::SaveBitmapToFile(img, path, c.device), 1) << c.device;
    const auto b = ReadBytes(path);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[28], c.bits) << c.device;
    EXPECT_EQ(Get32(b, 10), c.offset) << c.device;
    EXPECT_EQ(Get32(b, 2), b.size()) << c.device;  // the size field is the file length
    const QImage back(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(back.isNull()) << c.device;
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255)) << c.device;
    // A 1-bit file has only two colours, so the red corner is compared from 4 bits up.
    if (c.bits >= 4) {
      EXPECT_EQ(back.pixel(4, 2), qRgb(255, 0, 0)) << c.device;
    }
  }
  EXPECT_EQ(JImageOpr::SaveBitmapToFile(QImage(), Temp("null.bmp")), 0);
}

TEST(JImageOprTest, ConversionFollowsTheExtensionAndReportsFailure) {
  const QImage img = Tile(8, 4, qRgb(0, 128, 255));
  const std::string jpg = Temp("shot.JPG");
  ASSERT_EQ(JImageOpr::Bitmap2Jpg(img, jpg), 1);
  auto b = ReadBytes(jpg);
  ASSERT_GE(b.size(), 3u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);
  const std::string png = Temp("shot.png");
  ASSERT_EQ(JImageOpr::Bitmap2Jpg(img, png), 1);
  b = ReadBytes(png);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
  const QImage peer(QString::fromStdString(png));
  EXPECT_EQ(peer.pixel(3, 3), qRgb(0, 128, 255));
  const std::string bmp = Temp("shot.BMP");
  ASSERT_EQ(JImageOpr::Bitmap2Jpg(img, bmp), 1);
  b = ReadBytes(bmp);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(Get32(b, 10), 54u);  // the BMP as written, not re-encoded

  // Failures are reported, and leave no file behind.
  EXPECT_EQ(JImageOpr::Bitmap2Jpg(Temp("missing.bmp"), Temp("out.jpg")), 0);
  EXPECT_FALSE(std::ifstream(Temp("out.jpg")).good());
  // The temporary stream is destroyed at the semicolon, which closes the file before the next line
  // reads it.
  std::ofstream(Temp("junk.bmp")) << "not a picture";
  EXPECT_EQ(JImageOpr::Bitmap2Jpg(Temp("junk.bmp"), Temp("junk.png")), 0);
  EXPECT_EQ(JImageOpr::Bitmap2Jpg(img, Temp("no-such-dir/x.jpg")), 0);
}

// A picture saved under a name is in the format the name asks for, or not saved at all:
// never BMP bytes under a TIFF or GIF name. What each format starts with is its own.
TEST(JImageOprTest, PicturesAreSavedInTheFormatTheirNameAsks) {
  const QImage img = Tile(6, 4, qRgb(30, 160, 90));
  // The formats Qt can write depend on its installed plugins, so the expected result is looked up
  // at run time.
  const QList<QByteArray> writers = QImageWriter::supportedImageFormats();
  const struct {
    const char* name;
    const char* writer;  // Qt's name of the format
    // A match with one of these is enough. TIFF has a little-endian and a big-endian signature,
    // and both contain a NUL, hence the explicit length of 4 in the strings below.
    std::vector<std::string> magics;
  } cases[] = {
      {"snap.bmp", "bmp", {"BM"}},
      {"snap.PNG", "png", {"\x89PNG"}},
      {"snap.jpeg", "jpg", {"\xFF\xD8\xFF"}},
      {"snap.tif", "tif", {std::string("II*\0", 4), std::string("MM\0*", 4)}},
      {"snap.tiff", "tiff", {std::string("II*\0", 4), std::string("MM\0*", 4)}},
      {"snap.gif", "gif", {"GIF8"}},
      {"snap.webp", "webp", {"RIFF"}},
      {"snap.xyz", "xyz", {}},
  };
  for (const auto& c : cases) {
    const std::string path = Temp(c.name);
    // A file already there under this name would hide a save that wrote nothing, since the checks
    // below look at what is on disk.
    std::remove(path.c_str());
    const bool writable = writers.contains(QByteArray(c.writer));
    EXPECT_EQ(JImageOpr::SaveImageByName(img, path), writable ? 1 : 0) << c.name;
    const auto b = ReadBytes(path);
    if (!writable) {
      EXPECT_TRUE(b.empty()) << c.name << ": nothing under a name no writer serves";
      EXPECT_EQ(JImageOpr::WriterFormatFor(path), "") << c.name;
      // The two-step save must not leave its BMP behind either.
      EXPECT_EQ(JImageOpr::Bitmap2Jpg(img, path), 0) << c.name;
      EXPECT_TRUE(ReadBytes(path).empty()) << c.name;
      continue;
    }
    bool magic = false;
    for (const std::string& m : c.magics)
      magic = magic || (b.size() >= m.size() && std::string(b.begin(), b.begin() + m.size()) == m);
    EXPECT_TRUE(magic) << c.name;
    const QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull()) << c.name;
    EXPECT_EQ(back.size(), img.size()) << c.name;
  }
  EXPECT_EQ(JImageOpr::SaveImageByName(QImage(), Temp("null.png")), 0);
  EXPECT_EQ(JImageOpr::SaveImageByName(img, Temp("no-such-dir/x.png")), 0);
}

// BMP files of a few bytes that claim a picture of 10504 × 16132 (169 million pixels):
// an OS/2 core header with 24-bit rows that are not there, and an RLE8 picture whose
// only record ends it. Every reader refuses them on their header.
TEST(JImageOprTest, HostileBitmapsAreRefusedByEveryReader) {
  auto put16 = [](std::string& s, unsigned v) {
    s += char(v & 0xFF), s += char((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& s, std::uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
  std::string core = "BM";
  // The file size 36 is 14 + 12 + 10 and the pixel offset 26 is 14 + 12. One 24-bit row of 10504
  // pixels takes 31512 bytes, while only 10 bytes follow the headers.
  put32(core, 36), put32(core, 0), put32(core, 26);
  put32(core, 12), put16(core, 10504), put16(core, 16132), put16(core, 1), put16(core, 24);
  core += std::string(10, '\0');
  ASSERT_EQ(core.size(), 36u);
  std::string rle = "BM";
  put32(rle, 14 + 40 + 8 + 2), put32(rle, 0), put32(rle, 14 + 40 + 8);
  put32(rle, 40), put32(rle, 10504), put32(rle, 16132), put16(rle, 1), put16(rle, 8);
  put32(rle, 1), put32(rle, 2), put32(rle, 2835), put32(rle, 2835), put32(rle, 2), put32(rle, 0);
  put32(rle, 0), put32(rle, 0xFFFFFF);  // two colours
  rle += std::string("\0\1", 2);        // end of bitmap
  for (const std::string& file : {core, rle}) {
    SCOPED_TRACE(file.size());
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    EXPECT_TRUE(JGLOpr::LoadImageFile(bytes, 0).isNull());  // textures
    CDibData dib;
    EXPECT_TRUE(dib.LoadDIBFromBytes(bytes.data(), bytes.size()).isNull());
    const std::string path = Temp("hostile.bmp");
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(JImageOpr::Bitmap2Jpg(path, Temp("hostile.png")), 0);
    EXPECT_EQ(JImageOpr::Bitmap2Jpg(path, Temp("hostile.tif")), 0);
  }
  // The bound itself: one limit, shared by every reader.
  EXPECT_EQ(CDibData::kMaxPixels, quor::image::kMaxPixels);
  // 11585 squared is 134,212,225 and 11586 squared is 134,235,396, so the two squares bracket the
  // pixel limit. 65536 × 1 is far below that count and still refused, so the length of a side is
  // bounded as well.
  EXPECT_TRUE(quor::image::FitsReadLimit(11585, 11585));
  EXPECT_FALSE(quor::image::FitsReadLimit(11586, 11586));
  EXPECT_FALSE(quor::image::FitsReadLimit(65536, 1));
}

// A photo of 8000 × 6000 (a 48-megapixel camera's) opens in the readers.
TEST(JImageOprTest, LargePhotosOpen) {
  QImage photo(8000, 6000, QImage::Format_Grayscale8);
  photo.fill(90);
  const std::string path = Temp("photo.bmp");
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "BMP"));
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  CDibData dib;
  const QImage read = dib.LoadDIBFromBytes(bytes.data(), bytes.size());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.size(), photo.size());
  EXPECT_FALSE(JGLOpr::LoadImageFile(bytes, 0).isNull());
  std::remove(path.c_str());
}

TEST(JImageOprTest, LoadImageFileGivesBgraRowsBottomUpUnlessFlipped) {
  // The top row is 10 and the bottom row 200, so a single pixel tells which way up a result is.
  QImage img(2, 2, QImage::Format_Grayscale8);
  img.setPixel(0, 0, qRgb(10, 10, 10));
  img.setPixel(1, 0, qRgb(10, 10, 10));
  img.setPixel(0, 1, qRgb(200, 200, 200));
  img.setPixel(1, 1, qRgb(200, 200, 200));
  const std::string path = Temp("grey.png");
  ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
  const QImage upright = JGLOpr::LoadImageFile(path, 1);
  ASSERT_FALSE(upright.isNull());
  EXPECT_EQ(upright.format(), QImage::Format_ARGB32);
  EXPECT_EQ(upright.pixel(0, 0), qRgba(10, 10, 10, 255));  // equal blue, green, red
  // With 0 the picture's bottom row comes first, the row order OpenGL expects of texture data, so
  // (0, 0) holds 200.
  const QImage stored = JGLOpr::LoadImageFile(path, 0);
  EXPECT_EQ(stored.pixel(0, 0), qRgba(200, 200, 200, 255));

  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(JGLOpr::LoadImageFile(bytes, 1).pixel(1, 1), qRgba(200, 200, 200, 255));
  EXPECT_TRUE(JGLOpr::LoadImageFile(std::vector<std::uint8_t>{1, 2, 3}, 0).isNull());
  EXPECT_TRUE(JGLOpr::LoadImageFile(Temp("none.png"), 0).isNull());
}

// The build-progress pane as the registry holds it.
struct Pane : CRegWnd, CRedirectSink {
  // There is no real window: the pane claims to have one and ignores the request to destroy it, so
  // its lifetime stays with the fixture.
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  void Append(const std::string& text, int type, bool) override { lines.push_back({text, type}); }
  std::vector<std::pair<std::string, int>> lines;
};

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255),
                            qRgb(255, 255, 255)};
    for (int i = 0; i < 7; ++i) {
      tiles.push_back(Temp("tile" + std::to_string(i) + ".png"));
      ASSERT_TRUE(Tile(256, 256, colours[i]).save(QString::fromStdString(tiles.back()), "PNG"));
    }
    STDGlobeInfo()->WndSetAt("WNDNAME_DLG_BuildProgress", "", &pane);
  }
  // The registry was given the address of a member, so the key has to go before the fixture is
  // destroyed, or a dangling pointer would stay behind.
  void TearDown() override { STDGlobeInfo()->WndRemoveKey("WNDNAME_DLG_BuildProgress", ""); }

  // Joins the first tile paths with '?', stores the request, merges and returns result 0. With
  // files = 2 the list is tile 0's path, '?', tile 1's path; 0 gives an empty list, and more than
  // 7 would index past the tiles. The default corners reach far beyond a merged picture, so it
  // comes out uncropped.
  std::string Run(int files, const std::string& columns, const std::string& out,
                  const std::string& from = "0,0,0", const std::string& to = "100000,100000,0") {
    std::string list;
    for (int i = 0; i < files; ++i) list += (i ? "?" : "") + tiles[static_cast<std::size_t>(i)];
    SetParameters({list, out, columns, from, to});
    JGLOpr::MergeBitmap();
    return STDGlobeInfo()->GetResult(0);
  }
  static void SetParameters(const std::vector<std::string>& values) {
    STDGlobeInfo()->SetParameter();
    for (const std::string& v : values) STDGlobeInfo()->AddParameter(v);
  }
  static QImage Read(const std::string& path) { return QImage(QString::fromStdString(path), "JPEG"); }
  // JPEG is lossy, so colours are compared per channel with a tolerance of less than 24.
  static bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
  }

  std::vector<std::string> tiles;
  Pane pane;
};

TEST_F(MergeTest, TilesFillTheirCellsRowByRow) {
  const std::string out = Temp("six.jpg");
  ASSERT_EQ(Run(6, "3", out), "1");
  QImage m = Read(out);
  ASSERT_EQ(m.size(), QSize(768, 512));
  EXPECT_TRUE(Near(m.pixel(128, 128), qRgb(255, 0, 0)));
  // Column 640 / 256 = 2 and row 384 / 256 = 1 give tile 1 × 3 + 2 = 5, the magenta one.
  EXPECT_TRUE(Near(m.pixel(640, 384), qRgb(255, 0, 255))) << std::hex << m.pixel(640, 384);
  ASSERT_FALSE(pane.lines.empty());
  EXPECT_EQ(pane.lines.back().first, "\n合并图像成功！");

  // Seven tiles in three columns make two whole rows, and the leftover tile is dropped. Two tiles
  // do not fill even one row, yet that single row is expected, 256 pixels high.
  ASSERT_EQ(Run(7, "3", Temp("seven.jpg")), "1");  // the seventh is not used
  EXPECT_EQ(Read(Temp("seven.jpg")).size(), QSize(768, 512));
  ASSERT_EQ(Run(2, "3", Temp("two.jpg")), "1");
  m = Read(Temp("two.jpg"));
  ASSERT_EQ(m.size(), QSize(768, 256));
  EXPECT_TRUE(Near(m.pixel(700, 100), qRgb(0, 0, 0)));  // the empty third cell

  // The corners are pixels of the merged picture: 600 - 100 = 500 wide and 400 - 50 = 350 high.
  ASSERT_EQ(Run(6, "3", Temp("crop.jpg"), "100,50,0", "600,400,0"), "1");
  m = Read(Temp("crop.jpg"));
  ASSERT_EQ(m.size(), QSize(500, 350));
  EXPECT_TRUE(Near(m.pixel(10, 10), qRgb(255, 0, 0)));       // tile 0 from (100, 50)
  EXPECT_TRUE(Near(m.pixel(490, 340), qRgb(255, 0, 255)));   // tile 5 at (590, 390)
}

TEST_F(MergeTest, BadRequestsAnswerZeroAndNeverClaimSuccess) {
  EXPECT_EQ(Run(6, "0", Temp("zero.jpg")), "0");  // no division by zero columns
  EXPECT_EQ(Run(6, "-2", Temp("neg.jpg")), "0");
  EXPECT_EQ(Run(0, "3", Temp("none.jpg")), "0");
  // Drops the messages of the earlier runs, so the loop below sees just those of the failed write.
  // Other messages may appear there, but none with the word for success.
  pane.lines.clear();
  EXPECT_EQ(Run(6, "3", Temp("no-such-dir/m.jpg")), "0");
  for (const auto& line : pane.lines) EXPECT_EQ(line.first.find("成功"), std::string::npos);
  // Run can name only tiles that exist, so the missing path is set directly, in the same order:
  // list, output, columns, from, to.
  SetParameters({Temp("missing.png"), Temp("m.jpg"), "1", "0,0,0", "1,1,0"});
  JGLOpr::MergeBitmap();
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "0");
}

}  // namespace
