// Sheet prefixes and cell references of formula texts.
#include "FormulaText.h"

#include <clocale>
#include <cwctype>

#include <locale.h>

#include "ExcelObjects.h"
#include "platform/Encoding.h"

namespace plat::office::xl {

bool ReadSheetPrefix(const std::string& f, size_t i, std::string& sheet, size_t& after) {
  if (i >= f.size()) return false;
  if (f[i] == '\'') {
    std::string name;
    size_t j = i + 1;
    for (; j < f.size(); ++j) {
      if (f[j] == '\'') {
        // A doubled quote is one quote of the name, a lone one closes it. For 'a''b'!A1 the name
        // is a'b, the closing quote is at 5 and after is 7, where A1 starts.
        if (j + 1 < f.size() && f[j + 1] == '\'') {
          name += '\'';
          ++j;
          continue;
        }
        break;
      }
      name += f[j];
    }
    // This also catches a quote that never closes, since j then equals the size. sheet and after
    // are written only on success.
    if (j + 1 >= f.size() || f[j + 1] != '!' || name.empty()) return false;
    sheet = std::move(name);
    after = j + 2;
    return true;
  }
  size_t j = i;
  while (j < f.size() && IsNameByte(f[j])) ++j;
  if (j == i || j >= f.size() || f[j] != '!') return false;
  sheet = f.substr(i, j - i);
  after = j + 1;
  return true;
}

std::string SheetKey(const std::string& name) {
  // The C library's UTF-8 tables know the case of every script; the process's own
  // locale stays as it is.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::string out;
  out.reserve(name.size());
  for (uint32_t cp : CodePoints(name)) {
    if (cp < 0x80) {
      // ASCII needs no table. If the locale could not be created, other characters keep their case
      // and match only exactly.
      if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    } else if (utf8) {
      cp = static_cast<uint32_t>(towlower_l(static_cast<wint_t>(cp), utf8));
    }
    plat::AppendUtf8(out, cp);
  }
  return out;
}

namespace {

bool Letters(const std::string& t, size_t& i, int& col) {
  size_t j = i;
  if (j < t.size() && t[j] == '$') ++j;
  long long c = 0;
  int n = 0;
  // A fourth letter is read only to refuse the text, so "ABCD" is not taken as "ABC" with a rest.
  // i and col change only on success, which lets ReadReference try Digits from the same position.
  while (j < t.size() && std::isalpha(static_cast<unsigned char>(t[j])) && n < 4)
    c = c * 26 + (std::toupper(static_cast<unsigned char>(t[j++])) - 'A' + 1), ++n;
  if (n == 0 || n > 3 || c > kMaxSheetCols) return false;
  col = static_cast<int>(c), i = j;
  return true;
}

bool Digits(const std::string& t, size_t& i, int& row) {
  size_t j = i;
  if (j < t.size() && t[j] == '$') ++j;
  long long r = 0;
  int n = 0;
  while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && n < 8) r = r * 10 + (t[j++] - '0'), ++n;
  if (n == 0 || r < 1 || r > kMaxSheetRows) return false;
  row = static_cast<int>(r), i = j;
  return true;
}

}  // namespace

bool ReadReference(const std::string& t, size_t i, size_t& end, FormulaArea& a) {
  size_t j = i;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (Letters(t, j, c1)) {
    size_t k = j;
    if (Digits(t, k, r1)) {  // A1 or A1:B2
      r2 = r1, c2 = c1;
      if (k < t.size() && t[k] == ':') {
        size_t m = k + 1;
        // Once a colon follows a cell, a second cell is required; "A1:" is refused as a whole, not
        // read as A1.
        if (!Letters(t, m, c2) || !Digits(t, m, r2)) return false;
        k = m;
      }
      j = k;
    } else if (j < t.size() && t[j] == ':') {  // A:B
      size_t m = j + 1;
      if (!Letters(t, m, c2)) return false;
      r1 = 1, r2 = kMaxSheetRows, j = m;
    } else {
      return false;
    }
  } else if (Digits(t, j, r1)) {  // 1:2
    // A number alone is no reference; rows need both ends, as in 1:2.
    if (j >= t.size() || t[j] != ':') return false;
    size_t m = j + 1;
    if (!Digits(t, m, r2)) return false;
    c1 = 1, c2 = kMaxSheetCols, j = m;
  } else {
    return false;
  }
  if (j < t.size() && (IsNameByte(t[j]) || t[j] == '$' || t[j] == '(')) return false;  // a longer name or a call
  // Corners may come in any order: B3:A1 gives rows 1 to 3 and columns 1 to 2. The sheet of a is
  // left for the caller to fill.
  a.r1 = std::min(r1, r2), a.r2 = std::max(r1, r2), a.c1 = std::min(c1, c2), a.c2 = std::max(c1, c2);
  end = j;
  return true;
}

}  // namespace plat::office::xl
