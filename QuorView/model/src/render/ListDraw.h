#pragma once
// Helpers an entity list's 2-D drawing and its 3-D snapshots share.
#include <cmath>
#include <cstdint>

namespace quorrender {

constexpr double kTwo31 = 2147483648.0;

// Truncation towards zero that refuses what an int cannot hold.
inline bool Trunc(double v, int& out) {
  if (!std::isfinite(v) || v >= kTwo31 || v <= -kTwo31 - 1.0) return false;
  out = static_cast<int>(v);
  return true;
}

// Background of the fitted drawing and clear colour of snapshots (0x00BBGGRR).
inline std::uint32_t Background(int colourOption) {
  return (colourOption == 1 || colourOption == 3 || colourOption == -1) ? 0xFFFFFFu : 0u;
}

}  // namespace quorrender
