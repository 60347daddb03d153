// BMP files and other image files: the DIB reader (every header version, run-length
// data, the pixel offset of the file header), the depth conversions it feeds, and the
// image decoder behind textures and pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorView/CDibData.h"
#include "QuorView/JGLOpr.h"

QUOR_FUZZ_SEEDS() {
  const std::string dir = quorfuzz::ScratchDir();
  QImage rgb(7, 3, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 200, 30));
  CDibData a;
  a.SaveDIB(dir + "/rgb.bmp", &rgb, false);
  QImage idx(9, 4, QImage::Format_Indexed8);
  idx.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
  idx.fill(1);
  CDibData b;
  b.SaveDIB(dir + "/rle8.bmp", &idx, true);
  for (const char* name : {"rgb.bmp", "rle8.bmp"}) {
    std::string bytes;
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "rb");
    if (!f) continue;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    quorfuzz::Seed(name, bytes);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  CDibData dib;
  const QImage img = dib.LoadDIBFromBytes(data, size);
  if (!img.isNull()) {
    std::unique_ptr<CDibData> eight(dib.GetConvertedDIB(8, true));
    std::unique_ptr<CDibData> four(dib.GetConvertedDIB(4, true));
    (void)dib.GetPixel(dib.GetWidth() - 1, 0);
  }
  (void)JGLOpr::LoadImageFile(std::vector<std::uint8_t>(data, data + size), 1);
  return 0;
}
