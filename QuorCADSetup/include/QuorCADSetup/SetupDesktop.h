#pragma once
// What QuorCADSetup puts into the user's desktop: the package fonts (shape fonts into
// the folder the host's text engine reads first, TrueType faces into the user's font
// folder, where fontconfig finds them) and the script and menu file types (a desktop
// entry and a MIME type each in the user's data folder, the default application in the
// user's mimeapps.list). Nothing here needs more rights than the user has.
#include <string>
#include <vector>

namespace setupdesk {

// $XDG_DATA_HOME, else ~/.local/share; $XDG_CONFIG_HOME, else ~/.config (no "/" at the end).
std::string UserDataHome();
std::string UserConfigHome();
// The user's font folder, ending in "/".
std::string UserFontFolder();

// Copies each "*.shx" file of shxFolder into shxTarget and each "*.ttf" file of
// ttfFolder into ttfTarget, when the target has no file of that name (subfolders are
// not searched, links not followed). A copy is written beside its target and renamed
// into place. The names copied go to copied, the failures (name and reason) to failed.
void CopyFonts(const std::string& shxFolder, const std::string& shxTarget, const std::string& ttfFolder,
               const std::string& ttfTarget, std::vector<std::string>& copied, std::vector<std::string>& failed);

// One file type handed to the script program.
struct FileType {
  const char* ext;       // ".qcf"
  const char* mime;      // "application/x-quorvid-qcf"
  const char* comment;   // the type's name
  const char* entry;     // desktop entry file name
};
const FileType& QcfType();
const FileType& MniType();

// The Exec line that starts program with args and then the opened file (%f), each
// quoted as the desktop entry format asks.
std::string ExecLine(const std::string& program, const std::vector<std::string>& args);

// Writes the type's desktop entry, MIME type and default application; the MIME and
// desktop databases of the user's folders are brought up to date when their tools are
// there. False (why gets the reason) when a file could not be written.
bool Associate(const FileType& type, const std::string& program, const std::vector<std::string>& args,
               std::string& why);
// Removes what Associate wrote: the entry, the MIME file and only those default lines
// that name this entry. Other lines of mimeapps.list stay byte for byte.
bool Dissociate(const FileType& type, std::string& why);

// mimeapps.list with the default of mime set to entry, or (set false) without the
// default lines that name entry alone; every other line kept as it was.
std::string EditMimeApps(const std::string& text, const std::string& mime, const std::string& entry, bool set);

}  // namespace setupdesk
