#pragma once
// Long work the host does between a command's prompts or outside any command (a script
// kept in a drawing, run while the drawing is drawn) asks now and then whether to go
// on. A window keeps answering meanwhile: it paints, serves other programs and takes
// Esc, and what is typed waits until the work is over. Without a window only a stop
// asked of the host (a signal) ends the work.
#include <functional>

#include "cadhost/CadHostExport.h"

namespace cadhost {

struct BusyHooks {
  // Handles the window's waiting events; true when the person asked to cancel (Esc).
  std::function<bool()> pump;
  // The last of the nested works ended.
  std::function<void()> done;
};
// The window's hooks; empty ones when it goes.
CADHOST_EXPORT void SetBusyHooks(BusyHooks hooks);

// True while some work holds a BusyScope.
CADHOST_EXPORT bool HostIsBusy();

// While the host waits for the person inside long work (a prompt of a script that runs),
// it is not busy: the view zooms and the window's timers run as at any prompt.
class CADHOST_EXPORT BusyPause {
 public:
  BusyPause();
  ~BusyPause();
  BusyPause(const BusyPause&) = delete;
  BusyPause& operator=(const BusyPause&) = delete;

 private:
  int depth_;
};

class CADHOST_EXPORT BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  // True when the work is to stop: Esc in the window, the window closing, or a stop
  // asked of the current host. Stays true once it was.
  bool Poll();

 private:
  bool stop_ = false;
};

}  // namespace cadhost
