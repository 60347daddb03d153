#pragma once
// Entities on locked layers are not opened for write (eOnLockedLayer). The host's own
// work that fills objects it made (copies in a deep clone, an inserted drawing moved
// into place) holds one of these for its duration, on its thread.
namespace cadhostdb {

struct LockedLayersOpen {
  LockedLayersOpen();
  ~LockedLayersOpen();
  LockedLayersOpen(const LockedLayersOpen&) = delete;
  LockedLayersOpen& operator=(const LockedLayersOpen&) = delete;
};

}  // namespace cadhostdb
