#pragma once
// The load list "Acad.rx" as the loader reads it: the module names of its switched-on
// lines, in order, with the names it refuses. Lines are read the way the suite's own
// list class reads them (one parser and one rule for "switched on"); the file may be
// UTF-8 or code page 936.
#include <string>
#include <vector>

namespace loadquorcad {

struct LoadList {
  enum class Result { kRead, kMissing, kDamaged };
  Result result = Result::kMissing;
  // What went wrong, for the command line ("" when read).
  std::string problem;
  std::vector<std::string> names;
  // Names that would reach outside the plug-in folders, each with its reason.
  std::vector<std::string> refused;
};

// Reads the list file. A missing or damaged file gives no names at all: a list that
// cannot be read whole loads nothing of it.
LoadList ReadLoadList(const std::string& path);

// Why a module name of the list is refused ("" when it may be loaded): a name is a file
// of the plug-in folders, so it holds no quote, no "..", no absolute or drive path.
std::string RefusalOf(const std::string& name);

// The kind of a module name by its extension: what the loader does with it.
enum class ModuleKind { kModule, kVba, kDotNet, kLisp };
ModuleKind KindOf(const std::string& name);

}  // namespace loadquorcad
