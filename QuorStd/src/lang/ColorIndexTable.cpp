#include "QuorStd/ColorIndexTable.h"

#include <array>
#include <atomic>

#include "QuorStd/CStringOpr.h"

namespace {

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0;
constexpr int kTrueBlack = 257;
constexpr int kTrueWhite = 257 + 0xFFFFFF;

// Ten shades of 24 hues for indexes 10..249. Hues are multiples of 15 degrees, so every
// channel of the full colour is 255*q/4 and of the pale tone 255*(q+4)/8; working in
// eighths of 255 keeps the whole-number cut exact.
constexpr std::uint32_t ShadeEntry(int index) {
  const int k = (index - 10) / 10;
  const int o = (index - 10) % 10;
  const int h = 15 * k;
  // Channels of the full colour in quarters of 255.
  int q[3] = {0, 0, 0};
  if (h < 60) {
    q[0] = 4, q[1] = h / 15;
  } else if (h < 120) {
    q[0] = (120 - h) / 15, q[1] = 4;
  } else if (h < 180) {
    q[1] = 4, q[2] = (h - 120) / 15;
  } else if (h < 240) {
    q[1] = (240 - h) / 15, q[2] = 4;
  } else if (h < 300) {
    q[0] = (h - 240) / 15, q[2] = 4;
  } else {
    q[0] = 4, q[2] = (360 - h) / 15;
  }
  constexpr int kBrightness[5] = {255, 204, 153, 127, 76};
  const int bright = kBrightness[o / 2];
  unsigned c[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int eighths = (o % 2) ? q[i] + 4 : 2 * q[i];
    c[i] = static_cast<unsigned>(eighths * bright / 8);
  }
  return Rgb(c[0], c[1], c[2]);
}

constexpr std::array<std::uint32_t, 256> InitialTable() {
  std::array<std::uint32_t, 256> t{};
  t[0] = Rgb(255, 255, 255);
  t[1] = Rgb(255, 0, 0);
  t[2] = Rgb(255, 255, 0);
  t[3] = Rgb(0, 255, 0);
  t[4] = Rgb(0, 255, 255);
  t[5] = Rgb(0, 0, 255);
  t[6] = Rgb(255, 0, 255);
  t[7] = Rgb(255, 255, 255);
  t[8] = Rgb(128, 128, 128);
  t[9] = Rgb(192, 192, 192);
  for (int i = 10; i < 250; ++i) t[i] = ShadeEntry(i);
  // The palette has always carried this value here, and drawings rely on it.
  t[101] = Rgb(127, 255, 129);
  t[250] = Rgb(51, 51, 51);
  t[251] = Rgb(91, 91, 91);
  t[252] = Rgb(132, 132, 132);
  t[253] = Rgb(173, 173, 173);
  t[254] = Rgb(214, 214, 214);
  t[255] = Rgb(255, 255, 255);
  return t;
}

// Constant-initialised, so it is ready before any other library's start-up code runs.
// Entries are read and written through atomic_ref: a change from one thread never
// tears a value another thread reads.
std::array<std::uint32_t, 256> g_table = InitialTable();

std::uint32_t Entry(int index) {
  return std::atomic_ref<std::uint32_t>(g_table[static_cast<std::size_t>(index)])
      .load(std::memory_order_relaxed);
}

int AsInt(std::uint32_t v) { return static_cast<int>(v); }

}  // namespace

int GetRGBByIndex(int code, int mode) {
  if (mode == 2) return AsInt(kWhite);
  if (mode == 3) return AsInt(kBlack);
  if (code == kTrueBlack && (mode == 0 || mode == 1)) return AsInt(mode == 0 ? kBlack : kWhite);
  if (code == kTrueWhite && (mode == 0 || mode == 1)) return AsInt(mode == 0 ? kWhite : kBlack);
  if (code > 256) return CStringOpr::ValidColor(code, 1) - 257;
  // Codes outside the palette draw as by layer.
  if (code < 0) code = 256;
  if (code == 0 || code == 7 || code == 256) {
    if (mode == 0) return AsInt(kWhite);
    if (mode == 1) return AsInt(kBlack);
    if (code == 256) return AsInt(Entry(7));
  }
  return AsInt(Entry(code));
}

int GetIndexByRGB(std::uint32_t rgb, int mode) {
  // Wraps like the 32-bit sum it always was; never signed overflow.
  const int trueColour = AsInt(rgb + 257u);
  if (mode == 2 || mode == 3) return trueColour;
  const std::uint32_t low = rgb & 0xFFFFFF;
  for (int i = 1; i <= 254; ++i)
    if ((Entry(i) & 0xFFFFFF) == low) return i;
  return trueColour;
}

int SetRGBByIndex(int index, std::uint32_t rgb) {
  if (index >= 0 && index <= 255)
    std::atomic_ref<std::uint32_t>(g_table[static_cast<std::size_t>(index)])
        .store(rgb, std::memory_order_relaxed);
  return index;
}
