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

// A TGA file of w x h pixels, 24 bits, every pixel (r, g, b): raw, or with runLength in
// packets of up to 128 pixels. pixels, when given, is the count of pixels written (a
// file cut short, or one whose header claims more than it holds).
inline std::vector<uint8_t> MakeTga(int w, int h, bool runLength, uint8_t r, uint8_t g, uint8_t b,
                                    long long pixels = -1) {
  std::vector<uint8_t> v(18, 0);
  v[2] = runLength ? 10 : 2;
  v[12] = static_cast<uint8_t>(w & 0xFF), v[13] = static_cast<uint8_t>(w >> 8);
  v[14] = static_cast<uint8_t>(h & 0xFF), v[15] = static_cast<uint8_t>(h >> 8);
  v[16] = 24;
  v[17] = 0x20;  // rows from the top
  long long left = pixels >= 0 ? pixels : static_cast<long long>(w) * h;
  while (left > 0) {
    const long long n = runLength ? (left < 128 ? left : 128) : 1;
    if (runLength) v.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
    v.insert(v.end(), {b, g, r});
    left -= n;
  }
  return v;
}

// A binary PGM (channels 1) or PPM (channels 3) file of w x h samples of value; bytes, when
// given, is the count of sample bytes written.
inline std::vector<uint8_t> MakePnm(int w, int h, int channels, uint8_t value, long long bytes = -1) {
  const std::string head = std::string(channels == 3 ? "P6" : "P5") + "\n" + std::to_string(w) + " " +
                           std::to_string(h) + "\n255\n";
  std::vector<uint8_t> v(head.begin(), head.end());
  v.resize(v.size() + static_cast<size_t>(bytes >= 0 ? bytes : 1LL * w * h * channels), value);
  return v;
}

// A PSD file of w x h pixels, three 8-bit channels each of value, raw or run-length
// (PackBits, rows of runs of up to 128). rows, when given, is the count of rows written.
inline std::vector<uint8_t> MakePsd(int w, int h, bool runLength, uint8_t value, long long rows = -1) {
  std::vector<uint8_t> v;
  auto be = [&](uint32_t x, int n) {
    for (int i = n - 1; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  v.insert(v.end(), {'8', 'B', 'P', 'S'});
  be(1, 2);
  be(0, 4), be(0, 2);  // reserved
  be(3, 2);            // channels
  be(static_cast<uint32_t>(h), 4), be(static_cast<uint32_t>(w), 4);
  be(8, 2), be(3, 2);          // depth, RGB
  be(0, 4), be(0, 4), be(0, 4);  // colour mode data, resources, layers
  be(runLength ? 1 : 0, 2);
  const long long written = rows >= 0 ? rows : h;
  if (!runLength) {
    v.resize(v.size() + static_cast<size_t>(3LL * w * written), value);
    return v;
  }
  const int runs = (w + 127) / 128;
  for (long long i = 0; i < 3LL * written; ++i) be(static_cast<uint32_t>(2 * runs), 2);
  for (long long row = 0; row < 3LL * written; ++row)
    for (int left = w; left > 0; left -= 128) {
      const int n = left < 128 ? left : 128;
      v.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - n)));
      v.push_back(value);
    }
  return v;
}

}  // namespace quortest
