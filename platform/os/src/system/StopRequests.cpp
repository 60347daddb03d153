/*
 * Turns SIGINT and SIGTERM into an orderly stop with a forced end behind it. On the first request
 * the handler sets the caller's stop flag and posts a semaphore; a detached watcher thread wakes,
 * grants the run its grace time, and ends the process if the run has not reported its end by then
 * or a further request comes. The watcher's endings and RunEnded take the same mutex, so marking
 * the run as ended cannot overlap with cutting it off.
 */
#include "platform/StopRequests.h"

#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/Folders.h"
#include "platform/Process.h"

namespace plat {
namespace {

constexpr long long kRepeatNs = 500LL * 1000 * 1000;

// What the handler touches: lock-free atomics and the semaphore only.
sem_t g_posted;
std::atomic<std::atomic<int>*> g_stop{nullptr};
std::atomic<int> g_requests{0};
std::atomic<int> g_firstSignal{0};
std::atomic<int> g_endingSignal{0};
std::atomic<int> g_lastSignal{0};
std::atomic<long long> g_lastSignalNs{0};

std::atomic<bool> g_runEnded{false};
StopRequests::StuckNote g_note = nullptr;
std::chrono::nanoseconds g_grace{0};
std::mutex g_ending;

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

extern "C" void OnStopRequest(int sig) {
  const int savedErrno = errno;
  const long long now = MonotonicNs();
  // The same signal within 500 ms of the last one is not a new request, while a different signal
  // counts at once. Repeats refresh the time too, so SIGINT at 0, 400 and 800 ms is one request.
  const bool repeat = g_lastSignal.load() == sig && now - g_lastSignalNs.load() < kRepeatNs;
  g_lastSignal.store(sig);
  g_lastSignalNs.store(now);
  if (!repeat) {
    if (g_requests.fetch_add(1) == 0) {
      g_firstSignal.store(sig);
      if (std::atomic<int>* stop = g_stop.load()) stop->store(1);
    } else {
      g_endingSignal.store(sig);
    }
    sem_post(&g_posted);
  }
  errno = savedErrno;
}

// What an ending that skips the exit handlers must still do.
void EndChildrenAndTemp() {
  Process::KillAllChildren();
  RemoveProcessTempDir();
}

void WaitPosted() {
  while (sem_wait(&g_posted) != 0 && errno == EINTR) {
  }
}

// True when a further request came within the grace time.
bool WaitPostedFor(std::chrono::nanoseconds grace) {
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  // sem_timedwait wants an absolute time with tv_nsec below one second: 900 ms plus 300 ms of
  // grace carries one second and leaves 200 ms. Being absolute, it is not prolonged by the EINTR
  // retries.
  const long long ns = until.tv_nsec + grace.count();
  until.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  until.tv_nsec = static_cast<long>(ns % 1000000000LL);
  for (;;) {
    if (sem_timedwait(&g_posted, &until) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// A second request: the program ends by its signal, as a shell user expects.
[[noreturn]] void EndBySignal() {
  const int sig = g_endingSignal.load() ? g_endingSignal.load() : SIGTERM;
  // Waits for a holder of Ending() to finish; it is not released, as the process ends here.
  g_ending.lock();
  EndChildrenAndTemp();
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // raise() signals this thread, so a blocked signal would stay pending and the fallback exit
  // code, 130 for SIGINT, would be used instead.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  ::_exit(128 + sig);
}

void Watch() {
  WaitPosted();
  if (!WaitPostedFor(g_grace)) {
    g_ending.lock();
    if (!g_runEnded.load()) {
      if (g_note) g_note(g_firstSignal.load());
      EndChildrenAndTemp();
      ::_exit(1);
    }
    g_ending.unlock();
    // The run ends by itself; a second request still ends it at once.
    WaitPosted();
  }
  EndBySignal();
}

}  // namespace

void StopRequests::Install(std::atomic<int>* stop, StuckNote note, std::chrono::nanoseconds grace) {
  static std::once_flag once;
  std::call_once(once, [&] {
    g_stop.store(stop);
    g_note = note;
    g_grace = grace;
    sem_init(&g_posted, 0, 0);
    // The watcher needs the semaphore, note and grace, so they are set before it starts; the
    // handlers go in last, when all they touch is ready.
    std::thread(&Watch).detach();
    struct sigaction sa {};
    sa.sa_handler = &OnStopRequest;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
  });
}

int StopRequests::Count() { return g_requests.load(); }

int StopRequests::FirstSignal() { return g_firstSignal.load(); }

void StopRequests::RunEnded() {
  std::lock_guard<std::mutex> lock(g_ending);
  g_runEnded.store(true);
}

std::mutex& StopRequests::Ending() { return g_ending; }

}  // namespace plat
