// Off-screen 3-D snapshots written under a file name: in the format the name asks for, or
// refused with nothing written.
#include <gtest/gtest.h>

#include <QImageWriter>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "QuorGLTestApp.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JSolid.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "platform/Folders.h"

namespace {

// Returns at most the first n bytes: the string is cut to what was really read, so a 1-byte file
// gives one character and a file that can't be opened gives "".
std::string Head(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

}  // namespace

TEST(SnapshotFormat, SnapshotsAreWrittenAsTheirNameAsksOrRefused) {
  quortest::GLApp();
  ImageSetup item;
  auto* box = new JSolid();
  box->CreateBox(2, 2, 2, 0);
  item.Database().m_ImageArray.Add(box);
  JRect rect(0, 0, 32, 24);
  JRect probe = rect;
  // This first save only finds out whether rendering works here; if it fails, the test is skipped.
  if (!CQuor3DCtrl::SaveBitmap(item, plat::ProcessTempDir() + "/probe.png", probe, nullptr))
    GTEST_SKIP() << "no off-screen OpenGL here";
  const QList<QByteArray> writers = QImageWriter::supportedImageFormats();
  const struct {
    const char* name;
    const char* writer;
    std::string magic;
  } cases[] = {
      {"shot.png", "png", "\x89PNG"},
      {"shot.bmp", "bmp", "BM"},
      {"shot.tif", "tif", "II*"},  // a little-endian TIFF as Qt writes it
      {"shot.gif", "gif", "GIF8"},
  };
  for (const auto& c : cases) {
    const std::string path = plat::ProcessTempDir() + "/" + c.name;
    // A file left by an earlier run would make the check for nothing written fail.
    std::remove(path.c_str());
    // A fresh copy gives each case the same 32 by 24 rectangle, whatever the call does to its
    // argument.
    JRect r = rect;
    // The expected result follows the image writers Qt has at run time: without a gif writer,
    // shot.gif must return 0 and leave no bytes.
    const bool writable = writers.contains(QByteArray(c.writer));
    EXPECT_EQ(CQuor3DCtrl::SaveBitmap(item, path, r, nullptr), writable ? 1 : 0) << c.name;
    if (writable)
      EXPECT_EQ(Head(path, c.magic.size()), c.magic) << c.name;
    else
      EXPECT_EQ(Head(path, 4), "") << c.name << ": nothing under a name no writer serves";
  }
}
