#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QuorView/CMetaFile.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JLine.h"
#include "QuorView/JRect.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

std::uint32_t Get32(const std::string& b, std::size_t at) {
  auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

// A horizontal line across a 10 × 10 square (its diagonal keeps the extent square).
void Lines(JImageArray& list) {
  list.Add(new JLine(JPoint3d(0, 5, 0), JPoint3d(10, 5, 0), "0"));
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 10, 0), "0"));
}

TEST(SaveWmf, WritesAnEmfWithTheTargetsAspect) {
  JImageArray list;
  Lines(list);
  const std::string path = plat::ProcessTempDir() + "/Plan Of Site.emf";
  // A target twice as wide as tall: the frame widens the square extent to 2:1.
  ASSERT_EQ(JImageOpr::SaveWmfToFile(path, list, JRect(0, 100, 200, 0)), 1);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
  ASSERT_GE(bytes.size(), 108u);
  EXPECT_EQ(Get32(bytes, 0), 1u);
  EXPECT_EQ(Get32(bytes, 40), 0x464D4520u);
  EXPECT_EQ(Get32(bytes, 48), bytes.size());
  const int right = static_cast<int>(Get32(bytes, 16)), bottom = static_cast<int>(Get32(bytes, 20));
  EXPECT_NEAR(double(right + 1) / (bottom + 1), 2.0, 0.01);
  EXPECT_GE(right + 1, 4096);

  CMetaFile mf;
  ASSERT_TRUE(mf.SetEmf(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::green);
  QPainter p(&img);
  mf.Display(&p, {0, 0, 200, 100}, MA_STRETCH);
  p.end();
  // White ground, the middle line dark across the centred square, nothing beside it.
  EXPECT_EQ(img.pixel(20, 20), qRgb(255, 255, 255));
  int dark = 0;
  for (int y = 48; y <= 52; ++y) dark += qGray(img.pixel(100, y)) < 128;
  EXPECT_GE(dark, 1);
  for (int y = 40; y <= 60; ++y) EXPECT_GT(qGray(img.pixel(20, y)), 128) << y;
}

// The frame (0.01 mm) is the target's size in points, however many device units the
// picture has; a drawing wider than the target gets room above and below, one taller
// room beside it, so the picture always has the target's aspect.
TEST(SaveWmf, FrameIsTheTargetsSizeInPoints) {
  struct Case {
    const char* what;
    JPoint3d a, b;
    JRect target;
  };
  const Case cases[] = {
      {"square into 2:1", {0, 0, 0}, {10, 10, 0}, JRect(0, 100, 200, 0)},
      {"4:1 into 1:1", {500000, 4000000, 0}, {500040, 4000010, 0}, JRect(0, 150, 150, 0)},
      {"1:4 into 1:2", {500000, 4000000, 0}, {500010, 4000040, 0}, JRect(0, 200, 100, 0)},
  };
  for (const Case& c : cases) {
    JImageArray list;
    list.Add(new JLine(c.a, c.b, "0"));
    const std::string path = plat::ProcessTempDir() + "/framed.emf";
    ASSERT_EQ(JImageOpr::SaveWmfToFile(path, list, c.target), 1) << c.what;
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    ASSERT_GE(bytes.size(), 108u);
    const double tw = c.target.Width(), th = c.target.Height();
    EXPECT_NEAR(static_cast<int>(Get32(bytes, 24)), 0, 1) << c.what;
    EXPECT_NEAR(static_cast<int>(Get32(bytes, 28)), 0, 1) << c.what;
    EXPECT_NEAR(static_cast<int>(Get32(bytes, 32)), tw * 2540 / 72, 1) << c.what;
    EXPECT_NEAR(static_cast<int>(Get32(bytes, 36)), th * 2540 / 72, 1) << c.what;
    const double right = static_cast<int>(Get32(bytes, 16)) + 1.0;
    const double bottom = static_cast<int>(Get32(bytes, 20)) + 1.0;
    EXPECT_NEAR(right / bottom, tw / th, 0.01 * tw / th) << c.what;
  }
}

TEST(SaveWmf, EmptyPathGoesToTheClipboardAndEmptyListsAreRefused) {
  JImageArray list;
  EXPECT_EQ(JImageOpr::SaveWmfToFile(plat::ProcessTempDir() + "/none.emf", list, JRect(0, 1, 1, 0)),
            0);
  Lines(list);
  ASSERT_EQ(JImageOpr::SaveWmfToFile("", list, JRect(0, 10, 10, 0)), 1);
  std::string data;
  ASSERT_TRUE(plat::Ui().GetClipboard("image/emf", data));
  ASSERT_GE(data.size(), 108u);
  EXPECT_EQ(Get32(data, 40), 0x464D4520u);
  EXPECT_EQ(JImageOpr::SaveWmfToFile(plat::ProcessTempDir() + "/no folder/x.emf", list,
                                     JRect(0, 10, 10, 0)),
            0);
}

}  // namespace
