#pragma once
// The CAD plug-in load list ("Acad.rx"): the modules the CAD loader loads, their labels
// and switches, the product name (flag 100) and the loader module's name (flag 101).
//
// The list ships in the install root, which is read-only; it is written as the user's
// copy in the per-user settings folder (CSTDGlobeInfo::GetRxFilePath) and read from
// that copy once it exists, from the shipped list until then (GetRxFileToRead). Module names are resolved only inside the install tree's
// module folder (GetModulePath), so a list the user can write never names code from
// elsewhere.
#include <string>
#include <vector>

#include "QuorStd/JArxFile.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JArxFileArray : public std::vector<JArxFile> {
 public:
  JArxFileArray() = default;
  JArxFileArray(const JArxFileArray&) = default;
  JArxFileArray& operator=(const JArxFileArray&) = default;
  virtual ~JArxFileArray();

  // Replaces the list with the file's entries. 1 read; 0 failed (a missing file leaves
  // the list as it was and says nothing; a read error shows a message and keeps what was
  // read before it).
  int LoadIni();
  int LoadIni(const std::string& path);
  // Replaces the file with the list, one "key=flag,label" line each. An entry that could
  // not read back as itself (empty key, "=" in the key, a line break anywhere) is
  // refused with a message and nothing is written. 1 written, 0 failed.
  int SaveIni() const;
  int SaveIni(const std::string& path) const;

  // First entry whose key names the module file (letter case ignored); -1 when none.
  int hasFile(const std::string& sFile) const;
  // List index of the nView-th entry shown in the module list (from 0); -1 when none.
  int GetRealPosByView(int nView) const;
  // Key of the first entry with flag 100 (product name) or 101 (loader module).
  std::string GetSoftName() const;
  std::string GetLoadArxName() const;

  // ---- the file, as the module loaders and the global settings object read it ----
  // Appends the module names of every loaded line (keys split at ","). A name that would
  // leave the module folder is left out and named in a message. 1 read; 0 when the file
  // cannot be opened (silently) or a read fails (message).
  static int ReadModuleNames(std::vector<std::string>& names);
  static int ReadModuleNames(const std::string& path, std::vector<std::string>& names);
  // Key of the first line whose flag equals nFlag; "QuorCAD" when there is none or the
  // file cannot be read.
  static std::string ReadSoftName(int nFlag);
  static std::string ReadSoftName(const std::string& path, int nFlag);

  // The install tree's module folder (the folder of the base library's file, ending in
  // "/"), and a module name resolved inside it: empty for a name that is empty, absolute,
  // drive-prefixed or climbs out with "..".
  static std::string GetModuleFolder();
  static std::string GetModulePath(const std::string& sName);
  static std::string GetModulePath(const std::string& sFolder, const std::string& sName);
};
