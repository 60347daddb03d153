/*
 * Turns the program's arguments into a CommandLine, runs one script without a window, and adds the
 * program's functions and command words to the registry. For a print-to run, main calls
 * RegisterFunctions first and then RunPrintTo, which finds the file, loads it as a script or as
 * plain Lua text, executes it and hands the result to SaveScriptAtomically. The document opener is
 * the state shared with the window: the main frame sets it and clears it again, and OpenRunScript
 * calls it only while it is set.
 */
#include "app/QuorvidCore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CConsoleText.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace quorvid {

const char* const kVersion = "5.6.60105";
const char* const kUsage =
    "usage: Quorvid [file.qcf ...]             open the scripts in tabs\n"
    "       Quorvid /pt script.qcf [action]    run the script's current action (or the\n"
    "                                          numbered one) without a window\n"
    "       Quorvid --help                     this text (also -h and /?)\n"
    "(\"-pt\" works as well. A script run without a window is written back, refreshed,\n"
    "only when the run succeeded and the file is not part of the installation.\n"
    "Exit status: 0 done; 1 the run failed; 2 a wrong command line; 3 no window could be\n"
    "opened; 4 the script is missing or cannot be read.)\n";

namespace {

// Changes ASCII letters only; the bytes of a UTF-8 character lie outside 'A' to 'Z' and pass
// through untouched.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsRegularFile(const std::string& path) {
  // The error_code form reports a missing or unreachable path as false instead of throwing; a
  // folder is false too.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

DocumentOpener& Opener() {
  // Built on the first call, so it does not depend on the order of static initialisation; it stays
  // empty until SetDocumentOpener fills it.
  static DocumentOpener opener;
  return opener;
}

// Parameter 0 is a tool-bar button record: field 1 the script, field 5 "1" asks the
// frame library's opener to run the button at once.
void OpenRunScript() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::string text = g->GetParameter(0);
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields are kept and at least one field always results: "a.qcf||||1" gives "a.qcf", "",
  // "", "", "1", and an empty text gives one empty field.
  for (;;) {
    const size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // fields[4] is the fifth field; the size test comes first because a short record such as
  // "a.qcf|x" has only two.
  if (fields.size() > 4 && fields[4] == "1") {
    CRunJImage::OpenRunScript();
    return;
  }
  const std::string path = fields.empty() ? std::string() : fields[0];
  if (IsRegularFile(path) && Opener()) Opener()(path);
}

void OpenOptions() { FrameGlobeInfo()->InitParamsSetting(); }

}  // namespace

bool InInstallation(const std::string& path) {
  std::string root = STDGlobeInfo()->m_sRootPath;
  // With no root configured, the root is two levels above the program file: /opt/q/bin/Quorvid
  // gives /opt/q.
  if (root.empty()) root = std::filesystem::path(plat::ProgramFile()).parent_path().parent_path().string();
  return !root.empty() && plat::IsInsideFolder(root, path);
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  // Arguments are read left to right and the first switch settles the result, so "a.qcf --help"
  // still asks for help.
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h" || a == "/?") {
      cl.shell = CommandLine::kHelp;
      return cl;
    }
    if (a.size() > 1 && (a[0] == '/' || a[0] == '-') && Lower(a.substr(1)) == "pt") {
      // Between one and two arguments must follow and no document may precede: for {"/PT",
      // "a.qcf", "3"} the count is 3 - 0 - 1 = 2, which passes.
      if (i + 1 >= args.size() || args.size() - i - 1 > 2 || !cl.files.empty()) {
        cl.shell = CommandLine::kBad;
        cl.error = "/pt takes a script and an optional action number";
        return cl;
      }
      cl.shell = CommandLine::kPrintTo;
      cl.script = args[i + 1];
      if (i + 2 < args.size()) cl.action = args[i + 2];
      return cl;
    }
    // Only a leading '-' makes an unknown switch. A leading '/' falls through to the documents,
    // because an absolute path such as /home/u/a.qcf starts that way.
    if (a.size() > 1 && a[0] == '-') {
      cl.shell = CommandLine::kBad;
      cl.error = "unknown switch " + a;
      return cl;
    }
    cl.files.push_back(a);
  }
  return cl;
}

// -1 stands for "keep the current action"; atoi gives 0 for a text without a leading number, so
// "abc" selects action 0.
int ActionNumber(const std::string& text) { return text.empty() ? -1 : std::atoi(text.c_str()); }

int SaveScriptAtomically(JScript& script, const std::string& path, int bCheck) {
  // The script file writer goes through a temporary file of a unique name beside the
  // file and renames it over the file; nothing is left when it fails. With bCheck a file
  // that another window saved since this script was read is not overwritten unasked.
  const std::string keep = script.m_sFilePath;
  script.m_sFilePath = path;
  const int saved = script.SaveFile(path, bCheck);
  // Every result but 1 puts the old path back, so a failed or cancelled save does not leave the
  // script naming a file it was not written to.
  if (saved != 1) script.m_sFilePath = keep;
  return saved;
}

int RunPrintTo(const std::string& scriptArg, const std::string& actionText) {
  const int action = ActionNumber(actionText);
  std::string path = scriptArg;
  if (!IsRegularFile(path)) {
    // A path not found as given gets a second try with the program file as its base; the messages
    // for a missing file still quote what was typed.
    const std::string inProgram = CStringOpr::GetAbsolutePath(path, plat::ProgramFile());
    if (IsRegularFile(inProgram)) path = inProgram;
  }
  // A text that names no file is not run as code: a mistyped path must not execute.
  if (!IsRegularFile(path)) {
    std::cerr << "Quorvid: script " << scriptArg << ": no such file\n";
    return kFileProblem;
  }
  // Set before the script is read, so that reading and running both see it.
  STDGlobeInfo()->m_bNoWindow = 1;
  JScript script;
  bool fromScriptFile = script.ReadFile(path, 0) != 0;
  if (!fromScriptFile) {
    // A plain Lua text file: its text is the code of the run.
    std::vector<std::string> lines;
    if (!CStringOpr::LoadTextFile(lines, path, "chs")) {
      std::cerr << "Quorvid: script " << path << ": cannot be read\n";
      return kFileProblem;
    }
    // Starts from a fresh script, so nothing the failed ReadFile may have left behind takes part
    // in the run.
    script = JScript();
    JAction act;
    act.m_asCode = lines;
    script.SetCurrentAction(script.m_actions.Add(act));
  }
  // Applied after loading, since reading the file or adding the plain text's action sets up the
  // script this selects in.
  if (action != -1) script.SetCurrentAction(action);
  CRunJScriptOut out(script);
  CRunningScript::SetTextSink(&CConsoleText::Stream);
  const int ok = CLuaScript::ExecuteScript(script, out, nullptr, 0, 0);
  // The sink is taken off before the console text is ended, and on both outcomes, as the failure
  // return comes later.
  CRunningScript::SetTextSink(nullptr);
  CConsoleText::End();
  if (!ok) {
    std::cerr << (out.m_sError.empty() ? std::string("Quorvid: the script run failed") : out.m_sError)
              << "\n";
    return kRunFailed;
  }
  if (fromScriptFile) {
    // A run on an installation file still counts as done: the message is printed and the status
    // stays 0.
    if (InInstallation(path)) {
      std::cerr << "Quorvid: " << path << " is part of the installation; not written back\n";
    } else if (const int saved = SaveScriptAtomically(out.m_script, path, 1); saved != 1) {
      std::cerr << "Quorvid: " << path
                << (saved == JScript::kSaveCancelled ? ": changed by another program during the run; not written back\n"
                                                     : ": the refreshed script could not be written\n");
      return kRunFailed;
    }
  }
  return kRunOk;
}

// Passing nullptr leaves the function empty, which is what OpenRunScript tests before it calls.
void SetDocumentOpener(DocumentOpener opener) { Opener() = std::move(opener); }

void RegisterFunctions() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  (void)g;
  g->AddFunction("QC_OpenRunScript", &OpenRunScript, 0);
  // Command words are tied to functions by name, not by pointer, so a name here must match its
  // registered name exactly.
  g->AddCmd("QC_OPEN", "QC_OpenRunScript");
  g->AddCmd("QC_DRAW", "QC_OpenFrameParam");
  g->AddCmd("QC_SCRIPT", "QC_OpenFrameScript");
  g->AddCmd("QC_MENU", "QC_OpenMniMenu");
  g->AddCmd("QCSTORE", "QC_OpenQcStore");
  g->AddFunction("QR_OPTION", &OpenOptions, 0);
}

}  // namespace quorvid
