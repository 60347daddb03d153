#pragma once
// A surveyed hill of n points scattered over the sample's 200 x 160 m extent: a smooth
// hill with small undulations. The same points on every run (a fixed-seed generator of
// its own, not the library's distributions, which may differ between builds).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace quorbench {

inline double HillHeight(double x, double y) {
  const double dx = x - 140.0, dy = y - 90.0;
  return 100.0 + 24.0 * std::exp(-(dx * dx + dy * dy) / (2 * 70.0 * 70.0)) +
         0.4 * std::sin(x / 6.0) * std::cos(y / 8.0) + 0.15 * std::sin((x + y) / 2.5);
}

inline bool WriteHill(const std::filesystem::path& file, long n) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return false;
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1.0p-53;
  };
  for (long i = 0; i < n; ++i) {
    const double x = 200.0 * next(), y = 160.0 * next();
    std::fprintf(f, "%.2f,%.2f,%.3f\n", x, y, HillHeight(x, y));
  }
  return std::fclose(f) == 0;
}

// The same hill surveyed on a regular grid of about n points, row by row (x runs
// fastest), as a grid survey or a gridded model export gives it: sqrt(n) points a row
// and a column over the same extent, four points on one circle in every cell.
inline bool WriteHillGrid(const std::filesystem::path& file, long n) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return false;
  const long side = std::max(2L, std::lround(std::sqrt(static_cast<double>(n))));
  const double dx = 200.0 / static_cast<double>(side), dy = 160.0 / static_cast<double>(side);
  for (long j = 0; j < side; ++j)
    for (long i = 0; i < side; ++i) {
      const double x = static_cast<double>(i) * dx, y = static_cast<double>(j) * dy;
      std::fprintf(f, "%.4f,%.4f,%.3f\n", x, y, HillHeight(x, y));
    }
  return std::fclose(f) == 0;
}

}  // namespace quorbench
