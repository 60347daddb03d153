#pragma once
// Showing documents and the files of new ones.
#include <functional>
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
// Shows a workbook or document: one without a file of its own is first saved into the
// documents folder (and the run told where), one with unsaved changes is saved; one
// that cannot be saved is not shown. saveAs saves the package to a path and gives its
// full name, or an empty text when it failed.
void ShowPackage(const std::string& fullName, const std::string& newName, bool saved, const char* noun,
                 const char* ext, const std::function<std::string(const std::string&)>& saveAs);

}  // namespace plat::office
