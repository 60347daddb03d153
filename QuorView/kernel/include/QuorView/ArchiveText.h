#pragma once
// QuorView writes its archive texts in the wide form, whatever form the archive was
// opened with, so texts of any script survive; readers take both forms.
#include <string>

#include "platform/Archive.h"
#include "platform/Encoding.h"

namespace quorview {

inline void WriteArchiveText(plat::CArchive& ar, const std::string& text) {
  ar.WriteWideStringRecord(plat::Utf8ToUtf16(text));
}

inline std::string ReadArchiveText(plat::CArchive& ar) { return ar.ReadStringRecord(); }
// The same into a member, reusing its storage.
inline void ReadArchiveText(plat::CArchive& ar, std::string& into) { ar.ReadStringRecord(into); }

}  // namespace quorview
