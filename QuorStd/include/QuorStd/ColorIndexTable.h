#pragma once
// The CAD colour-index palette shared by the whole process, and the conversions between
// colour codes and RGB values (red in the lowest byte) that every library draws with.
//
// Colour codes: 0 by block, 1..255 palette index (7 the foreground), 256 by layer,
// 257 + RGB a true colour. Display modes: 0 draws foreground/by-block/by-layer white,
// 1 draws them black, 2 draws everything white, 3 everything black.
#include <cstdint>

#include "QuorStd/QuorStdExport.h"

// The RGB value to draw for a colour code in a display mode. Codes from 16777473 up
// give -1; a negative code draws as by layer.
QUORSTD_EXPORT int GetRGBByIndex(int code, int mode);
// The lowest palette index 1..254 holding the colour (the highest byte is ignored), or
// the true-colour code value + 257 when none does or the mode is 2 or 3.
QUORSTD_EXPORT int GetIndexByRGB(std::uint32_t rgb, int mode);
// Replaces palette entry index (0..255) for the whole process; any other index changes
// nothing. Returns index.
QUORSTD_EXPORT int SetRGBByIndex(int index, std::uint32_t rgb);
