#pragma once
// Showing documents and the files of new ones.
#include <string>

namespace plat::office {

// A fresh path "<documents>/<base>[-n]<ext>" in the user's folder for documents the
// suite shows before they were saved; empty when the folder cannot be made.
std::string ShowFolderPath(const std::string& base, const std::string& ext);
// Opens a saved file with the desktop's program when showing is on; false otherwise.
bool ShowFile(const std::string& path);

}  // namespace plat::office
