#pragma once
// Helpers shared by the file, console and JSON script functions.
#include <string>
#include <vector>

namespace qcfile {

// A path made absolute against the running script's folder, or against the current
// folder when no script file is running. "\" is read as "/".
std::string ScriptPath(const std::string& path);
// A path used as given: "\" read as "/", relative paths against the current folder.
std::string GivenPath(const std::string& path);
// path relative to folder (both absolute, "/" form) with leading "./" removed.
std::string RelativeTo(const std::string& folder, const std::string& path);
// Items joined by "=|=".
std::string JoinList(const std::vector<std::string>& items);
// text split at sep; an empty text gives no item, empty items are kept.
std::vector<std::string> Split(const std::string& text, const std::string& sep);

}  // namespace qcfile
