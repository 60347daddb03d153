#pragma once
// What the main program does without a window: its command line, the print-to run and
// the functions and command words it adds to the function registry.
#include <functional>
#include <string>
#include <vector>

class JScript;

namespace quorvid {

struct CommandLine {
  enum Shell { kOpen, kPrintTo, kHelp, kBad };
  Shell shell = kOpen;
  std::vector<std::string> files;  // documents to open (kOpen)
  std::string script;              // /pt: the script path
  std::string action;              // /pt: the action number text, "" for the current one
  std::string error;               // kBad: why
};

// "/pt" or "-pt" (letter case ignored) then a script and optionally an action number;
// "--help", "-h", "/?"; anything else is a document to open.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Exit status of the print-to run: 0 ran; 1 the run failed; 4 the script is missing or
// cannot be read.
enum { kRunOk = 0, kRunFailed = 1, kBadCommandLine = 2, kFileProblem = 4 };

// Runs the script's current action (or action number actionText) without a window. A
// script file is written back, atomically, only when the run succeeded and the file
// is not one of the installation's; a plain text file runs as the code and is never
// written.
int RunPrintTo(const std::string& scriptArg, const std::string& actionText);

// True when path lies in the installation (below the install root, which holds the
// program folder and the shipped samples): such files are read, never written.
bool InInstallation(const std::string& path);

// The action number of the print-to run: -1 for "", atoi otherwise.
int ActionNumber(const std::string& text);

// Writes the script to path through a temporary file in the same folder; the file is
// left as it was when anything fails. With bCheck, a file saved elsewhere since the
// script was read asks first (reload, overwrite, cancel). JScript::SaveFile's result: 1
// when written.
int SaveScriptAtomically(JScript& script, const std::string& path, int bCheck);

// Opens a document in the running program (set by the window session; null without).
using DocumentOpener = std::function<void(const std::string& path)>;
void SetDocumentOpener(DocumentOpener opener);

// "QC_OpenRunScript" and "QR_OPTION", the five command words, the host program path.
void RegisterFunctions();

// "Quorvid" and its version, for the about box and --help.
extern const char* const kVersion;
extern const char* const kUsage;

}  // namespace quorvid
