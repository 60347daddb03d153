#include "app/QuorScriptApp.h"

#include <dlfcn.h>

#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CConsoleText.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/UiHooks.h"
#include "platform/Encoding.h"
#include "app/CadHandOff.h"
#include "app/WindowStart.h"

namespace quorscript {

namespace {

const char* const kUsage =
    "usage: QuorScript                            open an empty run frame\n"
    "       QuorScript file.qcf                   open the script in the run frame\n"
    "       QuorScript menu.mni                   open the image menu\n"
    "       QuorScript /p [script.qcf]            open the script editor (on the script)\n"
    "       QuorScript /pt script.qcf code-file   run the code as the script's action, no window\n"
    "       QuorScript /dde source|target         build the CAD class menu from the folders\n"
    "       QuorScript --help                     this text (also -h and /?)\n"
    "(\"-p\", \"-pt\" and \"-dde\" work as well. A relative path is looked up in the\n"
    "current folder first, then in the program's folder. When the installation hands files\n"
    "to the CAD host (\"OpenExe\") and a CAD host takes them, no window opens here. Printed\n"
    "text goes to standard output as it is printed, errors to standard error.\n"
    "Exit status: 0 done; 1 a run failed or was cancelled; 2 a wrong command line;\n"
    "3 no window could be opened (no display); 4 a file named is missing or cannot be read.)\n";


// The switch word of an argument ("pt" for "/pt" or "-PT", "help" for the help
// switches), or "" when it is none.
std::string SwitchWord(const std::string& arg) {
  if (arg == "--help" || arg == "-h" || arg == "/?") return "help";
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return std::string();
  const std::string word = plat::AsciiLower(arg.substr(1));
  return word == "p" || word == "pt" || word == "dde" ? word : std::string();
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string word = SwitchWord(args[i]);
    if (word == "dde") {
      // The folders follow as one text, however the shell split them.
      cl.shell = CommandLine::kDde;
      std::string rest;
      for (size_t j = i + 1; j < args.size(); ++j) rest += (rest.empty() ? "" : " ") + args[j];
      cl.ddeText = rest;
      if (cl.file.empty()) cl.file = rest;
      break;
    }
    if (word == "help") {
      cl.shell = CommandLine::kHelp;
      break;
    }
    if (word.empty() && args[i].size() > 1 && args[i][0] == '-') {
      if (cl.unknown.empty()) cl.unknown = args[i];
    } else if (word == "p") {
      cl.shell = CommandLine::kPrint;
    } else if (word == "pt") {
      cl.shell = CommandLine::kPrintTo;
    } else if (cl.file.empty()) {
      cl.file = args[i];
    } else if (cl.shell == CommandLine::kPrintTo && cl.printer.empty()) {
      cl.printer = args[i];
    } else {
      cl.extra.push_back(args[i]);
    }
  }
  return cl;
}

std::string ResolveArgument(const std::string& arg) {
  if (arg.empty()) return arg;
  const std::string valid = CStringOpr::ValidPath(arg);
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::absolute(valid, ec);
  if (ec) return CStringOpr::GetAbsolutePath(arg, plat::ProgramFile());
  const std::string inCurrent = here.lexically_normal().string();
  if (std::filesystem::path(valid).is_absolute() || std::filesystem::exists(inCurrent, ec))
    return inCurrent;
  const std::string inProgram = CStringOpr::GetAbsolutePath(arg, plat::ProgramFile());
  if (!inProgram.empty() && std::filesystem::exists(inProgram, ec)) return inProgram;
  // Found in neither: the message names the place a shell user means.
  return inCurrent;
}

namespace {

// ---- stop requests (Ctrl-C, termination) ----
//
// The first request cancels the run through the Lua hook. A run stuck inside a C
// function never reaches the hook, so if the run has not ended a short grace time
// later the program ends as a cancelled run would. A second request ends it at once.
// Either way the console programs the run started and the private temporary folder go
// with it.

constexpr int kRunFailed = 1;
// A file named on the command line is missing or cannot be read: nothing was run.
constexpr int kFileProblem = 4;
constexpr auto kGraceTime = std::chrono::seconds(2);
// "timeout" and a shell's job control send one signal to the program and again to its
// process group: a repeat of the same signal this soon is the same request.
constexpr long long kRepeatNs = 500LL * 1000 * 1000;

sem_t g_requestPosted;
std::atomic<int> g_requests{0};
std::atomic<int> g_lastSignal{0};
std::atomic<long long> g_lastSignalNs{0};
std::atomic<int> g_endingSignal{0};
std::atomic<int>* g_pAbort = nullptr;
std::atomic<bool> g_runEnded{false};
// Held for good by the watcher once it ends the program on a second request, so that the
// run's thread, which may finish meanwhile (its console program killed), cannot exit
// first with a status of its own.
std::mutex g_ending;

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

extern "C" void OnStopRequest(int sig) {
  const int savedErrno = errno;
  const long long now = MonotonicNs();
  const bool repeat = g_lastSignal.load() == sig && now - g_lastSignalNs.load() < kRepeatNs;
  g_lastSignal.store(sig);
  g_lastSignalNs.store(now);
  if (!repeat) {
    if (g_requests.fetch_add(1) == 0) {
      if (g_pAbort) g_pAbort->store(1);
    } else {
      g_endingSignal.store(sig);
    }
    sem_post(&g_requestPosted);
  }
  errno = savedErrno;
}

// What an ending that skips the exit handlers must still do.
void EndChildrenAndTemp() {
  plat::Process::KillAllChildren();
  plat::RemoveProcessTempDir();
}

void WaitPosted() {
  while (sem_wait(&g_requestPosted) != 0 && errno == EINTR) {
  }
}

// True when a further request came within the grace time.
bool WaitPostedFor(std::chrono::nanoseconds grace) {
  timespec until{};
  clock_gettime(CLOCK_REALTIME, &until);
  const long long ns = until.tv_nsec + grace.count();
  until.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  until.tv_nsec = static_cast<long>(ns % 1000000000LL);
  for (;;) {
    if (sem_timedwait(&g_requestPosted, &until) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void WatchStopRequests() {
  WaitPosted();
  if (WaitPostedFor(kGraceTime)) {
    // A second request: the program ends by that signal, as a shell user expects.
    const int sig = g_endingSignal.load() ? g_endingSignal.load() : SIGTERM;
    g_ending.lock();
    EndChildrenAndTemp();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    ::_exit(128 + sig);
  }
  if (g_runEnded.load()) return;
  // Only plain writes here: the run's thread may hold any lock. Printed lines are out
  // already, but for the end of an unfinished one.
  if (CConsoleText::LineOpen() && ::write(STDOUT_FILENO, "\n", 1) < 0) {
  }
  const std::string line = std::string(kAbortText) + "\n";
  if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
  }
  EndChildrenAndTemp();
  ::_exit(kRunFailed);
}

void InstallStopRequests() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sem_init(&g_requestPosted, 0, 0);
  g_pAbort = &RunningScript()->m_nAbort;
  std::thread(&WatchStopRequests).detach();
  struct sigaction sa {};
  sa.sa_handler = &OnStopRequest;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// ---- the input files ----

// Keeps what the script reader would show in a message box (a window's HTML text)
// from standard error while the file is read, and keeps the reasons it notes, so that a
// refused file is reported with its own reason on one plain line.
class QuietUi : public plat::HeadlessUiHost {
 public:
  QuietUi() {
    echo = false;
    plat::SetUiHost(this);
  }
  ~QuietUi() override { plat::SetUiHost(nullptr); }
  QuietUi(const QuietUi&) = delete;
  QuietUi& operator=(const QuietUi&) = delete;
  void Diagnostic(const std::string& text) override {
    if (!reason.empty()) reason += "; ";
    for (char c : text) reason += c == '\n' || c == '\r' ? ' ' : c;
  }
  std::string reason;
};

// Why a file cannot be read, or "" when it can.
std::string FileProblem(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return "no such file";
  if (std::filesystem::is_directory(st)) return "is a folder";
  if (!std::filesystem::is_regular_file(st)) return "is not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot be opened (") + std::strerror(errno) + ")";
  return std::string();
}

// A run without a window leaves without the exit handlers once its own clean-up is done:
// what they would do is tear down the libraries' statics, work the kernel's unmapping
// makes moot. The run's states, files and children are closed by then; what is left is
// the buffered output and the temporary folder.
[[noreturn]] void LeaveWithStatus(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  {
    // A second stop request ending the program takes this lock for good.
    std::lock_guard<std::mutex> ending(g_ending);
    plat::RemoveProcessTempDir();
  }
  ::_exit(status);
}

int CannotRun(const std::string& what, const std::string& path, const std::string& reason) {
  std::cerr << "QuorScript: " << what << " " << path << ": " << reason << "\n";
  return kFileProblem;
}

}  // namespace

int RunWithoutWindow(const std::string& scriptPath, const std::string& codePath) {
  std::string problem = FileProblem(scriptPath);
  if (!problem.empty()) return CannotRun("script file", scriptPath, problem);
  problem = FileProblem(codePath);
  if (!problem.empty()) return CannotRun("code file", codePath, problem);

  JScript script;
  {
    QuietUi quiet;
    if (!script.ReadFile(scriptPath, 0))
      return CannotRun("script file", scriptPath,
                       quiet.reason.empty() ? "damaged, or not a script file this version reads" : quiet.reason);
  }
  std::vector<std::string> code;
  if (!CStringOpr::LoadTextFile(code, codePath, "chs")) return CannotRun("code file", codePath, "cannot be read");

  int cur = script.m_nCurAction;
  if (!script.IsValidAct(cur)) {
    cur = -1;
    for (int i = 0; i < script.m_actions.GetSize(); ++i) {
      if (script.IsValidAct(i)) {
        cur = i;
        break;
      }
    }
    if (cur < 0) {
      std::cerr << "QuorScript: the script has no action to run; the code runs in a new action\n";
      JAction act;
      cur = script.m_actions.Add(act);
    }
    script.SetCurrentAction(cur);
  }
  script.m_actions[cur].m_asCode = code;

  InstallStopRequests();
  // A request that came before the run started is a cancel too.
  if (g_requests.load() != 0) {
    g_runEnded.store(true);
    std::cerr << kAbortText << "\n";
    return kRunFailed;
  }
  CConsoleText::Reset();
  // Made now, so that the run's temporary files all go into it and it goes at the end.
  plat::ProcessTempDir();
  CRunningScript::SetTextSink(&CConsoleText::Stream);
  CRunJScriptOut out(script);
  int ok = CLuaScript::ExecuteScript(script, out);
  {
    std::lock_guard<std::mutex> ending(g_ending);
    g_runEnded.store(true);
  }
  if (ok && g_requests.load() != 0) {
    ok = 0;
    out.m_sError = kAbortText;
  }
  CRunningScript::SetTextSink(nullptr);
  CConsoleText::End();
  CFrameParam::RunScriptOutExeMethods(out);
  if (!ok) {
    std::cerr << (out.m_sError.empty() ? std::string("script run failed") : out.m_sError) << "\n";
    return kRunFailed;
  }
  return 0;
}

int BuildClassMenu(const std::string& text) {
  std::string t = text;
  size_t b = t.find_first_not_of(' ');
  t = b == std::string::npos ? std::string() : t.substr(b);
  while (!t.empty() && t.front() == '"') t.erase(0, 1);
  while (!t.empty() && t.back() == '"') t.pop_back();

  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(t, "|", parts);
  const std::string source = parts.empty() ? std::string() : parts[0];
  const std::string target = parts.size() >= 2 ? parts[1] : source;
  if (source.empty()) {
    std::cerr << "QuorScript: /dde needs a source folder (source|target)\n" << kUsage;
    return 2;
  }
  for (const std::string& folder : {source, target}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      std::cerr << "QuorScript: folder " << folder << ": no such folder\n";
      return kFileProblem;
    }
  }

  std::vector<std::string> files;
  CStringOpr::getFilesInFolder(source.c_str(), files, 1, "*.mni");
  CStringOpr::getFilesInFolder(source.c_str(), files, 1, "*.qcf");
  std::vector<std::string> found;
  for (const std::string& f : files) {
    const std::string rel = CStringOpr::GetRelativePath(f, source);
    std::filesystem::path p(rel);
    const std::string abs = p.is_absolute() ? rel : (std::filesystem::path(target) / p).string();
    if (IsFile(abs)) found.push_back(abs);
  }
  // Nothing with a counterpart in the target: the menu stays as it is.
  if (!found.empty()) JScript::AddQcfMni2QuorClassMenu(found);
  return 0;
}

namespace {

constexpr int kNoWindow = 3;

StartKind KindOf(const CommandLine& cl, const std::string& path) {
  if (cl.shell == CommandLine::kPrint) return StartKind::kEditor;
  if (!path.empty() && plat::AsciiLower(CStringOpr::getExt(path)) == ".mni") return StartKind::kImageMenu;
  return StartKind::kRunFrame;
}

// The window module, beside the program: it brings the widget libraries with it.
QuorScriptWindowMainFn LoadWindowModule() {
  const std::string dir = CStringOpr::getPath(plat::ProgramFile());
  const std::string module = (std::filesystem::path(dir) / QUORSCRIPT_WINDOW_MODULE).string();
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* why = ::dlerror();
    std::cerr << "QuorScript: cannot open a window: the window libraries cannot be loaded ("
              << (why ? why : module.c_str()) << ")\n";
    return nullptr;
  }
  return reinterpret_cast<QuorScriptWindowMainFn>(::dlsym(handle, QUORSCRIPT_WINDOW_MAIN));
}

}  // namespace

int StartWithWindow(const CommandLine& cl) {
  std::string path;
  if (!cl.file.empty()) {
    path = ResolveArgument(cl.file);
    // Nothing to show: a window on a file that is not there helps nobody.
    const std::string problem = FileProblem(path);
    if (!problem.empty()) return CannotRun("file", path, problem);
  }
  const StartKind kind = KindOf(cl, path);
  QuorScriptWindowMainFn windowMain = LoadWindowModule();
  if (!windowMain) return kNoWindow;
  // Loaded, the control library offers the CAD host's command line.
  if (HandToHost(kind, path)) return 0;
  std::string program = plat::ProgramFile();
  char* argv[] = {program.data(), nullptr};
  QuorScriptWindowRequest request{static_cast<int>(kind), path.c_str(), 1, argv};
  return windowMain(&request);
}

int Main(const std::vector<std::string>& args) {
  const CommandLine cl = ParseCommandLine(args);
  if (!cl.unknown.empty() && cl.shell != CommandLine::kHelp && cl.shell != CommandLine::kDde) {
    std::cerr << "QuorScript: unknown switch " << cl.unknown << "\n" << kUsage;
    return 2;
  }
  switch (cl.shell) {
    case CommandLine::kPrintTo: {
      if (cl.file.empty() || cl.printer.empty() || !cl.extra.empty()) {
        std::cerr << kUsage;
        return 2;
      }
      STDGlobeInfo()->m_bNoWindow = 1;
      plat::SetUiHost(nullptr);  // the headless host: messages go to standard error
      LeaveWithStatus(RunWithoutWindow(ResolveArgument(cl.file), ResolveArgument(cl.printer)));
    }
    case CommandLine::kHelp:
      std::cout << kUsage;
      return 0;
    case CommandLine::kDde:
      STDGlobeInfo()->m_bNoWindow = 1;
      plat::SetUiHost(nullptr);
      return BuildClassMenu(cl.ddeText);
    case CommandLine::kPrint:
    case CommandLine::kNothing:
    default:
      if (!cl.extra.empty()) {
        std::cerr << kUsage;
        return 2;
      }
      return StartWithWindow(cl);
  }
}

}  // namespace quorscript
