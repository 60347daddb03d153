#pragma once
// The notes library code writes while the host window's session starts, reads its
// drawing and draws it (a shape font that is not installed, a record passed over) are
// messages of the host: shown in the window's history as well as where messages went
// before (standard error). Everything else goes to the hooks in force when it was made,
// which it puts back when it goes.
#include <map>
#include <string>
#include <vector>

#include "cadhost/ui/CadHostUiExport.h"
#include "platform/UiHooks.h"

namespace cadhost {

class Host;

class CADHOSTUI_EXPORT HistoryNotes final : public plat::UiHost {
 public:
  explicit HistoryNotes(Host& host);
  ~HistoryNotes() override;
  HistoryNotes(const HistoryNotes&) = delete;
  HistoryNotes& operator=(const HistoryNotes&) = delete;

  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style, int keepAnswer) override;
  bool Prompt(const std::string& prompt, const std::string& caption, std::string& value) override;
  bool FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) override;
  bool SetClipboard(const std::map<std::string, std::string>& formats) override;
  bool GetClipboard(const std::string& format, std::string& data) override;
  void ProgressBegin(const std::string& title, const std::string& hint, int64_t total) override;
  bool ProgressStep(int64_t done, const std::string& text) override;
  void ProgressEnd() override;
  void Diagnostic(const std::string& text) override;

 private:
  Host& host_;
  plat::UiHost* before_;
};

}  // namespace cadhost
