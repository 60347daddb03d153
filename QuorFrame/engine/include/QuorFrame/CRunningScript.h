#pragma once
// The state of the one script run of the process: which script runs and whose code is
// executing, the controls handed in by the caller, the result collector, the Lua host,
// the cancel flags and the progress-window settings. Script functions, the Lua host and
// the run windows reach it through RunningScript(). It is used on the user-interface
// thread; only the abort flag may be set from another thread.
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/JScriptArray.h"
#include "QuorFrame/OfficeApp.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CIntArray.h"

class JScript;
class JVariableArray;
class BillRecord;
class CProgressCtrl;
class CStatusBar;
class CProgressWnd;
class CRunJScriptOut;
class CQuor3DCtrl;
class CLuaScript;
class CRegWnd;

class QUORFRAME_EXPORT CRunningScript {
 public:
  // Progress-window title and caption, and the prefix of system progress texts.
  static const char* const kProgressTitle;    // "执行 Quorcode..."
  static const char* const kProgressCaption;  // "Progress"
  static const char* const kSysInfoFormat;    // "执行...%s"

  CRunningScript();
  // Copies every member; the progress window stays with the object that opened it
  // (a copy starts without one), so no window is closed twice.
  CRunningScript(const CRunningScript& other);
  CRunningScript& operator=(const CRunningScript& other);
  ~CRunningScript();

  // Back to the state between runs; a progress window is closed first. Keeps m_bActive.
  void Reset();

  int IsRunning() const;
  // The preview-run flag of the running script; 0 without one.
  int IsPreview() const;

  // Cancel the running chunk. They only set the abort flag, which the Lua host's hook
  // turns into the abort error inside the running state; without a Lua host nothing
  // happens.
  void Stop();
  void exit();
  // Sets the run-wide abort flag; safe from any thread.
  void RequestAbort() { m_nAbort.store(1); }
  bool AbortRequested() const { return m_nAbort.load() != 0; }

  std::string GetAbsolutePath(const std::string& path) const;
  void SetRunWnd(const std::string& name) { m_sRunWnd = name; }

  // The window registered under name (empty second key) and its type through pType.
  static CRegWnd* FindWnd(const std::string& name, int* pType = nullptr);
  CRegWnd* FindWnd(int* pType = nullptr) const;
  // -1 null or not a script window, else IScriptVarWnd::ScriptWndType().
  static int JustWndType(CRegWnd* pWnd);
  // Puts vars into the window and refreshes it; 0 when there is no script window.
  static int UpdateViewFromData(CRegWnd* pWnd, const JVariableArray& vars);
  static int UpdateViewFromData(const std::string& wndName, const JVariableArray& vars);
  int UpdateViewFromData(const JVariableArray& vars) const;

  void InitProgress();
  void StepProgress(int check);
  void PeekAndPump();
  void SetProgressInfo(const std::string& text);
  void SetProgressSysInfo(const std::string& text);

  // Pumps the thread's waiting window messages and answers whether Esc was pressed
  // meanwhile. The default pumps Qt's events when an application exists; an empty
  // function restores it. Window tests and headless hosts install their own.
  using MessagePump = std::function<bool()>;
  static void SetMessagePump(MessagePump pump);
  // Runs the installed pump (or Qt's) once; true when Esc was pressed meanwhile.
  static bool PumpWaitingMessages();
  // Current time in days (OLE date), whole seconds; the injectable clock decides it.
  static double CurrentDays();

  // The run's output text grows by print (a new line), printerr (the same line) and the
  // error lines of called scripts that failed (a new line). The text sink, when one is
  // installed, gets each piece as it comes: a run without a window streams printed text
  // to standard output and error lines to standard error. An empty function removes it.
  enum TextKind { kPrintLine = 0, kPrintSameLine = 1, kErrorLine = 2 };
  using TextSink = std::function<void(const std::string& text, int kind)>;
  static void SetTextSink(TextSink sink);
  void AppendOutput(const std::string& text, int kind);

  // A window that starts a run installs a poll to stay responsive (and cancellable)
  // while Lua code runs without calling any suite function: the Lua host's count hook
  // calls it, at most every kPollIntervalMs, on the thread that installed it. An empty
  // function removes it.
  static constexpr int kPollIntervalMs = 40;
  using RunPoll = std::function<void()>;
  static void SetRunPoll(RunPoll poll);
  // The poll installed now (empty: none), so that a run inside another may put it back.
  static RunPoll GetRunPoll();
  static void PollRun();

  int m_bActive = 0;
  // Output text of the run; `print` appends to it.
  std::string m_sText;
  int m_nPreludeLines = 0;
  CIntArray m_aSkippedLines;
  std::string m_sCurPath;
  std::vector<std::string>* m_pOutLines = nullptr;
  std::vector<std::string>* m_pCallLines = nullptr;
  JScript* m_pCurScript = nullptr;
  JScript* m_pScript = nullptr;
  BillRecord* m_pWatchBill = nullptr;
  CProgressCtrl* m_pProgress = nullptr;
  int m_nBarStep = 1;
  CStatusBar* m_pStatusBar = nullptr;
  std::string m_sRunWnd;
  std::vector<std::string> m_asLines;
  JScriptArray m_scripts;
  // Script files read for the script functions (CRunJImage::GetMemeryFile): a deque, so
  // a document keeps its address while later ones are added.
  std::deque<JScript> m_memFiles;
  int m_nPlatform = 1;
  // Owned; opened by StepProgress, closed by Reset.
  CProgressWnd* m_pProgressWnd = nullptr;
  int m_nWndStep = 1;
  // Delay before the progress window shows, in 1/100000 day.
  double m_dWndDelay = 1.5;
  // Time of InitProgress in days.
  double m_dStartTime = -1.0;
  // 0: window after the delay; 1: at once.
  int m_nProgressMode = 0;
  int m_bProgressWnd = 1;
  int m_bNoSteps = 0;
  int m_nReserved = 0;
  CRunJScriptOut* m_pOut = nullptr;
  // Office instances the collector drives, cached for the run.
  WordAppPtr m_pWordApp;
  ExcelAppPtr m_pExcelApp;
  // Keep the collector's missing-Office warnings to one per run.
  int m_bWordWarned = 0;
  int m_bExcelWarned = 0;
  CQuor3DCtrl* m_p3DCtrl = nullptr;
  CIntArray m_aRunInts;
  CLuaScript* m_pLua = nullptr;
  // Cancel request of the run (cancel button, the script's cancel of a result).
  int m_bCancelled = 0;
  // Set by `gameover`.
  int m_bGameOver = 0;
  // Run-wide abort flag (0 = run on); the Lua host's count hook reads it.
  std::atomic<int> m_nAbort{0};

 private:
  void CopyFrom(const CRunningScript& other);
  void CloseProgressWnd();
  // Moves a bar by the step rule; returns true when the bar moved.
  static bool AdvanceBar(int pos, int& step, int& newPos);
};

// Keeps the run state of an outer run across a nested run: saves it on construction
// (taking the outer progress window out of reach of the nested run's Reset) and puts
// it back on destruction. An abort requested meanwhile stays requested.
class QUORFRAME_EXPORT CRunningScriptSaver {
 public:
  CRunningScriptSaver();
  ~CRunningScriptSaver();
  CRunningScriptSaver(const CRunningScriptSaver&) = delete;
  CRunningScriptSaver& operator=(const CRunningScriptSaver&) = delete;

 private:
  CRunningScript m_saved;
  CProgressWnd* m_pWnd = nullptr;
};

// The process's run state.
extern "C" QUORFRAME_EXPORT CRunningScript* RunningScript();
