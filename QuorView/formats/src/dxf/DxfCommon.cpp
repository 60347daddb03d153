#include "DxfCommon.h"

#include <cmath>
#include <cstdlib>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JVector.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace quordxf {

namespace {

struct VersionRow {
  int number;
  const char* text;
};
constexpr VersionRow kVersions[] = {
    {1, "MC0.0"},   {2, "AC1.2"},   {3, "AC1.4"},   {4, "AC1.50"},  {5, "AC2.10"},
    {6, "AC1002"},  {7, "AC1003"},  {8, "AC1004"},  {9, "AC1006"},  {11, "AC1009"},
    {12, "AC1012"}, {13, "AC1014"}, {14, "AC1015"}, {15, "AC1018"}, {16, "AC1021"},
    {17, "AC1024"}, {18, "AC1027"}, {19, "AC1032"}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Value of n hex digits at s[at], or -1.
long HexValue(const std::string& s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) return -1;
  long v = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const int d = HexDigit(s[at + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// One \U+ escape at s[i] (the backslash): its code point and length, or 0. Four hex
// digits, five for a code point of the planes in use above the basic one (1-3, 14, 15),
// eight with leading zeros as some writers put them, and a surrogate pair as two
// escapes. A four-digit escape followed by a hex digit is ambiguous; writers of ours
// escape such a digit too.
char32_t ReadUnicodeEscape(const std::string& s, std::size_t i, std::size_t& len) {
  if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
    return 0;
  const long v8 = s.compare(i + 3, 3, "000") == 0 ? HexValue(s, i + 3, 8) : -1;
  if (v8 >= 0x10000 && v8 <= 0x10FFFF) {
    len = 11;
    return static_cast<char32_t>(v8);
  }
  const long v5 = HexValue(s, i + 3, 5);
  const long plane = v5 >> 16;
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

std::string DecodeUnicodeEscapes(const std::string& s) {
  if (s.find("\\U+") == std::string::npos && s.find("\\u+") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t len = 0;
    if (const char32_t cp = ReadUnicodeEscape(s, i, len)) {
      plat::AppendUtf8(out, cp);
      i += len - 1;
      continue;
    }
    out += s[i];
  }
  return out;
}

// File bytes of a text → UTF-8, escapes left as they are.
std::string DecodeBytes(const std::string& raw, int version, const std::string& codePage) {
  std::string text;
  if (version >= 16 || plat::IsAscii(raw)) {
    text = plat::IsValidUtf8(raw) ? raw : plat::GbkToUtf8(raw);
  } else {
    const std::string cp = plat::AsciiLower(codePage);
    if (cp.empty() || cp == "ansi_936" || cp == "gb2312" || cp == "gbk" ||
        plat::IsValidUtf8(raw)) {
      text = plat::MultibyteToUtf8(raw);
    } else if (cp.rfind("ansi_", 0) == 0 &&
               plat::ConvertEncoding(raw, ("CP" + cp.substr(5)).c_str(), "UTF-8", text)) {
      // converted from the file's own code page
    } else {
      text = plat::MultibyteToUtf8(raw);
    }
  }
  return text;
}

}  // namespace

int VersionNumber(const std::string& text) {
  for (const VersionRow& r : kVersions)
    if (text == r.text) return r.number;
  return 0;
}

const char* VersionText(int number) {
  for (const VersionRow& r : kVersions)
    if (r.number == number) return r.text;
  return "";
}

int ColourFromDxf(int index, int trueColour) {
  if (trueColour >= 0) return SwapRedBlue(trueColour & 0xFFFFFF) + 257;
  return std::abs(index);  // a negative index marks a layer that is off
}

void ColourToDxf(int code, int& index, int& trueColour) {
  trueColour = -1;
  if (code >= 257 && code <= 0xFFFFFF + 257) {
    const int rgb = code - 257;  // red in the lowest byte
    trueColour = SwapRedBlue(rgb);
    const int nearest = GetIndexByRGB(static_cast<std::uint32_t>(rgb), 0);
    index = (nearest >= 1 && nearest <= 255) ? nearest : 7;
  } else if (code >= 0 && code <= 256) {
    index = code;
  } else {
    index = 256;
  }
}

std::string DecodeText(const std::string& raw, int version, const std::string& codePage) {
  return DecodeUnicodeEscapes(DecodeBytes(raw, version, codePage));
}

std::string DecodeMText(const std::string& raw, int version, const std::string& codePage) {
  return MTextPlain(DecodeBytes(raw, version, codePage));
}

std::string MTextPlain(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  // Drops a code's argument, which runs to the next ';' (or the end).
  auto skipArgument = [&](std::size_t from) {
    const std::size_t semi = s.find(';', from);
    return semi == std::string::npos ? n : semi + 1;
  };
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '{' || c == '}') {  // grouping of formats
      ++i;
      continue;
    }
    if (c == '^' && i + 1 < n) {  // caret codes: ^I tab, ^J line break, "^ " a caret
      const char k = s[i + 1];
      if (k == 'I')
        out += '\t';
      else if (k == 'J')
        out += '\n';
      else if (k == ' ')
        out += '^';
      else if (k != 'M')
        out.append(s, i, 2);
      i += 2;
      continue;
    }
    if (c != '\\' || i + 1 >= n) {
      out += c;
      ++i;
      continue;
    }
    std::size_t len = 0;
    if (const char32_t cp = ReadUnicodeEscape(s, i, len)) {
      plat::AppendUtf8(out, cp);
      i += len;
      continue;
    }
    const char k = s[i + 1];
    switch (k) {
      case 'P':
      case 'N':  // paragraph, column
      case 'X':  // the line break of a dimension's text
        out += '\n';
        i += 2;
        break;
      case '~':
        out += ' ';
        i += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out += k;
        i += 2;
        break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        i += 2;  // underline, overline, strike-through switches
        break;
      case 'S': {  // stacked fraction: upper part, divider and lower part as they are
        std::size_t j = i + 2;
        for (; j < n && s[j] != ';'; ++j) {
          if (s[j] == '\\' && j + 1 < n) ++j;  // an escaped character, ';' too
          out += s[j];
        }
        i = j < n ? j + 1 : n;
        break;
      }
      case 'A':
      case 'C':
      case 'c':
      case 'F':
      case 'f':
      case 'H':
      case 'Q':
      case 'T':
      case 'W':
      case 'p':
        i = skipArgument(i + 2);  // alignment, colour, font, height, slant, spacing, width
        break;
      default:
        out += c;  // not a code: the backslash is text
        ++i;
        break;
    }
  }
  return out;
}

std::string EncodeText(const std::string& utf8) {
  if (plat::IsAscii(utf8)) return utf8;
  // The euro sign is a single byte only in one vendor's table, which GB18030 readers
  // do not decode.
  if (utf8.find("\xE2\x82\xAC") == std::string::npos && plat::CanEncodeGbk(utf8))
    return plat::Utf8ToGbk(utf8);
  std::string out;
  std::size_t pos = 0;
  bool afterEscape = false;  // the last thing written was a four-digit escape
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t cp = plat::DecodeUtf8(utf8, pos);
    const std::string one = utf8.substr(start, pos - start);
    const bool hexDigit = cp < 0x80 && HexDigit(static_cast<char>(cp)) >= 0;
    if (cp < 0x80 && !(afterEscape && hexDigit)) {
      out += one;
      afterEscape = false;
    } else if (cp != 0x20AC && cp >= 0x80 && cp <= 0xFFFF && plat::CanEncodeGbk(one)) {
      out += plat::Utf8ToGbk(one);
      afterEscape = false;
    } else if (cp <= 0xFFFF) {
      // A hex digit right after a four-digit escape is escaped too, so that the reader
      // cannot take it for a fifth digit.
      out += plat::CFormat("\\U+%04X", static_cast<unsigned>(cp));
      afterEscape = cp >= 0x1000;
    } else {
      out += plat::CFormat("\\U+%05X", static_cast<unsigned>(cp));
      afterEscape = false;
    }
  }
  return out;
}

std::string TableName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    switch (c) {
      case '<': case '>': case '/': case '\\': case '"': case ':': case ';': case '?':
      case '*': case '|': case '=': case '`': case '\r': case '\n': case '\t':
        c = '_';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string NameKey(const std::string& name) { return plat::AsciiLower(name); }

bool IsWorldZ(const JPoint3d& n) {
  return std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0;
}

void InsertToModel(const JPoint3d& normal, double dxfAngle, JPoint3d& scale, double& angle) {
  if (IsWorldZ(JPoint3d(-normal.x, -normal.y, -normal.z))) {
    // The OCS of -Z is the world mirrored in x and z: M R(a) = R(-a) M.
    angle = dxfAngle;
    scale = JPoint3d(-scale.x, scale.y, -scale.z);
  } else {
    angle = -dxfAngle;
  }
  if (std::isfinite(angle)) {
    angle = std::fmod(angle, 2 * 3.141592653589793);
    if (angle < 0) angle += 2 * 3.141592653589793;
  }
}

double InsertAngleToDxf(double modelAngle) {
  if (!std::isfinite(modelAngle)) return 0.0;
  double deg = std::fmod(-modelAngle * 180.0 / 3.141592653589793, 360.0);
  if (deg < 0) deg += 360.0;
  return deg + 0.0;  // never "-0"
}

static JPoint3d Unit(const JPoint3d& v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(l > 1e-300) || !std::isfinite(l)) return JPoint3d(0, 0, 1);
  return JPoint3d(v.x / l, v.y / l, v.z / l);
}

static JPoint3d Cross(const JPoint3d& a, const JPoint3d& b) {
  return JPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void OcsAxes(const JPoint3d& normal, JPoint3d& ax, JPoint3d& ay, JPoint3d& az) {
  az = Unit(normal);
  if (std::fabs(az.x) < 1.0 / 64 && std::fabs(az.y) < 1.0 / 64)
    ax = Unit(Cross(JPoint3d(0, 1, 0), az));
  else
    ax = Unit(Cross(JPoint3d(0, 0, 1), az));
  ay = Unit(Cross(az, ax));
}

JPoint3d OcsToWcs(const JPoint3d& p, const JPoint3d& normal) {
  if (IsWorldZ(normal)) return p;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  return JPoint3d(p.x * ax.x + p.y * ay.x + p.z * az.x, p.x * ax.y + p.y * ay.y + p.z * az.y,
                  p.x * ax.z + p.y * ay.z + p.z * az.z);
}

JPoint3d WcsToOcs(const JPoint3d& p, const JPoint3d& normal) {
  if (IsWorldZ(normal)) return p;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  return JPoint3d(p.x * ax.x + p.y * ax.y + p.z * ax.z, p.x * ay.x + p.y * ay.y + p.z * ay.z,
                  p.x * az.x + p.y * az.y + p.z * az.z);
}

double OcsAngleOffset(const JPoint3d& normal) {
  if (IsWorldZ(normal)) return 0.0;
  JPoint3d ax, ay, az;
  OcsAxes(normal, ax, ay, az);
  JMatrix toPlane;
  toPlane.Rotating(JVector(az.x, az.y, az.z, 0), JVector(0, 0, 1, 0));
  JVector v;
  toPlane.Transform(JVector(ax.x, ax.y, ax.z, 0), v);
  return std::atan2(v.y, v.x);
}

}  // namespace quordxf
