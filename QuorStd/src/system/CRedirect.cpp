#include "QuorStd/CRedirect.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CWndRegistry.h"
#include "platform/Encoding.h"
#include "platform/Process.h"

CRedirectSink::~CRedirectSink() = default;

namespace {

const char kPressAnyKey[] = "Press any key to continue . . .";
const char kCancelled[] = "\r\n取消.\r\n\r\n进程成功终止.\r\n";

// An unfinished output line longer than this keeps only the tail that may still begin a
// condition text, so a child that never ends a line cannot grow the buffer without end.
constexpr size_t kMaxCarry = 64 * 1024;

std::function<bool(const std::string&)>& WindowCheck() {
  static std::function<bool(const std::string&)> check;
  return check;
}

std::function<void()>& MessagePump() {
  static std::function<void()> pump;
  return pump;
}

// Cancel tokens of the runs in progress, for SetCancel.
std::mutex g_activeMutex;
std::set<std::shared_ptr<std::atomic<bool>>>& ActiveRuns() {
  static std::set<std::shared_ptr<std::atomic<bool>>> runs;
  return runs;
}

class ActiveRun {
 public:
  explicit ActiveRun(std::shared_ptr<std::atomic<bool>> token) : token_(std::move(token)) {
    std::lock_guard<std::mutex> lock(g_activeMutex);
    ActiveRuns().insert(token_);
  }
  ~ActiveRun() {
    std::lock_guard<std::mutex> lock(g_activeMutex);
    ActiveRuns().erase(token_);
  }

 private:
  std::shared_ptr<std::atomic<bool>> token_;
};

bool IsBlankCondition(const std::string& s) { return s.empty() || s == " " || s == "\t"; }

// Bytes at the end of s that start a UTF-8 sequence the read has not finished.
size_t IncompleteTail(const std::string& s) {
  size_t n = s.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    unsigned char c = static_cast<unsigned char>(s[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte: look further back
    if (c >= 0xC0) {
      size_t len = plat::Utf8SequenceLength(c);
      return len > back ? back : 0;
    }
    return 0;
  }
  return 0;
}

}  // namespace

CRedirect::TextLook CRedirect::LookOf(int type) {
  switch (type) {
    case MsgNormal: return {false, 0, 0, 0, false};
    case MsgBlue: return {false, 0, 0, 255, false};
    case MsgRed: return {false, 255, 0, 0, false};
    case MsgBold: return {false, 0, 0, 0, true};
    default: return {true, 0, 0, 0, false};
  }
}

CRedirect::CRedirect(const std::string& command, CRedirectSink* edit, const std::string& directory)
    : m_sCommand(command),
      m_sDirectory(directory),
      m_pEdit(edit),
      m_alive(std::make_shared<bool>(true)),
      m_cancel(std::make_shared<std::atomic<bool>>(false)) {}

CRedirect::~CRedirect() {
  *m_alive = false;
  if (m_bRunning && m_pProcess) m_pProcess->Kill();
}

void CRedirect::Stop() { m_bStopped = true; }

void CRedirect::SetCancel(int cancel) {
  if (!cancel) return;
  std::lock_guard<std::mutex> lock(g_activeMutex);
  for (const auto& token : ActiveRuns()) token->store(true);
}

void CRedirect::SetWindowCheck(std::function<bool(const std::string&)> check) {
  WindowCheck() = std::move(check);
}

void CRedirect::SetMessagePump(std::function<void()> pump) { MessagePump() = std::move(pump); }

void CRedirect::AddErrorCondition(std::string& text, int kind) {
  text = plat::AsciiLower(text);
  (kind == 0 ? m_aAbortTexts : m_aFailTexts).push_back(text);
}

void CRedirect::AddErrorCondition(const std::vector<std::string>& texts, int kind) {
  for (const std::string& t : texts) (kind == 0 ? m_aAbortTexts : m_aFailTexts).push_back(plat::AsciiLower(t));
}

int CRedirect::ValidDialog() {
  if (m_sDlgKey.empty()) return 1;
  const auto& check = WindowCheck();
  if (check) return check(m_sDlgKey) ? 1 : 0;
  // Without a seam the window registry of the global object vouches for the pane.
  CRegWnd* pWnd = STDGlobeInfo()->WndLookUp(m_sDlgKey, m_sDlgKey);
  return pWnd && pWnd->HasWindow() ? 1 : 0;
}

void CRedirect::ShowMessage(CRedirectSink* control, const std::string& text, MessageType type,
                            int replaceLastLine) {
  if (!control) return;
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      while (!t.empty() && t.back() == '\r') t.pop_back();
    }
    t += c;
  }
  control->Append(t, type, replaceLastLine != 0);
}

void CRedirect::PeekAndPump() {
  const auto& pump = MessagePump();
  if (pump) pump();
}

void CRedirect::AppendText(const std::string& text, int bCheck, MessageType type) {
  if (m_pEdit && ValidDialog()) ShowMessage(m_pEdit, text, type, 0);
  if (bCheck) CheckConditions(text);
}

void CRedirect::ShowLastError(const std::string& prefix, int error) {
  AppendText(prefix + "\r\n" + std::strerror(error) + "\r\n", 0, MsgRed);
}

// Conditions are tested per line, with the unfinished line carried into the next read,
// so a text split between two reads is still found.
void CRedirect::CheckConditions(const std::string& text) {
  m_sCarry += plat::AsciiLower(text);
  size_t start = 0;
  for (size_t nl; (nl = m_sCarry.find('\n', start)) != std::string::npos; start = nl + 1)
    CheckLine(m_sCarry.substr(start, nl - start));
  m_sCarry.erase(0, start);
  if (m_sCarry.empty()) return;
  CheckLine(m_sCarry);
  if (m_sCarry.size() > kMaxCarry) {
    size_t keep = 0;
    for (const auto* list : {&m_aFailTexts, &m_aAbortTexts})
      for (const std::string& c : *list) keep = std::max(keep, c.size());
    keep = keep ? keep - 1 : 0;
    m_sCarry.erase(0, m_sCarry.size() - std::min(keep, m_sCarry.size()));
  }
}

void CRedirect::CheckLine(const std::string& lowered) {
  if (!m_bFailed) {
    for (const std::string& c : m_aFailTexts) {
      if (!IsBlankCondition(c) && lowered.find(c) != std::string::npos) {
        m_bFailed = 1;
        break;
      }
    }
  }
  if (!m_bStopped) {
    for (const std::string& c : m_aAbortTexts) {
      if (!IsBlankCondition(c) && lowered.find(c) != std::string::npos) {
        if (m_pProcess) m_pProcess->Kill();
        m_bStopped = true;
        break;
      }
    }
  }
}

void CRedirect::ShowChunk(std::string chunk, bool convert) {
  for (char& c : chunk)
    if (c == '\b') c = ' ';
  size_t cut = chunk.find(kPressAnyKey);
  if (cut != std::string::npos) chunk.erase(cut);
  if (convert) {
    // Keep a character split between two reads for the next one; output that is not
    // UTF-8 is taken as code page 936.
    chunk.insert(0, m_sPending);
    size_t tail = IncompleteTail(chunk);
    m_sPending = chunk.substr(chunk.size() - tail);
    chunk.erase(chunk.size() - tail);
    if (!plat::IsValidUtf8(chunk)) chunk = plat::MultibyteToUtf8(chunk);
  }
  if (!chunk.empty()) AppendText(chunk, 1, MsgNormal);
}

int CRedirect::Run() {
  int result = RunLoop(true);
  return result == 1 && !m_bFailed ? 1 : 0;
}

int CRedirect::RunW() { return RunLoop(false); }

int CRedirect::RunLoop(bool convert) {
  if (m_bRunning) return 0;
  // Handlers run inside the pump may destroy this runner: after each pump and each
  // display only these locals are trusted.
  std::shared_ptr<bool> alive = m_alive;
  std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
  const std::function<bool()> stopCheck = m_fnStopCheck;
  const int graceMs = m_nGraceMs;
  m_bCancelled = false;
  m_nExitCode = -1;
  m_sCarry.clear();
  m_sPending.clear();

  std::vector<std::string> argv = plat::SplitCommandLine(m_sCommand);
  plat::Process process;
  plat::Process::Options options;
  options.workDir = m_sDirectory;
  options.mergeStderr = true;
  if (argv.empty() || !process.Start(argv, options)) {
    ShowLastError("进程创建错误", argv.empty() ? EINVAL : process.Error());
    return 0;
  }

  ActiveRun active(cancel);
  m_bRunning = true;
  m_pProcess = &process;
  auto leave = [&](int result) {
    if (*alive) {
      m_pProcess = nullptr;
      m_bRunning = false;
      m_nExitCode = process.ExitCode();
    }
    return result;
  };

  bool idle = false;
  std::string chunk;
  for (;;) {
    if (m_bStopped || cancel->load() || (stopCheck && stopCheck())) {
      // The whole group is asked to end first, so a program can still clean up after
      // itself; whatever is left after the grace time is killed.
      bool ended = process.Ended() || process.Terminate(graceMs);
      m_bCancelled = true;
      if (ended) {
        AppendText(kCancelled, 0, MsgRed);
      } else {
        ShowLastError("进程终止错误.", process.Error());
      }
      if (!*alive) return 0;
      return leave(0);
    }

    chunk.clear();
    long n = process.Read(chunk, idle ? static_cast<int>(m_dwSleepInterval) : 0);
    if (n < 0) {
      ShowLastError("查找命名管道失败！", process.Error());
      if (!*alive) return 0;
      return leave(0);
    }
    if (n > 0) {
      ShowChunk(chunk, convert);
      if (!*alive) return 0;
      PeekAndPump();
      if (!*alive) return 0;
      idle = false;
      continue;
    }

    if (process.TryWait()) {
      // What the child wrote before it ended is still in the pipe.
      for (;;) {
        chunk.clear();
        if (process.Read(chunk, 0) <= 0) break;
        ShowChunk(chunk, convert);
        if (!*alive) return 0;
      }
      if (!m_sPending.empty()) {
        std::string rest;
        rest.swap(m_sPending);
        AppendText(plat::MultibyteToUtf8(rest), 1, MsgNormal);
        if (!*alive) return 0;
      }
      if (m_bStopped || cancel->load()) continue;  // an abort text in the last output
      return leave(1);
    }

    PeekAndPump();
    if (!*alive) return 0;
    // A child that closed its output no longer wakes the wait above.
    if (process.OutputClosed()) ::poll(nullptr, 0, static_cast<int>(m_dwSleepInterval));
    idle = true;
  }
}
