#include "QuorFrame/DownloadThreads.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CHttpFetch.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "download/BatchWindow.h"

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

// One batch: its slots, its workers and the messages they leave for the calling thread.
class Batch {
 public:
  Batch(int slotCount, const DownloadOptions& options, const std::atomic<bool>* cancel)
      : options_(options), cancel_(cancel), slots_(static_cast<size_t>(slotCount)) {}

  ~Batch() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    workCv_.notify_all();
    for (Slot& s : slots_)
      if (s.thread.joinable()) s.thread.join();
  }

  // The lowest free slot, marked busy; -1 when all are busy.
  int TakeFree() {
    std::lock_guard<std::mutex> lock(mu_);
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].busy) {
        slots_[i].busy = true;
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  void Free(int slot) {
    std::lock_guard<std::mutex> lock(mu_);
    slots_[static_cast<size_t>(slot)].busy = false;
  }
  bool AnyBusy() {
    std::lock_guard<std::mutex> lock(mu_);
    for (const Slot& s : slots_)
      if (s.busy) return true;
    return false;
  }
  // Waits up to ms for a worker to finish.
  void WaitDone(int ms) {
    std::unique_lock<std::mutex> lock(mu_);
    doneCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return changed_; });
    changed_ = false;
  }

  // Hands a job to the slot's worker, starting the worker on first use. False when no
  // thread could be started.
  bool Start(int slot, const std::string& url, const std::string& file) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    {
      std::lock_guard<std::mutex> lock(mu_);
      s.url = url;
      s.file = file;
      s.hasJob = true;
    }
    if (!s.thread.joinable()) {
      try {
        s.thread = std::thread(&Batch::Work, this, slot);
      } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(mu_);
        s.hasJob = false;
        s.busy = false;
        return false;
      }
    }
    workCv_.notify_all();
    return true;
  }

  struct Outcome {
    std::string url;
    CHttpFetch::Result result;
  };
  std::deque<Outcome> TakeOutcomes() {
    std::lock_guard<std::mutex> lock(mu_);
    std::deque<Outcome> out;
    out.swap(outcomes_);
    return out;
  }

 private:
  struct Slot {
    std::thread thread;
    bool busy = false;
    bool hasJob = false;
    std::string url, file;
  };

  void Work(int slot) {
    // One connection cache per worker: keep-alive across the worker's jobs.
    CHttpFetch fetch(options_);
    Slot& s = slots_[static_cast<size_t>(slot)];
    for (;;) {
      std::string url, file;
      {
        std::unique_lock<std::mutex> lock(mu_);
        workCv_.wait(lock, [&] { return s.hasJob || stop_; });
        if (!s.hasJob) return;
        url = s.url;
        file = s.file;
      }
      Outcome o;
      o.url = url;
      o.result = fetch.ToFile(url, file, cancel_);
      {
        std::lock_guard<std::mutex> lock(mu_);
        outcomes_.push_back(std::move(o));
        s.hasJob = false;
        s.busy = false;
        changed_ = true;
      }
      doneCv_.notify_all();
    }
  }

  const DownloadOptions options_;
  const std::atomic<bool>* cancel_;
  std::mutex mu_;
  std::condition_variable workCv_, doneCv_;
  std::vector<Slot> slots_;
  std::deque<Outcome> outcomes_;
  bool stop_ = false;
  bool changed_ = false;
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
  {
    Batch batch(m_nThreadNum, m_options, &cancel);
    for (int i = 0; i < count; ++i) {
      int slot = -1;
      while ((slot = batch.TakeFree()) < 0 && !cancelled()) {
        report(batch);
        pump();
        batch.WaitDone(10);
      }
      report(batch);
      if (slot >= 0 && !cancelled()) {
        m_nCurSlot = slot;
        const BillItem& item = at(static_cast<size_t>(i));
        if (CBatchProgressWnd* w = wnd()) {
          if (base < 0) base = w->GetPos();
          log("\n开启进程[ " + std::to_string(slot + 1) + " / " + std::to_string(m_nThreadNum) +
              " ]下载第 " + std::to_string(i + 1) + " / " + std::to_string(count) +
              " 文件: " + item.m_sName);
          w->SetPos(i == count - 1 ? 100 : std::min(100, static_cast<int>(i * step + base)));
          pump();
        }
      }
      if (cancelled()) {
        if (slot >= 0) batch.Free(slot);
        m_bWasCancelled = true;
        log("\n取消进程...");
        break;
      }
      const BillItem& item = at(static_cast<size_t>(i));
      std::string file = item.m_sValue;
      std::string why;
      if (!m_sRoot.empty()) file = Confined(m_sRoot, file, why);
      if (file.empty() && why.empty()) why = "no target file";
      if (!why.empty()) {
        batch.Free(slot);
        failed(item.m_sName + ": " + why);
        continue;
      }
      if (!batch.Start(slot, item.m_sName, file)) {
        failed(item.m_sName + ": no worker thread could be started");
        continue;
      }
      ++m_nStarted;
    }

    // Pumped often so that a cancel pressed now still aborts the running transfers.
    auto lastNote = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    while (batch.AnyBusy()) {
      report(batch);
      if (cancelled()) m_bWasCancelled = true;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastNote >= std::chrono::seconds(1)) {
        log("\n等待进程结束...");
        lastNote = now;
      }
      pump();
      batch.WaitDone(50);
    }
    report(batch);
  }  // every worker joined here
  if (cancel.load()) m_bWasCancelled = true;

  log(Format("\n下载完成[ %d / %d ]文件", m_nWritten, count));
  return m_nWritten == count ? 1 : 0;
}
