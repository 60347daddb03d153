#include "platform/UiHooks.h"

#include <cstdio>

namespace plat {

UiHost::~UiHost() = default;

void UiHost::Diagnostic(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

int UiHost::Question(const std::string& text, const std::string& caption, unsigned style,
                     int /*keepAnswer*/) {
  return MessageBox(text, caption, style);
}

int DefaultButtonOf(unsigned style) {
  unsigned kind = style & 0xF;
  int pick = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
  static const int buttons[][3] = {
      {IDOK, IDOK, IDOK},             {IDOK, IDCANCEL, IDCANCEL},
      {IDABORT, IDRETRY, IDIGNORE},   {IDYES, IDNO, IDCANCEL},
      {IDYES, IDNO, IDNO},            {IDRETRY, IDCANCEL, IDCANCEL},
  };
  if (kind > 5) return IDOK;
  return buttons[kind][pick];
}

int HeadlessUiHost::MessageBox(const std::string& text, const std::string& caption,
                               unsigned style) {
  if (echo) std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  return DefaultButtonOf(style);
}

int HeadlessUiHost::Question(const std::string& text, const std::string& caption,
                             unsigned /*style*/, int keepAnswer) {
  if (echo)
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  return keepAnswer;
}

bool HeadlessUiHost::Prompt(const std::string& prompt, const std::string& caption, std::string&) {
  if (echo) std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", prompt.c_str());
  return false;
}

bool HeadlessUiHost::FileDialog(const FileDialogRequest& req, std::vector<std::string>& chosen) {
  if (echo && !req.title.empty()) std::fprintf(stderr, "%s\n", req.title.c_str());
  chosen.clear();
  return false;
}

bool HeadlessUiHost::SetClipboard(const std::map<std::string, std::string>& formats) {
  clipboard_ = formats;
  return true;
}

bool HeadlessUiHost::GetClipboard(const std::string& format, std::string& data) {
  auto it = clipboard_.find(format);
  if (it == clipboard_.end()) return false;
  data = it->second;
  return true;
}

void HeadlessUiHost::ProgressBegin(const std::string&, const std::string&, int64_t) {}
bool HeadlessUiHost::ProgressStep(int64_t, const std::string&) { return true; }
void HeadlessUiHost::ProgressEnd() {}

void HeadlessUiHost::Diagnostic(const std::string& text) {
  if (echo) std::fprintf(stderr, "%s\n", text.c_str());
}

namespace {
HeadlessUiHost& Headless() {
  static HeadlessUiHost host;
  return host;
}
UiHost* g_host = nullptr;
}  // namespace

UiHost& Ui() { return g_host ? *g_host : Headless(); }
void SetUiHost(UiHost* host) { g_host = host; }

ProgressScope::ProgressScope(const std::string& title, int64_t total) {
  Ui().ProgressBegin(title, kProgressHint, total);
}

ProgressScope::~ProgressScope() { Ui().ProgressEnd(); }

bool ProgressScope::Step(int64_t done, const std::string& text, int64_t every) {
  if (cancelled_) return false;
  if (every <= 1 || done % every == 0) cancelled_ = !Ui().ProgressStep(done, text);
  return !cancelled_;
}

}  // namespace plat
