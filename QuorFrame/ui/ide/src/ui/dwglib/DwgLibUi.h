#pragma once
// What the drawing-library views share: the item role that carries a file's path and
// the warning box.
#include <string>

#include <Qt>

#include "QuorFrame/ui/CViewBmp.h"
#include "platform/UiHooks.h"

namespace dwglibui {

constexpr int kPathRole = Qt::UserRole + 1;

inline void Warn(const std::string& text) {
  plat::Ui().MessageBox(text, CViewBmp::kCaption, plat::MB_OK | plat::MB_ICONWARNING);
}

}  // namespace dwglibui
