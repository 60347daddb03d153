#pragma once
// The Qt form of the platform's UI hooks: Qt's clipboard, message boxes, input and file
// dialogs and a progress dialog. Calls from threads other than the interface thread
// get the headless answers.
#include <functional>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "platform/UiHooks.h"

class QProgressDialog;
class QWidget;

class QUORCTRL_EXPORT CQtUiHost : public plat::HeadlessUiHost {
 public:
  CQtUiHost();
  ~CQtUiHost() override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style,
               int keepAnswer) override;
  bool Prompt(const std::string& prompt, const std::string& caption, std::string& value) override;
  bool FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) override;
  bool SetClipboard(const std::map<std::string, std::string>& formats) override;
  bool GetClipboard(const std::string& format, std::string& data) override;
  void ProgressBegin(const std::string& title, const std::string& hint, int64_t total) override;
  bool ProgressStep(int64_t done, const std::string& text) override;
  void ProgressEnd() override;

  // The one host of the process.
  static CQtUiHost& Instance();

  // The dialog that asks for a line of text, as a window library provides it (the suite's
  // own text-input dialog); without one, Qt's input dialog. True with the text on OK.
  using PromptDialog = std::function<bool(QWidget* parent, const std::string& prompt,
                                          const std::string& caption, std::string& value)>;
  static void SetPromptDialog(PromptDialog dialog);

 private:
  bool OnGuiThread() const;
  QProgressDialog* progress_ = nullptr;
  QWidget* DialogParent() const;
  int progressDepth_ = 0;
  int64_t progressTotal_ = 0;
};

// Starts the window session: installs the Qt host when a QApplication exists and no other
// host (a test's recorder) is in force. Runs by itself when the application object of a
// program linking a window library is made; programs may call it again, it does nothing
// twice. True when the Qt host is the one in force afterwards.
extern "C" QUORCTRL_EXPORT bool QuorCtrlStartWindowSession();
