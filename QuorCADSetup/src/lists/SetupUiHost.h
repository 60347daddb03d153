#pragma once
// Message boxes, questions and file dialogs of the configuration programs as Qt
// windows, while a window session runs; everything else answers as without a window.
#include <QStringList>

#include "platform/UiHooks.h"

class SetupUiHost : public plat::HeadlessUiHost {
 public:
  SetupUiHost();
  ~SetupUiHost() override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style, int keepAnswer) override;
  bool FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) override;
  // "Text (*.txt)|*.txt|All|*.*||" as Qt's name filters: "Text (*.txt) (*.txt)", ...
  static QStringList NameFilters(const std::string& filter);
};
