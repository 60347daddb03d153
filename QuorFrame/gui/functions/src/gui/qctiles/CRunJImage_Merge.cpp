// Tiles of one size joined row by row into one picture.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QImage>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"
#include "platform/NumText.h"
#include "qcfunc/QcFuncUtil.h"
#include "gui/qctiles/TileImage.h"

using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

// Largest mosaic held in memory, in bytes.
constexpr std::int64_t kBudget = 500000000;

// Progress is logged only while a progress window exists; the merge runs the same without one.
void Say(const std::string& text) {
  if (CBatchProgressWnd* wnd = FindBatchProgressWnd()) wnd->AppendLog(text);
}

// The mosaic's pixel format follows the first tile: grey, colour, or colour with alpha.
QImage::Format MosaicFormat(const QImage& first, int& channels) {
  // Alpha is tested first, so a grey picture with alpha keeps its transparency. channels is also
  // the number of bytes per pixel, which the copying below relies on.
  if (first.hasAlphaChannel()) {
    channels = 4;
    return QImage::Format_RGBA8888;
  }
  if (first.isGrayscale()) {
    channels = 1;
    return QImage::Format_Grayscale8;
  }
  channels = 3;
  return QImage::Format_RGB888;
}

}  // namespace

void qctiles::MergeBitmap() {
  const std::string list = Param(0);
  const std::string output = qctiles::Slashes(Param(1));
  const int columns = ReadInt(Param(2));
  const JPoint3d corner1(Param(3)), corner2(Param(4));
  const bool createWindow = ReadInt(Param(5)) != 0;
  qctiles::ProgressWindow(createWindow);
  // Failure is answered in advance, so each early return below reports it; only the last line can
  // change it to "1".
  Answer("0");

  std::vector<std::string> files;
  if (!CStringOpr::SpliteStrToAry(list, "?", files) || files.empty() || columns < 1 ||
      output.empty())
    return;
  const std::string format = qctiles::FormatFor(output);
  if (format.empty() || CLuaRestricted::RefuseWrite("QC_MergeBitmap", output)) return;
  for (std::string& f : files) f = qctiles::Slashes(f);

  int channels = 3;
  QImage first = qctiles::LoadPicture(files[0]);
  if (first.isNull()) return;
  const QImage::Format pixelFormat = MosaicFormat(first, channels);
  first = first.convertToFormat(pixelFormat);
  const std::int64_t count = static_cast<std::int64_t>(files.size());
  // Rounds up so that a short last row counts: 10 files in 4 columns make 3 rows.
  const std::int64_t rows = (count + columns - 1) / columns;
  // The first tile sets the cell size for the whole mosaic.
  const std::int64_t w = first.width(), h = first.height();
  const std::int64_t mosaicW = w * columns, mosaicH = h * rows;

  // Corners outside the mosaic mean its edges; the second corner must lie past the first.
  std::int64_t left = 0, right = mosaicW, top = 0, bottom = mosaicH;
  if (corner1.x > 0 && corner1.x < mosaicW) left = static_cast<std::int64_t>(corner1.x);
  if (corner2.x > left && corner2.x < mosaicW) right = static_cast<std::int64_t>(corner2.x);
  if (corner1.y > 0 && corner1.y < mosaicH) top = static_cast<std::int64_t>(corner1.y);
  if (corner2.y > top && corner2.y < mosaicH) bottom = static_cast<std::int64_t>(corner2.y);
  std::int64_t outW = right - left, outH = bottom - top;
  if (outW < 1 || outH < 1) return;

  Say("\n开始合并图像...");
  // Dividing the budget avoids multiplying three sizes together. At 20000 by 10000 with 3
  // channels, 60000 exceeds 50000, so the height is cut to 8333 rows and the picture ends early at
  // the bottom.
  if (outW * channels > kBudget / outH) {
    outH = kBudget / outW / channels;
    bottom = top + outH;
    Say(plat::CFormat("\n合并图像像素过大，只可完成前 %d/%d 张图片的合并",
                      static_cast<int>(outH / h * columns), static_cast<int>(count)));
    if (outH < 1) return;
  }
  QImage out(static_cast<int>(outW), static_cast<int>(outH), pixelFormat);
  if (out.isNull()) return;
  // A new QImage holds undefined pixels, and cells without a tile are never written.
  out.fill(0);

  for (std::int64_t r = 0; r < rows; ++r) {
    Say(plat::CFormat("\n合并图像第 %d / %d 行的 %d 列图片...", static_cast<int>(r + 1),
                      static_cast<int>(rows), columns));
    const std::int64_t cy0 = r * h;
    // Rows outside the cropped area are skipped before any of their tiles is loaded.
    if (cy0 >= bottom || cy0 + h <= top) continue;
    for (std::int64_t c = 0; c < columns; ++c) {
      const std::int64_t k = r * columns + c;
      // The last row may have fewer tiles than columns.
      if (k >= count) break;
      const std::int64_t cx0 = c * w;
      if (cx0 >= right || cx0 + w <= left) continue;
      QImage tile = k == 0 ? first : qctiles::LoadPicture(files[static_cast<std::size_t>(k)]);
      if (tile.isNull()) continue;  // the cell stays black
      if (tile.format() != pixelFormat) tile = tile.convertToFormat(pixelFormat);
      // A tile larger than the cell is clipped to it; a smaller one leaves the rest of its cell
      // unfilled.
      const std::int64_t cx1 = cx0 + std::min<std::int64_t>(w, tile.width());
      const std::int64_t cy1 = cy0 + std::min<std::int64_t>(h, tile.height());
      // The part to copy is where tile and crop overlap, in mosaic coordinates. With left = 100
      // and tiles 256 wide, the first tile is read from its column 100 into output column 0, and
      // the second lands at 156.
      const std::int64_t x0 = std::max(cx0, left), x1 = std::min(cx1, right);
      const std::int64_t y0 = std::max(cy0, top), y1 = std::min(cy1, bottom);
      if (x0 >= x1 || y0 >= y1) continue;
      for (std::int64_t y = y0; y < y1; ++y) {
        // Lines are addressed one by one because QImage may pad each to a boundary, and the two
        // pictures differ in width. Copying raw bytes relies on both having the same pixel format.
        const uchar* src = tile.constScanLine(static_cast<int>(y - cy0)) + (x0 - cx0) * channels;
        uchar* dst = out.scanLine(static_cast<int>(y - top)) + (x0 - left) * channels;
        std::memcpy(dst, src, static_cast<std::size_t>((x1 - x0) * channels));
      }
    }
  }
  const bool ok = qctiles::SaveAtomic(out, output, format);
  if (ok) Say("\n合并图像成功！");
  Answer(ok ? "1" : "0");
}
