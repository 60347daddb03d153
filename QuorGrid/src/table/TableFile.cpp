// Writing and reading the table model's files behind the suite's 40-byte header.
#include "TableFile.h"

#include <cstring>
#include <exception>

#include "QuorStd/CStringOpr.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace quorgrid {

bool IsKind(const std::string& bytes, const FileKind& kind) {
  // The size is tested first because memcmp would read past the end of a file shorter than six
  // bytes.
  return bytes.size() >= sizeof kind.bytes && std::memcmp(bytes.data(), kind.bytes, sizeof kind.bytes) == 0;
}

int SaveRecordFile(const std::string& sPath, const FileKind& kind,
                   const std::function<int(plat::CArchive&)>& body) {
  if (sPath.empty()) return 0;
  std::string bytes;
  try {
    plat::CMemFile file;
    {
      plat::CArchive ar(&file, plat::CArchive::store);
      // The zero fill defines the 34 header bytes after the six of the kind; the version follows
      // at offset 40.
      char header[kFileHeaderBytes] = {};
      std::memcpy(header, kind.bytes, sizeof kind.bytes);
      ar.Write(header, sizeof header);
      ar << int32_t{kTableFileVersion};
      if (!body(ar)) {
        ar.Abort();
        return 0;
      }
      ar.Close();
    }
    // Taken only after the archive is closed, so that everything it buffered has reached the
    // memory file. The target path is not touched until this image is complete.
    bytes = file.ToString();
  } catch (const std::exception&) {
    return 0;
  }
  return plat::WriteFileAtomic(sPath, bytes) ? 1 : 0;
}

int LoadRecordFile(const std::string& sPath, std::initializer_list<FileKind> kinds,
                   const std::function<int(plat::CArchive&, const FileKind&)>& body) {
  // An empty path, a missing file and a file of another kind give 0 without a message; failures
  // after the kind is recognised are reported.
  if (sPath.empty() || !CStringOpr::FindFile(sPath)) return 0;
  std::string bytes;
  if (!plat::ReadWholeFile(sPath, bytes)) return 0;
  const FileKind* kind = nullptr;
  for (const FileKind& k : kinds)
    if (IsKind(bytes, k)) kind = &k;
  if (!kind) return 0;
  auto report = [&](const std::string& text) {
    plat::Ui().MessageBox(text, std::string(), plat::MB_OK | plat::MB_ICONERROR);
  };
  try {
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    char header[kFileHeaderBytes];
    ar.ReadExact(header, sizeof header);
    int32_t version = 0;
    ar >> version;
    // Only versions below 10 are refused here. A higher number goes on to body, whose schema
    // checks then decide.
    if (version < kTableFileVersion) {
      report("The file " + sPath + " was written by an older version and cannot be read.");
      return 0;
    }
    if (body(ar, *kind)) return 1;
    report("The file " + sPath + " holds a table this version cannot read.");
  } catch (const std::exception& e) {
    // Bytes that end early or claim more than the file holds: damage, never a crash.
    report(std::string(e.what()) + "\n" + sPath);
  } catch (...) {
    report("The file " + sPath + " is damaged.");
  }
  return 0;
}

}  // namespace quorgrid
