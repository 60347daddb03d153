#pragma once
// Texts in DXF files: versions, code pages and \U+ escapes. Files from AC1021 on are
// UTF-8; older ones are in the code page that $DWGCODEPAGE names.
#include <string>
#include <string_view>

#include "QuorDxf/QuorDxfExport.h"

namespace dxfcodec {

// DXF version text ("AC1015") → the suite's version number (14), 0 when unknown.
QUORDXF_EXPORT int VersionNumber(std::string_view text);
QUORDXF_EXPORT const char* VersionText(int number);
// The number from which texts are UTF-8 (AC1021).
constexpr int kFirstUtf8Version = 16;
// R2000 (AC1015) and R2004 (AC1018), the first with true colours and transparency.
constexpr int kVersionR2000 = 14;
constexpr int kVersionR2004 = 15;
// R2010 (AC1024), the first with subdivision meshes, and R2018 (AC1032), the newest.
constexpr int kVersionR2010 = 17;
constexpr int kNewestVersion = 19;

// File bytes of a text → UTF-8. A text that is valid UTF-8 is read as UTF-8; otherwise
// the file's code page decides (ANSI_936 when the file names none or one this system
// cannot convert). \U+ escapes are decoded.
QUORDXF_EXPORT std::string DecodeText(std::string_view raw, int version, std::string_view codePage);
// The same, \U+ escapes kept as they are (the MTEXT reader takes them with its codes).
QUORDXF_EXPORT std::string DecodeBytes(std::string_view raw, int version, std::string_view codePage);
QUORDXF_EXPORT std::string DecodeUnicodeEscapes(std::string_view s);
// One \U+ escape at s[i] (the backslash): its code point and length, or 0. Four hex
// digits, five for the planes in use above the basic one, eight with leading zeros,
// and a surrogate pair as two escapes.
QUORDXF_EXPORT char32_t ReadUnicodeEscape(std::string_view s, std::size_t i, std::size_t& len);

// UTF-8 → the bytes of a file in the given code page (ANSI_936 or ANSI_1252);
// characters the page cannot hold become \U+ escapes (a hex digit right after a
// four-digit escape is escaped too, so that no reader takes it for a fifth digit).
QUORDXF_EXPORT std::string EncodeText(std::string_view utf8, std::string_view codePage);
// True when the page holds every character of the text (EncodeText needs no escape).
QUORDXF_EXPORT bool CanEncodeText(std::string_view utf8, std::string_view codePage);

// The code page and version named in a file's HEADER section (empty / 0 when absent).
struct HeaderFacts {
  std::string version;   // $ACADVER
  std::string codePage;  // $DWGCODEPAGE
};
QUORDXF_EXPORT HeaderFacts ScanHeader(std::string_view text);

}  // namespace dxfcodec
