// String lists: splitting, joining, searching, wildcard matching and measuring.
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"

namespace {

// Caps the cuts of the length splitter; text left after the last cut goes into one final piece of
// whatever length.
constexpr int kMaxLengthPieces = 10001;

// Code-point index of a byte offset that lies on a character boundary.
int CodePointIndex(std::string_view s, std::size_t byteOffset) {
  return static_cast<int>(plat::CodePointCount(s.substr(0, byteOffset)));
}

// Byte offset of a code-point start position, or npos when it lies beyond the text.
std::size_t StartOffset(std::string_view s, int start) {
  // A start equal to the number of code points is still valid and gives the end of the text: for
  // "abc", 3 gives offset 3 and 4 gives npos.
  if (start < 0) return std::string_view::npos;
  std::size_t off = plat::ByteOffsetOfCodePoint(s, static_cast<std::size_t>(start));
  if (off == s.size() && plat::CodePointCount(s) < static_cast<std::size_t>(start))
    return std::string_view::npos;
  return off;
}

// A caseFlag of 0 ignores case; any other value compares exactly.
bool SameText(const std::string& a, const std::string& b, int caseFlag) {
  return caseFlag == 0 ? plat::EqualsNoCase(a, b) : a == b;
}

// Byte length in code page 936 of the character that starts at pos; advances pos.
std::size_t NextCharGbkLength(std::string_view s, std::size_t& pos) {
  std::size_t from = pos;
  plat::DecodeUtf8(s, pos);
  if (pos - from == 1) return 1;
  return plat::GbkByteLength(s.substr(from, pos - from));
}

}  // namespace

// Replaces out with the pieces and keeps empty ones: "a,,b," split at "," gives "a", "", "b", "".
// Empty text returns 0 and leaves out as it was; an empty separator gives the whole text as one
// piece.
int CStringOpr::SpliteStrToAry(const std::string& text, const std::string& separator,
                               std::vector<std::string>& out) {
  if (text.empty()) return 0;
  // Built aside so that text may be one of out's own elements.
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.push_back(text);
  } else {
    std::size_t pos = 0;
    for (std::size_t m; (m = text.find(separator, pos)) != std::string::npos;
         pos = m + separator.size())
      pieces.push_back(text.substr(pos, m - pos));
    pieces.push_back(text.substr(pos));
  }
  out.swap(pieces);
  return 1;
}

// Cuts every length code points and, unlike the separator form, appends to out. A length below 1
// appends the whole text yet returns 0; empty text with a valid length appends nothing and returns
// 1.
int CStringOpr::SpliteStrToAry(const std::string& text, int length, std::vector<std::string>& out) {
  if (length < 1) {
    out.push_back(std::string(text));
    return 0;
  }
  std::vector<std::string> pieces;
  std::string_view s(text);
  std::size_t remaining = plat::CodePointCount(s);
  std::size_t pos = 0;
  const auto len = static_cast<std::size_t>(length);
  // The strict comparison leaves the last piece, full or short, to the line after the loop:
  // "abcde" by 2 cuts "ab" and "cd", then 1 code point remains and "e" is added as the tail.
  for (int cut = 0; cut < kMaxLengthPieces && len < remaining; ++cut) {
    std::size_t end = pos + plat::ByteOffsetOfCodePoint(s.substr(pos), len);
    pieces.emplace_back(s.substr(pos, end - pos));
    pos = end;
    remaining -= len;
  }
  if (pos < s.size()) pieces.emplace_back(s.substr(pos));
  out.insert(out.end(), pieces.begin(), pieces.end());
  return 1;
}

// Cuts at the first separator only: "a=b=c" at "=" returns "a" and puts "b=c" in rest. With no
// match or an empty separator the whole text is returned and rest ends up empty.
std::string CStringOpr::SpliteString(const std::string& text, const std::string& separator,
                                     std::string* rest) {
  std::string whole(text);  // rest may alias text
  if (rest) rest->clear();
  std::size_t m = separator.empty() ? std::string::npos : whole.find(separator);
  if (m == std::string::npos) return whole;
  if (rest) *rest = whole.substr(m + separator.size());
  whole.resize(m);
  return whole;
}

// With keepEmpty set, empty items keep their place between separators. Otherwise they are skipped,
// and separators left at the end are stripped: "a", "", "b", "" joined by "," first gives "a,b,"
// and then "a,b".
std::string CStringOpr::MergeAryToStr(const std::vector<std::string>& items,
                                      const std::string& separator, int keepEmpty) {
  std::string out;
  if (keepEmpty) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out += separator;
      out += items[i];
    }
    return out;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].empty()) continue;
    out += items[i];
    if (i + 1 < items.size()) out += separator;
  }
  // The separator acts as a set of characters to strip from the end.
  std::u32string set = plat::Utf8ToUtf32(separator);
  while (!out.empty()) {
    // Steps back over UTF-8 continuation bytes so that the last character is decoded and removed
    // whole.
    std::size_t start = out.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(out[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    char32_t last = plat::DecodeUtf8(out, pos);
    if (set.find(last) == std::u32string::npos) break;
    out.resize(start);
  }
  return out;
}

int CStringOpr::FindArs(const std::vector<std::string>& items, const std::string& item,
                        int caseFlag) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (SameText(items[i], item, caseFlag)) return static_cast<int>(i);
  return -1;
}

// An empty list holds no items, so even an empty item is not found in it.
int CStringOpr::FindArs(const std::string& list, const std::string& separator,
                        const std::string& item, int caseFlag) {
  std::vector<std::string> items;
  if (!SpliteStrToAry(list, separator, items)) return -1;
  return FindArs(items, item, caseFlag);
}

// Returns a code-point index, not a byte offset, or -1. An empty part matches at start itself.
int CStringOpr::Find(const std::string& text, const std::string& part, int caseFlag, int start) {
  std::size_t from = StartOffset(text, start);
  if (from == std::string::npos) return -1;
  // The offset found in the lowered copy is used on the original text, so lowering must keep every
  // byte position.
  std::size_t m = caseFlag == 0 ? plat::AsciiLower(text).find(plat::AsciiLower(part), from)
                                : text.find(part, from);
  return m == std::string::npos ? -1 : CodePointIndex(text, m);
}

// List order decides, not position in the text: items "b", "a" searched in "ab" give 1, because
// "b" is tried first.
int CStringOpr::Find(const std::vector<std::string>& items, const std::string& text, int caseFlag,
                     int start) {
  for (const std::string& item : items) {
    int at = Find(text, item, caseFlag, start);
    if (at >= 0) return at;
  }
  return -1;
}

int CStringOpr::Find(const std::string& list, const std::string& separator, const std::string& text,
                     int caseFlag, int start) {
  std::vector<std::string> items;
  SpliteStrToAry(list, separator, items);
  return Find(items, text, caseFlag, start);
}

// Case always counts here, and an empty pattern gives -1, where Find would report a match.
int CStringOpr::Find_Sub_Str(const char* pattern, const char* text) {
  if (!pattern || !text || !*pattern || !*text) return -1;
  std::string_view t(text);
  std::size_t m = t.find(pattern);
  return m == std::string_view::npos ? -1 : CodePointIndex(t, m);
}

// The whole text must match. "*" takes a run of characters, "?" takes one, and "^" makes the
// pattern character after it optional. Characters taken by "*" or "?" must be in allowed, unless
// that is empty. The walk only moves forward: a literal equal to the current text character is
// taken at once and ends a pending star.
int CStringOpr::WildMatch(const std::string& pattern, const std::string& text,
                          const std::string& allowed) const {
  const std::u32string p = plat::Utf8ToUtf32(pattern);
  const std::u32string t = plat::Utf8ToUtf32(text);
  const std::u32string set = plat::Utf8ToUtf32(allowed);
  auto isAllowed = [&set](char32_t c) {
    return set.empty() || set.find(c) != std::u32string::npos;
  };

  std::size_t pi = 0, ti = 0;
  bool star = false, optional = false;
  while (ti < t.size()) {
    if (pi >= p.size()) return 0;
    const char32_t c = p[pi];
    // A star at the very end takes all the remaining text, provided every character of it is
    // allowed.
    if (c == U'*' && pi + 1 == p.size()) {
      for (; ti < t.size(); ++ti)
        if (!isAllowed(t[ti])) return 0;
      return 1;
    }
    if (c == U'*') {
      star = true;
      optional = false;
      ++pi;
    } else if (c == U'^') {
      optional = true;
      ++pi;
    } else if (c == t[ti]) {
      ++pi;
      ++ti;
      star = false;
      optional = false;
    } else if (c == U'?' && isAllowed(t[ti])) {
      // The star stays pending after "?", so "*?b" matches "xyzb": "?" takes x, the star takes y
      // and z, then b matches.
      ++pi;
      ++ti;
      optional = false;
    } else if (optional && (!star || !isAllowed(t[ti]))) {
      // Drops the optional character without using any text: "a^bc" against "ac" skips b and then
      // matches c. While a star can still take the text character, the star goes first.
      ++pi;
      optional = false;
    } else if (star && isAllowed(t[ti])) {
      ++ti;
    } else {
      return 0;
    }
  }
  // The text is used up, so what is left of the pattern may only be stars and "^" pairs: "ab^c"
  // matches "ab".
  while (pi < p.size()) {
    if (p[pi] == U'*') {
      ++pi;
    } else if (p[pi] == U'^') {
      pi += pi + 1 < p.size() ? 2 : 1;
    } else {
      break;
    }
  }
  return pi == p.size() ? 1 : 0;
}

int CStringOpr::IsSame(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a == b ? 1 : 0;
}

// A nonzero removeAll also deletes inner blanks and tabs, while inner line breaks stay: "a \n b"
// becomes "a", a line break and "b".
std::string CStringOpr::TrimSpace(const std::string& text, int removeAll) {
  auto trim = [](std::string& s, std::string_view set) {
    std::size_t b = s.find_first_not_of(set);
    if (b == std::string::npos) {
      s.clear();
      return;
    }
    s = s.substr(b, s.find_last_not_of(set) - b + 1);
  };
  std::string s(text);
  trim(s, " ");
  trim(s, "\t");
  trim(s, "\n\r \t");
  if (removeAll) std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
  return s;
}

// Counts characters whatever their width, while GetStringLength counts code page 936 bytes: "a中"
// gives 2 here and 3 there.
int CStringOpr::GetWordCount(const std::string& text) {
  return static_cast<int>(plat::CodePointCount(text));
}

int CStringOpr::GetStringLength(const std::string& text) {
  return static_cast<int>(plat::GbkByteLength(text));
}

// The count is in code page 936 bytes: "a中b" with 2 gives "a中", since the second character starts
// at byte 1 and ends at 3. A count below 1, or one that covers the text, returns it unchanged.
std::string CStringOpr::GetStringByLength(const std::string& text, int count) {
  if (count < 1 || count >= GetStringLength(text)) return text;
  // Whole characters only: the one that straddles the count is kept.
  std::string_view s(text);
  std::size_t pos = 0, bytes = 0;
  while (pos < s.size() && bytes < static_cast<std::size_t>(count))
    bytes += NextCharGbkLength(s, pos);
  return text.substr(0, pos);
}
