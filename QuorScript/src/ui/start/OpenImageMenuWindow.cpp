/*
 * Wraps the image menu's opening so that a failure names the file and still reaches the caller as
 * null.
 */
#include "ui/start/OpenImageMenuWindow.h"

#include <cstdio>

#include "QuorFrame/ui/CDlgImgMenu.h"

namespace quorscript {

QWidget* OpenImageMenuWindow(const std::string& path) {
  CDlgImgMenu* menu = CDlgImgMenu::OpenDlgDoNoModal(nullptr, path, 1);
  if (!menu) std::fprintf(stderr, "QuorScript: %s: the image menu could not be opened\n", path.c_str());
  return menu;
}

}  // namespace quorscript
