#pragma once
// One libcurl transfer as both the single fetch and the batch run it: the options set on
// an easy handle, the sink its body goes to, and the result read back when it ends.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/DownloadOptions.h"

namespace qcdownload {

using Clock = std::chrono::steady_clock;

// What one transfer writes into and watches.
struct Sink {
  int fd = -1;                  // file body, or
  std::string* text = nullptr;  // text body
  std::int64_t limit = 0;
  std::int64_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  bool stalled = false;
  bool overtime = false;
  bool cancelled = false;
  bool connected = false;
  bool answered = false;
  bool newConnection = false;  // a connection of its own was opened, not one kept
  const std::atomic<bool>* cancel = nullptr;
  const std::function<bool(std::int64_t, std::int64_t)>* progress = nullptr;
  std::function<void()> onConnected;  // once, when the connection stands
  long readTimeoutMs = 0;
  long totalTimeoutMs = 0;
  Clock::time_point lastData;
  Clock::time_point started;
};

void InitCurl();

// Resets e and sets it up to fetch address into sink; false with r.error set when the
// address is not one the suite fetches.
bool SetUp(CURL* e, const DownloadOptions& o, const std::string& address, Sink& sink,
           char* errorBuffer, CHttpFetch::Result& r);

// Fills r (all but ok) from how the transfer on e ended.
void Finish(CURL* e, CURLcode code, const Sink& sink, const DownloadOptions& o,
            const char* errorBuffer, CHttpFetch::Result& r);

// True when the transfer never reached the server (refused, or reset before any answer):
// asking again is safe and may well work once the server has room.
bool NeverReachedServer(CURLcode code, const Sink& sink, const CHttpFetch::Result& r);

// The wait before attempt number attempt (1 for the first retry).
std::chrono::milliseconds RetryDelay(int attempt);
constexpr int kConnectAttempts = 6;

// A new file beside target under a name nobody has, for the body; -1 with error set when
// none can be made. target has "/" separators.
int OpenPart(const std::string& target, std::string& temp, std::string& error);
// Closes fd and, when ok, puts temp in target's place; removes temp otherwise. ok is
// cleared and error set when the file cannot be completed.
void ClosePart(int fd, const std::string& temp, const std::string& target, bool& ok,
               std::string& error);
// Empties the part file for another attempt.
bool RewindPart(int fd);

}  // namespace qcdownload
