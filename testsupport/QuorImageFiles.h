#pragma once
// Small image files the tests make in memory.
#include <cstdint>
#include <string>
#include <vector>

namespace quortest {

// A BMP file of w x h pixels, 24 bits, every pixel the colour (r, g, b).
inline std::vector<uint8_t> MakeBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  const int stride = (w * 3 + 3) / 4 * 4;
  const int size = 54 + stride * h;
  std::vector<uint8_t> v(static_cast<size_t>(size), 0);
  auto put32 = [&](int at, int x) {
    for (int i = 0; i < 4; ++i) v[static_cast<size_t>(at + i)] = static_cast<uint8_t>((x >> (8 * i)) & 0xFF);
  };
  v[0] = 'B';
  v[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  v[26] = 1;
  v[28] = 24;
  put32(34, stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at = static_cast<size_t>(54 + y * stride + x * 3);
      v[at] = b;
      v[at + 1] = g;
      v[at + 2] = r;
    }
  return v;
}

}  // namespace quortest
