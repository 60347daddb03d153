#pragma once
// The suite's registry access in a few class-level calls: each opens the key it needs,
// does its work and closes the key again, so callers hold no handles. Results are the
// registry status numbers (0 success). The view flag (1: the 64-bit view) is accepted;
// this registry has a single view.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"
#include "platform/Registry.h"

class QUORSTD_EXPORT CReg {
 public:
  // Creates the key when missing and stores a text (REG_SZ) or 32-bit integer
  // (REG_DWORD) value; an empty value name is the key's default value.
  static std::int32_t SetValue(plat::HKEY root, const std::string& keyPath,
                               const std::string& value, const std::string& valueName,
                               int view64 = 0);
  static std::int32_t SetValue(plat::HKEY root, const std::string& keyPath, std::int32_t value,
                               const std::string& valueName, int view64 = 0);
  // Creates the key when missing, then deletes the value.
  static std::int32_t DelValue(plat::HKEY root, const std::string& keyPath,
                               const std::string& valueName, int view64 = 0);
  // Reads a value as text: a REG_DWORD as its signed decimal, a REG_QWORD as its
  // decimal, other types as their text up to the first terminator. Values longer than
  // 260 characters fail with ERROR_MORE_DATA; value is untouched on failure.
  static std::int32_t QueryValueEx(plat::HKEY root, const std::string& keyPath,
                                   const std::string& valueName, std::string& value, int view64 = 0,
                                   std::uint32_t* type = nullptr);
  // 1 with the sub-key names in sorted order (the list stops before a name of 128
  // characters or more), 0 when the key cannot be opened (names untouched).
  static std::int32_t enumKeyName(plat::HKEY root, const std::string& keyPath,
                                  std::vector<std::string>& names, int view64 = 0);
  // Deletes the key and every key below it. An empty path (the hive itself) is refused
  // with ERROR_INVALID_PARAMETER.
  static std::int32_t DelTreeKey(plat::HKEY root, const std::string& keyPath, int view64 = 0);
};
