#pragma once
// Plays Windows metafile records (the 16-bit WMF form and the enhanced EMF form) onto
// the drawing device, mapped into a target rectangle. Only the records that pictures
// of the suite use are drawn (lines, shapes, texts, pictures, clipping, saved states);
// any other record is skipped. Every count and size is checked against the bytes of
// its record, so a damaged file draws what it can and never reads outside the data.
#include <cstddef>
#include <cstdint>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CDC;
}

namespace quor {

struct MetaRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

class QUORVIEW_EXPORT MetafilePlayer {
 public:
  // Records of one picture are at most this many bytes.
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  // The logical rectangle a WMF picture covers: its first window origin and extent,
  // else the drawn extent. False when the data is no WMF (no header, or none found).
  // data starts at the 18-byte metafile header (after any placeable header).
  // fromRecords tells whether a window record gave it.
  static bool WmfWindow(const std::uint8_t* data, std::size_t size, MetaRect& window,
                        bool* fromRecords = nullptr);
  // Plays a WMF mapping window onto target; false when the data is no WMF.
  static bool PlayWmf(const std::uint8_t* data, std::size_t size, plat::CDC* dc,
                      const MetaRect& window, const MetaRect& target);

  // Whether data starts with a sound EMF header; bounds gets its device bounds
  // (inclusive, as stored) when given.
  static bool EmfHeader(const std::uint8_t* data, std::size_t size, MetaRect* bounds = nullptr,
                        MetaRect* frame = nullptr);
  // Plays an EMF stretched from its bounds onto target; false when the data is no EMF.
  static bool PlayEmf(const std::uint8_t* data, std::size_t size, plat::CDC* dc,
                      const MetaRect& target);
};

}  // namespace quor
