#pragma once
// Message boxes and questions of the configuration programs as Qt boxes, while a window
// session runs; everything else answers as without a window.
#include "platform/UiHooks.h"

class SetupUiHost : public plat::HeadlessUiHost {
 public:
  SetupUiHost();
  ~SetupUiHost() override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int Question(const std::string& text, const std::string& caption, unsigned style, int keepAnswer) override;
};
