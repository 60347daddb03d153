/*
 * Converts DXF texts between file bytes and UTF-8 and finds the version and code page in a
 * drawing's header. Reading settles the byte encoding first and decodes escapes second: a GBK
 * character may have a backslash as its second byte, which must not be taken for the start of an
 * escape. Writing goes character by character, with an escape wherever the page has no place for
 * one. ScanHeader's version text goes through VersionNumber to become the number that the decoding
 * functions compare. Apart from constant tables nothing is shared between calls.
 */
#include "QuorDxf/DxfText.h"

#include <cstdint>

#include "QuorDxf/DxfGroups.h"
#include "platform/Encoding.h"
#include "HexDigit.h"
#include "platform/NumText.h"

namespace dxfcodec {

using detail::HexDigit;

namespace {

struct VersionRow {
  int number;
  const char* text;
};
// The match is exact, so blanks must be trimmed beforehand, as ScanHeader does. Number 10 has no
// row: VersionText gives an empty string for it.
constexpr VersionRow kVersions[] = {
    {1, "MC0.0"},   {2, "AC1.2"},   {3, "AC1.4"},   {4, "AC1.50"},  {5, "AC2.10"},
    {6, "AC1002"},  {7, "AC1003"},  {8, "AC1004"},  {9, "AC1006"},  {11, "AC1009"},
    {12, "AC1012"}, {13, "AC1014"}, {14, "AC1015"}, {15, "AC1018"}, {16, "AC1021"},
    {17, "AC1024"}, {18, "AC1027"}, {19, "AC1032"}};


// Value of n hex digits at s[at], or -1.
long HexValue(std::string_view s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) return -1;
  long v = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const int d = HexDigit(s[at + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Expects a lower-case name; the callers pass it through AsciiLower first. An empty name counts as
// GBK.
bool IsGbkPage(const std::string& cp) {
  return cp.empty() || cp == "ansi_936" || cp == "gb2312" || cp == "gbk";
}

// Code page 1252's bytes 0x80–0x9F; 0 where the page has no character.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF keep their value as the byte; the rest is searched in the table, where
// the index gives the byte: U+201A is at index 2 and becomes 0x82. -1 makes the caller write an
// escape.
int Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == cp) return 0x80 + i;
  return -1;
}

// The bytes of one character (its UTF-8 in `one`) in the page, or false.
bool EncodeOne(const std::string& page, char32_t cp, std::string_view one, std::string& out) {
  if (page == "ansi_1252") {
    const int b = Cp1252Byte(cp);
    if (b < 0) return false;
    out += static_cast<char>(b);
    return true;
  }
  if (IsGbkPage(page)) {
    // The euro sign is a single byte only in one vendor's table, which GB18030 readers
    // do not decode.
    if (cp == 0x20AC || cp > 0xFFFF || !plat::CanEncodeGbk(one)) return false;
    out += plat::Utf8ToGbk(one);
    return true;
  }
  // Other pages are converted by number, "ansi_1251" as "CP1251". The result goes through a local
  // string, so out is unchanged on failure and the caller can append an escape instead.
  std::string bytes;
  if (page.rfind("ansi_", 0) != 0 ||
      !plat::ConvertEncoding(one, "UTF-8", ("CP" + page.substr(5)).c_str(), bytes))
    return false;
  out += bytes;
  return true;
}

}  // namespace

int VersionNumber(std::string_view text) {
  for (const VersionRow& r : kVersions)
    if (text == r.text) return r.number;
  return 0;
}

const char* VersionText(int number) {
  for (const VersionRow& r : kVersions)
    if (r.number == number) return r.text;
  return "";
}

char32_t ReadUnicodeEscape(std::string_view s, std::size_t i, std::size_t& len) {
  // Seven characters are the shortest escape. This check also keeps the compare calls at i + 3 and
  // i + 7 within the range that string_view accepts without throwing.
  if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
    return 0;
  // The longest form is tried first. "\U+0001F600" would otherwise match as four digits, giving
  // U+0001 and leaving "F600" behind as text.
  const long v8 = s.compare(i + 3, 3, "000") == 0 ? HexValue(s, i + 3, 8) : -1;
  if (v8 >= 0x10000 && v8 <= 0x10FFFF) {
    len = 11;
    return static_cast<char32_t>(v8);
  }
  const long v5 = HexValue(s, i + 3, 5);
  const long plane = v5 >> 16;
  // The plane decides whether a fifth hex digit belongs to the escape. "\U+1F600" is plane 1 and
  // is taken whole; "\U+4E2DA" would be plane 4, so it is read as U+4E2D followed by the letter A.
  if (v5 >= 0x10000 && (plane <= 3 || plane == 14 || plane == 15)) {
    len = 8;
    return static_cast<char32_t>(v5);
  }
  const long v = HexValue(s, i + 3, 4);
  if (v <= 0) return 0;
  if (v >= 0xD800 && v <= 0xDBFF) {
    const long lo = (s.compare(i + 7, 3, "\\U+") == 0 || s.compare(i + 7, 3, "\\u+") == 0)
                        ? HexValue(s, i + 10, 4)
                        : -1;
    // "\U+D83D\U+DE00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and len covers both
    // escapes. Half a pair yields 0, as does a zero code point, and len is then left unset.
    if (lo >= 0xDC00 && lo <= 0xDFFF) {
      len = 14;
      return static_cast<char32_t>(0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00));
    }
    return 0;
  }
  if (v >= 0xDC00 && v <= 0xDFFF) return 0;
  len = 7;
  return static_cast<char32_t>(v);
}

std::string DecodeUnicodeEscapes(std::string_view s) {
  if (s.find("\\U+") == std::string_view::npos && s.find("\\u+") == std::string_view::npos)
    return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t len = 0;
    if (const char32_t cp = ReadUnicodeEscape(s, i, len)) {
      plat::AppendUtf8(out, cp);
      // The loop adds the last step itself. Where no escape is recognised, the backslash is copied
      // like any other character and the text stays as written.
      i += len - 1;
      continue;
    }
    out += s[i];
  }
  return out;
}

std::string DecodeBytes(std::string_view raw, int version, std::string_view codePage) {
  if (plat::IsAscii(raw)) return std::string(raw);
  // Valid UTF-8 wins in old files too, before the code page is looked at. From kFirstUtf8Version
  // on the page is not consulted: bytes that are not valid UTF-8 are read as GBK.
  if (version >= kFirstUtf8Version || plat::IsValidUtf8(raw))
    return plat::IsValidUtf8(raw) ? std::string(raw) : plat::GbkToUtf8(raw);
  const std::string cp = plat::AsciiLower(codePage);
  std::string text;
  if (cp == "ansi_1252") {
    // Every byte of the page maps; the five it leaves open keep their own values.
    text.reserve(raw.size() + raw.size() / 2);
    for (unsigned char c : raw) {
      if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80]) plat::AppendUtf8(text, kCp1252High[c - 0x80]);
      else plat::AppendUtf8(text, c);
    }
    return text;
  }
  // A failed conversion falls through to the multibyte reading below, together with the GBK names
  // and names without the "ansi_" prefix.
  if (!IsGbkPage(cp) && cp.rfind("ansi_", 0) == 0 &&
      plat::ConvertEncoding(raw, ("CP" + cp.substr(5)).c_str(), "UTF-8", text))
    return text;
  return plat::MultibyteToUtf8(raw);
}

std::string DecodeText(std::string_view raw, int version, std::string_view codePage) {
  return DecodeUnicodeEscapes(DecodeBytes(raw, version, codePage));
}

std::string EncodeText(std::string_view utf8, std::string_view codePage) {
  if (plat::IsAscii(utf8)) return std::string(utf8);
  std::string page = plat::AsciiLower(codePage);
  if (page.empty()) page = "ansi_936";
  std::string out;
  out.reserve(utf8.size() + 8);
  std::size_t pos = 0;
  bool afterEscape = false;  // the last thing written was a four-digit escape
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t cp = plat::DecodeUtf8(utf8, pos);
    const std::string_view one = utf8.substr(start, pos - start);
    const bool hexDigit = cp < 0x80 && HexDigit(static_cast<char>(cp)) >= 0;
    // A hex digit right after a four-digit escape must not stay plain. With ansi_936, the euro
    // sign and "5" become "\U+20AC\U+0035"; "\U+20AC5" would be read back as the single character
    // U+20AC5.
    if (cp < 0x80 && !(afterEscape && hexDigit)) {
      out += one;
      afterEscape = false;
    } else if (cp >= 0x80 && EncodeOne(page, cp, one, out)) {
      afterEscape = false;
    } else if (cp <= 0xFFFF) {
      out += plat::CFormat("\\U+%04X", static_cast<unsigned>(cp));
      // Below 0x1000 the escape begins with 0, so a digit after it cannot bring the five-digit
      // value up to 0x10000, and the next character may stay plain.
      afterEscape = cp >= 0x1000;
    } else {
      out += plat::CFormat("\\U+%05X", static_cast<unsigned>(cp));
      afterEscape = false;
    }
  }
  return out;
}

bool CanEncodeText(std::string_view utf8, std::string_view codePage) {
  if (plat::IsAscii(utf8)) return true;
  std::string page = plat::AsciiLower(codePage);
  if (page.empty()) page = "ansi_936";
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t cp = plat::DecodeUtf8(utf8, pos);
    // Uses the same EncodeOne as EncodeText, so the two agree on what a page holds; the collected
    // bytes are discarded.
    if (cp >= 0x80 && !EncodeOne(page, cp, utf8.substr(start, pos - start), bytes)) return false;
  }
  return true;
}

// Stops at the first code 0 after the header has begun, so the drawing's body is not read. Damaged
// text ends the loop as well, and whatever was found up to there is returned.
HeaderFacts ScanHeader(std::string_view text) {
  HeaderFacts facts;
  GroupReader r(text);
  Group g;
  bool inHeader = false;
  std::string_view var;
  while (r.Next(g)) {
    if (g.code == 0) {
      if (inHeader) break;
      const std::string_view v = Trim(g.value);
      if (v != "SECTION") break;
      // The section's name is the pair after SECTION; GroupReader drops comment pairs, so one in
      // between does no harm.
      if (!r.Next(g)) break;
      if (g.code == 2 && Trim(g.value) == "HEADER") inHeader = true;
      else if (g.code == 2) break;  // the header comes first or not at all
      continue;
    }
    if (!inHeader) continue;
    if (g.code == 9) {
      // The name stays in force until the next code 9, and the values after it belong to it:
      // $ACADVER followed by "AC1015" sets version. The view points into text, not into g, so
      // reading further pairs leaves it valid.
      var = Trim(g.value);
    } else if (var == "$ACADVER") {
      facts.version = std::string(Trim(g.value));
    } else if (var == "$DWGCODEPAGE") {
      facts.codePage = std::string(Trim(g.value));
    }
  }
  return facts;
}

}  // namespace dxfcodec
