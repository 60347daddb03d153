#include "QuorFrame/DownloadThreads.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "download/BatchWindow.h"
#include "download/Transfer.h"

namespace fs = std::filesystem;

DownloadInfo::~DownloadInfo() = default;

void DownloadInfo::SetThreadNum(int n) {
  m_nThreadNum = n < 1 ? 1 : (n > kMaxThreads ? kMaxThreads : n);
}

namespace {

std::string Format(const char* format, int a, int b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// The target made absolute and checked to lie inside root without passing through a
// link; empty with why set when it does not.
std::string Confined(const std::string& root, const std::string& file, std::string& why) {
  std::string target = file;
  for (char& c : target)
    if (c == '\\') c = '/';
  std::error_code ec;
  const fs::path base = fs::absolute(fs::path(root), ec).lexically_normal();
  fs::path p(target);
  if (p.is_relative()) p = base / p;
  for (const fs::path& part : p)
    if (part == "..") return why = "the target path climbs with ..", std::string();
  p = p.lexically_normal();
  const fs::path rel = p.lexically_relative(base);
  if (rel.empty() || *rel.begin() == ".." || rel == ".")
    return why = "the target lies outside the download folder", std::string();
  // No existing part below the root may be a link: it could lead anywhere.
  fs::path walk = base;
  for (const fs::path& part : rel) {
    walk /= part;
    struct stat st {};
    if (::lstat(walk.c_str(), &st) != 0) break;
    if (S_ISLNK(st.st_mode)) return why = "the target passes through a link", std::string();
  }
  return p.string();
}

// One batch on one libcurl multi handle: its connections are pooled, so a finished
// transfer hands its connection to the next one. New connections are opened a few at a
// time (one more per connection that stood, and only a few waiting for their answer), as
// a client that meets a small listen queue must; a transfer the server refused is queued
// again after a growing pause.
// Transfers run on the calling thread; a few threads of the batch put finished files in
// place.
class Batch {
 public:
  struct Outcome {
    std::string url;
    CHttpFetch::Result result;
  };

  Batch(int slotCount, const DownloadOptions& options, const std::atomic<bool>* cancel)
      : options_(options), cancel_(cancel), slots_(static_cast<size_t>(slotCount), nullptr) {
    qcdownload::InitCurl();
    multi_ = curl_multi_init();
    if (multi_) {
      curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(slotCount));
      curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(slotCount));
      curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(slotCount));
    }
    allowed_ = std::min(slotCount, 2);
  }

  ~Batch() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    finishCv_.notify_all();
    for (std::thread& t : finishers_) t.join();
    for (Job*& j : slots_)
      if (j) Drop(*j, "cancelled");
    while (!retry_.empty()) {
      Job* j = retry_.front();
      retry_.pop_front();
      Drop(*j, "cancelled");
    }
    for (CURL* e : spare_) curl_easy_cleanup(e);
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool Usable() const { return multi_ != nullptr; }

  // The lowest free slot when another transfer may start now; -1 otherwise.
  int FreeSlot() const {
    if (Running() >= allowed_) return -1;
    // Few requests on new connections wait for their answer at once: a connection this
    // side sees standing may still wait in the server's listen queue, and a burst of
    // them overflows it. A request on a kept connection, which the server has taken
    // already, risks nothing of the kind.
    int waiting = 0;
    for (const Job* j : slots_)
      waiting += j && !j->sink.answered && (j->sink.newConnection || !j->sink.connected);
    if (waiting >= waitingLimit_) return -1;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i]) return static_cast<int>(i);
    return -1;
  }
  int Running() const {
    int n = 0;
    for (const Job* j : slots_) n += j != nullptr;
    return n;
  }
  bool Idle() {
    std::lock_guard<std::mutex> lock(mu_);
    return Running() == 0 && retry_.empty() && finishing_ == 0;
  }

  // Starts url into file on slot. False with outcome filled when it cannot start.
  bool Start(int slot, const std::string& url, const std::string& file) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->target = file;
    std::string why;
    std::error_code ec;
    const fs::path path(file);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (fs::is_directory(path, ec)) why = "the target is a folder";
    if (why.empty()) job->fd = qcdownload::OpenPart(file, job->temp, why);
    if (job->fd < 0) {
      Outcome o;
      o.url = url;
      o.result.error = why;
      Report(std::move(o));
      return false;
    }
    Job* j = job.release();
    if (!Launch(*j, slot)) {
      Drop(*j, j->error.empty() ? "no transfer could be set up" : j->error);
      return false;
    }
    return true;
  }

  // Moves the transfers on and waits up to ms for something to happen.
  void Step(int ms) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Job* j = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &j);
      if (j) Ended(*j, m->data.result);
    }
    if (cancel_ && cancel_->load()) {
      while (!retry_.empty()) {
        Job* j = retry_.front();
        retry_.pop_front();
        Drop(*j, "cancelled");
      }
    }
    // Retries whose pause is over take free slots before new jobs do.
    const auto now = qcdownload::Clock::now();
    while (!retry_.empty() && retry_.front()->notBefore <= now) {
      const int slot = FreeSlot();
      if (slot < 0) break;
      Job* j = retry_.front();
      retry_.pop_front();
      if (!Launch(*j, slot)) Drop(*j, j->error.empty() ? "no transfer could be set up" : j->error);
    }
    curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
  }

  std::deque<Outcome> TakeOutcomes() {
    std::lock_guard<std::mutex> lock(mu_);
    std::deque<Outcome> out;
    out.swap(outcomes_);
    return out;
  }

 private:
  struct Job {
    std::string url, target, temp, error;
    int fd = -1;
    int attempts = 0;
    CURL* easy = nullptr;
    qcdownload::Sink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    qcdownload::Clock::time_point notBefore;
  };

  bool Launch(Job& j, int slot) {
    ++j.attempts;
    CURL* e = nullptr;
    if (!spare_.empty()) {
      e = spare_.back();
      spare_.pop_back();
    } else {
      e = curl_easy_init();
    }
    j.easy = e;
    j.sink = qcdownload::Sink();
    j.sink.fd = j.fd;
    j.sink.limit = options_.maxFileBytes;
    j.sink.cancel = cancel_;
    j.sink.onConnected = [this] { allowed_ = std::min(allowed_ + 1, static_cast<int>(slots_.size())); };
    CHttpFetch::Result r;
    if (!qcdownload::SetUp(e, options_, j.url, j.sink, j.errorBuffer, r)) {
      j.error = r.error;
      return false;
    }
    curl_easy_setopt(e, CURLOPT_PRIVATE, &j);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) return false;
    slots_[static_cast<size_t>(slot)] = &j;
    return true;
  }

  void Release(Job& j) {
    for (Job*& s : slots_)
      if (s == &j) s = nullptr;
    if (j.easy) {
      curl_multi_remove_handle(multi_, j.easy);
      spare_.push_back(j.easy);
      j.easy = nullptr;
    }
  }

  void Ended(Job& j, CURLcode code) {
    Outcome o;
    o.url = j.url;
    qcdownload::Finish(j.easy, code, j.sink, options_, j.errorBuffer, o.result);
    const bool again = !o.result.error.empty() && j.attempts < qcdownload::kConnectAttempts &&
                       qcdownload::NeverReachedServer(code, j.sink, o.result);
    // Silence is no sign of a crowded server: a host that never answers gets the other
    // transfers as well, each bounded by the connect timeout.
    if (code == CURLE_OPERATION_TIMEDOUT && !j.sink.connected) {
      allowed_ = std::min(allowed_ + 1, static_cast<int>(slots_.size()));
      waitingLimit_ = std::min(waitingLimit_ + 1, static_cast<int>(slots_.size()));
    }
    Release(j);
    if (again && qcdownload::RewindPart(j.fd)) {
      // The server is short of room: fewer connections at once, and this one later.
      allowed_ = std::max(1, allowed_ / 2);
      j.notBefore = qcdownload::Clock::now() + qcdownload::RetryDelay(j.attempts);
      retry_.push_back(&j);
      return;
    }
    if (!o.result.error.empty() && j.attempts > 1 && qcdownload::NeverReachedServer(code, j.sink, o.result))
      o.result.error += " (" + std::to_string(j.attempts) + " attempts)";
    if (!o.result.error.empty()) {
      bool ok = false;
      qcdownload::ClosePart(j.fd, j.temp, j.target, ok, o.result.error);
      Report(std::move(o));
      delete &j;
      return;
    }
    // Putting a file in place waits for the disk: a few threads of the batch do that,
    // so the transfers keep moving meanwhile.
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++finishing_;
      toFinish_.emplace_back(&j, std::move(o));
    }
    const size_t most = std::min<size_t>(4, slots_.size());
    if (finishers_.size() < most) {
      try {
        finishers_.emplace_back(&Batch::FinishWork, this, true);
      } catch (const std::system_error&) {
        if (finishers_.empty()) FinishWork(false);  // none can start: this thread does it
      }
    }
    finishCv_.notify_one();
  }

  // Completes the queued files; waits for more while wait is set, until the batch ends.
  void FinishWork(bool wait) {
    for (;;) {
      std::pair<Job*, Outcome> next;
      {
        std::unique_lock<std::mutex> lock(mu_);
        if (wait) finishCv_.wait(lock, [&] { return !toFinish_.empty() || stop_; });
        if (toFinish_.empty()) return;
        next = std::move(toFinish_.front());
        toFinish_.pop_front();
      }
      Job& j = *next.first;
      Outcome& o = next.second;
      bool ok = true;
      qcdownload::ClosePart(j.fd, j.temp, j.target, ok, o.result.error);
      o.result.ok = ok;
      delete &j;
      {
        std::lock_guard<std::mutex> lock(mu_);
        outcomes_.push_back(std::move(o));
        --finishing_;
      }
      // The calling thread may be waiting for the last files only: it looks again now
      // rather than when its wait runs out.
      curl_multi_wakeup(multi_);
    }
  }

  void Report(Outcome o) {
    std::lock_guard<std::mutex> lock(mu_);
    outcomes_.push_back(std::move(o));
  }

  void Drop(Job& j, const std::string& why) {
    Release(j);
    Outcome o;
    o.url = j.url;
    o.result.error = why;
    bool ok = false;
    std::string ignored;
    qcdownload::ClosePart(j.fd, j.temp, j.target, ok, ignored);
    Report(std::move(o));
    delete &j;
  }

  const DownloadOptions options_;
  const std::atomic<bool>* cancel_;
  CURLM* multi_ = nullptr;
  std::vector<Job*> slots_;
  std::deque<Job*> retry_;
  std::vector<CURL*> spare_;
  int allowed_ = 1;
  int waitingLimit_ = 8;
  // Shared with the finishing threads, under mu_.
  std::mutex mu_;
  std::condition_variable finishCv_;
  std::deque<Outcome> outcomes_;
  std::deque<std::pair<Job*, Outcome>> toFinish_;
  int finishing_ = 0;
  bool stop_ = false;
  std::vector<std::thread> finishers_;  // touched by the calling thread only
};

}  // namespace

DownloadThreads::DownloadThreads() : m_options(DownloadOptions::FromSettings()) {}

DownloadThreads::DownloadThreads(const DownloadThreads& other)
    : DownloadInfo(other),
      m_options(other.m_options),
      m_sRoot(other.m_sRoot),
      m_nCurSlot(other.m_nCurSlot) {}

DownloadThreads& DownloadThreads::operator=(const DownloadThreads& other) {
  if (this != &other) {
    DownloadInfo::operator=(other);
    m_options = other.m_options;
    m_sRoot = other.m_sRoot;
    m_nCurSlot = other.m_nCurSlot;
  }
  return *this;
}

DownloadThreads::~DownloadThreads() = default;

int DownloadThreads::DownLoad(const DownloadInfo& info, int showProgress, int /*reserved*/) {
  DownloadInfo::operator=(info);
  SetThreadNum(m_nThreadNum);
  m_nStarted = m_nWritten = m_nFailed = 0;
  m_bWasCancelled = false;
  m_asErrors.clear();
  m_nCurSlot = -1;

  CBatchProgressWnd* found = qcdownload::BatchWindow(showProgress != 0);
  // The window may be closed while the batch runs; look it up each time.
  auto wnd = [&]() -> CBatchProgressWnd* { return found ? qcdownload::BatchWindow() : nullptr; };
  auto log = [&](const std::string& text) {
    if (CBatchProgressWnd* w = wnd()) w->AppendLog(text);
  };
  if (CBatchProgressWnd* w = wnd()) w->SetRange(0, 100);

  // Cancel from the window, the run or another thread reaches the transfers through one flag.
  std::atomic<bool> cancel{false};
  auto cancelled = [&]() {
    if (!cancel.load()) {
      CBatchProgressWnd* w = wnd();
      if (m_bCancel.load() || RunningScript()->AbortRequested() || (w && w->IsCancelled()))
        cancel.store(true);
    }
    return cancel.load();
  };
  auto pump = [&]() {
    if (CBatchProgressWnd* w = wnd()) w->PumpMessages(1);
  };
  // Every file that does not arrive is said where the run can be watched: the window,
  // or standard error in a run without one.
  auto failed = [&](const std::string& line) {
    ++m_nFailed;
    m_asErrors.push_back(line);
    if (wnd())
      log("\n下载失败: " + line);
    else if (STDGlobeInfo()->m_bNoWindow || !IsWindowSession())
      std::fprintf(stderr, "下载失败: %s\n", line.c_str());
  };
  auto report = [&](Batch& batch) {
    for (Batch::Outcome& o : batch.TakeOutcomes()) {
      if (o.result.ok) {
        ++m_nWritten;
        continue;
      }
      failed(o.url + ": " + o.result.error);
    }
  };

  const int count = GetSize();
  const double step = count > 0 ? 100.0 / count : 100.0;
  int base = -1;
  int next = 0;
  {
    Batch batch(m_nThreadNum, m_options, &cancel);
    if (!batch.Usable()) {
      for (; next < count; ++next)
        failed(at(static_cast<size_t>(next)).m_sName + ": no transfer could be set up");
    }
    auto lastNote = std::chrono::steady_clock::now();
    while (next < count || !batch.Idle()) {
      report(batch);
      if (cancelled()) {
        if (!m_bWasCancelled && next < count) log("\n取消进程...");
        m_bWasCancelled = true;
        if (batch.Idle()) break;
      }
      // Start what may start now, saying each start where it can be watched.
      int slot = -1;
      while (!m_bWasCancelled && next < count && (slot = batch.FreeSlot()) >= 0) {
        const int i = next++;
        const BillItem& item = at(static_cast<size_t>(i));
        std::string file = item.m_sValue;
        std::string why;
        if (!m_sRoot.empty()) file = Confined(m_sRoot, file, why);
        if (file.empty() && why.empty()) why = "no target file";
        for (char& c : file)
          if (c == '\\') c = '/';
        if (why.empty() && (fs::path(file).filename().empty() || file.back() == '/'))
          why = "no target file";
        if (!why.empty()) {
          failed(item.m_sName + ": " + why);
          continue;
        }
        m_nCurSlot = slot;
        if (CBatchProgressWnd* w = wnd()) {
          if (base < 0) base = w->GetPos();
          log("\n开启进程[ " + std::to_string(slot + 1) + " / " + std::to_string(m_nThreadNum) +
              " ]下载第 " + std::to_string(i + 1) + " / " + std::to_string(count) +
              " 文件: " + item.m_sName);
          w->SetPos(i == count - 1 ? 100 : std::min(100, static_cast<int>(i * step + base)));
          pump();
        }
        ++m_nStarted;
        batch.Start(slot, item.m_sName, file);
        report(batch);
        if (cancelled()) break;
      }
      if (next >= count && !batch.Idle()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastNote >= std::chrono::seconds(1)) {
          log("\n等待进程结束...");
          lastNote = now;
        }
      }
      pump();
      batch.Step(10);
    }
    report(batch);
    // Files never started because of the cancel did not arrive either: each is named.
    if (next < count) {
      for (int i = next; i < count; ++i)
        m_asErrors.push_back(at(static_cast<size_t>(i)).m_sName + ": cancelled before it started");
      m_nFailed += count - next;
      char line[96];
      std::snprintf(line, sizeof line, "%d 个文件未下载（已取消）", count - next);
      if (wnd())
        log(std::string("\n") + line);
      else if (STDGlobeInfo()->m_bNoWindow || !IsWindowSession())
        std::fprintf(stderr, "%s\n", line);
    }
  }
  if (cancel.load()) m_bWasCancelled = true;

  log(Format("\n下载完成[ %d / %d ]文件", m_nWritten, count));
  return m_nWritten == count ? 1 : 0;
}
