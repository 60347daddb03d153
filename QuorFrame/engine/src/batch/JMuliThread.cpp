#include "QuorFrame/JMuliThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

bool IsWindowless() {
  return STDGlobeInfo()->m_bNoWindow != 0 || !IsWindowSession();
}

std::string FormatInts(const char* format, int a, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

}  // namespace

JMuliThread::~JMuliThread() { JoinAll(); }

bool JMuliThread::isAnyThreadFree() {
  std::lock_guard<std::mutex> lock(m_lock.Mutex());
  const int count = std::min<int>(m_nThreadCount, static_cast<int>(m_busy.size()));
  for (int i = 0; i < count; ++i) {
    if (m_busy[i] == 0) {
      m_busy[i] = 1;
      m_nFreeSlot = i;
      return true;
    }
  }
  return false;
}

bool JMuliThread::isThreadComplete() {
  std::lock_guard<std::mutex> lock(m_lock.Mutex());
  for (int busy : m_busy)
    if (busy) return false;
  return true;
}

void JMuliThread::FreeSlot(int slot) {
  {
    std::lock_guard<std::mutex> lock(m_lock.Mutex());
    if (slot >= 0 && slot < static_cast<int>(m_busy.size())) m_busy[slot] = 0;
  }
  m_slotFreed.notify_all();
}

void JMuliThread::JoinAll() {
  for (std::thread& t : m_threads)
    if (t.joinable()) t.join();
}

int JMuliThread::ThreadProc(JMuliThread* runner, JThreadInfo* job) {
  std::unique_ptr<JThreadInfo> owned(job);
  const int slot = owned->m_nSlot;
  // A failing job must not end the process; its outputs are whatever it left.
  try {
    if (owned->m_pfnPrepare) owned->m_pfnPrepare(owned.get());
    if (owned->m_pfnRun) owned->m_pfnRun(&owned->m_asIn, &owned->m_asOut);
  } catch (...) {
  }
  owned.reset();
  runner->FreeSlot(slot);
  return 0;
}

CRegWnd* JMuliThread::Dlg() const {
  if (!m_pDlg || m_dlgLife.expired() || !m_pDlg->HasWindow()) return nullptr;
  return m_pDlg;
}

bool JMuliThread::Cancelled() const {
  if (CancelRequested() || RunningScript()->AbortRequested()) return true;
  auto* dlg = static_cast<CBatchProgressWnd*>(Dlg());
  return dlg && dlg->IsCancelled();
}

void JMuliThread::Log(const std::string& text) {
  if (m_bWindowless) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return;
  }
  if (auto* dlg = static_cast<CBatchProgressWnd*>(Dlg())) dlg->AppendLog(text);
}

int JMuliThread::StartThreads(const JMuliThreadInfo& list, CRegWnd* /*parent*/, int pump) {
  JoinAll();
  if (!m_bInStep) m_bCancel.store(0);
  m_nStarted = 0;
  if (list.GetSize() == 0) return 0;

  JMuliThreadInfo::operator=(list);
  SetThreadCount(m_nThreadCount);
  {
    std::lock_guard<std::mutex> lock(m_lock.Mutex());
    m_busy.assign(static_cast<size_t>(m_nThreadCount), 0);
  }
  m_threads.clear();
  m_threads.resize(static_cast<size_t>(m_nThreadCount));

  m_bWindowless = IsWindowless();
  m_pDlg = nullptr;
  m_dlgLife.reset();
  CBatchProgressWnd* found = m_bWindowless ? nullptr : FindBatchProgressWnd();
  if (found) {
    found->RestoreWindow();
    m_pDlg = found;
    m_dlgLife = found->LifeToken();
    found->SetRange(0, 100);
    found->SetPos(0);
    found->ClearLog();
  }

  const int count = GetSize();
  const int step = 100 / count;
  int result = 1;
  int barStart = -1;
  auto pumpDlg = [&]() {
    if (auto* dlg = static_cast<CBatchProgressWnd*>(Dlg())) dlg->PumpMessages(1);
  };

  for (int i = 0; i < count; ++i) {
    bool stop = false;
    while (!isAnyThreadFree()) {
      if (Cancelled()) {
        stop = true;
        break;
      }
      if (pump) pumpDlg();
      std::unique_lock<std::mutex> lock(m_lock.Mutex());
      m_slotFreed.wait_for(lock, std::chrono::milliseconds(10));
    }
    if (stop) {
      Log("\n取消进程...");
      break;
    }
    const int slot = m_nFreeSlot;
    // A cancel that came while the slot was being freed: the job is never announced.
    if (Cancelled()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(m_bWindowless ? 0 : 500));
      FreeSlot(slot);
      Log("\n取消进程...");
      break;
    }
    const JThreadInfo& src = GetAt(i);

    if (!src.m_sText.empty()) {
      std::string line = "\n开启进程[ " + std::to_string(slot + 1) + " / " + std::to_string(m_nThreadCount) +
                         " ]运行数据[ " + std::to_string(i + 1) + " / " + std::to_string(count) + " ]" +
                         src.m_sText;
      if (m_bWindowless) {
        Log(line);
      } else if (auto* dlg = static_cast<CBatchProgressWnd*>(Dlg());
                 dlg && RunningScript()->m_bCancelled == 0) {
        if (barStart < 0) barStart = dlg->GetPos();
        Log(line);
        dlg->SetPos(i == count - 1 ? 100 : barStart + i * step);
        if (pump) dlg->PumpMessages(1);
      }
    }

    // A cancel made while the dialog was pumped after the start line.
    if (Cancelled()) {
      // Let a job that is just ending show its last lines before the note.
      std::this_thread::sleep_for(std::chrono::milliseconds(m_bWindowless ? 0 : 500));
      FreeSlot(slot);
      Log("\n取消进程...");
      break;
    }

    auto* job = new JThreadInfo(src);
    job->m_nSlot = slot;
    job->m_pSlotObject = slot < static_cast<int>(m_slotObjects.size()) ? m_slotObjects[slot] : nullptr;
    // The slot's previous worker has freed it and is ending (or has ended).
    if (m_threads[slot].joinable()) m_threads[slot].join();
    try {
      m_threads[slot] = std::thread(&JMuliThread::ThreadProc, this, job);
      ++m_nStarted;
    } catch (const std::system_error&) {
      delete job;
      FreeSlot(slot);
      result = 0;
    }
  }

  while (!isThreadComplete()) {
    Log("\n等待进程结束...");
    if (pump) pumpDlg();
    std::unique_lock<std::mutex> lock(m_lock.Mutex());
    m_slotFreed.wait_for(lock, std::chrono::milliseconds(1000), [this] {
      for (int busy : m_busy)
        if (busy) return false;
      return true;
    });
  }
  JoinAll();
  Log(FormatInts("\n进程完成[ %d / %d ]", m_nStarted, count));
  return result;
}

int JMuliThread::StartStepThreads(JMuliThreadInfo& list, int batch, CRegWnd* parent, int pump) {
  JoinAll();
  m_bCancel.store(0);
  const int count = list.GetSize();
  const int size = batch < 1 ? (count > 0 ? count : 1) : batch;
  m_bInStep = true;
  int result = 1;
  for (int first = 0; first < count; first += size) {
    if (first > 0 && Cancelled()) break;
    JMuliThreadInfo part;
    part.m_nThreadCount = list.m_nThreadCount;
    part.m_slotObjects = list.m_slotObjects;
    const int end = std::min(count, first + size);
    for (int i = first; i < end; ++i) part.Add(list.ElementAt(i));
    if (end < count && !IsWindowless()) {
      if (CBatchProgressWnd* dlg = FindBatchProgressWnd()) dlg->HideWindow();
    }
    if (!StartThreads(part, parent, pump)) {
      result = 0;
      break;
    }
  }
  m_bInStep = false;
  return result;
}
