#pragma once
// Text encodings of the suite: UTF-8 inside, code page 936 (GBK) and UTF-16 at the
// borders. Every conversion of the suite goes through here.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/PlatformExport.h"

namespace plat {

// The multibyte code page the suite's Windows form wrote its files in.
inline constexpr const char* kCodePage936 = "GBK";

// Converts between two iconv encodings. Returns false (and the part converted so far
// in out) when the input holds a sequence the source cannot decode or the target
// cannot hold; with lossy=true such characters become '?' instead and the call
// succeeds.
PLATFORM_EXPORT bool ConvertEncoding(std::string_view input, const char* from, const char* to,
                                     std::string& out, bool lossy = false);

PLATFORM_EXPORT bool IsValidUtf8(std::string_view s);
PLATFORM_EXPORT bool IsAscii(std::string_view s);

// Code page 936 <-> UTF-8. GbkToUtf8 on invalid bytes keeps what it can and maps each
// undecodable byte to U+FFFD. Utf8ToGbk maps unrepresentable characters to '?' and
// reports ok=false.
PLATFORM_EXPORT std::string GbkToUtf8(std::string_view gbk);
PLATFORM_EXPORT std::string Utf8ToGbk(std::string_view utf8, bool* ok = nullptr);
// True when every character of the UTF-8 text has a code page 936 form.
PLATFORM_EXPORT bool CanEncodeGbk(std::string_view utf8);

// UTF-8 <-> UTF-16 (host byte order, char16_t units). Invalid input becomes U+FFFD.
PLATFORM_EXPORT std::u16string Utf8ToUtf16(std::string_view utf8);
PLATFORM_EXPORT std::string Utf16ToUtf8(std::u16string_view utf16);

// Text of unknown multibyte origin (files, Lua sources, archive strings): UTF-8 when
// it is valid UTF-8, otherwise code page 936.
PLATFORM_EXPORT std::string MultibyteToUtf8(std::string_view bytes);

// Code-point helpers over UTF-8. Decode reads one code point at pos and advances pos;
// a malformed byte is returned as U+FFFD and skipped.
PLATFORM_EXPORT char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
PLATFORM_EXPORT void AppendUtf8(std::string& out, char32_t cp);
PLATFORM_EXPORT std::string EncodeUtf8(char32_t cp);
PLATFORM_EXPORT std::u32string Utf8ToUtf32(std::string_view s);
PLATFORM_EXPORT std::string Utf32ToUtf8(std::u32string_view s);
// Number of code points (a CJK character counts one).
PLATFORM_EXPORT std::size_t CodePointCount(std::string_view s);
// Byte offset of code point index n (s.size() when n is at or past the end).
PLATFORM_EXPORT std::size_t ByteOffsetOfCodePoint(std::string_view s, std::size_t n);
// Substring by code points; count npos means to the end.
PLATFORM_EXPORT std::string Utf8Substr(std::string_view s, std::size_t start,
                                       std::size_t count = std::string_view::npos);
// Length in bytes of the UTF-8 sequence that starts with lead byte c (1 for bad bytes).
PLATFORM_EXPORT std::size_t Utf8SequenceLength(unsigned char c);

// Columns a code point takes in fixed-width text: 2 for East Asian wide and
// full-width characters, 0 for combining marks, 1 otherwise.
PLATFORM_EXPORT int DisplayWidth(char32_t cp);
PLATFORM_EXPORT std::size_t DisplayWidth(std::string_view utf8);

// Byte length of the text in code page 936 (the count the Windows multibyte build saw).
PLATFORM_EXPORT std::size_t GbkByteLength(std::string_view utf8);

// ASCII-only case folding and comparison (the suite's case flags ignore only Latin case).
PLATFORM_EXPORT std::string AsciiLower(std::string_view s);
PLATFORM_EXPORT std::string AsciiUpper(std::string_view s);
PLATFORM_EXPORT bool EqualsNoCase(std::string_view a, std::string_view b);
PLATFORM_EXPORT int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace plat
