// Archive files, hexadecimal archive strings and obfuscated byte-array files.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "QuorStd/CStringOpr.h"
#include "archive/ByteArrayKey.h"
#include "core/StdText.h"
#include "platform/Archive.h"
#include "platform/Folders.h"

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kArchiveBuffer = 4096;
constexpr uint8_t kFileKind = 0x50;    // "P", followed by five 0x50
constexpr uint8_t kStringKind = 0x18;  // followed by five 0x16

void WriteHeader(plat::CArchive& ar, uint8_t kind, uint8_t format, const std::string& tag) {
  uint8_t header[kHeaderSize] = {};
  header[0] = kind;
  std::memset(header + 1, format, 5);
  ar.Write(header, sizeof header);
  ar << static_cast<uint32_t>(0) << tag;
}

// Reads the header and tag; false when the kind byte differs or the data ends early.
bool ReadHeader(plat::CArchive& ar, uint8_t kind, std::string& tag) {
  try {
    uint8_t header[kHeaderSize];
    if (ar.Read(header, sizeof header) != sizeof header || header[0] != kind) return false;
    uint32_t reserved;
    ar >> reserved >> tag;
    return true;
  } catch (const plat::CException&) {
    return false;
  }
}

// Closes and deletes an archive and the file under it.
void Discard(plat::CArchive*& ar) {
  if (!ar) return;
  plat::CFile* file = ar->GetFile();
  ar->Abort();
  delete ar;
  ar = nullptr;
  if (file) file->Abort();
  delete file;
}

using quorstd_detail::IsRegularFile;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- archive files ----

int CStringOpr::SaveArFile(const std::string& fileName, const std::string& tag,
                           plat::CArchive*& ar) {
  ar = nullptr;
  auto file = std::make_unique<plat::CAtomicFile>();
  if (!file->Open(fileName, plat::CFile::modeCreate | plat::CFile::modeReadWrite)) return 0;
  ar = new plat::CArchive(file.release(), plat::CArchive::store, kArchiveBuffer);
  try {
    WriteHeader(*ar, kFileKind, 0x50, tag);
  } catch (const plat::CException&) {
    Discard(ar);
    return 0;
  }
  return 1;
}

std::string CStringOpr::LoadArFile(const std::string& fileName, plat::CArchive*& ar) {
  std::string path = plat::CFile::ResolvePath(fileName);
  if (!IsRegularFile(path)) return std::string();
  auto file = std::make_unique<plat::CFile>();
  if (!file->Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite)) return std::string();
  ar = new plat::CArchive(file.release(), plat::CArchive::load, kArchiveBuffer);
  std::string tag;
  if (!ReadHeader(*ar, kFileKind, tag)) {
    Discard(ar);
    return std::string();
  }
  return tag;
}

int CStringOpr::CloseArFile(plat::CArchive*& ar) {
  if (!ar) return 0;
  plat::CFile* file = ar->GetFile();
  int result = 1;
  try {
    ar->Close();
    if (file) file->Close();  // an atomic file is renamed over its target here
  } catch (const plat::CException&) {
    result = 0;
    if (file) file->Abort();
  }
  delete ar;
  ar = nullptr;
  delete file;
  return result;
}

int CStringOpr::AbortArFile(plat::CArchive*& ar) {
  if (!ar) return 0;
  Discard(ar);
  return 1;
}

int CStringOpr::LoadArStringEnd(plat::CArchive*& ar) { return CloseArFile(ar); }

// ---- hexadecimal archive strings ----

int CStringOpr::SaveArStringBegin(const std::string& tag, plat::CArchive*& ar) {
  ar =
      new plat::CArchive(new plat::CMemFile(kArchiveBuffer), plat::CArchive::store, kArchiveBuffer);
  WriteHeader(*ar, kStringKind, 0x16, tag);
  return 1;
}

int CStringOpr::SaveArString(std::string& text, plat::CArchive*& ar) {
  if (!ar) return 0;
  plat::CFile* file = ar->GetFile();
  try {
    ar->Close();
  } catch (const plat::CException&) {
    Discard(ar);
    return 0;
  }
  delete ar;
  ar = nullptr;
  auto* mem = dynamic_cast<plat::CMemFile*>(file);
  if (!mem) return 0;  // not an archive string: the file is the caller's
  std::unique_ptr<plat::CMemFile> owned(mem);
  mem->SeekToBegin();
  std::vector<uint8_t> bytes;
  ReadFileToByteArray(mem, bytes);
  static const char kDigits[] = "0123456789ABCDEF";
  text.assign(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return 1;
}

std::string CStringOpr::LoadArString(const std::string& text, plat::CArchive*& ar) {
  if (text.empty()) return std::string();
  // Two characters a byte; a pair's value stops at its first character that is not
  // an upper-case hexadecimal digit; an odd last character pairs with the end.
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2 + 1);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (std::size_t j = i; j < i + 2 && j < text.size(); ++j) {
      int d = HexDigit(text[j]);
      if (d < 0) break;
      v = v * 16 + d;
    }
    bytes.push_back(static_cast<uint8_t>(v));
  }
  auto mem = std::make_unique<plat::CMemFile>(kArchiveBuffer);
  SaveByteArrayToFile(bytes, mem.get());
  if (mem->GetLength() < kHeaderSize) return std::string();
  mem->SeekToBegin();
  ar = new plat::CArchive(mem.release(), plat::CArchive::load, kArchiveBuffer);
  std::string tag;
  if (!ReadHeader(*ar, kStringKind, tag)) {
    Discard(ar);
    return std::string();
  }
  return tag;
}

// ---- archive forms of platform types ----

int CStringOpr::ESerialize(plat::CArchive& ar, plat::BITMAP& bm) {
  if (ar.IsStoring()) {
    ar << bm.bmType << bm.bmWidth << bm.bmHeight << bm.bmWidthBytes << bm.bmPlanes
       << bm.bmBitsPixel;
    if (bm.bmHeight > 0 && bm.bmWidthBytes > 0) {
      std::size_t size =
          static_cast<std::size_t>(bm.bmHeight) * static_cast<std::size_t>(bm.bmWidthBytes);
      if (bm.bmBits) {
        ar.Write(bm.bmBits, size);
      } else {
        std::vector<uint8_t> zeros(size, 0);  // keep the record the length readers expect
        ar.Write(zeros.data(), size);
      }
    }
    return 1;
  }
  bm.bmBits = nullptr;
  ar >> bm.bmType >> bm.bmWidth >> bm.bmHeight >> bm.bmWidthBytes >> bm.bmPlanes >> bm.bmBitsPixel;
  if (bm.bmHeight < 0 || bm.bmWidthBytes < 0) return 0;
  uint64_t size = static_cast<uint64_t>(bm.bmHeight) * static_cast<uint64_t>(bm.bmWidthBytes);
  if (size > ar.BytesLeft()) return 0;
  if (size == 0) return 1;
  void* bits = std::malloc(static_cast<std::size_t>(size));
  if (!bits) return 0;
  try {
    ar.ReadExact(bits, static_cast<std::size_t>(size));
  } catch (...) {
    std::free(bits);
    throw;
  }
  bm.bmBits = bits;
  return 1;
}

int CStringOpr::ESerialize(plat::CArchive& ar, std::vector<uint8_t>& bytes) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(bytes.size());
    ar.Write(bytes.data(), bytes.size());
    return 1;
  }
  bytes.clear();
  int32_t n;
  ar >> n;
  if (n < 0 || static_cast<uint64_t>(n) > ar.BytesLeft()) return 0;
  bytes.resize(static_cast<std::size_t>(n));
  ar.ReadExact(bytes.data(), bytes.size());
  return 1;
}

int CStringOpr::ESerialize(plat::CArchive& ar, std::vector<std::string>& texts) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(texts.size());
    for (const std::string& t : texts) ar << t;
    return 1;
  }
  texts.clear();
  int32_t n;
  ar >> n;
  // Every string record takes at least its one length byte. (An empty array, the usual
  // case, need not ask the file how much is left.)
  if (n < 0 || (n > 0 && static_cast<uint64_t>(n) > ar.BytesLeft())) return 0;
  for (int32_t i = 0; i < n; ++i) texts.push_back(ar.ReadStringRecord());
  return 1;
}

// ---- obfuscated byte arrays ----

void CStringOpr::EncryptByteData(uint8_t* data, std::size_t length, const uint8_t* key,
                                 int keyLength) {
  if (!data || !key || keyLength < 1) return;
  quorstd::ScrambleBytes(data, length, key, static_cast<std::size_t>(keyLength), 0);
}

void CStringOpr::ReadFileToByteArray(const std::string& fileName, std::vector<uint8_t>& bytes) {
  std::string path = plat::CFile::ResolvePath(fileName);
  if (!IsRegularFile(path)) return;
  std::string data;
  if (!plat::ReadWholeFile(path, data)) return;
  bytes.assign(data.begin(), data.end());
  std::vector<uint8_t> key = quorstd::ByteArrayKey();
  quorstd::ScrambleBytes(bytes.data(), bytes.size(), key.data(), key.size(), 0);
}

void CStringOpr::ReadFileToByteArray(plat::CMemFile* file, std::vector<uint8_t>& bytes) {
  if (!file) return;
  uint64_t pos = file->GetPosition(), len = file->GetLength();
  bytes.assign(len > pos ? static_cast<std::size_t>(len - pos) : 0, 0);
  std::size_t got = file->Read(bytes.data(), bytes.size());
  bytes.resize(got);
  std::vector<uint8_t> key = quorstd::ByteArrayKey();
  quorstd::ScrambleBytes(bytes.data(), bytes.size(), key.data(), key.size(), pos);
}

int CStringOpr::SaveByteArrayToFile(uint8_t* data, std::size_t length,
                                    const std::string& fileName) {
  if (!data && length) return 0;
  std::vector<uint8_t> key = quorstd::ByteArrayKey();
  quorstd::ScrambleBytes(data, length, key.data(), key.size(), 0);
  std::string path = plat::CFile::ResolvePath(fileName);
  return plat::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), length)) ? 1
                                                                                               : 0;
}

int CStringOpr::SaveByteArrayToFile(const std::vector<uint8_t>& bytes,
                                    const std::string& fileName) {
  if (bytes.empty()) return 0;
  std::vector<uint8_t> copy = bytes;
  return SaveByteArrayToFile(copy.data(), copy.size(), fileName);
}

int CStringOpr::SaveByteArrayToFile(uint8_t* data, std::size_t length, plat::CMemFile* file) {
  if (!file || (!data && length)) return 0;
  if (length == 0) return 1;
  file->Flush();
  std::vector<uint8_t> key = quorstd::ByteArrayKey();
  quorstd::ScrambleBytes(data, length, key.data(), key.size(), file->GetPosition());
  file->Write(data, length);
  return 1;
}

int CStringOpr::SaveByteArrayToFile(const std::vector<uint8_t>& bytes, plat::CMemFile* file) {
  std::vector<uint8_t> copy = bytes;
  return SaveByteArrayToFile(copy.data(), copy.size(), file);
}
