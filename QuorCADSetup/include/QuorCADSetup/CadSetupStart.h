#pragma once
// QuorCADSetup's start-up: its command words, its redirect files and the main dialog.
#include <functional>
#include <string>
#include <vector>

class CCADSetupGlobeInfo;

// What the main dialog hands back on OK.
struct CadSetupChoice {
  int openScriptMode = 0;  // 0 run window, 1 script editor
  bool associateQcf = true;
  bool associateMni = true;
  bool runOutside = false;
  bool startNow = false;
};

// Shows the main dialog; true on OK, with the choices filled in.
using CadSetupDialogRunner = std::function<bool(CCADSetupGlobeInfo&, CadSetupChoice&)>;

// Runs one start of the program with its arguments (without the program name) for an
// install in installFolder (empty: the program's own). The exit status: 0 done, 1
// refused or failed.
int RunCadSetup(const std::vector<std::string>& args, const CadSetupDialogRunner& dialog,
                const std::string& installFolder = std::string());

// Starts the default host product with its profile; false (with a message) when none
// was found or it could not be started.
bool StartDefaultHost(CCADSetupGlobeInfo& g);
// Starts the script program with at most one file argument; empty opens the sample.
bool OpenScriptProgram(CCADSetupGlobeInfo& g, const std::string& file);

// The file a redirect line names, when it names exactly one existing script or menu file
// (".qcf" or ".mni") and nothing else; empty otherwise.
std::string RedirectScriptFile(const std::string& line, const std::string& installFolder);
// The program a settings-file line names, when it lies inside the install folder.
std::string RedirectProgram(const std::string& line, const std::string& installFolder);
