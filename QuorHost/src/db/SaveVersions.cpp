#include <sys/stat.h>

#include <string>

#include "cadhost/AcDbDatabase.h"
#include "platform/Folders.h"

namespace {

bool IsRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the file byte for byte; the copy replaces an older backup (a link planted
// under the backup's name is replaced, never written through).
bool CopyFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return plat::ReadWholeFile(from, bytes) && plat::WriteFileAtomic(to, bytes);
}

// "plan.dxf" keeps its backup as "plan.bak", as the host's users know it.
std::string BackupName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* path, bool bBakAndRename, AcDb::AcDbDwgVersion version,
                                       const SecurityParams* security) {
  if (!path || !*path) return Acad::eInvalidInput;
  if (version < AcDb::kDHL_1015 || version > AcDb::kDHL_CURRENT) return Acad::eInvalidDwgVersion;
  if (security) return Acad::eNotApplicable;
  const std::string file(path);
  // A file someone else saved meanwhile is neither backed up nor replaced.
  std::string why;
  if (cadhostChangedOnDisk(file, why)) {
    setLastFileError("cannot write " + file + ": " + why);
    return Acad::eFileSharingViolation;
  }
  // The old drawing is kept before it is replaced; no backup, no save.
  if (bBakAndRename && IsRegularFile(file) && !CopyFile(file, BackupName(file))) return Acad::eFileAccessErr;
  return saveAs(path, bBakAndRename);
}
