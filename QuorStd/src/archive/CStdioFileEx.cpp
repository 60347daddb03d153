#include "QuorStd/CStdioFileEx.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

const char* IconvName(unsigned codePage, std::string& storage) {
  if (codePage == CStdioFileEx::kSystemCodePage || codePage == 65001) return "UTF-8";
  if (codePage == 936) return plat::kCodePage936;
  storage = "CP" + std::to_string(codePage);
  return storage.c_str();
}

bool IsUtf8(const char* name) { return std::strcmp(name, "UTF-8") == 0; }

// Removes a trailing CR LF (when the line is longer than one character), else one
// trailing CR or LF.
void StripLineEnd(std::string& line) {
  if (line.size() > 1 && line.compare(line.size() - 2, 2, "\r\n") == 0)
    line.resize(line.size() - 2);
  else if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.pop_back();
}

}  // namespace

CStdioFileEx::CStdioFileEx() = default;

CStdioFileEx::CStdioFileEx(const std::string& name, unsigned flags) {
  plat::CFileException e;
  if (!Open(name, flags, &e)) throw e;
}

CStdioFileEx::~CStdioFileEx() = default;

bool CStdioFileEx::IsFileUnicode(const std::string& name) {
  std::FILE* f = std::fopen(plat::CFile::ResolvePath(name).c_str(), "rb");
  if (!f) return false;
  unsigned char mark[2];
  bool yes = std::fread(mark, 1, 2, f) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
  std::fclose(f);
  return yes;
}

unsigned CStdioFileEx::ProcessFlags(const std::string& name, unsigned& flags) {
  m_bIsUnicodeText = false;
  if ((flags & typeText) && !(flags & (modeCreate | modeWrite | modeReadWrite))) {
    m_bIsUnicodeText = IsFileUnicode(name);
    if (m_bIsUnicodeText) flags = (flags & ~typeText) | typeBinary;
  }
  m_nFlags = flags;
  return flags;
}

bool CStdioFileEx::Open(const std::string& name, unsigned flags, plat::CFileException* error) {
  ProcessFlags(name, flags);
  firstLine_ = true;
  multibyteIs936_ = false;
  if (!plat::CStdioFile::Open(name, flags, error)) return false;
  if (!m_bIsUnicodeText && !(flags & (modeCreate | modeWrite | modeReadWrite))) {
    // The file's encoding is decided once for the whole file, so a 936 file whose
    // first lines happen to be valid UTF-8 still reads as 936 throughout.
    std::string all;
    if (plat::ReadWholeFile(GetFilePath(), all)) multibyteIs936_ = !plat::IsValidUtf8(all);
  }
  return true;
}

uint64_t CStdioFileEx::GetCharCount() const {
  if (!IsOpen()) return 0;
  uint64_t len = GetLength();
  if (m_bIsUnicodeText) return len >= 2 ? (len - 2) / 2 : 0;
  return len;
}

bool CStdioFileEx::ReadString(std::string& line) {
  if (!stream_) throw plat::CFileException(plat::CFileException::invalidFile, 0, path_);
  if (m_bIsUnicodeText) {
    if (GetPosition() == 0) {
      unsigned char mark[2];
      if (std::fread(mark, 1, 2, stream_) != 2) return false;
    }
    // The whole line, however long: the buffer grows as it fills.
    std::u16string units;
    unsigned char pair[2];
    while (std::fread(pair, 1, 2, stream_) == 2) {
      char16_t u = static_cast<char16_t>(pair[0] | (pair[1] << 8));
      units.push_back(u);
      if (u == u'\n') break;
    }
    if (std::ferror(stream_)) ThrowErrno(errno);
    if (units.empty()) return false;
    line = plat::Utf16ToUtf8(units);
    StripLineEnd(line);
    return true;
  }
  std::string raw;
  if (!plat::CStdioFile::ReadString(raw)) return false;
  StripLineEnd(raw);
  if (firstLine_ && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);  // UTF-8 mark
  firstLine_ = false;
  if (plat::IsAscii(raw))
    line = std::move(raw);
  else if (multibyteIs936_ || !plat::IsValidUtf8(raw))
    line = plat::GbkToUtf8(raw);
  else
    line = std::move(raw);
  return true;
}

void CStdioFileEx::WriteString(const std::string& text) {
  if (!stream_) throw plat::CFileException(plat::CFileException::invalidFile, 0, path_);
  // Bytes go out unchanged: callers write their own line ends.
  std::string bytes;
  if (m_nFlags & modeUtf16Write) {
    if (GetPosition() == 0) bytes = "\xFF\xFE";
    for (char16_t u : plat::Utf8ToUtf16(text)) {
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
  } else {
    bytes = text;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) ThrowErrno(errno);
}

int CStdioFileEx::GetUnicodeStringFromMultiByteString(const char* text, char16_t* wide,
                                                      std::size_t count, unsigned codePage) {
  if (!text || !wide) return 0;
  std::fill(wide, wide + count, u'\0');
  std::string storage;
  const char* from = IconvName(codePage, storage);
  std::string utf8;
  if (IsUtf8(from))
    utf8 = text;
  else if (!plat::ConvertEncoding(text, from, "UTF-8", utf8))
    return 0;
  std::u16string units = plat::Utf8ToUtf16(utf8);
  if (units.size() + 1 > count) return 0;
  std::copy(units.begin(), units.end(), wide);
  return static_cast<int>(units.size());
}

int CStdioFileEx::GetMultiByteStringFromUnicodeString(const char16_t* wide, char* text,
                                                      std::size_t size, unsigned codePage) {
  if (!wide || !text) return 0;
  std::memset(text, 0, size);
  std::size_t n = 0;
  while (wide[n]) ++n;
  std::string storage;
  const char* to = IconvName(codePage, storage);
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      out += '#';  // a lone surrogate has no form anywhere
      continue;
    }
    std::string ch = plat::EncodeUtf8(cp), conv;
    if (IsUtf8(to))
      out += ch;
    else if (plat::ConvertEncoding(ch, "UTF-8", to, conv))
      out += conv;
    else
      out += '#';
  }
  if (out.size() + 1 > size) return 0;
  std::memcpy(text, out.data(), out.size());
  return static_cast<int>(out.size());
}
