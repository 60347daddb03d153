#pragma once
// What the plug-in's three script windows share: the hand-over to the host's command
// line, the pre-run hook, the temporary copy's removal and the write-back of a script
// into the drawing it re-edits.
#include <string>

#include "QuorFrame/JScript.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"

class QWidget;

namespace qcwnd __attribute__((visibility("default"))) {

// The command the windows hand a preview import's selection to (the host reads input
// from the drawing only in a command), and its group.
inline constexpr const char* kPreviewImportCommand = "QC_PREVIEW_IMPORT";
inline constexpr const char* kWindowCommandGroup = "QR_QUORCODE_UI";
// The preview import of the window whose key is parameter 0.
void PreviewImportCommand();

// The windows' show command: 0 hides, 9 restores from minimised, anything else shows;
// a shown window comes to the front.
void ShowAs(QWidget* window, int command);
// The host's main window, the parent of every script window; null without one.
QWidget* HostWindow();
// Types the command into the host (Esc first) and has the host read it once the
// sending handler has returned.
void SendCommand(const std::string& name);
// A command waiting for input is cancelled before a window runs a script or goes.
void PreRunHook();
// The window's temporary copy of a picked script goes with the window: only a copy the
// plug-in made (in its private temporary folder), never a path a drawing named.
void DropTemporary(int editFlag, const std::string& path);
// Writes the script into the drawing it was drawn as: the stamp on plain entities, or
// the script custom entity's own script (at the action). The custom entity's script
// then names file with the temporary suffix taken off, or runPath when file is the
// plug-in's own temporary copy. 1 always: a missing entity leaves nothing to write.
int WriteBack(const JScript& script, const AcArray<AcDbObjectId>& ids, int action,
              const std::string& file, const std::string& runPath);
// True for a temporary copy the plug-in made of a picked script.
bool IsOwnTemporary(const std::string& path);
// Lets the user select entities in the drawing and makes them the script's preview
// (in a command);
// false when nothing was selected (the script is unchanged then).
bool TakePreviewFromDrawing(JScript& script);

}  // namespace qcwnd
