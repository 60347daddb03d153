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
  return quorstrings::Format("%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                             b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10],
                             b[11], b[12], b[13], b[14], b[15]);
}

std::string CharToWChar(const std::string& text) { return text; }

std::string WCharToChar(const std::string& text) { return text; }
