// Entity lists as enhanced metafiles: drawn once into a metafile in memory, then played
// into the picture that is written, so it has the target's aspect and its frame is the
// target's size in points.
#include <algorithm>
#include <cmath>
#include <map>

#include "QuorView/CEmfDC.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JRect.h"
#include "QuorView/MetafilePlayer.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {
const char* const kDescription = "Quorvid Software WMF";
// Drawings in model units (metres) would collapse to a few whole device units: the
// picture gets at least this many on its longer side, and never more than fits.
constexpr double kMinSide = 4096, kMaxSide = 1e8;
}  // namespace

int JImageOpr::SaveWmfToFile(const std::string& path, JImageArray& list, const JRect& target,
                             int /*unused*/, plat::CDC* /*reference*/) {
  const JRect ext = list.GetRect();
  const double ew = ext.Width(), eh = ext.Height();
  if (!(ew > 0) || !(eh > 0) || !std::isfinite(ew) || !std::isfinite(eh)) return 0;

  JRect frame = ext;
  const double tw = target.Width(), th = target.Height();
  const bool sized = tw > 0 && th > 0 && std::isfinite(tw) && std::isfinite(th);
  if (sized && eh / ew - th / tw > 1e-5) {
    const JPoint3d c = ext.cenPoint();
    if (ew < eh) {
      const double w = tw * (eh / th);
      frame.left = c.x - w / 2;
      frame.right = c.x + w / 2;
    } else {
      const double h = th * (ew / tw);
      frame.top = c.y + h / 2;
      frame.bottom = c.y - h / 2;
    }
  } else if (sized && th / tw - eh / ew > 1e-5) {
    // A drawing wider than the target gets room above and below.
    const JPoint3d c = ext.cenPoint();
    const double h = ew * (th / tw);
    frame.top = c.y + h / 2;
    frame.bottom = c.y - h / 2;
  }
  const double zoom = JImageArray::ZoomScale(frame, ext);
  if (!(zoom > 0) || !std::isfinite(zoom)) return 0;

  const double longer = std::max(frame.Width(), frame.Height());
  double k = longer < kMinSide ? kMinSide / longer : 1;
  if (longer * k > kMaxSide) k = kMaxSide / longer;
  const double left = std::min(frame.left, frame.right) * k;
  const double top = std::min(frame.top, frame.bottom) * k;
  const double width = frame.Width() * k, height = frame.Height() * k;
  JRect device(left, top + height, left + width, top);

  CEmfDC memory(kDescription);
  memory.SetBkMode(plat::BK_TRANSPARENT);
  // The drawing truncates its window to whole units of the scaled extents: the same
  // resolution factor keeps that truncation below a device unit.
  list.Draw(&memory, device, ext, 1, 1, 1.0, k / zoom, 1, nullptr);
  memory.SetBounds(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                   static_cast<int>(std::floor(left + width)) - 1,
                   static_cast<int>(std::floor(top + height)) - 1);
  const std::vector<std::uint8_t> drawn = memory.Close();

  // The output rectangle: the frame's size in whole units.
  const int outW = std::max(1, static_cast<int>(width + 0.5));
  const int outH = std::max(1, static_cast<int>(height + 0.5));
  CEmfDC out(kDescription);
  if (!quor::MetafilePlayer::PlayEmf(drawn.data(), drawn.size(), &out,
                                     {0, 0, double(outW), double(outH)}))
    return 0;
  out.SetBounds(0, 0, outW - 1, outH - 1);
  // The frame is the target's size in points, the size the picture is placed at; the
  // device units only carry the resolution.
  if (sized) {
    constexpr double kPerPoint = 2540.0 / 72.0;  // 0.01 mm
    const auto hundredths = [](double v) {
      return static_cast<int>(std::clamp(std::lround(v * kPerPoint), 1L, 2147483647L));
    };
    out.SetFrame(0, 0, hundredths(tw), hundredths(th));
  }
  const std::vector<std::uint8_t> picture = out.Close();
  const std::string bytes(picture.begin(), picture.end());
  if (!path.empty()) return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
  // The clipboard not taking it is no failure of the picture.
  plat::Ui().SetClipboard({{"image/emf", bytes}});
  return 1;
}
