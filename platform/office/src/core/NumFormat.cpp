// Excel's units and the displayed text of numbers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ExcelData.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace plat::office {

namespace {
// Widest digit of the default font (Calibri 11) in pixels at 96 pixels an inch.
constexpr double kDigit = 7.0;
}  // namespace

// Works in base 26 without a zero digit, so one is taken off col before each remainder and each
// division. Column 28 leaves remainder 1 (B) and then quotient 1, which gives A, so the name is
// "AB"; 26 stays "Z". Zero or a negative column gives an empty text.
std::string XlsxColumnName(int col) {
  std::string s;
  while (col > 0) {
    int m = (col - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + m));
    col = (col - 1) / 26;
  }
  return s;
}

// Adds five pixels of padding to the digits and cuts the result down to a 256th of a digit width.
// Ten characters are 75 pixels, 75 / 7 * 256 is 2742.86, and 2742 / 256 gives 10.7109375.
double ColumnWidthToFileWidth(double chars) {
  if (chars <= 0) return 0;
  return std::trunc((chars * kDigit + 5) / kDigit * 256) / 256;
}

// The inverse of ColumnWidthToFileWidth to a hundredth of a character, not snapped to
// whole pixels: widths of a whole number of pixels (all a spreadsheet writes) read the
// same either way, and a width written here reads back as it was given.
double FileWidthToColumnWidth(double fileWidth) {
  if (fileWidth <= 0) return 0;
  // Takes the padding off again. The rounding below makes up for the 256th that was cut:
  // 10.7109375 leaves 9.9967, which reads back as 10. A file width below the padding alone counts
  // as zero.
  double chars = fileWidth - 5 / kDigit;
  if (chars < 0) chars = 0;
  return std::trunc(chars * 100 + 0.5) / 100;
}

double ColumnWidthToPoints(double chars) {
  if (chars <= 0) return 0;
  double fileWidth = ColumnWidthToFileWidth(chars);
  double px = std::trunc(((256 * fileWidth + std::trunc(128 / kDigit)) / 256) * kDigit);
  return px * 0.75;
}

namespace {

// |a| with dec decimals, a half rounded away from zero. The decision is taken on the
// double's exact decimal expansion (printed in full: a double in [2^(e-1), 2^e) has
// 53 - e binary and so as many decimal fraction digits), so large survey coordinates
// keep every digit they hold.
std::string FixedAway(double a, int dec) {
  a = std::fabs(a);
  int e = 0;
  std::frexp(a, &e);
  // At least one digit more than asked for is printed, so s[cut] below always exists. For a large
  // number 53 - e is negative and dec + 1 decides.
  const int exact = std::max(dec + 1, std::min(53 - e, 1100));
  std::string s = CFormat("%.*f", exact, a);
  const size_t dot = s.find('.');
  const size_t cut = dot + 1 + static_cast<size_t>(dec);
  // One digit is enough to decide, because the text is the exact value. 2.5 with no decimals sees
  // '5' and becomes 3, while 1.005 with two sees '4', as the double lies just under 1.005, and
  // stays 1.00.
  const bool up = s[cut] >= '5';
  s.resize(dec > 0 ? cut : dot);
  // Carries the one leftwards over nines and past the point. 9.96 with one decimal is cut to
  // "9.9", turns into "0.0", and the '1' put in front makes it "10.0".
  if (up) {
    size_t i = s.size();
    while (i > 0) {
      --i;
      if (s[i] == '.') continue;
      if (s[i] != '9') {
        ++s[i];
        return s;
      }
      s[i] = '0';
    }
    s.insert(s.begin(), '1');
  }
  return s;
}

// Text of a number without a format of its own: plain decimals from 1e-9 up to just under 1e11,
// the exponent form outside that. Zero is answered first because it has no logarithm and would
// otherwise fall into the exponent form.
std::string General(double v) {
  if (v == 0) return "0";
  double a = std::fabs(v);
  if (a >= 1e-9 && a < 1e11) {
    // At most ten significant digits, trailing zeros dropped.
    int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    // 1234.5678 has four integer digits and so gets up to six decimals; a number below 1 gets
    // nine. With eleven integer digits the difference would be negative, so it is held at zero and
    // the whole integer is shown.
    int dec = std::max(0, 10 - intDigits);
    std::string s = (v < 0 ? "-" : "") + FixedAway(v, dec);
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
  }
  std::string s = CFormat("%.5E", v);
  // "1.23450E+11" -> "1.2345E+11"; Excel writes at least two exponent digits.
  size_t e = s.find('E');
  std::string mant = s.substr(0, e), exp = s.substr(e + 1);
  if (mant.find('.') != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
  }
  // The sign is set aside so that only leading zeros of the exponent digits are dropped, and never
  // below two digits.
  char sign = exp[0];
  std::string digits = exp.substr(1);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  return mant + "E" + sign + digits;
}

// Puts a comma after a digit when the count of digits still to come is a multiple of three and not
// zero: "1234567" gets them after 1 and after 4. Expects bare digits, without sign or point.
std::string Group(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<size_t>(i)];
    if ((n - i - 1) % 3 == 0 && i != n - 1) out += ',';
  }
  return out;
}

// Splits a format into sections at ";" outside quotes and brackets.
std::vector<std::string> Sections(const std::string& f) {
  // Starts with one empty section, so the caller can take the first one even from an empty format.
  std::vector<std::string> out(1);
  bool quote = false;
  int bracket = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '"') quote = !quote;
    if (!quote && c == '[') ++bracket;
    if (!quote && c == ']') bracket = std::max(0, bracket - 1);
    // An escaped character is copied together with its backslash. A "\;" therefore does not split
    // the format, and the code that formats the section still sees the escape.
    if (!quote && !bracket && c == '\\' && i + 1 < f.size()) {
      out.back() += c;
      out.back() += f[++i];
      continue;
    }
    if (c == ';' && !quote && !bracket) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

// Looks for a date or time letter outside quotes, escapes and brackets. Without the bracket rule
// the d of "[Red]0.00" would turn a number into a date. A bracket that never closes makes the
// format no date.
bool IsDateFormat(const std::string& f) {
  bool quote = false;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    if (f[i] == '"') quote = !quote;
    if (quote) continue;
    if (f[i] == '\\') {
      ++i;
      continue;
    }
    if (f[i] == '[') {
      size_t e = f.find(']', i);
      if (e == std::string::npos) return false;
      i = e;
      continue;
    }
    if (c == 'y' || c == 'd' || c == 'h' || c == 's' || c == 'm') return true;
  }
  return false;
}

std::string FormatDate(double serial, const std::string& f) {
  // Serials outside the calendar are shown as plain numbers; 2958465 itself comes out as
  // 9999-12-31.
  if (serial < 0 || serial > 2958465) return General(serial);
  long days = static_cast<long>(std::floor(serial));
  double frac = serial - days;
  long secs = std::lround(frac * 86400);
  // Rounding to whole seconds can reach a full day. Serial 1.999999 has 86399.91 seconds, which
  // rounds to 86400 and must become midnight of day 2, not hour 24.
  if (secs >= 86400) {
    secs -= 86400;
    ++days;
  }
  // Serial 60 is 1900-02-29, which never was; days after it are counted from 1899-12-30.
  int y, mo, d;
  if (days == 60) {
    y = 1900, mo = 2, d = 29;
  } else {
    // Serial 1 becomes 2 and so 1900-01-01; serial 61 stays 61 and so 1900-03-01. The shift below
    // 60 makes up for the day that never was.
    long z = days < 60 ? days + 1 : days;  // days since 1899-12-31 as 1
    // Civil date from days since 1899-12-31 (proleptic Gregorian).
    long jd = z + 2415019;  // Julian day of 1899-12-31 is 2415020 - 1
    // Counts in years that begin in March, which puts the leap day last: b is centuries, dd years
    // within the century, e days within the year, m months from March. Serial 61 gives a =
    // 2447124, b = 67 and zero for the rest, hence day 1, month 3, year 6700 - 4800 = 1900. The
    // term m / 10 moves January and February into the next civil year.
    long a = jd + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    long dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, m = (5 * e + 2) / 153;
    d = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    mo = static_cast<int>(m + 3 - 12 * (m / 10));
    y = static_cast<int>(100 * b + dd - 4800 + m / 10);
  }
  int hh = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60), ss = static_cast<int>(secs % 60);
  bool ampm = false;
  {
    // The whole format is searched beforehand, because the marker usually stands after the hour
    // that depends on it.
    std::string lower = f;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ampm = lower.find("am/pm") != std::string::npos;
  }
  std::string out;
  // Lets an m after an hour mean minutes. Literals in between, such as the colon of "h:mm", leave
  // it set; the next date or time field clears it.
  bool lastWasHour = false;
  for (size_t i = 0; i < f.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    if (f[i] == '"') {
      size_t e = f.find('"', i + 1);
      if (e == std::string::npos) e = f.size();
      out += f.substr(i + 1, e - i - 1);
      i = e + 1;
      continue;
    }
    if (f[i] == '\\' && i + 1 < f.size()) {
      out += f[i + 1];
      i += 2;
      continue;
    }
    if (f[i] == '[') {
      size_t e = f.find(']', i);
      i = e == std::string::npos ? f.size() : e + 1;
      continue;
    }
    // Has to come before the letter runs are read, or the M of the marker would be taken for a
    // month.
    if (f.compare(i, 5, "AM/PM") == 0 || f.compare(i, 5, "am/pm") == 0) {
      out += hh < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    // The length of a run of one letter, in either case, picks the form of the field: "d" gives 5,
    // "dd" gives 05.
    size_t n = 1;
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c) ++n;
    if (c == 'y') {
      out += n <= 2 ? CFormat("%02d", y % 100) : CFormat("%04d", y);
      lastWasHour = false;
    } else if (c == 'm') {
      // Minutes after an hour or before seconds, else months.
      size_t k = i + n;
      while (k < f.size() && (f[k] == ':' || f[k] == ' ')) ++k;
      // In "mm:ss" the scan steps over the colon and finds s, so the run is minutes. In
      // "yyyy-mm-dd" it stops at the dash and no hour came before, so it is the month.
      bool minutes = lastWasHour || (k < f.size() && std::tolower(static_cast<unsigned char>(f[k])) == 's');
      if (minutes)
        out += n >= 2 ? CFormat("%02d", mi) : CFormat("%d", mi);
      else {
        static const char* names[] = {"January", "February", "March", "April", "May", "June", "July",
                                      "August", "September", "October", "November", "December"};
        std::string name = names[mo - 1];
        out += n == 1 ? CFormat("%d", mo) : n == 2 ? CFormat("%02d", mo) : n == 3 ? name.substr(0, 3) : name;
      }
      lastWasHour = false;
    } else if (c == 'd') {
      out += n == 1 ? CFormat("%d", d) : CFormat("%02d", d);
      lastWasHour = false;
    } else if (c == 'h') {
      // On the twelve-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
      int h = ampm ? (hh % 12 == 0 ? 12 : hh % 12) : hh;
      out += n >= 2 ? CFormat("%02d", h) : CFormat("%d", h);
      lastWasHour = true;
    } else if (c == 's') {
      out += n >= 2 ? CFormat("%02d", ss) : CFormat("%d", ss);
      lastWasHour = false;
    } else {
      out.append(f, i, n);
    }
    i += n;
  }
  return out;
}

// Splits the section into text before the digits, the digit pattern and text after it, then fills
// the pattern from the rounded value. 1234.5 in "$#,##0.00" has prefix "$", integer pattern "###0"
// with grouping and two decimals, and gives "$1,234.50". A minus goes in front of the prefix.
std::string FormatDigits(double v, const std::string& sec) {
  // Literal parts before and after the digit placeholders, the placeholders themselves.
  std::string prefix, suffix, pattern;
  bool percent = false, seenDigit = false, afterDigits = false;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    std::string lit;
    if (c == '"') {
      size_t e = sec.find('"', i + 1);
      if (e == std::string::npos) e = sec.size();
      lit = sec.substr(i + 1, e - i - 1);
      i = e;
    } else if (c == '\\' && i + 1 < sec.size()) {
      lit = sec.substr(++i, 1);
    } else if (c == '[') {
      size_t e = sec.find(']', i);
      i = e == std::string::npos ? sec.size() : e;
      continue;
    } else if (c == '_' || c == '*') {
      // Both marks use up the character after them: "_" leaves one space in its place, "*" leaves
      // nothing.
      ++i;
      if (c == '_') lit = " ";
    } else if (c == '0' || c == '#' || c == '?' || ((c == '.' || c == ',') && !afterDigits)) {
      if (c == '.' || c == ',') {
        // A comma before the first placeholder is plain text, but a point there belongs to the
        // pattern, as in ".00".
        if (!seenDigit && c == ',') {
          lit = ",";
        } else {
          pattern += c;
          continue;
        }
      } else {
        seenDigit = true;
        pattern += c;
        continue;
      }
    } else if (c == '%') {
      percent = true;
      lit = "%";
    } else if (c == 'E' || c == 'e') {
      // Scientific formats: the exponent as Excel writes it.
      size_t dot = pattern.find('.');
      // The decimals are those collected in the pattern so far: 1234.5 in "0.00E+00" has two and
      // gives "1.23E+03".
      int dec = dot == std::string::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
      std::string s = CFormat("%.*E", dec, v);
      size_t e = s.find('E');
      std::string expDigits = s.substr(e + 2);
      while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
      return prefix + s.substr(0, e) + "E" + s[e + 1] + expDigits;
    } else {
      lit = std::string(1, c);
    }
    // Once text follows a placeholder, later points and commas are text as well and no longer join
    // the pattern.
    if (seenDigit) afterDigits = true;
    (seenDigit ? suffix : prefix) += lit;
  }
  // A section without placeholders shows its text alone. FormatNumber relies on this for the text
  // around the word General.
  if (!seenDigit) return prefix + suffix;
  // Must precede the rounding, so that the decimals count on the percentage: 0.125 in "0.0%" is
  // 12.5 and shows as "12.5%".
  if (percent) v *= 100;
  size_t dot = pattern.find('.');
  std::string intPat = dot == std::string::npos ? pattern : pattern.substr(0, dot);
  std::string decPat = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
  bool grouping = intPat.find(',') != std::string::npos;
  // The commas have done their work once grouping is known. They are removed so that the lengths
  // and counts below cover placeholders only.
  intPat.erase(std::remove(intPat.begin(), intPat.end(), ','), intPat.end());
  decPat.erase(std::remove(decPat.begin(), decPat.end(), ','), decPat.end());
  int dec = static_cast<int>(decPat.size());
  std::string s = FixedAway(v, dec);
  size_t p = s.find('.');
  std::string ip = p == std::string::npos ? s : s.substr(0, p);
  // The loop below compares each last digit with its own placeholder. 1.5 in "0.0##" starts with
  // "500", loses the two zeros under "#" and keeps the 5 under "0".
  std::string dp = p == std::string::npos ? std::string() : s.substr(p + 1);
  // Optional decimals ("#") drop their trailing zeros.
  while (!dp.empty() && static_cast<int>(dp.size()) > 0 && dp.size() <= decPat.size() &&
         decPat[dp.size() - 1] == '#' && dp.back() == '0')
    dp.pop_back();
  // Each "0" of the integer pattern asks for a digit: 7 in "000" becomes "007". Without any, a
  // lone zero vanishes, so 0.5 in "#.00" shows as ".50".
  int minInt = static_cast<int>(std::count(intPat.begin(), intPat.end(), '0'));
  if (ip == "0" && minInt == 0) ip.clear();
  while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
  if (grouping) ip = Group(ip);
  std::string num = ip + (dp.empty() ? (decPat.empty() || decPat.find('0') == std::string::npos ? "" : ".") : "." + dp);
  if (!dp.empty() || decPat.find('0') != std::string::npos) {
  } else if (!decPat.empty() && !num.empty() && num.back() == '.') {
    num.pop_back();
  }
  // The sign depends on the rounded digits, not on the value alone: -0.001 in "0.00" shows "0.00"
  // without a minus.
  bool negative = v < 0 && s.find_first_not_of("0.") != std::string::npos;
  return (negative ? "-" : "") + prefix + num + suffix;
}

}  // namespace

std::string FormatNumber(double value, const std::string& format, bool date1904) {
  // Must come first: the digit code looks for the point in the printed number, and an infinity or
  // NaN prints none.
  if (!std::isfinite(value)) return "#NUM!";
  std::vector<std::string> secs = Sections(format.empty() ? std::string("General") : format);
  std::string sec = secs[0];
  double v = value;
  // A negative value with a section of its own is passed on as positive, since that section brings
  // its own sign or brackets: -5 in "0;(0)" gives "(5)". An empty or absent section falls back to
  // the first one, where the minus is added.
  if (value < 0 && secs.size() >= 2 && !secs[1].empty()) {
    sec = secs[1];
    v = -value;
  } else if (value == 0 && secs.size() >= 3 && !secs[2].empty()) {
    sec = secs[2];
  }
  std::string lower = sec;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.empty() || lower == "general" || lower == "@") return General(v);
  if (lower.find("general") != std::string::npos) {
    // The lowered copy has the same length, so the position also holds in sec. The text on either
    // side is formatted separately: 5 in General followed by a quoted " kg" gives "5 kg".
    size_t at = lower.find("general");
    return FormatDigits(0, sec.substr(0, at)) + General(v) + FormatDigits(0, sec.substr(at + 7));
  }
  // 1904-01-01 is serial 1462 of the 1900 system.
  if (IsDateFormat(sec)) return FormatDate(date1904 && v >= 0 ? v + 1462 : v, sec);
  return FormatDigits(v, sec);
}

namespace xl {

// Tells the kind of an image from its leading bytes and reads the pixel size where the header
// holds one. Unknown data gives an empty kind and size zero, and either pointer may be null. Every
// branch checks the length first, because the reading helpers do not.
std::string ImageKind(const std::vector<uint8_t>& b, int* width, int* height) {
  auto be32 = [&](size_t i) {
    return static_cast<int>((uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) | b[i + 3]);
  };
  auto le32 = [&](size_t i) {
    return static_cast<int32_t>(uint32_t(b[i]) | (uint32_t(b[i + 1]) << 8) | (uint32_t(b[i + 2]) << 16) | (uint32_t(b[i + 3]) << 24));
  };
  int w = 0, h = 0;
  std::string kind;
  if (b.size() >= 24 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    kind = "png";
    w = be32(16), h = be32(20);
  } else if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    kind = "jpeg";
    // Walks the segments up to a frame header, which holds the height before the width. A
    // segment's length counts its own two bytes but not the two of the marker, hence the step of 2
    // + len; even a length of zero moves forward. C4, C8 and CC lie in the same range but are not
    // frame headers.
    for (size_t i = 2; i + 9 < b.size();) {
      if (b[i] != 0xFF) break;
      uint8_t m = b[i + 1];
      size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        h = (b[i + 5] << 8) | b[i + 6];
        w = (b[i + 7] << 8) | b[i + 8];
        break;
      }
      i += 2 + len;
    }
  } else if (b.size() >= 10 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) {
    kind = "gif";
    w = b[6] | (b[7] << 8), h = b[8] | (b[9] << 8);
  } else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    kind = "bmp";
    // A negative height only means that the rows are stored from the top down.
    w = le32(18), h = std::abs(le32(22));
  } else if (b.size() >= 44 && le32(0) == 1 && std::memcmp(b.data() + 40, " EMF", 4) == 0) {
    kind = "emf";
  } else if (b.size() >= 22 && le32(0) == static_cast<int32_t>(0x9AC6CDD7)) {
    kind = "wmf";
  }
  // An implausible size in either direction makes both unknown.
  if (w < 0 || h < 0 || w > 100000 || h > 100000) w = h = 0;
  if (width) *width = w;
  if (height) *height = h;
  return kind;
}

// Gives the size in points. Pixels count as 96 to the inch, so 640 by 480 becomes 480 by 360; the
// two metafile kinds take their size from their own headers instead. When no usable size is found,
// both sides become 72 points, one inch.
std::string ImageKindAndSize(const std::vector<uint8_t>& b, double& widthPt, double& heightPt) {
  int w = 0, h = 0;
  const std::string kind = ImageKind(b, &w, &h);
  widthPt = w > 0 ? w * 0.75 : 0;
  heightPt = h > 0 ? h * 0.75 : 0;
  auto le16 = [&](size_t i) { return static_cast<int16_t>(uint16_t(b[i] | (b[i + 1] << 8))); };
  auto le32 = [&](size_t i) {
    return static_cast<int32_t>(uint32_t(b[i]) | (uint32_t(b[i + 1]) << 8) | (uint32_t(b[i + 2]) << 16) |
                                (uint32_t(b[i + 3]) << 24));
  };
  if (kind == "wmf") {
    // Placeable header: box in units of which "inch" make an inch.
    const int inch = static_cast<uint16_t>(le16(14));
    if (inch > 0) {
      widthPt = std::abs(double(le16(10)) - le16(6)) * 72.0 / inch;
      heightPt = std::abs(double(le16(12)) - le16(8)) * 72.0 / inch;
    }
  } else if (kind == "emf") {
    // The frame, in hundredths of a millimetre.
    widthPt = std::abs(double(le32(32)) - le32(24)) / 2540.0 * 72.0;
    // An inch is 2540 of these units, so a frame 5080 high gives 144 points.
    heightPt = std::abs(double(le32(36)) - le32(28)) / 2540.0 * 72.0;
  }
  // Sizes a sheet or a page can hold; anything else is taken as unknown.
  if (!(widthPt > 0.01 && heightPt > 0.01 && widthPt < 1e5 && heightPt < 1e5)) widthPt = heightPt = 72;
  return kind;
}

}  // namespace xl
}  // namespace plat::office
