// Script functions that run console programs and drive the batch progress window.
// Programs start from argument vectors; no text of the script reaches a shell.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CRedirect.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "qcfile/FileArgs.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Param;

namespace {

// The window library registers this to create (parameter 0 "1") the batch progress
// window, with parameter 1 a title, or to add a report line (parameter 0 "report").
const char* const kProgressHook = "QR_BUILD_PROGRESS_DLG";

CBatchProgressWnd* FindOrCreateProgress(const std::string& title = std::string()) {
  CBatchProgressWnd* wnd = FindBatchProgressWnd();
  if (!wnd && STDGlobeInfo()->HasFunction(kProgressHook)) {
    STDGlobeInfo()->RunFunction(kProgressHook, "1", title);
    wnd = FindBatchProgressWnd();
  } else if (wnd && !title.empty() && STDGlobeInfo()->HasFunction(kProgressHook)) {
    STDGlobeInfo()->RunFunction(kProgressHook, "title", title);
  }
  return wnd;
}

// The output pane of a console run: the batch window's report. A cancel pressed there
// stops the child at its next output.
class WindowSink : public CRedirectSink {
 public:
  explicit WindowSink(CRedirect& run) : run_(run) {}
  void Append(const std::string& text, int, bool) override {
    CBatchProgressWnd* wnd = FindBatchProgressWnd();
    if (!wnd) return;
    wnd->AppendLog(text);
    if (wnd->IsCancelled()) run_.Stop();
  }

 private:
  CRedirect& run_;
};

// A run without a window has no report pane: the program's output goes to standard
// error, where batch logs keep it, apart from printed text on standard output.
class StderrSink : public CRedirectSink {
 public:
  void Append(const std::string& text, int, bool) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
};

std::vector<std::string> Conditions(const std::string& text) {
  std::vector<std::string> out;
  for (std::string& t : qcfile::Split(text, "||"))
    if (t.find_first_not_of(" \t") != std::string::npos) out.push_back(t);
  return out;
}

// One argument written so that the command-line splitter gives it back unchanged.
std::string QuoteArg(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      out.append(slashes * 2 + 1, '\\');
    } else {
      out.append(slashes, '\\');
    }
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

// Reads "+n" as a step of n and "n" as the position n.
bool ReadStep(const std::string& text, int& value) {
  const bool step = !text.empty() && text[0] == '+';
  value = qcfunc::ReadInt(step ? text.substr(1) : text);
  return step;
}

}  // namespace

// Parameter 0 is a command line split by the Windows rules (blanks separate, "..."
// groups, \" is a literal quote) and started without a shell. Parameters 4 and later,
// when given, are further arguments taken verbatim (the argument-vector form).
void CRunJImage::cmd() {
  if (CLuaRestricted::RefuseProgram("QC_cmd")) {
    Answer("0");
    return;
  }
  std::string command = Param(0);
  std::vector<std::string> extra;
  STDGlobeInfo()->GetParameter(extra);
  for (size_t i = 4; i < extra.size(); ++i) command += " " + QuoteArg(extra[i]);

  const bool withWindow = qcfunc::ReadInt(Param(3)) == 0;
  std::string folder = qcfile::GivenPath(Param(1));
  if (folder.empty()) folder = "/";
  const std::string cond = Param(2);

  // (The window hook runs a registry call of its own: parameters are read before.)
  CBatchProgressWnd* wnd = withWindow ? FindOrCreateProgress() : nullptr;
  // A cancelled batch runs nothing more, and says so rather than leaving an old answer.
  if (wnd && wnd->IsCancelled()) {
    Answer("0");
    return;
  }
  const size_t split = cond.find("|||");
  std::vector<std::string> fails = Conditions(cond.substr(0, split));
  std::vector<std::string> stops =
      split == std::string::npos ? std::vector<std::string>() : Conditions(cond.substr(split + 3));

  CRedirect run(command, nullptr, folder);
  WindowSink sink(run);
  StderrSink logSink;
  if (wnd)
    run.m_pEdit = &sink;
  else if (STDGlobeInfo()->m_bNoWindow)
    run.m_pEdit = &logSink;
  // A cancel of the script run ends the program (and what it started) too.
  run.m_fnStopCheck = [] { return CLuaScript::CancelRequested(); };
  run.AddErrorCondition(fails, 1);
  run.AddErrorCondition(stops, 0);
  // A program that ends with a failure status has failed, whatever it printed.
  Answer(run.Run() == 1 && run.GetExitCode() == 0 ? "1" : "0");
}

void CRunJImage::cmdMsg() {
  const std::string text = Param(0), p = Param(2);
  CBatchProgressWnd* wnd = FindOrCreateProgress();
  if (!wnd) return;
  wnd->AppendLog(text);
  if (p.empty()) return;
  int v = 0;
  if (ReadStep(p, v))
    wnd->SetPos(wnd->GetPos() + v);
  else
    wnd->SetPos(v);
}

void CRunJImage::cmdReport() {
  const std::string line = Param(0);
  if (FindOrCreateProgress() && STDGlobeInfo()->HasFunction(kProgressHook))
    STDGlobeInfo()->RunFunction(kProgressHook, "report", line);
}

void CRunJImage::cmdDlg() {
  if (qcfunc::ReadInt(Param(0)) == 1) {
    FindOrCreateProgress(Param(1));
    RunningScript()->m_nProgressMode = -1;
    return;
  }
  if (CBatchProgressWnd* wnd = FindBatchProgressWnd()) wnd->DestroyWindow();
}

void CRunJImage::cmdProgress() {
  const std::string lo = Param(0), hi = Param(1);
  CBatchProgressWnd* wnd = FindOrCreateProgress();
  if (!wnd) return;
  if (!hi.empty()) {
    auto clamp16 = [](int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; };
    wnd->SetRange(clamp16(qcfunc::ReadInt(lo)), clamp16(qcfunc::ReadInt(hi)));
    return;
  }
  int v = 0;
  if (ReadStep(lo, v))
    wnd->SetPos(wnd->GetPos() + v);
  else
    wnd->SetPos(v);
}

// Documents, folders and web addresses go to the desktop opener; a program gets the
// parameters as its argument list. Nothing goes through a shell.
void CRunJImage::ShellExecuteW() {
  if (CLuaRestricted::RefuseProgram("QC_ShellExecute")) return;
  const std::string verb = Param(3).empty() ? std::string("OPEN") : Param(3);
  const int show = Param(4).empty() ? 5 : qcfunc::ReadInt(Param(4));
  CStringOpr::ShellExecuteExA(nullptr, verb, Param(0), Param(2), Param(1), show, 0);
}

void CRunJImage::OpenX() {
  if (CLuaRestricted::RefuseProgram("QC_OpenX")) return;
  const std::string path = Param(0), how = Param(1);
  STDGlobeInfo()->RunFunction("QR_OPEN_X_FILE", path, how, "", "", "", "");
  CStringOpr::OpenDirSelectFile(path, 1);
}
