#pragma once
// Runs the current action of the script being edited, as the editor frame's run
// commands do, without any window of its own: the frame hands it the script, the
// action and the parts of its views (EditRunSink); the run fills them. A preview run
// ("compile and run") keeps Office results in memory and shows them in the frame's
// pages; a real run hands drawing results to the frame. One run at a time per process;
// Cancel stops the run in progress from anywhere, at any moment.
#include <string>
#include <vector>

#include "QuorFrame/IEditRunSink.h"
#include "QuorFrame/QuorFrameExport.h"

class BillItem;
class BillRecord;
class JDatabase;
class JScript;

class QUORFRAME_EXPORT CEditRun {
 public:
  enum Result {
    kFailed = 0,      // the script failed; its error is in the output
    kDone = 1,        // ran and its result is shown
    kCancelled = 2,   // cancelled before or while it ran
    kBusy = 3,        // another run is in progress; nothing was done
    kMenuShown = 4,   // the file is an image menu: its edited text was previewed instead
    kHandedOver = 5,  // a real run whose result the frame declined (OnDrawimage gave 0)
  };
  // Output texts.
  static constexpr const char* kCompiled = "编译成功！\n";
  static constexpr const char* kCalledFailed = "Error:调用脚本文件失败 FILE:%s\r\n";
  static constexpr const char* kRebuildHint = "如调用脚本无错误，请执行重新编译[F7]！";
  static constexpr const char* kWindowSize = "\r\n窗口大小: %d x %d，建议窗口大小: 0,0,%d,%d";
  // Colour index of marked watch values.
  static constexpr int kMarkColour = 31;

  // script is the frame's document, already read from its views; action is the index
  // of the action to run (-1: the script's current one); filePath is the frame's file
  // ("" for a new script) and wndKey its window-registry key.
  CEditRun(JScript& script, int action, const EditRunSink& sink, const std::string& filePath,
           const std::string& wndKey);
  ~CEditRun();
  CEditRun(const CEditRun&) = delete;
  CEditRun& operator=(const CEditRun&) = delete;

  // Compile and run: bFitAll 1 zooms the drawing view to the result (F5), 0 keeps it;
  // rebuild reads every called script anew (F7).
  int Compile(int bFitAll, bool rebuild = false);
  // The real run (F8): an action marked preview-only compiles instead.
  int RunInPlace();
  // The real run without preview controls and without the image-menu preview.
  int RunScript();

  // Stops the run: before it starts it never starts, while it runs the Lua host breaks
  // it off at its next check, after it nothing happens.
  void Cancel();
  bool IsCancelled() const { return m_bCancel; }
  bool IsRunning() const { return m_bRunning; }
  // A compile-and-run is in progress somewhere in the process (the run command's check).
  static bool AnyRunInProgress();
  // The run in progress in this process, or null.
  static CEditRun* Current();

  // Marks one watched value in a run's drawing: three comma-separated numbers get a
  // cross of two lines around that point, a ":"-joined list of entity ids gets those
  // entities recoloured; anything else marks nothing.
  static void HighlightWatchVar(const BillItem& item, JDatabase& db);
  // The text of an image menu as edited: the code of every action, three empty lines
  // between actions.
  static std::vector<std::string> ImageMenuLines(const JScript& script);
  // The error line a host message names ("line N"), zero-based; -1 when none.
  static int ErrorLineOf(const std::string& message);

 private:
  struct RunScope;
  int ShowImageMenu();
  int Execute(bool preview, int bFitAll, bool controls);
  void WriteOutput(bool ok, bool cancelled, const std::string& runText);
  void ShowByKind(int bFitAll, const BillRecord& watch);
  int HandOver();

  JScript& m_script;
  int m_nAction;
  EditRunSink m_sink;
  std::string m_sFilePath;
  std::string m_sWndKey;
  bool m_bCancel = false;
  bool m_bRunning = false;
  bool m_bPluginRun = false;
  class CRunJScriptOut* m_pOut = nullptr;
};
