// Dictionary entries and the dictionary file.
#include "QuorFrame/CTurnTextArray.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

// Opens a dictionary file: this byte, five bytes of kFormatByte, then zeros up to kHeaderSize.
// ReadFile compares only this first byte and merely skips over the other 39.
constexpr uint8_t kKindByte = 0x56;  // 'V'
constexpr uint8_t kFormatByte = 0x19;

const char* const kHeads[3] = {"Quorvid软件常用词典文件 1.0", "Quorvid软件对照词典 1.0",
                               "Quorvid软件替换词典 1.0"};

// The stored fields of an entry, in file order.
std::string* Field(CTurnText& t, int i) {
  // The array order is the file order, so a kind that stores n fields keeps the first n of them:
  // word pairs store m_sText and m_sCadText and drop the rest. i must be 0 to 5, which FieldCount
  // guarantees for its callers.
  std::string* fields[6] = {&t.m_sText,    &t.m_sCadText, &t.m_sFontName,
                            &t.m_sShxFile, &t.m_sBigFont, &t.m_sHint};
  return fields[i];
}

void WriteWide(plat::CArchive& ar, const std::string& text) {
  ar.WriteWideStringRecord(plat::Utf8ToUtf16(text));
}

}  // namespace

int CTurnText::operator==(const CTurnText& o) const {
  return m_sText == o.m_sText && m_sCadText == o.m_sCadText && m_sFontName == o.m_sFontName &&
                 m_sShxFile == o.m_sShxFile && m_sBigFont == o.m_sBigFont && m_sHint == o.m_sHint
             ? 1
             : 0;
}

void CTurnTextArray::Reset() {
  m_sTag.clear();
  clear();
}

int CTurnTextArray::operator==(const CTurnTextArray& o) const {
  if (size() != o.size()) return 0;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != o[i]) return 0;
  return 1;
}

std::string CTurnTextArray::GetFileHeadString(int kind) {
  return kind >= 0 && kind <= 2 ? std::string(kHeads[kind]) : std::string();
}

int CTurnTextArray::GetFileType(const std::string& head) {
  // The comparison is exact, so an empty head, as SaveBytes writes for a kind outside 0..2, gives
  // -1 and ReadFile will not take such a file back.
  for (int k = 0; k <= 2; ++k)
    if (head == kHeads[k]) return k;
  return -1;
}

int CTurnTextArray::FieldCount(int kind) {
  switch (kind) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 6;
    default:
      return 0;
  }
}

std::string CTurnTextArray::SaveBytes(int kind) const {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store, 4096);
  uint8_t header[kHeaderSize] = {};
  header[0] = kKindByte;
  for (int i = 1; i < 6; ++i) header[i] = kFormatByte;
  ar.Write(header, sizeof header);
  ar << static_cast<int32_t>(kFileVersion);
  WriteWide(ar, GetFileHeadString(kind));
  ar << static_cast<int32_t>(size());
  const int fields = FieldCount(kind);
  for (const CTurnText& entry : *this) {
    // Field hands out a pointer to non-const, so the const entry is copied first.
    CTurnText t = entry;
    for (int f = 0; f < fields; ++f) WriteWide(ar, *Field(t, f));
  }
  // Close comes before ToString so that output still buffered in the archive reaches the memory
  // file.
  ar.Close();
  return file.ToString();
}

int CTurnTextArray::SaveFile(const std::string& path, int kind) const {
  if (path.empty()) return 0;
  std::string bytes;
  try {
    bytes = SaveBytes(kind);
  } catch (const plat::CException&) {
    return 0;
  }
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}

int CTurnTextArray::ReadFile(const std::string& path, int& kind, std::string* error) {
  if (path.empty()) return 0;
  std::error_code ec;
  const std::string resolved = plat::CFile::ResolvePath(path);
  // A missing path returns 0 with error untouched; callers tell it from a file that exists but
  // cannot be read by the empty message.
  if (!std::filesystem::exists(resolved, ec)) return 0;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return 0;
  };
  // A folder or a device is no dictionary (and a device could be read for ever).
  if (!std::filesystem::is_regular_file(resolved, ec)) return fail("不是词库文件：" + path);
  // Read into a list of its own so that a damaged file never leaves this one half
  // replaced.
  CTurnTextArray read;
  int found = -1;
  try {
    plat::CFile file;
    if (!file.Open(resolved, plat::CFile::modeRead | plat::CFile::shareDenyWrite))
      return fail("不能读取文件：" + path);
    plat::CArchive ar(&file, plat::CArchive::load, 4096);
    uint8_t header[kHeaderSize] = {};
    if (ar.Read(header, 1) != 1 || header[0] != kKindByte) return 0;
    ar.ReadExact(header + 1, sizeof header - 1);
    int32_t version = 0;
    ar >> version;
    // An older file carries no list this reader knows.
    if (version < kFileVersion) return fail("词库文件版本过旧：" + path);
    std::string head;
    ar >> head;
    found = GetFileType(head);
    // The one failure that changes kind; every other one leaves the caller's value alone.
    if (found < 0) {
      kind = -1;
      return 0;
    }
    int32_t count = 0;
    ar >> count;
    // No writer stores a negative count: such a file is damaged, not an empty list.
    if (count < 0) return fail("词库文件已损坏：" + path);
    if (count > kMaxEntries) return fail("词库文件的词条过多：" + path);
    // With a 192-byte entry, 100000 entries need 19200000 bytes of memory, so the file must have
    // at least 192000 bytes. Up to kFreeEntries the size is not looked at, and a failed size query
    // does not matter.
    const uint64_t fileBytes = std::filesystem::file_size(resolved, ec);
    if (count > kFreeEntries && (ec || static_cast<uint64_t>(count) * sizeof(CTurnText) >
                                           kMaxBytesPerFileByte * fileBytes))
      return fail("词库文件的空词条过多：" + path);
    const int fields = FieldCount(found);
    if (count > 0) {
      // Every stored text takes at least its one length byte.
      ar.CheckCount(static_cast<uint64_t>(count), static_cast<uint64_t>(fields));
      // Reserved only after the limits above have passed, so a damaged count cannot ask for a huge
      // block.
      read.reserve(static_cast<std::size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        CTurnText t;
        for (int f = 0; f < fields; ++f) ar >> *Field(t, f);
        read.push_back(std::move(t));
      }
    }
  } catch (const plat::CException&) {
    return fail("词库文件已损坏：" + path);
  }
  // Nothing below can fail on file content, so the list and kind change together. Reset also
  // clears m_sTag, which the file does not store. Assigning through the base class moves the
  // entries instead of copying them.
  Reset();
  static_cast<std::vector<CTurnText>&>(*this) = std::move(read);
  kind = found;
  return 1;
}
