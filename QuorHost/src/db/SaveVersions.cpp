#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "DatabaseFiles.h"
#include "cadhost/AcDbDatabase.h"
#include "platform/Folders.h"

namespace {

bool IsRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the file byte for byte, a piece at a time, so a large drawing is not held
// whole; the copy replaces an older backup (a link planted under the backup's name is
// replaced, never written through).
bool CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::string tmp;
  const int out = plat::OpenTempBeside(to, tmp);
  if (out < 0) {
    ::close(in);
    return false;
  }
  std::vector<char> buf(size_t{1} << 20);
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !plat::WriteAllTo(out, buf.data(), static_cast<size_t>(n)))) {
      const int err = errno;
      ::close(in);
      plat::AbandonTempBeside(out, tmp);
      errno = err;
      return false;
    }
    if (n == 0) break;
  }
  ::close(in);
  return plat::CommitTempBeside(out, tmp, to);
}

// "plan.dxf" keeps its backup as "plan.bak", as the host's users know it.
std::string BackupName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

// The DXF version of a drawing format (0 for one the host does not write).
int DxfVersionOf(AcDb::AcDbDwgVersion v) {
  switch (v) {
    case AcDb::kDHL_1015: return 14;
    case AcDb::kDHL_1800: return 15;
    case AcDb::kDHL_1021: return 16;
    case AcDb::kDHL_1024: return 17;
    case AcDb::kDHL_1027: return 18;
    case AcDb::kDHL_1032: return 19;
    default: return 0;
  }
}

// Before a save over file: a file someone else saved meanwhile is neither backed up nor
// replaced, and the old drawing is kept before it is replaced (no backup, no save).
Acad::ErrorStatus ReadyToReplace(AcDbDatabase& db, const std::string& file, bool backup) {
  std::string why;
  if (db.cadhostChangedOnDisk(file, why)) {
    db.setLastFileError("cannot write " + file + ": " + why);
    return Acad::eFileSharingViolation;
  }
  if (backup && IsRegularFile(file) && !CopyFile(file, BackupName(file))) return Acad::eFileAccessErr;
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* path, bool bBakAndRename) {
  if (!path || !*path) return Acad::eInvalidInput;
  const std::string file(path);
  if (const Acad::ErrorStatus ready = ReadyToReplace(*this, file, bBakAndRename); ready != Acad::eOk) return ready;
  Acad::ErrorStatus es = dxfOut(path);
  if (es == Acad::eOk) {
    m_filename = file;
    cadhostMarkFile(file);
  }
  return es;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* path, bool bBakAndRename, AcDb::AcDbDwgVersion version,
                                       const SecurityParams* security) {
  if (!path || !*path) return Acad::eInvalidInput;
  const int dxfVersion = DxfVersionOf(version);
  if (!dxfVersion) return Acad::eInvalidDwgVersion;
  if (security) return Acad::eNotApplicable;
  const std::string file(path);
  if (const Acad::ErrorStatus ready = ReadyToReplace(*this, file, bBakAndRename); ready != Acad::eOk) return ready;
  std::string error;
  const Acad::ErrorStatus es = cadhostWriteDxf(this, file, error, dxfVersion);
  m_fileError = es == Acad::eOk ? std::string() : error;
  if (es == Acad::eOk) {
    m_filename = file;
    cadhostMarkFile(file);
  }
  return es;
}
