#pragma once
// The windows QuorScript opens as its main window, in the module the program loads only
// for such starts.
#include <string>

#include "app/CadHandOff.h"

class QWidget;

#define QUORSCRIPTUI_EXPORT __attribute__((visibility("default")))

namespace quorscript {

// Opens and shows the window of a start (an application object must exist): the script
// editor frame with the file, the run frame with the file (or empty), or the image menu.
// Null when no window could be made; the reason is on standard error.
QUORSCRIPTUI_EXPORT QWidget* OpenStartWindow(StartKind kind, const std::string& path);

// Adds the about command to the window's help menu.
QUORSCRIPTUI_EXPORT void AddAboutCommand(QWidget* mainWindow);

}  // namespace quorscript
