// A program that links only the frame core, as a run without a window does: its picture
// functions work, and the gui library that runs them is mapped only once one is called.
// One test: what it checks first holds only once per process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorFrame/FrameGraphics.h"
#include "QuorFrame/JVariable.h"
#include "QuorImageFiles.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Modules.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t U32(const std::string& d, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// A pixel of a 24- or 32-bit BMP as 0xRRGGBB; bottom-up unless its height is negative.
std::uint32_t BmpPixel(const std::string& d, int x, int y) {
  const int w = static_cast<int>(U32(d, 18));
  const int h = static_cast<int>(U32(d, 22));
  const int bytes = (d[28] & 0xFF) / 8;
  const int stride = (w * bytes + 3) / 4 * 4;
  const int row = h > 0 ? h - 1 - y : y;
  const std::size_t at = U32(d, 10) + static_cast<std::size_t>(row) * stride + x * bytes;
  const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
  return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST(FrameGraphics, PictureFunctionsLoadTheGuiLibraryOnFirstUse) {
  ASSERT_EQ(plat::GetModuleHandle("libQuorFrameGui.so"), nullptr)
      << "the gui library was mapped before any picture was asked for";

  const std::string dir = plat::UniqueTempPath("framegraphics");
  fs::create_directories(dir);
  WriteFile(dir + "/a.bmp", quortest::MakeBmp(4, 3, 255, 0, 0));
  WriteFile(dir + "/b.bmp", quortest::MakeBmp(4, 3, 0, 0, 255));
  const std::string out = dir + "/ab.bmp";

  // By its registered name, as a script calls it.
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetResult("unset");
  g->RunFunction("QC_MergeBitmap", dir + "/a.bmp?" + dir + "/b.bmp", out, "2", "", "", "0");
  EXPECT_EQ(g->GetResult(0), "1");
  EXPECT_NE(plat::GetModuleHandle("libQuorFrameGui.so"), nullptr);

  const std::string bmp = ReadFile(out);
  ASSERT_GE(bmp.size(), 54u);
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(U32(bmp, 18), 8u);
  EXPECT_EQ(static_cast<int>(U32(bmp, 22)) < 0 ? -static_cast<int>(U32(bmp, 22)) : static_cast<int>(U32(bmp, 22)), 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(BmpPixel(bmp, 1, y), 0xFF0000u) << y;
    EXPECT_EQ(BmpPixel(bmp, 6, y), 0x0000FFu) << y;
  }

  // The other parts' pictures go through the library now loaded.
  JVariable v;
  v.m_nType = 4;
  v.m_nCust = 0;
  const std::vector<std::uint8_t> tile = quortest::MakeBmp(2, 1, 0, 255, 0);
  v.m_aData.assign(tile.begin(), tile.end());
  const JVariable::Bitmap pic = v.ReadBitmapFile();
  ASSERT_EQ(pic.width, 2);
  ASSERT_EQ(pic.height, 1);
  EXPECT_EQ(pic.rgba, (std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 255}));

  // A part the library does not serve is a clear error, not a null call.
  struct Unserved {};
  std::atomic<Unserved*> none{nullptr};
  try {
    quorframe::Graphics(none, "a test's pictures");
    ADD_FAILURE() << "no error for an unserved part";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("libQuorFrameGui.so"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("a test's pictures"), std::string::npos) << e.what();
  }

  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
