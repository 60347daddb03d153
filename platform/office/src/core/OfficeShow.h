#pragma once
// Showing documents and the files of new ones.
#include <string>

namespace plat::office {

// A fresh path "<documents>/<base>[-n]<ext>" in the user's folder for documents the
// suite shows before they were saved, reserved by creating it empty; empty when no
// name can be had.
std::string ShowFolderPath(const std::string& base, const std::string& ext);
// Tells the run where a shown document that had no file of its own was saved.
void ReportShownSave(const std::string& what, const std::string& path);
// Opens a saved file with the desktop's program when showing is on; false otherwise.
bool ShowFile(const std::string& path);

}  // namespace plat::office
