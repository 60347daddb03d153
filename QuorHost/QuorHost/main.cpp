// QuorHost: the CAD host as a program. Without a window it runs a command script on a
// drawing and saves the drawing, as a Unix tool: printed text on standard output,
// messages on standard error, a non-zero exit status when anything failed.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/HostProfile.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/StartupModules.h"
#include "cadhost/ui/CadHostWindowMain.h"
#include "platform/Folders.h"
#include "platform/StopRequests.h"

namespace {

const char kUsage[] =
    "usage: QuorHost [--load MODULE]... --script COMMANDS.scr [--profile NAME] [DRAWING.dxf]\n"
    "       QuorHost [--load MODULE]... [--profile NAME] [DRAWING.dxf]   (opens the host window)\n"
    "       QuorHost --help\n"
    "\n"
    "Runs the command script on the drawing without a window and saves the drawing\n"
    "when the whole script ran. The script holds a command name, then its answers,\n"
    "one a line; a blank line is Enter; a text in double quotes may hold spaces.\n"
    "Plug-in modules are loaded before the drawing is read: first those of the user's\n"
    "load list (Acad.rx in the settings folder; names inside the install tree's module\n"
    "folder) unless the list's loader comes too (registered to load at start, or\n"
    "given with --load), which then loads the list as the profile's switch says;\n"
    "then each --load MODULE; the script may load more (ARX Load NAME,\n"
    "APPLOAD NAME). Names are looked up in the current folder, beside the script and\n"
    "beside the program.\n"
    "--profile NAME makes that profile of the user's settings current (its registry\n"
    "key holds the values plug-ins keep per profile).\n"
    "Without DRAWING a new drawing is made and not saved unless the script saves it.\n"
    "A drawing that does not exist yet is made and saved under that name (which is\n"
    "said on standard error). A save refuses to replace a drawing file that another\n"
    "program or run saved after this run read it.\n"
    "\n"
    "Each run uses its own temporary folder; unless QUORVID_CONFIG_DIR and\n"
    "QUORVID_DATA_DIR are set, it also uses fresh settings and data folders, so that\n"
    "runs started side by side never share or change the user's settings.\n"
    "\n"
    "TERM or INT stops the script at the next command (a command that does not end\n"
    "is given two seconds; a second signal ends the program at once): nothing more\n"
    "is saved and the temporary folder goes.\n"
    "\n"
    "Exit status: 0 when the script ran and the drawing was saved, 1 when a command\n"
    "was unknown or failed, a load was refused, the drawing could not be read or\n"
    "saved, or a signal stopped the run (the drawing file is then left as it was), 2\n"
    "for a wrong command line, 3 when a window was asked for and none can be opened.\n";

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

std::string Folder(const std::string& p) {
  const std::size_t s = p.find_last_of('/');
  return s == std::string::npos ? std::string(".") : (s == 0 ? std::string("/") : p.substr(0, s));
}

std::string Absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) + "/" + p : p;
}

int UsageError(const std::string& what) {
  std::fprintf(stderr, "QuorHost: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// Settings and data of this run stay in its own folders unless the caller chose them.
void PrivateFolders() {
  const std::string tmp = plat::ProcessTempDir();
  if (!std::getenv("QUORVID_CONFIG_DIR")) {
    plat::MakeDirs(tmp + "/config");
    ::setenv("QUORVID_CONFIG_DIR", (tmp + "/config").c_str(), 1);
  }
  if (!std::getenv("QUORVID_DATA_DIR")) {
    plat::MakeDirs(tmp + "/data");
    ::setenv("QUORVID_DATA_DIR", (tmp + "/data").c_str(), 1);
  }
}

// ---- stop requests (TERM, INT) ----
//
// The first request stops the script at the next command or prompt; a command that
// never gets there (stuck in a plug-in's computation) is given a grace time, then the
// program ends as a stopped run would. A second request ends it at once by that
// signal. Either way the private temporary folder and the console programs go with it.

std::atomic<int> g_stop{0};
// Written by the watcher, made before any signal can come: no allocation there.
std::string g_stuckTerm, g_stuckInt;

void SayStuck(int sig) {
  const std::string& line = sig == SIGINT ? g_stuckInt : g_stuckTerm;
  if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
  }
}

const char* SignalName(int sig) { return sig == SIGINT ? "SIGINT" : "SIGTERM"; }

std::string NotSaved(const std::string& drawing) {
  return drawing.empty() ? "nothing was saved." : "the drawing " + drawing + " was not saved.";
}

void InstallStopRequests(const std::string& drawing) {
  for (int sig : {SIGTERM, SIGINT})
    (sig == SIGINT ? g_stuckInt : g_stuckTerm) = std::string("QuorHost: stopped by ") + SignalName(sig) +
                                                  "; a command did not end, " + NotSaved(drawing) + "\n";
  plat::StopRequests::Install(&g_stop, &SayStuck);
}

// The run is over as far as the watcher goes: from here on the program ends by itself.
void RunEnded() { plat::StopRequests::RunEnded(); }

}  // namespace

int main(int argc, char** argv) {
  std::string script, drawing;
  std::vector<std::string> loads;
  std::string profile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "-help" || a == "/help" || a == "/?") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--script" || a == "-script" || a == "/script") {
      if (i + 1 >= argc) return UsageError("--script needs a command script");
      script = argv[++i];
    } else if (a == "--load" || a == "-load") {
      if (i + 1 >= argc) return UsageError("--load needs a module");
      loads.push_back(argv[++i]);
    } else if (a == "--profile" || a == "-profile") {
      if (i + 1 >= argc) return UsageError("--profile needs a profile name");
      profile = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (drawing.empty()) {
      drawing = a;
    } else {
      return UsageError("more than one drawing given");
    }
  }
  if (script.empty()) {
    cadhost::SetCurrentProfile(profile);
    // The window library brings the widget libraries: loaded only for a window.
    const std::string module = Folder(plat::ProgramFile()) + "/" CADHOST_WINDOW_MODULE;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    auto run = handle ? reinterpret_cast<CadHostWindowMainFn>(::dlsym(handle, CADHOST_WINDOW_MAIN)) : nullptr;
    if (!run) {
      const char* why = ::dlerror();
      std::fprintf(stderr, "QuorHost: cannot open a window: the window library cannot be loaded (%s)\n",
                   why ? why : module.c_str());
      return 3;
    }
    const std::string path = drawing.empty() ? std::string() : Absolute(drawing);
    return run(argc, argv, path.c_str());
  }
  // The user's load list is the user's even when this run keeps settings of its own.
  std::vector<std::string> modules = cadhost::LoadListModules(loads);
  modules.insert(modules.end(), loads.begin(), loads.end());
  PrivateFolders();
  cadhost::SetCurrentProfile(profile);
  if (!drawing.empty()) drawing = Absolute(drawing);
  InstallStopRequests(drawing);

  std::string text;
  if (!plat::ReadWholeFile(script, text)) {
    std::fprintf(stderr, "QuorHost: cannot read the command script %s\n", script.c_str());
    return 1;
  }
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  cadhost::Host host;
  host.SetPrintSink([](const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
  });
  host.SetMessageSink([](const std::string& s) { std::fprintf(stderr, "QuorHost: %s\n", s.c_str()); });
  host.Linker().searchPath = {Absolute(Folder(script)), Folder(plat::ProgramFile())};
  cadhost::LoadSessionSettings(host);
  // The user's variables are kept however the run ends.
  struct KeepSettings {
    cadhost::Host& h;
    ~KeepSettings() {
      // What the plug-ins changed for the session goes with them first. The program
      // ends next: the drawing's memory goes back to the system with it.
      h.EndSession(true);
      cadhost::SaveSessionSettings(h);
    }
  } keep{host};
  host.SetStopFlag(&g_stop);

  // The plug-ins come before the drawing, so that their objects in it are read as
  // themselves.
  if (!cadhost::LoadStartupModules(host, modules)) {
    RunEnded();
    std::fprintf(stderr, "QuorHost: %s\n",
                 drawing.empty() ? "nothing was run." : ("the drawing " + drawing + " was not changed.").c_str());
    return 1;
  }
  // A missing .dwg is the .dxf beside it: that drawing is read and saved.
  if (!drawing.empty()) drawing = cadhostDrawingFileToRead(drawing);
  if (!drawing.empty()) {
    if (Exists(drawing)) {
      if (acDocManager->appContextOpenDocument(drawing.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "QuorHost: the drawing %s was not changed.\n", drawing.c_str());
        return 1;
      }
    } else {
      if (acDocManager->appContextNewDocument() != Acad::eOk) return 1;
      acDocManager->curDocument()->cadhostSetFileName(drawing);
      // A misspelt name would otherwise pass unseen in a batch's log.
      std::fprintf(stderr, "QuorHost: %s does not exist: a new drawing was made, to be saved under that name.\n",
                   drawing.c_str());
    }
  } else if (acDocManager->appContextNewDocument() != Acad::eOk) {
    return 1;
  }

  host.Input().AddScriptText(text);
  host.RunUntilIdle();
  RunEnded();
  if (g_stop.load()) {
    std::fprintf(stderr, "QuorHost: stopped by %s; %s\n", SignalName(plat::StopRequests::FirstSignal()), NotSaved(drawing).c_str());
    return 1;
  }
  if (host.Failures() > 0) {
    std::fprintf(stderr, "QuorHost: the script failed; %s\n",
                 drawing.empty() ? "nothing was saved." : ("the drawing " + drawing + " was not saved.").c_str());
    return 1;
  }
  if (!drawing.empty()) {
    AcApDocument* doc = acDocManager->documentOfFile(drawing);
    if (doc) {
      if (doc->database()->dxfOut(drawing.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "QuorHost: cannot save %s: %s\n", drawing.c_str(),
                     doc->database()->lastFileError().c_str());
        return 1;
      }
    }
  }
  if (g_stop.load()) {
    // Too late to stop anything: the drawing was saved whole.
    std::fprintf(stderr, "QuorHost: stopped by %s after the drawing was saved.\n", SignalName(plat::StopRequests::FirstSignal()));
    return 1;
  }
  return 0;
}
