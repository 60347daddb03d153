#include "cadhost/ui/CadHostWindowMain.h"

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostAutomation.h"
#include "cadhost/HostTimers.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/StartupModules.h"
#include "cadhost/ui/CadHostWindow.h"
#include "cadhost/ui/HistoryNotes.h"
#include "platform/Display.h"
#include "platform/Folders.h"
#include "platform/NumText.h"


extern "C" CADHOSTUI_EXPORT int CadHostWindowMain(int argc, char** argv, const char* drawing) {
  std::string why;
  if (!plat::DisplayAvailable(why)) {
    std::fprintf(stderr, "QuorHost: cannot open a window: %s\n", why.c_str());
    return 3;
  }
  static int qtArgc = 1;
  static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("QuorHost"), nullptr};
  // Never destroyed: the libraries' exit handlers may still reach the platform.
  auto* app = new QApplication(qtArgc, qtArgv);
  plat::KeepNumericC();
  QApplication::setApplicationName(QStringLiteral("QuorHost"));

  cadhost::Host host;
  host.SetMessageSink([](const std::string& s) { std::fprintf(stderr, "QuorHost: %s\n", s.c_str()); });
  host.Linker().searchPath = {plat::ProgramFile().substr(0, plat::ProgramFile().find_last_of('/'))};
  cadhost::LoadSessionSettings(host);
  int status = 0;
  {
    // The window first, so that what loading and reading say shows in its history too.
    cadhost::CadHostWindow win(host);
    // The plug-ins come before the drawing, so that their objects in it are read as
    // themselves; one that cannot be loaded is said and the session goes on without it.
    const std::vector<std::string> given = cadhost::LoadOptions(argc, argv);
    std::vector<std::string> modules = cadhost::LoadListModules(given);
    modules.insert(modules.end(), given.begin(), given.end());
    for (const std::string& m : modules) cadhost::LoadStartupModules(host, {m});
    // After the modules, whose window libraries put their own hooks in place.
    cadhost::HistoryNotes notes(host);
    const std::string path = drawing ? drawing : "";
    // A drawing that does not exist yet is made under its name; one that cannot be read
    // is said on standard error and a new drawing opens instead (the file is left alone).
    const bool exists = !path.empty() && ::access(path.c_str(), F_OK) == 0;
    if (!exists || acDocManager->appContextOpenDocument(path.c_str()) != Acad::eOk) {
      if (acDocManager->appContextNewDocument() != Acad::eOk) return 1;
      if (!path.empty() && !exists) acDocManager->curDocument()->cadhostSetFileName(path);
    }
    win.setWindowTitle(QStringLiteral("QuorHost - ") + QString::fromStdString(acDocManager->curDocument()->docTitle()));
    win.show();
    win.View()->ZoomExtents();
    // Other programs of the user find this host by its mutex and send it command lines.
    cadhost::AutomationServer automation(host);
    cadhost::AutomationServer::WindowControl control;
    control.rect = [&win](int& x, int& y, int& w, int& h) {
      const QRect r = win.frameGeometry();
      x = r.x();
      y = r.y();
      w = r.width();
      h = r.height();
      return true;
    };
    control.show = [&win](bool visible) { win.setVisible(visible); };
    control.setState = [&win](int state) {
      if (state == 3)
        win.showMaximized();
      else if (state == 2)
        win.showMinimized();
      else
        win.showNormal();
    };
    control.raise = [&win] {
      win.raise();
      win.activateWindow();
    };
    // Plug-ins bring the window forward after their own windows had the focus.
    acedGetAcadFrame()->SetBringToFront(control.raise);
    automation.SetWindowControl(control);
    std::string busy;
    if (!automation.Start(&busy)) std::fprintf(stderr, "QuorHost: not reachable by other programs: %s\n", busy.c_str());
    QTimer poll;
    // What came is run from an event of its own: a command that then waits for input
    // runs a nested loop, where this timer must go on serving other programs (a timer
    // does not fire again while its own slot still runs).
    QObject::connect(&poll, &QTimer::timeout, &win, [&] {
      // Plug-ins' timers wait while long work of the host has entities open; other
      // programs are answered meanwhile (what they type runs once it is over).
      if (!win.Busy()) cadhostRunDueTimers();
      if (automation.Poll() > 0) QTimer::singleShot(0, &win, [&win] { win.RunPending(); });
    });
    poll.start(50);
    status = app->exec();
    acedGetAcadFrame()->SetBringToFront(nullptr);
  }
  // The window (with what the modules docked in it) went first; then the drawings and
  // the modules, whose unload takes back what they changed for the session, and only
  // then are the settings kept.
  host.EndSession();
  cadhost::SaveSessionSettings(host);
  return status;
}
