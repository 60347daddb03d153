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
void FillFromSystem(unsigned char* p, std::size_t n);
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
  // Small requests (GUIDs of new entities, thousands a second) come from a per-thread
  // pool filled by one system call, instead of one call each.
  thread_local unsigned char pool[4096];
  thread_local std::size_t left = 0;
  if (n <= 64) {
    if (left < n) {
      FillFromSystem(pool, sizeof pool);
      left = sizeof pool;
    }
    std::memcpy(p, pool + (sizeof pool - left), n);
    std::memset(pool + (sizeof pool - left), 0, n);
    left -= n;
    return;
  }
  FillFromSystem(p, n);
}

namespace {
void FillFromSystem(unsigned char* p, std::size_t n) {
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
}  // namespace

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
