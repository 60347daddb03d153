#pragma once
// Number text shared by the settings classes: written in the "C" form whatever the
// locale, doubles in the shortest text that reads back to the same value.
#include <string>
#include <string_view>

namespace quorstd::settings {

std::string FormatInt(int value);
std::string FormatDouble(double value);
double LeadingDouble(std::string_view text);
// Folder part of a path ("\" taken as "/"); empty when there is none.
std::string FolderOf(const std::string& path);
// XML element and attribute names: a letter, "_" or ":" first, then also digits, "-"
// and "."; bytes of non-ASCII characters are taken as letters.
bool IsXmlName(const std::string& s);

}  // namespace quorstd::settings
