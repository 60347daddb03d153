/*
 * Notes each UI request in a list and answers it at once, so code that would open a dialog runs
 * through in a test. Each answer is taken from the front of its queue and removed; MessageBox and
 * Question share one queue, so their answers must be queued in the order the calls come.
 */
#include "UiRecorder.h"

namespace plat {

int UiRecorder::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  messages.push_back({text, caption, style, 0});
  if (messageAnswers.empty()) return DefaultButtonOf(style);
  int a = messageAnswers.front();
  messageAnswers.erase(messageAnswers.begin());
  return a;
}

int UiRecorder::Question(const std::string& text, const std::string& caption, unsigned style,
                         int keepAnswer) {
  messages.push_back({text, caption, style, keepAnswer});
  if (messageAnswers.empty()) return keepAnswer;
  int a = messageAnswers.front();
  messageAnswers.erase(messageAnswers.begin());
  return a;
}

bool UiRecorder::Prompt(const std::string& prompt, const std::string& caption, std::string& value) {
  // Recorded before value can be overwritten, so the entry keeps the text the prompt started with.
  prompts.push_back({prompt, caption, value});
  if (promptAnswers.empty()) return false;
  auto a = promptAnswers.front();
  promptAnswers.erase(promptAnswers.begin());
  if (a.first) value = a.second;
  return a.first;
}

bool UiRecorder::FileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) {
  fileDialogs.push_back(req);
  // Cleared first, so a cancelled dialog leaves no earlier choice behind.
  chosen.clear();
  if (fileDialogAnswers.empty()) return false;
  auto a = fileDialogAnswers.front();
  fileDialogAnswers.erase(fileDialogAnswers.begin());
  if (a.first) chosen = a.second;
  return a.first;
}

void UiRecorder::ProgressBegin(const std::string& title, const std::string& hint, int64_t total) {
  progress.push_back({title, hint, total, {}, false});
}

bool UiRecorder::ProgressStep(int64_t done, const std::string&) {
  if (progress.empty()) progress.push_back({});
  auto& p = progress.back();
  p.steps.push_back(done);
  // The current step is already counted: with a limit of 2 the first two calls return true and the
  // third returns false. A negative limit never cancels.
  return !(cancelProgressAtStep >= 0 && static_cast<int64_t>(p.steps.size()) > cancelProgressAtStep);
}

void UiRecorder::ProgressEnd() {
  if (!progress.empty()) progress.back().ended = true;
}

void UiRecorder::Diagnostic(const std::string& text) { diagnostics.push_back(text); }

}  // namespace plat
