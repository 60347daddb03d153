#pragma once
// The window in which the desktop's program shows the running spreadsheet's workbook:
// found by the workbook's file name in a top-level window's title, and brought forward.
#include <QRect>
#include <cstdint>
#include <string>

namespace sheetwin {

struct Found {
  std::uint32_t id = 0;  // 0: none
  QRect frame;           // on the screen
};

// The top-level window whose title holds fileName; none without an X display.
Found FindWindowShowing(const std::string& fileName);
// Raises the window, hands it the keyboard and asks the window manager to activate it.
void BringForward(std::uint32_t id);
// The file name of the running spreadsheet's active workbook; empty when none runs.
std::string RunningBookName();

}  // namespace sheetwin
