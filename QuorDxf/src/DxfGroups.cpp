#include "QuorDxf/DxfGroups.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "HexDigit.h"
#include "platform/NumText.h"

namespace dxfcodec {

ValueKind KindOf(int code) {
  if (code == 999) return ValueKind::Comment;
  if ((code >= 310 && code <= 319) || code == 1004) return ValueKind::Binary;
  if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) || (code >= 480 && code <= 481) ||
      code == 1005)
    return ValueKind::Handle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Real;
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
      (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
    return ValueKind::Integer;
  return ValueKind::Text;
}

bool IsPointX(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

bool IsBinaryDxf(std::string_view text) { return text.substr(0, 18) == "AutoCAD Binary DXF"; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseReal(std::string_view text, double& v) {
  const std::string_view t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  if (*first == '+') ++first;
  const char* last = t.data() + t.size();
  const char* end = plat::CReadDouble(first, last, v);
  return end == last;
}

bool ParseInteger(std::string_view text, std::int64_t& v) {
  const std::string_view t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data() + (t.front() == '+' ? 1 : 0);
  const char* last = t.data() + t.size();
  const auto r = std::from_chars(first, last, v);
  if (r.ec == std::errc() && r.ptr == last) return true;
  double d = 0;
  if (!ParseReal(t, d) || !std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18) return false;
  v = static_cast<std::int64_t>(d);
  return true;
}

using detail::HexDigit;

bool ParseBinary(std::string_view text, std::string& bytes) {
  const std::string_view t = Trim(text);
  bytes.clear();
  if (t.size() % 2) return false;
  bytes.resize(t.size() / 2);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const int hi = HexDigit(t[2 * k]), lo = HexDigit(t[2 * k + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[k] = static_cast<char>(hi * 16 + lo);
  }
  return true;
}

GroupReader::GroupReader(std::string_view text) : m_text(text) {
  if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

bool GroupReader::Line(std::string_view& out) {
  if (m_pos >= m_text.size()) return false;
  const void* nl = std::memchr(m_text.data() + m_pos, '\n', m_text.size() - m_pos);
  const std::size_t stop =
      nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
  out = m_text.substr(m_pos, stop - m_pos);
  if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
  m_pos = nl ? stop + 1 : m_text.size();
  ++m_line;
  return true;
}

void GroupReader::Fail(int line, const std::string& what) {
  m_errorLine = line;
  m_error = "line " + std::to_string(line) + ": " + what;
}

bool GroupReader::Next(Group& g) {
  if (Failed()) return false;
  for (;;) {
    std::string_view codeText;
    if (!Line(codeText)) return false;
    const int codeLine = m_line;
    const std::string_view c = Trim(codeText);
    if (c.empty()) {
      // Blank lines at the very end are no pair.
      bool rest = false;
      for (std::size_t i = m_pos; i < m_text.size() && !rest; ++i)
        rest = !(m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\r' || m_text[i] == '\n');
      if (!rest) {
        m_pos = m_text.size();
        return false;
      }
    }
    int code = 0;
    const char* first = c.data() + (!c.empty() && c.front() == '+' ? 1 : 0);
    const auto r = std::from_chars(first, c.data() + c.size(), code);
    if (c.empty() || r.ec != std::errc() || r.ptr != c.data() + c.size()) {
      Fail(codeLine, "a group code was expected, found \"" + std::string(c.substr(0, 40)) + "\"");
      return false;
    }
    if (code < -5 || code > 1071) {
      Fail(codeLine, "group code " + std::to_string(code) + " does not exist");
      return false;
    }
    std::string_view value;
    if (!Line(value)) {
      Fail(codeLine, "the file ends after group code " + std::to_string(code));
      m_truncated = true;
      return false;
    }
    if (code == 999) continue;  // comments
    g.code = code;
    g.value = value;
    g.line = codeLine;
    return true;
  }
}

std::size_t CodeText(int code, char* buf) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  const std::size_t nd = static_cast<std::size_t>(end - digits);
  std::size_t n = nd < 3 ? 3 - nd : 0;
  std::memset(buf, ' ', n);
  std::memcpy(buf + n, digits, nd);
  n += nd;
  buf[n++] = '\n';
  return n;
}

namespace {
// The shortest digits of a value of moderate size with at most six decimals, as the
// general path spells it, without it: survey and design coordinates mostly are such
// values, and a drawing writes millions of them. The fewest decimals k whose integer
// m = v * 10^k gives v back as m / 10^k (a correctly rounded quotient of exact
// numbers, so exactly what reading the text gives) are the shortest digits: within
// these bounds no other k-decimal text lies within half a unit of v's last place.
// 0 when v is none.
int FewDecimals(char* buf, double v) {
  const double a = std::fabs(v);
  if (!(a >= 1e-2 && a < 1e9)) return 0;
  static constexpr double kTen[7] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  for (int k = 0; k <= 6; ++k) {
    // Nearest integer by the 2^52 shift (a * 10^k < 2^50 here): no call that saves and
    // restores the floating-point state, as nearbyint does.
    constexpr double kShift = 4503599627370496.0;
    const double shifted = a * kTen[k] + kShift;
    const double m = shifted - kShift;
    if (m / kTen[k] != a) continue;
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(m));
    int nd = static_cast<int>(r.ptr - digits);
    int n = 0;
    if (v < 0) buf[n++] = '-';
    if (nd <= k) {
      buf[n++] = '0';
      buf[n++] = '.';
      for (int z = nd; z < k; ++z) buf[n++] = '0';
      std::memcpy(buf + n, digits, static_cast<std::size_t>(nd));
      return n + nd;
    }
    std::memcpy(buf + n, digits, static_cast<std::size_t>(nd - k));
    n += nd - k;
    if (k > 0) {
      buf[n++] = '.';
      std::memcpy(buf + n, digits + nd - k, static_cast<std::size_t>(k));
      n += k;
    }
    return n;
  }
  return 0;
}

// "%.15g" when that reads back to the same double, else "%.17g". For normal doubles
// fifteen digits read back exactly when the shortest digits that do are at most
// fifteen, and they are then those digits, so the shortest form decides and spells
// both without a read-back.
int ShortestG(char* buf, std::size_t size, double v) {
  if (v != 0 && std::fabs(v) < 2.2250738585072014e-308) {
    // Subnormals carry fewer digits than that: read back as printf spells them.
    int n = plat::CGeneral(buf, size, v, 15);
    double back = 0;
    if (!plat::CReadDouble(buf, buf + n, back) || back != v) n = plat::CGeneral(buf, size, v, 17);
    return n;
  }
  if (const int few = size >= 24 ? FewDecimals(buf, v) : 0) return few;
  char sci[40];
  const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  if (r.ec != std::errc()) return plat::CGeneral(buf, size, v, 17);
  const char* p = sci;
  const char* end = r.ptr;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[20];
  int nd = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[nd++] = *p;
  if (p == end || nd > 15) return plat::CGeneral(buf, size, v, 17);
  int x = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, x);
  std::size_t n = 0;
  if (x < -4 || x >= 15) {
    // printf's exponent form, which to_chars writes alike.
    const std::size_t len = static_cast<std::size_t>(end - sci);
    std::memcpy(buf, sci, len);
    return static_cast<int>(len);
  }
  if (negative) buf[n++] = '-';
  if (x < 0) {
    buf[n++] = '0';
    buf[n++] = '.';
    for (int k = -1; k > x; --k) buf[n++] = '0';
    std::memcpy(buf + n, digits, static_cast<std::size_t>(nd));
    n += static_cast<std::size_t>(nd);
  } else {
    for (int k = 0; k <= x; ++k) buf[n++] = k < nd ? digits[k] : '0';
    if (nd > x + 1) {
      buf[n++] = '.';
      std::memcpy(buf + n, digits + x + 1, static_cast<std::size_t>(nd - x - 1));
      n += static_cast<std::size_t>(nd - x - 1);
    }
  }
  return static_cast<int>(n);
}
}  // namespace

std::size_t RealText(double v, char* buf, std::size_t size) {
  if (!std::isfinite(v)) v = 0.0;
  int n = ShortestG(buf, size - 2, v);
  bool mark = false;
  for (int i = 0; i < n && !mark; ++i) mark = buf[i] == '.' || buf[i] == 'e';
  if (!mark) {
    buf[n++] = '.';
    buf[n++] = '0';
  }
  return static_cast<std::size_t>(n);
}

std::size_t HandleText(std::uint64_t v, char* buf) {
  char* end = std::to_chars(buf, buf + 20, v, 16).ptr;
  for (char* c = buf; c < end; ++c)
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  return static_cast<std::size_t>(end - buf);
}

void AppendGroup(std::string& out, int code, std::string_view value) {
  char head[16];
  out.append(head, CodeText(code, head));
  const std::size_t at = out.size();
  out.append(value);
  for (std::size_t i = at; i < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
  out += '\n';
}

void AppendReal(std::string& out, int code, double v) {
  char b[48];
  AppendGroup(out, code, std::string_view(b, RealText(v, b, sizeof b)));
}

}  // namespace dxfcodec
