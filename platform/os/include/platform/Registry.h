#pragma once
// The registry of the suite, kept in one file under the per-user settings folder
// ("registry.xml"): hives, keys (names compared without regard to letter case, sub-keys
// listed in sorted order), typed values, and the Windows status numbers as results.
// Every change is a read-modify-write of the file under a lock shared by all processes
// (flock on "registry.lock" beside it) and reaches the disk through a temporary file
// renamed over the old one. There is one view: the 64-bit view flags are accepted and
// change nothing.
//
// Key paths use "\" between steps ("/" is an ordinary character of a key name, as in
// MIME type keys). Text data is UTF-8.
#include <cstdint>
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

struct RegKeyHandle;
using HKEY = RegKeyHandle*;

// The predefined roots. They are always open and closing them does nothing.
PLATFORM_EXPORT extern HKEY const HKEY_CLASSES_ROOT;
PLATFORM_EXPORT extern HKEY const HKEY_CURRENT_USER;
PLATFORM_EXPORT extern HKEY const HKEY_LOCAL_MACHINE;
PLATFORM_EXPORT extern HKEY const HKEY_USERS;
PLATFORM_EXPORT extern HKEY const HKEY_CURRENT_CONFIG;

// Status numbers, as the Windows registry returns them.
enum : std::int32_t {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_BAD_PATHNAME = 161,
  ERROR_MORE_DATA = 234,
  ERROR_NO_MORE_ITEMS = 259,
  ERROR_CANTWRITE = 1013,
  ERROR_KEY_DELETED = 1018,
  ERROR_REGISTRY_CORRUPT = 1015,
};

// Value types.
enum : std::uint32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_DWORD_BIG_ENDIAN = 5,
  REG_LINK = 6,
  REG_MULTI_SZ = 7,
  REG_QWORD = 11,
};

// Access rights.
enum : std::uint32_t {
  KEY_QUERY_VALUE = 0x0001,
  KEY_SET_VALUE = 0x0002,
  KEY_CREATE_SUB_KEY = 0x0004,
  KEY_ENUMERATE_SUB_KEYS = 0x0008,
  KEY_NOTIFY = 0x0010,
  KEY_CREATE_LINK = 0x0020,
  KEY_WOW64_64KEY = 0x0100,
  KEY_WOW64_32KEY = 0x0200,
  KEY_DELETE = 0x10000,
  KEY_READ = 0x20019,
  KEY_WRITE = 0x20006,
  KEY_ALL_ACCESS = 0xF003F,
};

// Creation options and dispositions.
enum : std::uint32_t {
  REG_OPTION_NON_VOLATILE = 0,
  REG_CREATED_NEW_KEY = 1,
  REG_OPENED_EXISTING_KEY = 2,
};

// Opens subKey below root, creating every missing key on the way (the parent must
// allow KEY_CREATE_SUB_KEY for that). disposition, when given, tells which happened.
PLATFORM_EXPORT std::int32_t RegCreateKeyEx(HKEY root, const char* subKey, std::uint32_t options,
                                            std::uint32_t access, HKEY* result,
                                            std::uint32_t* disposition = nullptr);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing. An empty or null
// subKey opens root again.
PLATFORM_EXPORT std::int32_t RegOpenKeyEx(HKEY root, const char* subKey, std::uint32_t options,
                                          std::uint32_t access, HKEY* result);
PLATFORM_EXPORT std::int32_t RegCloseKey(HKEY key);

// Stores size bytes of data under name (null or empty: the key's default value).
// REG_DWORD takes exactly 4 bytes and REG_QWORD 8, in the machine's byte order.
PLATFORM_EXPORT std::int32_t RegSetValueEx(HKEY key, const char* name, std::uint32_t type,
                                           const void* data, std::uint32_t size);
// Reads a value. With data null, *size receives the bytes needed; with a buffer too
// small, *size receives them too and ERROR_MORE_DATA is returned (data untouched).
PLATFORM_EXPORT std::int32_t RegQueryValueEx(HKEY key, const char* name, std::uint32_t* type,
                                             void* data, std::uint32_t* size);
PLATFORM_EXPORT std::int32_t RegDeleteValue(HKEY key, const char* name);

// Sub-key name at index in sorted order. *nameSize holds the buffer's size in bytes and
// receives the name's length without its terminator; ERROR_MORE_DATA when the name and
// its terminator do not fit, ERROR_NO_MORE_ITEMS past the last one.
PLATFORM_EXPORT std::int32_t RegEnumKeyEx(HKEY key, std::uint32_t index, char* name,
                                          std::uint32_t* nameSize);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has some).
PLATFORM_EXPORT std::int32_t RegDeleteKey(HKEY key, const char* subKey);

// The registry file and its lock file.
PLATFORM_EXPORT std::string RegistryFilePath();

}  // namespace plat
