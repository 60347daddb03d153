#pragma once
// Stop requests (SIGTERM, SIGINT) of a program run from a shell without a window, as a
// Unix tool takes them. The first request sets the run's stop flag, which the run polls
// at its own safe points. A run that has not ended a grace time later (stuck where it
// never polls) is ended as a stopped run: the program's note is written, the console
// programs it started and its private temporary folder go with it, and it exits with
// status 1. A second request ends the program at once by that signal, whenever it
// comes. A repeat of the same signal within half a second ("timeout" and a shell's job
// control send one to the program and again to its process group) is the same request.
// The handler only stores and posts (async-signal-safe); a watcher thread does the rest.
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/PlatformExport.h"

namespace plat {

class PLATFORM_EXPORT StopRequests {
 public:
  // Writes the program's note when a stuck run is ended, given the first request's
  // signal. The run's thread may hold any lock then: plain write() calls only, of texts
  // made beforehand.
  using StuckNote = void (*)(int signal);

  // Takes SIGINT and SIGTERM and starts the watcher; once a process (later calls do
  // nothing). stop is set to 1 by the first request.
  static void Install(std::atomic<int>* stop, StuckNote note,
                      std::chrono::nanoseconds grace = std::chrono::seconds(2));
  // The requests so far (repeats not counted), and the first one's signal (0 before any).
  static int Count();
  static int FirstSignal();
  // The run is over: a first request no longer ends the program, which ends by itself;
  // a second one still does.
  static void RunEnded();
  // Held while the program ends by itself (its last clean-up and _exit), so that the
  // watcher cannot end it meanwhile with another status; the watcher, once it ends the
  // program, holds it for good.
  static std::mutex& Ending();
};

}  // namespace plat
