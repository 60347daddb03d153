#include "runstate/FrameApplication.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>

#include "QuorFrame/FrameGraphics.h"

namespace {

std::atomic<FrameApplication*> g_application{nullptr};

// How many objects the loader has loaded in this process so far.
int CountAdds(dl_phdr_info* info, size_t, void* out) {
  *static_cast<unsigned long long*>(out) = info->dlpi_adds;
  return 1;  // the first object carries the count
}

unsigned long long LoaderAdds() {
  unsigned long long adds = 0;
  dl_iterate_phdr(&CountAdds, &adds);
  return adds;
}

// Where Qt Core keeps its application object (QCoreApplication::self), found through the
// loader once Qt Core is loaded, else null. A run without a window calls this between
// script steps: while Qt Core is absent the loader is asked again only after it loaded
// something new. Once found, Qt Core is kept loaded by the reference taken here.
void* const* ApplicationSlot() {
  static std::atomic<void* const*> slot{nullptr};
  static std::atomic<unsigned long long> checkedAt{0};
  if (void* const* s = slot.load(std::memory_order_acquire)) return s;
  const unsigned long long adds = LoaderAdds();
  if (adds == checkedAt.load(std::memory_order_relaxed)) return nullptr;
  void* const* found = nullptr;
  if (void* qtCore = dlopen("libQt6Core.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    found = static_cast<void* const*>(dlsym(qtCore, "_ZN16QCoreApplication4selfE"));
    if (!found) dlclose(qtCore);
  }
  if (found) {
    slot.store(found, std::memory_order_release);
    return found;
  }
  checkedAt.store(adds, std::memory_order_relaxed);
  return nullptr;
}

bool ApplicationExists() {
  void* const* slot = ApplicationSlot();
  return slot && __atomic_load_n(slot, __ATOMIC_ACQUIRE) != nullptr;
}

}  // namespace

FrameApplication::~FrameApplication() = default;

FrameApplication* FrameApplication::Get() {
  if (FrameApplication* impl = g_application.load(std::memory_order_acquire)) return impl;
  if (!ApplicationExists()) return nullptr;
  return &quorframe::Graphics(g_application, "the Qt application's events");
}

void FrameApplication::Register(FrameApplication* impl) { g_application.store(impl, std::memory_order_release); }
