#pragma once
// What the window framework expects of the CAD host it hands commands to: attach to a
// running host or start one, its documents, its main window, and the command line of
// the active drawing. The host layer installs its implementation at start-up; tests
// install a recording fake. Without one, no host is reachable and commands fail.
#include <QRect>

#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT ICadHost {
 public:
  virtual ~ICadHost();

  // True when the host program is installed for automation at all.
  virtual bool IsRegistered() = 0;
  // Attaches to a running host application; false when none runs.
  virtual bool Attach() = 0;
  // Starts the host program from an argument vector (never a shell line); false when
  // the process could not be started.
  virtual bool StartProcess(const std::vector<std::string>& argv) = 0;
  // False once a process started by StartProcess has ended.
  virtual bool ProcessRunning() = 0;

  virtual void SetVisible(bool visible) = 0;
  // Window state of the application: 3 maximised.
  virtual void SetWindowState(int state) = 0;
  virtual int DocumentCount() = 0;
  // Opens a new drawing from the template and makes it the active one.
  virtual bool AddDocument(const std::string& templateName) = 0;
  // Screen rectangle of the host's main window; false when it has none.
  virtual bool MainWindowRect(QRect& rect) = 0;
  // Brings the host's top-level window to the foreground.
  virtual void BringToFront() = 0;
  // Hands one command line to the active drawing. A host that refuses the call (a
  // command is running) may throw; callers of the framework never see it.
  virtual void SendCommand(const std::string& line) = 0;
  // Releases the attachment; the host application keeps running.
  virtual void Detach() = 0;
};

// The host in force; null when none is installed.
QUORCTRL_EXPORT ICadHost* CadHost();
// Installs a host (not owned); nullptr removes it.
QUORCTRL_EXPORT void SetCadHost(ICadHost* host);
