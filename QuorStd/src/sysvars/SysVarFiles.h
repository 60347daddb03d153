#pragma once
// Where the system variables live (not exported).
#include <string>

namespace quorsysvars {

// The user's CAD configuration file and the copy shipped in the install tree.
std::string UserCfgsFile();
std::string ShippedCfgsFile();
// The file reads go to, and the file writes go to (copied from the shipped one first).
std::string ReadSettingFile();
std::string WriteSettingFile();

}  // namespace quorsysvars
