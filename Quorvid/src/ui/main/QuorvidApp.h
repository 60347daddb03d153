#pragma once
// The windowed start of Quorvid: the application object, the main frame and its
// documents, and what is released at exit.
#include <string>
#include <vector>

namespace quorvid {

// Opens the main frame with the files as documents and runs until it closes; the exit
// status (3 when no window can be opened).
int RunWithWindow(int argc, char** argv, const std::vector<std::string>& files);

}  // namespace quorvid
