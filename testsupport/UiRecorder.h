#pragma once
// The test double of the platform's UI hooks: records every message, question, prompt,
// file dialog, progress report and diagnostic, and answers from queues a test fills.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/UiHooks.h"

namespace plat {

// Records every request and answers from queues the test fills; when a queue is empty
// it answers as the headless host does (without writing anything).
class UiRecorder : public HeadlessUiHost {
 public:
  struct Message {
    std::string text, caption;
    unsigned style;
    int keepAnswer = 0;  // Question's answer that keeps the data; 0 for a MessageBox
  };
  struct PromptCall {
    std::string prompt, caption, initial;
  };
  struct ProgressCall {
    std::string title, hint;
    int64_t total = 0;
    std::vector<int64_t> steps;
    bool ended = false;
  };

  UiRecorder() { echo = false; }
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style,
               int keepAnswer) override;
  bool Prompt(const std::string& prompt, const std::string& caption, std::string& value) override;
  bool FileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) override;
  void ProgressBegin(const std::string& title, const std::string& hint, int64_t total) override;
  bool ProgressStep(int64_t done, const std::string& text) override;
  void ProgressEnd() override;
  void Diagnostic(const std::string& text) override;

  std::vector<Message> messages;
  std::vector<std::string> diagnostics;
  std::vector<PromptCall> prompts;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<ProgressCall> progress;

  std::vector<int> messageAnswers;                 // taken front first
  std::vector<std::pair<bool, std::string>> promptAnswers;
  std::vector<std::pair<bool, std::vector<std::string>>> fileDialogAnswers;
  int64_t cancelProgressAtStep = -1;               // ProgressStep returns false from this call on
};

// Installs a host for the lifetime of the object (tests).
class ScopedUiHost {
 public:
  explicit ScopedUiHost(UiHost* host) { SetUiHost(host); }
  ~ScopedUiHost() { SetUiHost(nullptr); }
  ScopedUiHost(const ScopedUiHost&) = delete;
  ScopedUiHost& operator=(const ScopedUiHost&) = delete;
};

}  // namespace plat
