// Image files decoded into pictures, and tiles mosaicked into one JPEG.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Declarations only: the pictures are made and destroyed by the graphics library.
#include <QImage>

#include "QuorStd/CRedirect.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/ViewGraphics.h"
#include "image/StbCodec.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

// Pictures are Qt Gui's: the graphics library decodes into them.
QImage JGLOpr::LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip) {
  return ViewGraphics::Get().LoadImageFile(bytes, flip);
}

QImage JGLOpr::LoadImageFile(const std::string& path, int flip) {
  return ViewGraphics::Get().LoadImageFile(path, flip);
}

namespace {

// Null when no such window is registered or it is no CRedirectSink; Say then drops the message and
// the merge goes on silently.
CRedirectSink* ProgressPane() {
  CRegWnd* wnd = STDGlobeInfo()->WndLookUp("WNDNAME_DLG_BuildProgress", "");
  return dynamic_cast<CRedirectSink*>(wnd);
}

void Say(const std::string& text, CRedirect::MessageType type) {
  if (CRedirectSink* pane = ProgressPane()) CRedirect::ShowMessage(pane, "\n" + text, type);
}

// The channel count is a request to the decoder. The merge passes 0 for the first tile and adopts
// the count that comes back, then asks for that same count for the others so that their pixels can
// be copied byte for byte.
bool DecodeFile(const std::string& path, int channels, quor::image::Pixels& px) {
  std::string bytes;
  if (path.empty() || !plat::ReadWholeFile(path, bytes)) return false;
  return quor::image::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                             channels, px);
}

}  // namespace

void JGLOpr::MergeBitmap() {
  // Arguments and result travel through the global parameter list: 0 is the file list split at
  // "?", 1 the output path, 2 the column count, 3 and 4 the crop corners.
  CSTDGlobeInfo* g = STDGlobeInfo();
  std::vector<std::string> files;
  const std::string list = g->GetParameter(0);
  const std::string output = g->GetParameter(1);
  const int columns = static_cast<int>(plat::CAtof(g->GetParameter(2).c_str()));
  const JPoint3d topLeft(g->GetParameter(3));
  const JPoint3d bottomRight(g->GetParameter(4));
  if (!CStringOpr::SpliteStrToAry(list, "?", files) || files.empty() || columns < 1) {
    g->SetResult("0");
    return;
  }
  const int count = static_cast<int>(files.size());
  // Two files in 3 columns divide to 0 rows, which is raised to 1; the third cell then stays
  // blank.
  const int rows = std::max(1, count / columns);
  quor::image::Pixels first;
  // The first tile fixes cell size and channel count for the whole mosaic, so without it nothing
  // can be laid out. A later tile that fails to decode only leaves a gap.
  if (!DecodeFile(files[0], 0, first)) {
    g->SetResult("0");
    return;
  }
  const std::int64_t w = first.width, h = first.height, n = first.channels;
  // The mosaic range, narrowed by the crop window's edges that lie strictly inside it.
  std::int64_t x0 = 0, x1 = w * columns, y0 = 0, y1 = h * rows;
  auto inside = [](double v, std::int64_t lo, std::int64_t hi) { return v > lo && v < hi; };
  // Each test uses the edges already narrowed. With a range of 0 to 300, corners at 50 and 250
  // give 50 to 250; a right corner at 30 is not beyond 50, so the right edge stays at 300.
  if (inside(topLeft.x, x0, x1)) x0 = static_cast<std::int64_t>(topLeft.x);
  if (inside(bottomRight.x, x0, x1)) x1 = static_cast<std::int64_t>(bottomRight.x);
  if (inside(topLeft.y, y0, y1)) y0 = static_cast<std::int64_t>(topLeft.y);
  if (inside(bottomRight.y, y0, y1)) y1 = static_cast<std::int64_t>(bottomRight.y);
  std::int64_t W = x1 - x0, H = y1 - y0;
  if (W < 1 || H < 1) {
    g->SetResult("0");
    return;
  }
  Say("开始合并图像...", CRedirect::MsgNormal);
  // Dividing the budget avoids forming W * H * n, which could overflow; H is at least 1 here. Too
  // large a picture loses rows at the bottom and keeps its full width.
  if (W * n > kMergeBudget / H) {
    H = kMergeBudget / W / n;
    y1 = y0 + H;
    Say(plat::CFormat("合并图像像素过大，只可完成前 %d/%d 张图片的合并",
                      static_cast<int>((H / h) * columns), count),
        CRedirect::MsgRed);
    if (H < 1) {
      g->SetResult("0");
      return;
    }
  }
  quor::image::Pixels out;
  out.width = static_cast<int>(W);
  out.height = static_cast<int>(H);
  out.channels = static_cast<int>(n);
  try {
    // Zero filling gives a defined value to cells without a tile and to the margins beside small
    // tiles.
    out.data.assign(static_cast<std::size_t>(W * H * n), 0);
  } catch (const std::bad_alloc&) {
    g->SetResult("0");
    return;
  }
  for (int r = 0; r < rows; ++r) {
    Say(plat::CFormat("合并图像第 %d / %d 行的 %d 列图片...", r + 1, rows, columns),
        CRedirect::MsgNormal);
    for (int c = 0; c < columns; ++c) {
      const int cell = r * columns + c;
      if (cell >= count) continue;
      quor::image::Pixels tile;
      const quor::image::Pixels* img = &first;
      if (cell > 0) {
        if (!DecodeFile(files[static_cast<std::size_t>(cell)], static_cast<int>(n), tile)) continue;
        img = &tile;
      }
      // A tile is anchored at its cell's top left corner. One larger than the first tile is cut at
      // the cell's edge; a smaller one leaves zeros to its right and below.
      const std::int64_t cx0 = c * w, cy0 = r * h;
      const std::int64_t cx1 = cx0 + std::min<std::int64_t>(w, img->width);
      const std::int64_t cy1 = cy0 + std::min<std::int64_t>(h, img->height);
      const std::int64_t ix0 = std::max(cx0, x0), ix1 = std::min(cx1, x1);
      const std::int64_t iy0 = std::max(cy0, y0), iy1 = std::min(cy1, y1);
      if (ix0 >= ix1 || iy0 >= iy1) continue;  // sharing an edge is no overlap
      for (std::int64_t y = iy0; y < iy1; ++y) {
        // The source row length is the tile's own width, which may differ from w; the destination
        // row length is the cropped W. Mixing them up would skew the picture.
        const std::uint8_t* src = img->data.data() +
                                  ((y - cy0) * img->width + (ix0 - cx0)) * n;
        std::uint8_t* dst = out.data.data() + ((y - y0) * W + (ix0 - x0)) * n;
        std::memcpy(dst, src, static_cast<std::size_t>((ix1 - ix0) * n));
      }
    }
  }
  std::vector<std::uint8_t> jpeg;
  // The file is written only if encoding succeeded, and the result is 1 only if both did.
  const bool ok = quor::image::Encode(out, quor::image::Format::Jpeg, 80, jpeg) &&
                  plat::WriteFileAtomic(output, std::string(jpeg.begin(), jpeg.end()));
  // Success is announced only when the file was written.
  if (ok) Say("合并图像成功！", CRedirect::MsgBlue);
  g->SetResult(CStringOpr::TrimZero(ok ? 1.0 : 0.0, -1, 1));
}
