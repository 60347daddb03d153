/*
 * Converts text between UTF-8, code page 936, UTF-16 and UTF-32, and does counting, slicing, width
 * and case work on UTF-8. Conversions involving code page 936 go through iconv by way of
 * ConvertEncoding, whose descriptors are kept per thread, while the UTF-16 and UTF-32 forms are
 * computed by hand. DecodeUtf8 is the one strict reader that validation, slicing, widths and the
 * UTF-16 and UTF-32 conversions build on, and AppendUtf8 is its counterpart for writing. Pure
 * ASCII text takes a short cut around iconv, because its bytes are the same in UTF-8 and code page
 * 936.
 */
#include "platform/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Opening a converter costs far more than most conversions, so each thread keeps the
// converters it has used.
class IconvCache {
 public:
  // Runs when the owning thread ends, so a descriptor from Get must not be kept beyond that or
  // closed by the caller.
  ~IconvCache() {
    for (auto& e : entries_) iconv_close(e.cd);
  }
  iconv_t Get(const char* to, const char* from) {
    for (auto& e : entries_)
      if (e.to == to && e.from == from) {
        // An earlier conversion may have stopped halfway through its input; without the reset its
        // state would leak into this one.
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return e.cd;
      }
    iconv_t cd = iconv_open(to, from);
    // A failed open is not stored, so the next request for the same pair tries again.
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    entries_.push_back({to, from, cd});
    return cd;
  }

 private:
  // Owns copies of the two names, so the comparison in Get is by content and the caller's strings
  // need not outlive the call.
  struct Entry {
    std::string to, from;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

iconv_t CachedIconv(const char* to, const char* from) {
  // An iconv descriptor carries conversion state and cannot be used by two threads at once; one
  // cache per thread avoids a lock.
  thread_local IconvCache cache;
  return cache.Get(to, from);
}

}  // namespace

bool ConvertEncoding(std::string_view input, const char* from, const char* to, std::string& out,
                     bool lossy) {
  // Cleared before anything can fail, so callers may reuse one string over several attempts. Empty
  // input succeeds with empty output if the converter opens.
  out.clear();
  iconv_t cd = CachedIconv(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // iconv takes a non-const pointer but does not write to the input.
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buf[4096];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Appended before the result is checked: iconv may have converted part of the input even when
    // it reports an error.
    out.append(buf, o - buf);
    if (r != static_cast<size_t>(-1)) continue;
    // Only the 4096-byte buffer was full. iconv has moved in and inLeft forward, so the next round
    // resumes there with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a byte the source cannot decode or a character the target
    // cannot hold.
    if (!lossy) return false;
    out.push_back('?');
    // Skip one whole source character where we can tell its size.
    size_t skip = 1;
    std::string_view f(from);
    if (f == "UTF-8") {
      // For U+1F600 the lead byte F0 gives 4, so the whole character becomes a single '?' and not
      // one for each byte.
      skip = Utf8SequenceLength(static_cast<unsigned char>(*in));
    } else if (f == "UTF-16LE" || f == "UTF-16BE" || f == "UTF-16") {
      skip = 2;
    } else if (f == "UTF-32LE" || f == "UTF-32BE" || f == "UTF-32") {
      skip = 4;
    }
    // A sequence cut off at the end can claim more bytes than remain; without the cap inLeft would
    // wrap around.
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
  }
  // Flush any shift state.
  char* o = buf;
  size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, o - buf);
  return true;
}

// Judges by the lead byte's high bits alone and does not look at the bytes that follow; a
// continuation byte (80 to BF) gives 1.
std::size_t Utf8SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// The caller must ensure pos < s.size(), as the first byte is read unchecked. Each call advances
// pos by at least one, so loops over it end. E4 B8 AD starts with cp = 4, becomes 0x138 after B8
// and 0x4E2D after AD.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  unsigned char c = p[pos];
  if (c < 0x80) {
    ++pos;
    return c;
  }
  std::size_t len;
  char32_t cp;
  // Smallest code point that needs this length; anything below it is an overlong form. C0 80 would
  // decode to 0, which is under 0x80, and is refused.
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + len > n) {
    // Failures skip one byte and not len, so a valid character right after a broken lead byte is
    // still read.
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char t = p[pos + i];
    if ((t & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (t & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += len;
  return cp;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
      ++pos;
      continue;
    }
    std::size_t before = pos;
    char32_t cp = DecodeUtf8(s, pos);
    // A genuine U+FFFD in the text takes 3 bytes; a decoding failure advances by one.
    if (cp == kReplacement && pos - before != 3) return false;
  }
  return true;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Surrogates and values above 0x10FFFF are replaced first, so the output is well formed for any
// cp. 0x4E2D takes the three-byte branch and gives E4 B8 AD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
  return s;
}

std::u32string Utf8ToUtf32(std::string_view s) {
  std::u32string out;
  // An upper bound, since each code point uses up at least one byte.
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) out.push_back(DecodeUtf8(s, pos));
  return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = DecodeUtf8(utf8, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

namespace {
// Index of the first unit that is not ASCII (the size when there is none).
std::size_t AsciiPrefix(std::u16string_view s) {
  std::size_t i = 0;
  for (uint64_t word; i + 4 <= s.size(); i += 4) {
    // Four units are tested at once. The mask has the same FF80 in each 16-bit lane, so host byte
    // order does not matter, and memcpy avoids alignment trouble. After a hit, the loop below
    // finds the exact unit.
    std::memcpy(&word, s.data() + i, sizeof word);
    if (word & 0xFF80FF80FF80FF80ull) break;
  }
  while (i < s.size() && s[i] < 0x80) ++i;
  return i;
}
}  // namespace

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // Archives convert every text they read here: an ASCII text is copied unit by unit,
  // anything else is written through a pointer into room for the longest result
  // (3 bytes a unit; a surrogate pair takes 4 for its two).
  const std::size_t n = utf16.size();
  std::size_t i = AsciiPrefix(utf16);
  // Units below 0x80 narrow to one byte each without loss.
  if (i == n) return std::string(utf16.begin(), utf16.end());
  std::string out(n * 3, '\0');
  char* o = out.data();
  for (std::size_t k = 0; k < i; ++k) *o++ = static_cast<char>(utf16[k]);
  for (; i < n; ++i) {
    // Runs of ASCII (most of a script's code) four units at a time.
    for (uint64_t word; i + 4 <= n; i += 4, o += 4) {
      std::memcpy(&word, utf16.data() + i, sizeof word);
      if (word & 0xFF80FF80FF80FF80ull) break;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<char>(utf16[i + k]);
    }
    // The run above may have reached the end; reading utf16[i] would then be out of range.
    if (i == n) break;
    char32_t u = utf16[i];
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i consumes the low
        // half, which would otherwise be written again as U+FFFD.
        u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
        ++i;
      } else {
        // Only the high half is consumed, so D800 D800 DC00 gives one U+FFFD and then the valid
        // pair.
        u = kReplacement;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = kReplacement;
    }
    if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (u >> 12));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (u >> 18));
      *o++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  // Cuts off the unused part of the three-bytes-a-unit estimate.
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  std::string out;
  if (ConvertEncoding(gbk, kCodePage936, "UTF-8", out)) return out;
  // Convert piecewise: each undecodable byte becomes U+FFFD.
  out.clear();
  std::size_t i = 0;
  while (i < gbk.size()) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::string piece;
    // The pair is tried before the single byte because a trail byte may itself lie in the ASCII
    // range and must not be taken as a letter. ConvertEncoding clears piece each time, so a failed
    // pair leaves nothing behind for the next attempt.
    if (i + 1 < gbk.size() && ConvertEncoding(gbk.substr(i, 2), kCodePage936, "UTF-8", piece) &&
        !piece.empty()) {
      out += piece;
      i += 2;
    } else if (ConvertEncoding(gbk.substr(i, 1), kCodePage936, "UTF-8", piece) && !piece.empty()) {
      out += piece;  // 0x80 is the euro sign in code page 936
      ++i;
    } else {
      AppendUtf8(out, kReplacement);
      ++i;
    }
  }
  return out;
}

// The strict pass decides ok, and the lossy pass runs only when it fails. ok may be null. If no
// converter can be opened, the result is empty and ok is false.
std::string Utf8ToGbk(std::string_view utf8, bool* ok) {
  if (IsAscii(utf8)) {
    if (ok) *ok = true;
    return std::string(utf8);
  }
  std::string out;
  bool clean = ConvertEncoding(utf8, "UTF-8", kCodePage936, out);
  if (!clean) ConvertEncoding(utf8, "UTF-8", kCodePage936, out, true);
  if (ok) *ok = clean;
  return out;
}

// Malformed UTF-8 also gives false, as the strict conversion stops on it.
bool CanEncodeGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return true;
  std::string out;
  return ConvertEncoding(utf8, "UTF-8", kCodePage936, out);
}

// UTF-8 must be tested first, since that check is strict. The code page 936 bytes D6 D0 fail it:
// D6 announces a two-byte sequence, but D0 is not a continuation byte.
std::string MultibyteToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return GbkToUtf8(bytes);
}

// Counts the bytes that are not continuation bytes, without decoding; on valid UTF-8 this equals
// the number of DecodeUtf8 steps.
std::size_t CodePointCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Walks from the start, so the cost grows with n; inside a loop, advancing with DecodeUtf8 is
// cheaper.
std::size_t ByteOffsetOfCodePoint(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  while (n > 0 && pos < s.size()) {
    DecodeUtf8(s, pos);
    --n;
  }
  return pos;
}

// b never exceeds s.size(), so substr cannot throw and a start past the end gives an empty string.
// For "a中文b" with start 1 and count 2, b is 1 and e is 1 + 6 = 7.
std::string Utf8Substr(std::string_view s, std::size_t start, std::size_t count) {
  std::size_t b = ByteOffsetOfCodePoint(s, start);
  if (count == std::string_view::npos) return std::string(s.substr(b));
  std::size_t e = b + ByteOffsetOfCodePoint(s.substr(b), count);
  return std::string(s.substr(b, e - b));
}

int DisplayWidth(char32_t cp) {
  if (cp == 0) return 0;
  if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F)) return 0;
  if ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
      (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
      (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
      (cp >= 0x20000 && cp <= 0x3FFFD))
    return 2;
  return 1;
}

// A malformed byte counts one column, the width of the U+FFFD it decodes to.
std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t w = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) w += DisplayWidth(DecodeUtf8(utf8, pos));
  return w;
}

// A character without a code page 936 form counts one byte, for its '?'.
std::size_t GbkByteLength(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  return Utf8ToGbk(utf8).size();
}

// Working byte by byte suits UTF-8, where bytes of multibyte characters are 0x80 or above. Code
// page 936 text must not be passed, as its trail bytes can fall within 'A' to 'Z'.
std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string AsciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Both sides fold to lower case, so '_' sorts before every letter. Bytes compare as unsigned,
// which puts non-ASCII text after ASCII, and a prefix sorts before the longer string.
int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace plat
