#pragma once
// The running CAD host: its system variables, command stack and input queue, the
// command line it prints to, the current coordinate systems, and the loop that reads
// input and runs commands. The host functions that plug-ins call (aced*, acut*) act on
// the current host. Tests make a host of their own on the stack; it is current for its
// lifetime and restores the one before it.
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/InputQueue.h"
#include "cadhost/SysVars.h"

namespace cadhost {

struct EditorState;  // selection sets and pick settings (src/editor)

class CADHOST_EXPORT Host {
 public:
  Host();
  ~Host();
  // Ends the session's work before the host goes: the drawings close, then the modules
  // unload, last first (their unload takes back what they changed in the host, such as
  // the support path, before the host keeps its settings). The destructor does the same.
  // processEnds: the program ends next, so the drawings' memory is left to the system.
  void EndSession(bool processEnds = false);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The current host (one made on first use when none exists).
  static Host& Current();

  SysVars& Vars() { return vars_; }
  AcEdCommandStack& Commands() { return cmds_; }
  InputQueue& Input() { return input_; }
  AcRxDynamicLinker& Linker() { return linker_; }
  AcApDocManager& Documents() { return *docs_; }
  EditorState& Editor() { return *editor_; }
  // The automation object model: menu groups, tool bars, menus, preferences.
  IAcadApplication& Application() { return *app_; }
  // The module acting now: the one whose entry point runs, else the one whose command
  // runs (innermost first); null for the host itself.
  const void* ActiveModule() const;

  // Command-line text: kept in Output() and handed to the print sink as it is printed.
  void Print(const std::string& text);
  const std::string& Output() const { return out_; }
  void ClearOutput() { out_.clear(); }
  void SetPrintSink(std::function<void(const std::string&)> sink) { printSink_ = std::move(sink); }
  // Messages about failures and refusals: kept and handed to the message sink.
  void Message(const std::string& text);
  const std::vector<std::string>& Messages() const { return messages_; }
  void SetMessageSink(std::function<void(const std::string&)> sink) { messageSink_ = std::move(sink); }
  const std::function<void(const std::string&)>& MessageSink() const { return messageSink_; }

  // Reads input and runs commands until nothing is left to read or QUIT ran. An
  // unknown command, a failed one or a refused load stops this run: the rest of its
  // input is dropped. A load queued by a plug-in (or typed) that is refused (LISP, .NET)
  // is said and counted, and what was queued after it runs.
  // Enter at the command prompt runs the last command read there again.
  void RunUntilIdle();
  // Runs one command by name now (prefixes "_", "." and "'" allowed); false when the
  // name is unknown.
  bool RunCommand(const std::string& name);
  // Runs a command list (the items of an acedCommandS call) now: its first item names
  // the command, the rest answer its prompts; a command that asks beyond the list is
  // cancelled. RTNORM, RTERROR for an unknown command, RTCAN when it was cancelled.
  int RunCommandList(std::vector<InputQueue::Item> items);
  // Text typed into the command line; it runs when the host next reads input.
  void SendString(const std::string& text) { input_.Type(text); }
  // Text a plug-in's code sends to the command line as keys (Esc, a command, Enter):
  // sent while a command's own code runs (not at one of its prompts), it is typed once
  // that command has ended, so it starts a command of its own instead of answering the
  // prompt that follows in the running one.
  void SendKeysFromCode(const std::string& text);

  // Called when a running command needs input and none is queued (a window session
  // waits for the user there); true when input may have come. Without one, or when it
  // answers false, the request is cancelled.
  void SetInputWaiter(std::function<bool()> waiter) { waiter_ = std::move(waiter); }

  // For the editor: the next answer of the running command, with transparent commands
  // ("'NAME") run in between; End and Cancel both come back as Cancel, and a cancel
  // marks the running command as cancelled.
  InputQueue::Item ReadAnswer(bool spacesAllowed);
  // The text shown before the answer (kept so transparent commands can repeat it).
  void Prompt(const std::string& text);

  // A stop asked from outside the command thread (a signal sets the caller's flag): the
  // host runs no further command and cancels every prompt, and acedUsrBrk answers it.
  void SetStopFlag(const std::atomic<int>* flag) { stopFlag_ = flag; }
  bool StopRequested() const { return stopFlag_ && stopFlag_->load() != 0; }

  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  // Failures of this run (unknown commands, refused loads, failed commands).
  int Failures() const { return failures_; }
  void Fail(const std::string& message);
  // Loads of kinds this host does not run (.NET, VBA, LISP), in order.
  const std::vector<std::string>& RefusedLoads() const { return refused_; }
  void RefuseLoad(const std::string& kind, const std::string& what);

  // The names of the running commands, outermost first.
  const std::vector<std::string>& ActiveCommands() const { return active_; }

  // The current user coordinate system (origin and unit axes in world coordinates) and
  // the view (direction from target to eye, target, twist angle in radians).
  void SetUcs(const double origin[3], const double xAxis[3], const double yAxis[3]);
  void GetUcs(double origin[3], double xAxis[3], double yAxis[3]) const;
  void SetView(const double direction[3], const double target[3], double twist);
  void GetView(double direction[3], double target[3], double& twist) const;

  // Scripts kept in drawings that the person declined to run in this session (keys of
  // drawing and script): not asked about again.
  std::set<std::string> declinedDrawingScripts;

  // The pending acedInitGet settings, used by and cleared after the next input call.
  int initFlags = 0;
  std::string initKeywords;

 private:
  void RegisterBuiltins();
  bool Dispatch(const std::string& token, bool transparent);
  InputQueue::Item NextAnswer(bool spacesAllowed);
  void RunLisp(const std::string& expr);

  SysVars vars_;
  AcEdCommandStack cmds_;
  InputQueue input_;
  std::string out_;
  std::vector<std::string> messages_;
  std::function<void(const std::string&)> printSink_, messageSink_;
  std::function<bool()> waiter_;
  int waiting_ = 0;            // inside the waiter of a prompt
  std::string deferredKeys_;  // keys sent by a running command's code
  std::vector<std::string> active_;
  std::vector<const void*> activeApps_;
  // Per running command: a prompt of it was answered with a cancel.
  std::vector<bool> activeCancelled_;
  std::vector<std::string> refused_;
  std::string lastPrompt_;
  std::string lastCommand_;  // what Enter at the command prompt runs again
  int failures_ = 0;
  bool quit_ = false;
  bool listRanDry_ = false;
  const std::atomic<int>* stopFlag_ = nullptr;
  double ucsOrg_[3] = {0, 0, 0}, ucsX_[3] = {1, 0, 0}, ucsY_[3] = {0, 1, 0};
  double viewDir_[3] = {0, 0, 1}, viewTarget_[3] = {0, 0, 0}, viewTwist_ = 0;
  Host* previous_ = nullptr;
  std::unique_ptr<EditorState> editor_;
  std::unique_ptr<AcApDocManager> docs_;
  std::unique_ptr<IAcadApplication> app_;
  // Last: modules unload while everything they use still exists (the destructor closes
  // the documents before that, as their objects' code is the modules').
  AcRxDynamicLinker linker_;
};

// Upper-case command name without the "_", "." and "'" prefixes.
CADHOST_EXPORT std::string CommandNameOf(const std::string& token);

}  // namespace cadhost
