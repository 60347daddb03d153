#include "QuorGrid/grid/GridText.h"


#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "QuorGrid/grid/GridGraphics.h"
#include "platform/Modules.h"

namespace gridtext {

bool HasApplication() { return plat::QtApplicationExists(); }

bool DecodeUtf8(const std::string& text, std::u16string* out) {
  out->clear();
  out->reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) return false;
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out->push_back(c);
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t least;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
}

bool EncodeUtf8(const std::u16string& text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

std::u16string Utf16(const std::string& text) {
  std::u16string out;
  if (DecodeUtf8(text, &out)) return out;
  return GridGraphics::Get().Utf16(text);
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  if (EncodeUtf8(text, &out)) return out;
  return GridGraphics::Get().Utf8(text);
}

bool RectHolds(const QRect& rect, const QPoint& pt) {
  // A rectangle facing backwards spans from its right + 1 to its left - 1.
  int l = rect.left(), r = rect.right();
  if (r < l - 1) l = rect.right() + 1, r = rect.left() - 1;
  int t = rect.top(), b = rect.bottom();
  if (b < t - 1) t = rect.bottom() + 1, b = rect.top() - 1;
  return pt.x() >= l && pt.x() <= r && pt.y() >= t && pt.y() <= b;
}

int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string LocalTimeText(int64_t seconds, TimeText which) {
  const char* qtFormat = which == TimeText::Time ? "HH:mm:ss" : "dd/MM/yyyy";
  // The system's zone rules as Qt reads them, re-read as Qt does in case TZ changed.
  ::tzset();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // Qt writes years before 1 and past 9999 its own way, and has no leap second.
  if (static_cast<int64_t>(t) != seconds || !::localtime_r(&t, &tm) || tm.tm_year < 1 - 1900 ||
      tm.tm_year > 9999 - 1900 || tm.tm_sec > 59)
    return GridGraphics::Get().FormatTime(seconds, qtFormat);
  char buf[32];
  if (which == TimeText::Time)
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  return buf;
}

}  // namespace gridtext
