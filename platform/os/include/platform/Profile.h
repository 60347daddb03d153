#pragma once
// Section/key settings files ("ini" files) with the behaviour of the Windows
// private-profile calls: sections and keys match without regard to letter case, the
// first match wins, key names and values are read with their blanks trimmed (and a
// value's enclosing quotes removed), and a write keeps every other line of the file
// (comments, blank lines, unknown lines) as it was.
//
// Files are read as UTF-8, UTF-16 with a byte-order mark, or code page 936 (text that
// is not valid UTF-8), and written back in the encoding they had; a code page 936 file
// that is given text the code page cannot hold becomes UTF-8 rather than losing it.
// New files are UTF-8 with CR LF line ends, existing files keep theirs. Writes go to a
// temporary file renamed over the old one. A parsed file is cached and reused until
// the file changes on disk.
//
// A settings file costs a small multiple of its size to read however it is made (a file
// of millions of empty lines or sections included), and one larger than any settings
// file (16 MB) is not read at all: its reads give their defaults and writes fail,
// leaving it as it was; so do writes to a file in no encoding above, whose bytes a
// rewrite would not keep. A file that is damaged (bytes no text holds, or in no encoding
// above) or too large is said once a process through the diagnostic hook.
//
// A file name without a folder refers to the per-user settings folder. Names and
// values that would break the line structure (line breaks; "=" or a leading "[" or
// ";" in a key) are refused.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// Copies the value of key in section into buffer (at most size - 1 bytes, cut at a
// character boundary, always terminated) and returns the bytes copied. An absent file,
// section or key copies def (nullptr: empty) without its trailing blanks.
// With key == nullptr the buffer receives the key names of the section, with
// section == nullptr the section names of the file, each terminated, the list ended by
// a second terminator; a list that does not fit is cut and size - 2 is returned.
PLATFORM_EXPORT std::uint32_t GetPrivateProfileString(const char* section, const char* key,
                                                      const char* def, char* buffer,
                                                      std::uint32_t size, const char* file);

// The leading decimal integer of the value (blanks skipped, optional sign); def when
// the key is absent or its value is empty, 0 when the value has no leading number.
PLATFORM_EXPORT std::uint32_t GetPrivateProfileInt(const char* section, const char* key, int def,
                                                   const char* file);

// The entries of the section as "key=value" texts, each terminated, the list ended by a
// second terminator; returns the bytes copied without the last terminator, or size - 2
// when the list was cut.
PLATFORM_EXPORT std::uint32_t GetPrivateProfileSection(const char* section, char* buffer,
                                                       std::uint32_t size, const char* file);

// The section names of the file in the same list form.
PLATFORM_EXPORT std::uint32_t GetPrivateProfileSectionNames(char* buffer, std::uint32_t size,
                                                            const char* file);

// Sets key in section to value, adding the key at the end of its section and the
// section at the end of the file, creating the file when needed. value == nullptr
// deletes the key, key == nullptr deletes the section (both succeed when there is
// nothing to delete, and then leave the file alone). With section, key and value all
// nullptr the cached copy of the file is dropped. Returns non-zero on success and 0
// when the file cannot be written or a name or value is refused.
PLATFORM_EXPORT int WritePrivateProfileString(const char* section, const char* key,
                                              const char* value, const char* file);

// ---- whole-value forms used by the settings classes (no buffer limits) ----

// The value of key in section, as GetPrivateProfileString reads it. False (value
// untouched) when the file, the section or the key is absent.
PLATFORM_EXPORT bool ReadProfileString(const std::string& file, const std::string& section,
                                       const std::string& key, std::string& value);
PLATFORM_EXPORT std::vector<std::string> ProfileSectionNames(const std::string& file);
PLATFORM_EXPORT std::vector<std::string> ProfileKeyNames(const std::string& file,
                                                         const std::string& section);

// The lines of the file as the calls above read them (UTF-8, without their line ends),
// from the same cached parse: a reader checking a file's lines reads it no more often
// than its values. False (lines empty) when the file is absent or cannot be read.
PLATFORM_EXPORT bool ProfileLines(const std::string& file, std::vector<std::string>& lines);
// The same lines handed to visit one at a time, without a copy of the file's text.
PLATFORM_EXPORT bool VisitProfileLines(const std::string& file,
                                       const std::function<void(std::string_view)>& visit);

// Sets several keys of one section with a single rewrite of the file. Same results as
// WritePrivateProfileString.
PLATFORM_EXPORT int WriteProfileStrings(
    const std::string& file, const std::string& section,
    const std::vector<std::pair<std::string, std::string>>& entries);

// Removes every section matching section (key == nullptr) or every entry matching key
// in every section matching section, with the lines inside a removed section. Returns
// the number of sections or entries removed (the file is rewritten only when that is
// above 0), or -1 when the file cannot be read or written.
PLATFORM_EXPORT int RemoveProfileEntries(const std::string& file, const std::string& section,
                                         const char* key);

// The path a profile file name refers to ("\" taken as "/", a bare name placed in the
// per-user settings folder).
PLATFORM_EXPORT std::string ProfilePath(const std::string& file);

}  // namespace plat
