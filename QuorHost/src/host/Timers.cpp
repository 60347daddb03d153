// Timers of the command thread.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "cadhost/HostTimers.h"
#include "platform/Entropy.h"

namespace {

struct Timer {
  plat::UINT_PTR id;
  std::uint32_t interval, due;
  plat::TIMERPROC proc;
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

plat::UINT_PTR gNextId = 1;

// Whether tick a is at or after tick b, across the wrap of the 32-bit count.
bool AtOrAfter(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

}  // namespace

namespace plat {

std::uint32_t GetTickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned milliseconds, TIMERPROC proc) {
  if (window || !proc) return 0;
  const std::uint32_t interval = std::max(10u, milliseconds);  // as the system's least interval
  for (Timer& t : Timers())
    if (id && t.id == id) {
      t = {id, interval, GetTickCount() + interval, proc};
      return id;
    }
  Timers().push_back({gNextId, interval, GetTickCount() + interval, proc});
  return gNextId++;
}

bool KillTimer(HWND window, UINT_PTR id) {
  if (window) return false;
  const std::size_t before = Timers().size();
  std::erase_if(Timers(), [&](const Timer& t) { return t.id == id; });
  return Timers().size() != before;
}

}  // namespace plat

int cadhostRunDueTimers() {
  const std::uint32_t now = plat::GetTickCount();
  std::vector<plat::UINT_PTR> due;
  for (const Timer& t : Timers())
    if (AtOrAfter(now, t.due)) due.push_back(t.id);
  int called = 0;
  for (plat::UINT_PTR id : due) {
    // A procedure may kill or set timers, its own among them.
    auto it = std::find_if(Timers().begin(), Timers().end(), [&](const Timer& t) { return t.id == id; });
    if (it == Timers().end()) continue;
    it->due = now + it->interval;
    const plat::TIMERPROC proc = it->proc;
    proc(nullptr, plat::WM_TIMER, id, now);
    ++called;
  }
  return called;
}

int cadhostRunningTimers() { return static_cast<int>(Timers().size()); }

int cadhostKillTimersOfObject(const void* base) {
  if (!base) return 0;
  const std::size_t before = Timers().size();
  std::erase_if(Timers(), [base](const Timer& t) {
    Dl_info info{};
    return ::dladdr(reinterpret_cast<const void*>(t.proc), &info) && info.dli_fbase == base;
  });
  return static_cast<int>(before - Timers().size());
}
