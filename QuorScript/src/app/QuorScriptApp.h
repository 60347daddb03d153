#pragma once
// The stand-alone script program: its command line and the starts that need no window
// (a run with /pt, the class menu with /dde). Starts that open a window load the window
// module, and with it the widget libraries, only then.
#include <string>
#include <vector>

namespace quorscript {

struct CommandLine {
  enum Shell { kNothing, kPrint, kPrintTo, kDde, kHelp };
  Shell shell = kNothing;
  std::string file;                // first argument that is not a switch
  std::string printer;             // second one after /pt: the code file
  std::string ddeText;             // everything after /dde, as given
  std::vector<std::string> extra;  // arguments beyond those
  std::string unknown;             // the first "-word" that is no switch of the program
};

// Switch words are "p", "pt" and "dde" after "/" or "-" (letter case ignored), and
// "--help", "-h" and "/?"; any other argument that starts with "/" is a path, one that
// starts with "-" an unknown switch.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// An absolute path unchanged; a relative one found in the current folder, else in the
// program folder (when it exists in neither, the current folder's path).
std::string ResolveArgument(const std::string& arg);

// Runs the code file as the script's current action without a window. Printed text
// streams to standard output, errors go to standard error (a file that cannot be read
// as one plain line naming it). 0 ran; 1 failed or was cancelled; 4 a file is missing or
// cannot be read.
int RunWithoutWindow(const std::string& scriptPath, const std::string& codePath);

// Builds the CAD host's class menu from the ".mni" and ".qcf" files of a source folder
// that also exist in the target folder ("source|target", or one folder for both). The
// exit status: 0 done (also when no file has a counterpart), 2 no source, 4 a folder that
// does not exist.
int BuildClassMenu(const std::string& text);

// A start that opens a window: the script editor (/p), the image menu (".mni"), the run
// frame (any other file, or none), unless the CAD host takes the file. 4 for a missing
// file, 3 when no window can be opened; otherwise the window session's status.
int StartWithWindow(const CommandLine& cl);

// The whole program; returns the exit status.
int Main(const std::vector<std::string>& args);

}  // namespace quorscript
