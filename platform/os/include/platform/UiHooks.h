#pragma once
// Hooks through which library code reaches a person: message boxes, prompts, file
// dialogs, the clipboard and the progress window. Runs without a window use the
// headless host; window libraries install a Qt host; tests install a recorder
// (testsupport/UiRecorder.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// Message-box styles and answers keep the Windows values that callers compare with.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answer a dialog with the given style gives when nobody is there to press a key:
// its default button.
PLATFORM_EXPORT int DefaultButtonOf(unsigned style);

struct FileDialogRequest {
  bool open = true;              // false: a save dialog
  bool multiSelect = false;
  bool pickFolder = false;
  std::string title;
  std::string initialPath;       // folder or file the dialog starts at
  std::string defaultExt;        // without the dot
  std::string filter;            // Windows form: "Text (*.txt)|*.txt|All (*.*)|*.*||"
};

// Clipboard formats are MIME names; text is "text/plain;charset=utf-8", file lists
// "text/uri-list" (with the cut/copy marker in "x-special/gnome-copied-files").
inline constexpr const char* kClipText = "text/plain;charset=utf-8";
inline constexpr const char* kClipUriList = "text/uri-list";
inline constexpr const char* kClipCopiedFiles = "x-special/gnome-copied-files";

class PLATFORM_EXPORT UiHost {
 public:
  virtual ~UiHost();
  // Returns one of the ID* answers.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
  // A question one of whose answers loses the person's data; keepAnswer is the one that
  // keeps it. A person sees the box MessageBox shows (same buttons, same default); a
  // run without a window answers keepAnswer, never a default that discards work.
  virtual int Question(const std::string& text, const std::string& caption, unsigned style,
                       int keepAnswer);
  // Asks for a line of text; value holds the default on entry. False when cancelled.
  virtual bool Prompt(const std::string& prompt, const std::string& caption, std::string& value) = 0;
  // Fills chosen with the picked paths. False when cancelled.
  virtual bool FileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) = 0;

  // The clipboard: a set of formats replaced together.
  virtual bool SetClipboard(const std::map<std::string, std::string>& formats) = 0;
  virtual bool GetClipboard(const std::string& format, std::string& data) = 0;

  // Progress of a long operation. ProgressStep returns false once the user asked to stop.
  virtual void ProgressBegin(const std::string& title, const std::string& hint, int64_t total) = 0;
  virtual bool ProgressStep(int64_t done, const std::string& text) = 0;
  virtual void ProgressEnd() = 0;

  // A note from library code that no one has to answer (a misuse found at run time,
  // a search cut short). Never opens a window; the default writes to standard error.
  virtual void Diagnostic(const std::string& text);
};

// Writes texts to standard error and answers with default buttons and defaults;
// keeps an in-process clipboard.
class PLATFORM_EXPORT HeadlessUiHost : public UiHost {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style,
               int keepAnswer) override;
  bool Prompt(const std::string& prompt, const std::string& caption, std::string& value) override;
  bool FileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) override;
  bool SetClipboard(const std::map<std::string, std::string>& formats) override;
  bool GetClipboard(const std::string& format, std::string& data) override;
  void ProgressBegin(const std::string& title, const std::string& hint, int64_t total) override;
  bool ProgressStep(int64_t done, const std::string& text) override;
  void ProgressEnd() override;
  void Diagnostic(const std::string& text) override;
  // When false nothing is written to standard error.
  bool echo = true;

 private:
  std::map<std::string, std::string> clipboard_;
};

// The host in force (the headless one until another is installed).
PLATFORM_EXPORT UiHost& Ui();
// Installs a host (not owned); nullptr restores the headless host.
PLATFORM_EXPORT void SetUiHost(UiHost* host);

// Progress reported in steps with the suite's hint text; reports through the hook.
class PLATFORM_EXPORT ProgressScope {
 public:
  ProgressScope(const std::string& title, int64_t total);
  ~ProgressScope();
  // False once the user asked to stop. Reports only every 'every' items.
  bool Step(int64_t done, const std::string& text = std::string(), int64_t every = 100);
  bool Cancelled() const { return cancelled_; }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  bool cancelled_ = false;
};

inline constexpr const char* kProgressHint = "点击Cancel按钮或按Esc键停止！";

}  // namespace plat
