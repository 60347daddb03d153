#pragma once
// Runs one console program as a child process without a window and shows what it
// writes, as it arrives, in an output pane coloured by message type. Texts named as
// conditions either end the child at once or only mark the run as failed. While the
// child runs, the caller's message pump keeps the user interface alive.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

namespace plat {
class Process;
}

// The pane a runner writes into. The window libraries connect it to a text widget;
// tests record what arrives. Lines in the text end in "\n".
class QUORSTD_EXPORT CRedirectSink {
 public:
  virtual ~CRedirectSink();
  // Appends text in the look of type (see CRedirect::LookOf), left-aligned with four
  // tab stops; with replaceLastLine the text takes the place of the pane's last line.
  virtual void Append(const std::string& text, int type, bool replaceLastLine) = 0;
};

class QUORSTD_EXPORT CRedirect {
 public:
  enum MessageType { MsgNormal = 0, MsgBlue = 1, MsgRed = 2, MsgBold = 3 };

  // How a pane draws a message type. keepColour: leave the colour in effect at the
  // insertion point (types outside the table).
  struct TextLook {
    bool keepColour;
    uint8_t red, green, blue;
    bool bold;
  };
  static TextLook LookOf(int type);

  explicit CRedirect(const std::string& command, CRedirectSink* edit = nullptr,
                     const std::string& directory = std::string());
  // Destroying a runner while its Run is pumping messages ends the child; Run then
  // returns 0 at once without touching the runner again.
  virtual ~CRedirect();
  CRedirect(const CRedirect&) = delete;
  CRedirect& operator=(const CRedirect&) = delete;

  // Runs the child to its end: 1 when it ended by itself and no fail text was seen.
  virtual int Run();
  // The same run showing the output bytes as they come and returning 1 when the child
  // ended by itself, fail texts or not.
  virtual int RunW();
  // Ends the child at the next check of the running loop.
  virtual void Stop();

  // Any non-zero value cancels every run in progress in this process; runs started
  // later are not affected.
  static void SetCancel(int cancel);
  // This runner's own cancel request; a cancel button may keep a copy and set it.
  std::shared_ptr<std::atomic<bool>> GetCancelToken() const { return m_cancel; }

  // Lower-cases text in place and adds it to the abort texts (kind 0) or the fail texts.
  void AddErrorCondition(std::string& text, int kind);
  void AddErrorCondition(const std::vector<std::string>& texts, int kind);

  // 1 when the output pane may be written: no window key, or the window registered
  // under it is still alive.
  int ValidDialog();

  // Appends a text to any pane; a null pane is ignored. "\r\n" line ends become "\n".
  static void ShowMessage(CRedirectSink* control, const std::string& text, MessageType type,
                          int replaceLastLine = 0);

  // Seams to the window side of the suite: the window registry's test whether the
  // window under a key still lives, and one round of the user-interface message pump.
  static void SetWindowCheck(std::function<bool(const std::string& key)> check);
  static void SetMessagePump(std::function<void()> pump);

  bool IsRunning() const { return m_bRunning; }
  // True when the last run was cancelled (Stop, SetCancel, the token or an abort text).
  bool IsCancelled() const { return m_bCancelled; }
  // Exit status of the child of the last run; -1 when it did not exit by itself.
  int GetExitCode() const { return m_nExitCode; }

  bool m_bStopped = false;
  uint32_t m_dwSleepInterval = 100;
  std::string m_sCommand;
  std::string m_sDirectory;
  CRedirectSink* m_pEdit = nullptr;
  std::vector<std::string> m_aAbortTexts;
  std::vector<std::string> m_aFailTexts;
  int m_bFailed = 0;
  std::string m_sDlgKey;
  // Asked at every turn of the running loop; true cancels the run as Stop does (the
  // caller's own cancel, such as that of the script run the program belongs to).
  std::function<bool()> m_fnStopCheck;
  // How long a cancelled child's process group has to end before it is killed.
  int m_nGraceMs = 1000;

 protected:
  void SetSleepInterval(uint32_t ms) { m_dwSleepInterval = ms; }
  void PeekAndPump();
  // Shows text and, with bCheck, tests it against the conditions.
  void AppendText(const std::string& text, int bCheck, MessageType type);
  // Shows prefix and the system's text for the error code, in red.
  void ShowLastError(const std::string& prefix, int error);

 private:
  int RunLoop(bool convert);
  void ShowChunk(std::string chunk, bool convert);
  void CheckConditions(const std::string& text);
  void CheckLine(const std::string& lowered);

  std::shared_ptr<bool> m_alive;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  plat::Process* m_pProcess = nullptr;
  bool m_bRunning = false;
  bool m_bCancelled = false;
  int m_nExitCode = -1;
  std::string m_sCarry;    // the unfinished last line of output, lower-cased
  std::string m_sPending;  // bytes of a character split between two reads
};
