#pragma once
// Text values of the suite's registry store as the configuration programs need them:
// a read tells "missing" apart from "could not be read", so that a caller never writes
// back a list it failed to read.
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace setupreg {

enum class Read { Ok, Missing, Failed };

// The whole text value, however long. text is emptied first on every path.
Read QueryText(plat::HKEY root, const std::string& key, const char* name, std::string& text);
bool SetText(plat::HKEY root, const std::string& key, const char* name, const std::string& text);
bool SetDword(plat::HKEY root, const std::string& key, const char* name, unsigned value);
bool DeleteValue(plat::HKEY root, const std::string& key, const char* name);
// Deletes the key and everything below it; true when it is gone afterwards.
bool DeleteTree(plat::HKEY root, const std::string& key);
// Sub-key names in the store's order; false when the key cannot be opened or listed.
bool SubKeys(plat::HKEY root, const std::string& key, std::vector<std::string>& names);
bool KeyExists(plat::HKEY root, const std::string& key);

// ";"-separated folder lists (TRUSTEDPATHS).
std::vector<std::string> SplitList(const std::string& text);
std::string JoinList(const std::vector<std::string>& items);

}  // namespace setupreg
