#include "app/QuorScriptApp.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace quorscript {

namespace {

const char* const kUsage =
    "usage: QuorScript /pt script.qcf code-file   run the code as the script's action, no window\n"
    "       QuorScript /dde source|target         build the CAD class menu from the folders\n"
    "(\"-pt\" and \"-dde\" work as well)\n";

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The switch word of an argument ("pt" for "/pt" or "-PT"), or "" when it is none.
std::string SwitchWord(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return std::string();
  const std::string word = Lower(arg.substr(1));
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
    if (word == "p") {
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
  return CStringOpr::GetAbsolutePath(arg, plat::ProgramFile());
}

// Ctrl-C or a termination request ends the run through the cancel hook, so the run
// unwinds and reports like any cancelled run; a second request ends the program.
extern "C" void AbortRunOnSignal(int sig) {
  CRunningScript* rs = RunningScript();
  if (rs->m_nAbort.load() != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  rs->m_nAbort.store(1);
}

int RunWithoutWindow(const std::string& scriptPath, const std::string& codePath) {
  std::signal(SIGINT, AbortRunOnSignal);
  std::signal(SIGTERM, AbortRunOnSignal);
  JScript script;
  if (!(IsFile(scriptPath) && script.ReadFile(scriptPath, 0))) script.Reset();

  std::vector<std::string> code;
  if (IsFile(codePath)) {
    if (!CStringOpr::LoadTextFile(code, codePath, "chs")) code.clear();
  } else {
    std::cerr << "QuorScript: code file not found: " << codePath << "\n";
  }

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

  CRunJScriptOut out(script);
  const int ok = CLuaScript::ExecuteScript(script, out);
  CFrameParam::RunScriptOutExeMethods(out);
  if (ok) {
    std::cout << out.m_sError;
    if (!out.m_sError.empty() && out.m_sError.back() != '\n') std::cout << "\n";
    std::cout.flush();
    return 0;
  }
  std::cerr << (out.m_sError.empty() ? std::string("script run failed") : out.m_sError);
  std::cerr << "\n";
  return 1;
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
  if (source.empty()) return 0;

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
  if (found.empty()) return 0;
  return JScript::AddQcfMni2QuorClassMenu(found);
}

int Main(const std::vector<std::string>& args) {
  const CommandLine cl = ParseCommandLine(args);
  switch (cl.shell) {
    case CommandLine::kPrintTo: {
      if (cl.file.empty() || cl.printer.empty() || !cl.extra.empty()) {
        std::cerr << kUsage;
        return 2;
      }
      STDGlobeInfo()->m_bNoWindow = 1;
      plat::SetUiHost(nullptr);  // the headless host: messages go to standard error
      CRunJImage::RegisterFunctions();
      return RunWithoutWindow(ResolveArgument(cl.file), ResolveArgument(cl.printer));
    }
    case CommandLine::kDde:
      STDGlobeInfo()->m_bNoWindow = 1;
      plat::SetUiHost(nullptr);
      BuildClassMenu(cl.ddeText);
      return 0;
    case CommandLine::kPrint:
    case CommandLine::kNothing:
    default:
      std::cerr << "QuorScript: this start (the script editor, the run frame or an image menu) "
                   "is not available without the window libraries\n"
                << kUsage;
      return 2;
  }
}

}  // namespace quorscript
