#pragma once
// The default message pump of a run: Qt's waiting events on the application's thread.

namespace quorframe {
// Processes waiting events; true when an Esc key press arrived meanwhile. Does nothing
// without an application or off its thread.
bool PumpQtMessages();
}  // namespace quorframe
