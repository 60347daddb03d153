#pragma once
// Whether a file given to QuorScript goes to the CAD host instead of a window of its own:
// the installation's "OpenExe" choice, the CAD plug-in test and the host command lines.
#include <string>

namespace quorscript {

// 1 when QuorScript opens files itself: the value "OpenExe" under the product key is
// missing, empty or 1. Any other number lets files go to the CAD host.
int IsOpenExeLocal();

// 1 when the install root holds a CAD plug-in folder (a name that starts with "sys", in
// any case, and is longer than that) and the file reads as a script whose current action
// has kind 0. A file that does not read as a script is not a CAD script. An empty root
// means the install root of this installation.
int IsCadScript(const std::string& path, const std::string& root = std::string());

// What a window start does with its file.
enum class StartKind { kEditor = 1, kRunFrame = 2, kImageMenu = 3 };

// The host command line for a start with a file ("" when the start sends none): the
// editor command for the editor, the image-menu command for a ".mni" file, the open
// command otherwise.
std::string HostCommandFor(StartKind kind, const std::string& path);

// Whether the start should be offered to the CAD host before a window opens. A path
// that cannot stand in a quoted host command is never offered.
bool ShouldOfferToHost(StartKind kind, const std::string& path,
                       const std::string& root = std::string());

// Offers the start's file to the CAD host when it should go there: 1 when the host took
// it (nothing opens here), 0 when the file is to open here, the host refused it or no
// host could be reached.
int HandToHost(StartKind kind, const std::string& path, const std::string& root = std::string());

}  // namespace quorscript
