/*
 * Switches the locale of the whole process for the lifetime of an object and puts the earlier one
 * back on destruction. Nested scopes must therefore end in reverse order of creation. LC_NUMERIC
 * is forced to "C" at both ends, so an earlier numeric locale is not brought back.
 */
#include "QuorStd/JSetlocale.h"

#include <clocale>

#include "platform/Encoding.h"

namespace {

// Whatever a scope selects, numbers are written and read in the "C" form.
void KeepNumericC() { std::setlocale(LC_NUMERIC, "C"); }

bool IsChineseAlias(const std::string& name) {
  static const char* const kAliases[] = {"chs",
                                         "chinese",
                                         "chinese-simplified",
                                         "chinese_china",
                                         "chinese_china.936",
                                         "chinese (simplified)_china",
                                         "chinese (simplified)_china.936",
                                         ".936",
                                         "zh-cn"};
  const std::string lower = plat::AsciiLower(name);
  for (const char* alias : kAliases)
    if (lower == alias) return true;
  return false;
}

void SetAllCategories(const std::string& name) {
  // The fallback serves only Chinese names that the platform refuses; any other refused name
  // leaves the current locale in place.
  if (std::setlocale(LC_ALL, name.c_str()) == nullptr && IsChineseAlias(name)) {
    // Inside, texts are UTF-8: a code page 936 locale would misread them.
    for (const char* candidate : {"zh_CN.UTF-8", "zh_CN.utf8", "C.UTF-8"})
      if (std::setlocale(LC_ALL, candidate) != nullptr) break;
  }
  KeepNumericC();
}

}  // namespace

JSetlocale::JSetlocale(const std::string& name) {
  // The returned text may be overwritten by the next setlocale call, so it is copied before the
  // switch.
  const char* current = std::setlocale(LC_ALL, nullptr);
  m_saved = current ? current : "C";
  SetAllCategories(name);
}

JSetlocale::~JSetlocale() {
  std::setlocale(LC_ALL, m_saved.c_str());
  KeepNumericC();
}
