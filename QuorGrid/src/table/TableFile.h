#pragma once
// The files of the table model: one registry of their kinds and format bytes, and the
// one way they are written and read. A reader compares all six header bytes, so no
// kind of file is read as another, reads into a temporary object and reports success
// only when the whole record was read.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace plat {
class CArchive;
}

namespace quorgrid {

struct FileKind {
  uint8_t bytes[6];
};

inline constexpr FileKind kTableFileKind{{'P', 0x18, 0x18, 0x18, 0x18, 0x18}};
inline constexpr FileKind kTitleTemplateKind{{'Q', 0x18, 0x18, 0x18, 0x18, 0x19}};
inline constexpr FileKind kPartListKind{{'Q', 0x18, 0x18, 0x19, 0x19, 0x19}};
inline constexpr FileKind kTitleListKind{{'X', 0x18, 0x18, 0x18, 0x18, 0x18}};

inline constexpr int kTableFileVersion = 10;
inline constexpr std::size_t kFileHeaderBytes = 40;

// Writes the header of kind, the version and the body under a temporary name beside
// sPath and renames it over sPath. 1 on success; 0 (sPath untouched) when the body
// gives 0 or the file cannot be written.
int SaveRecordFile(const std::string& sPath, const FileKind& kind,
                   const std::function<int(plat::CArchive&)>& body);

// Reads a file of one of the kinds given: body(ar, kind) reads the record after the
// version into the caller's temporary object. 1 when body gave 1; 0 when the file is
// missing, unreadable, of another kind, of an older version, or body gave 0 or the
// bytes ended early or claimed too much (damage is reported through the message hook).
int LoadRecordFile(const std::string& sPath, std::initializer_list<FileKind> kinds,
                   const std::function<int(plat::CArchive&, const FileKind&)>& body);

// The header's six bytes of kind.
bool IsKind(const std::string& bytes, const FileKind& kind);

}  // namespace quorgrid
