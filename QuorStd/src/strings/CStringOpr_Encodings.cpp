// Text encodings and GUID text.
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/CharToWChar.h"
#include "StringsInternal.h"
#include "platform/Encoding.h"
#include "platform/Entropy.h"

namespace {

// The conversions read their source as a zero-terminated text.
template <typename Char>
std::basic_string_view<Char> UpToZero(const std::basic_string<Char>& s) {
  std::basic_string_view<Char> v(s);
  return v.substr(0, v.find(Char(0)));
}

}  // namespace

std::u16string CStringOpr::ANSIToUnicode(const std::string& text) {
  // The narrow encoding is UTF-8; texts that are not valid UTF-8 came from code page 936.
  return plat::Utf8ToUtf16(plat::MultibyteToUtf8(UpToZero(text)));
}

std::string CStringOpr::UnicodeToANSI(const std::u16string& text) {
  return plat::Utf16ToUtf8(UpToZero(text));
}

std::u16string CStringOpr::UTF8ToUnicode(const std::string& text) {
  return plat::Utf8ToUtf16(UpToZero(text));
}

std::string CStringOpr::UnicodeToUTF8(const std::u16string& text) {
  return plat::Utf16ToUtf8(UpToZero(text));
}

std::string CStringOpr::ToUTF8(const std::string& text) {
  return plat::MultibyteToUtf8(UpToZero(text));
}

std::string CStringOpr::GetGUID() {
  unsigned char b[16];
  plat::RandomBytes(b, sizeof b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // Every new entity takes one, so the text is laid out by hand rather than formatted.
  static const char kHex[] = "0123456789ABCDEF";
  std::string id(36, '-');
  std::size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;
    id[at++] = kHex[b[i] >> 4];
    id[at++] = kHex[b[i] & 0x0F];
  }
  return id;
}

std::string CharToWChar(const std::string& text) { return text; }

std::string WCharToChar(const std::string& text) { return text; }
