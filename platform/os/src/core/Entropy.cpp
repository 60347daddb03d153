#include "platform/Entropy.h"

#include <sys/random.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <random>

namespace plat {
namespace {
std::mutex g_mutex;
std::optional<std::mt19937_64> g_fixed;
std::optional<std::chrono::system_clock::time_point> g_clock;
}  // namespace

void RandomBytes(void* out, std::size_t n) {
  auto* p = static_cast<unsigned char*>(out);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fixed) {
      for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>((*g_fixed)() >> 56);
      return;
    }
  }
  while (n > 0) {
    ssize_t r = getrandom(p, n, 0);
    if (r <= 0) {
      std::random_device rd;  // getrandom is always there on supported kernels
      for (; n > 0; --n) *p++ = static_cast<unsigned char>(rd());
      return;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
  }
}

uint64_t RandomU64() {
  uint64_t v;
  RandomBytes(&v, sizeof v);
  return v;
}

void FixRandomSeed(uint64_t seed) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed.emplace(seed);
}

void UnfixRandom() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed.reset();
}

std::chrono::system_clock::time_point Now() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_clock ? *g_clock : std::chrono::system_clock::now();
}

void FixClock(std::chrono::system_clock::time_point t) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_clock = t;
}

void UnfixClock() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_clock.reset();
}

}  // namespace plat
