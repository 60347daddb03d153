// QuorHost: the CAD host as a program. Without a window it runs a command script on a
// drawing and saves the drawing, as a Unix tool: printed text on standard output,
// messages on standard error, a non-zero exit status when anything failed.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/ui/CadHostWindowMain.h"
#include "platform/Folders.h"

namespace {

const char kUsage[] =
    "usage: QuorHost --script COMMANDS.scr [DRAWING.dxf]\n"
    "       QuorHost [DRAWING.dxf]          (opens the host window)\n"
    "       QuorHost --help\n"
    "\n"
    "Runs the command script on the drawing without a window and saves the drawing\n"
    "when the whole script ran. The script holds a command name, then its answers,\n"
    "one a line; a blank line is Enter; a text in double quotes may hold spaces.\n"
    "Plug-in modules are loaded by the script (ARX Load NAME, APPLOAD NAME); names are\n"
    "looked up in the current folder, beside the script and beside the program.\n"
    "Without DRAWING a new drawing is made and not saved unless the script saves it.\n"
    "A drawing that does not exist yet is made and saved under that name.\n"
    "\n"
    "Each run uses its own temporary folder; unless QUORVID_CONFIG_DIR and\n"
    "QUORVID_DATA_DIR are set, it also uses fresh settings and data folders, so that\n"
    "runs started side by side never share or change the user's settings.\n"
    "\n"
    "Exit status: 0 when the script ran and the drawing was saved, 1 when a command\n"
    "was unknown or failed, a load was refused, the drawing could not be read or\n"
    "saved (the drawing file is then left as it was), 2 for a wrong command line,\n"
    "3 when a window was asked for and none can be opened.\n";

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

}  // namespace

int main(int argc, char** argv) {
  std::string script, drawing;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "-help" || a == "/help" || a == "/?") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--script" || a == "-script" || a == "/script") {
      if (i + 1 >= argc) return UsageError("--script needs a command script");
      script = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (drawing.empty()) {
      drawing = a;
    } else {
      return UsageError("more than one drawing given");
    }
  }
  if (script.empty()) {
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
  PrivateFolders();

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
    ~KeepSettings() { cadhost::SaveSessionSettings(h); }
  } keep{host};

  if (!drawing.empty()) {
    drawing = Absolute(drawing);
    if (Exists(drawing)) {
      if (acDocManager->appContextOpenDocument(drawing.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "QuorHost: the drawing %s was not changed.\n", drawing.c_str());
        return 1;
      }
    } else {
      if (acDocManager->appContextNewDocument() != Acad::eOk) return 1;
      acDocManager->curDocument()->cadhostSetFileName(drawing);
    }
  } else if (acDocManager->appContextNewDocument() != Acad::eOk) {
    return 1;
  }

  host.Input().AddScriptText(text);
  host.RunUntilIdle();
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
  return 0;
}
