#pragma once
// Timers of the host's command thread, as plug-ins set them to do something now and
// then (make entities blink): a timer without window calls its procedure each time its
// interval has passed, between the host's commands (and in the window session between
// its events), never in the middle of a command. Tick counts are milliseconds of the
// suite's clock (plat::Now()), so tests step time by fixing the clock.
#include <cstdint>

#include "cadhost/CadHostExport.h"
#include "cadhost/HostMainWindow.h"

namespace plat {

constexpr unsigned WM_TIMER = 0x0113;
using UINT_PTR = std::uintptr_t;
using TIMERPROC = void (*)(HWND window, unsigned message, UINT_PTR id, std::uint32_t tickCount);

// A timer without window (window null) gets a new id, which its procedure receives and
// KillTimer takes; with the id of a running timer the timer is set anew. 0 for a null
// procedure or a window.
CADHOST_EXPORT UINT_PTR SetTimer(HWND window, UINT_PTR id, unsigned milliseconds, TIMERPROC proc);
// False when no such timer runs.
CADHOST_EXPORT bool KillTimer(HWND window, UINT_PTR id);
CADHOST_EXPORT std::uint32_t GetTickCount();

}  // namespace plat

// Host internals: calls the procedure of every timer that is due (once each, however
// much time has passed); the number called. Timers running now (to find leaks).
CADHOST_EXPORT int cadhostRunDueTimers();
CADHOST_EXPORT int cadhostRunningTimers();
// Stops the timers whose procedure lies in the loaded object at base (a module being
// unloaded, whose code goes away); the number stopped.
CADHOST_EXPORT int cadhostKillTimersOfObject(const void* base);
