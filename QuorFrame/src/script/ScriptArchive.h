#pragma once
// Archive pieces shared by the script records: wide texts and text lists with counts
// checked against the bytes left.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"

namespace quorscript {

// Script containers and script lists open with a header of this size (kind byte first).
inline constexpr unsigned kContainerHeaderSize = 40;

// The loading side of a container held in memory: skips the header and reads the
// container word, leaving ar at the body. May throw the archive's exceptions.
struct ContainerReader {
  explicit ContainerReader(const std::string& bytes)
      : file(bytes.data(), bytes.size()), ar(&file, plat::CArchive::load, 4096) {
    uint8_t header[kContainerHeaderSize];
    ar.ReadExact(header, sizeof header);
    ar >> word;
  }

  plat::CMemFile file;  // declared before ar, which reads from it
  plat::CArchive ar;
  int32_t word = 0;
};

// A stored text takes at least one byte (the empty narrow record).
inline void SerializeTextList(plat::CArchive& ar, std::vector<std::string>& texts) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(texts.size());
    for (const std::string& t : texts) quorview::WriteArchiveText(ar, t);
    return;
  }
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw plat::CArchiveException(plat::CArchiveException::badSize);
  ar.CheckCount(static_cast<uint64_t>(count), 1);
  texts.clear();
  texts.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) texts.push_back(quorview::ReadArchiveText(ar));
}

inline void SerializeText(plat::CArchive& ar, std::string& text) {
  if (ar.IsStoring())
    quorview::WriteArchiveText(ar, text);
  else
    text = quorview::ReadArchiveText(ar);
}

template <typename T>
inline void SerializeValue(plat::CArchive& ar, T& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

inline bool EqualNoCase(const std::string& a, const std::string& b) {
  return plat::EqualsNoCase(a, b);
}

}  // namespace quorscript
