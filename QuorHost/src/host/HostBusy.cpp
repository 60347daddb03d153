#include "cadhost/HostBusy.h"

#include <utility>

#include "cadhost/CadHost.h"

namespace cadhost {

namespace {

BusyHooks& Hooks() {
  static auto* const hooks = new BusyHooks;
  return *hooks;
}

int g_depth = 0;

}  // namespace

void SetBusyHooks(BusyHooks hooks) { Hooks() = std::move(hooks); }

bool HostIsBusy() { return g_depth > 0; }

BusyPause::BusyPause() : depth_(g_depth) { g_depth = 0; }

BusyPause::~BusyPause() { g_depth = depth_; }

BusyScope::BusyScope() { ++g_depth; }

BusyScope::~BusyScope() {
  if (--g_depth > 0) return;
  // A copy: the hook may replace the hooks.
  const std::function<void()> done = Hooks().done;
  if (done) done();
}

bool BusyScope::Poll() {
  if (stop_) return true;
  if (Host::Current().StopRequested()) return stop_ = true;
  const std::function<bool()> pump = Hooks().pump;
  if (pump && pump()) stop_ = true;
  return stop_;
}

}  // namespace cadhost
