#pragma once
// Text typed into the host from outside its command line (a plug-in's window sending a
// command to the main window) waits in the input queue; a window session is told here so
// that it runs it at once instead of when the person next touches the window.
#include <functional>

#include "cadhost/CadHostExport.h"

namespace cadhost {

// The one listener (null: none). The window session sets it and clears it when it goes.
CADHOST_EXPORT void SetTypedTextNotice(std::function<void()> notice);
// Tells the listener, if any, that text was typed.
CADHOST_EXPORT void NoticeTypedText();

}  // namespace cadhost
