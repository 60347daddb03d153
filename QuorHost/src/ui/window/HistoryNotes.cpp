/*
 * Puts itself in as the platform layer's UI host for as long as it lives, so that diagnostics land
 * in the host's message stream. Dialogs, clipboard and progress calls go unchanged to the UI host
 * that was current before, and their results come back as they are. That earlier host is held by
 * pointer and not owned, so it must outlive this object.
 */
#include "cadhost/ui/HistoryNotes.h"

#include <QCoreApplication>
#include <QThread>

#include "cadhost/CadHost.h"

namespace cadhost {

// before_ has to be read ahead of SetUiHost: taken afterwards it would be this object, and each
// forwarded call would recurse without end.
HistoryNotes::HistoryNotes(Host& host) : host_(host), before_(&plat::Ui()) { plat::SetUiHost(this); }

HistoryNotes::~HistoryNotes() {
  // Puts the earlier one back only while this object is still current, so a UI host installed
  // later stays in place.
  if (&plat::Ui() == this) plat::SetUiHost(before_);
}

int HistoryNotes::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  return before_->MessageBox(text, caption, style);
}
int HistoryNotes::Question(const std::string& text, const std::string& caption, unsigned style, int keepAnswer) {
  return before_->Question(text, caption, style, keepAnswer);
}
bool HistoryNotes::Prompt(const std::string& prompt, const std::string& caption, std::string& value) {
  return before_->Prompt(prompt, caption, value);
}
bool HistoryNotes::FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) {
  return before_->FileDialog(req, chosen);
}
bool HistoryNotes::SetClipboard(const std::map<std::string, std::string>& formats) {
  return before_->SetClipboard(formats);
}
bool HistoryNotes::GetClipboard(const std::string& format, std::string& data) {
  return before_->GetClipboard(format, data);
}
void HistoryNotes::ProgressBegin(const std::string& title, const std::string& hint, int64_t total) {
  before_->ProgressBegin(title, hint, total);
}
bool HistoryNotes::ProgressStep(int64_t done, const std::string& text) { return before_->ProgressStep(done, text); }
void HistoryNotes::ProgressEnd() { before_->ProgressEnd(); }

void HistoryNotes::Diagnostic(const std::string& text) {
  // The history is the window's: a worker thread's note goes where it went before.
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return before_->Diagnostic(text);
  host_.Message(text);
}

}  // namespace cadhost
