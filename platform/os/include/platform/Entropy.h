#pragma once
// The one source of randomness and wall-clock time, so tests can fix both and compare
// whole files byte for byte.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/PlatformExport.h"

namespace plat {

PLATFORM_EXPORT void RandomBytes(void* out, std::size_t n);
PLATFORM_EXPORT uint64_t RandomU64();
// From now on random bytes come from a deterministic generator seeded with seed.
PLATFORM_EXPORT void FixRandomSeed(uint64_t seed);
// Back to the system source.
PLATFORM_EXPORT void UnfixRandom();

// Wall-clock time; a fixed time when one is set.
PLATFORM_EXPORT std::chrono::system_clock::time_point Now();
PLATFORM_EXPORT void FixClock(std::chrono::system_clock::time_point t);
PLATFORM_EXPORT void UnfixClock();

}  // namespace plat
