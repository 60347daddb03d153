#include "DxfOut.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/NumText.h"

namespace quordxf {

// The base class opens a stream of its own; it is given the null device and never
// written, every group goes through the overrides below.
DxfOut::DxfOut(std::FILE* f) : DL_WriterA("/dev/null", DL_VERSION_2000), m_pFile(f) {}

DxfOut::~DxfOut() = default;

void DxfOut::Group(int gc, const char* value, std::size_t len) const {
  // Code and value in one write: a drawing has millions of groups.
  char line[256];
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, gc).ptr;
  const std::size_t nd = static_cast<std::size_t>(end - digits);
  std::size_t n = nd < 3 ? 3 - nd : 0;
  std::memset(line, ' ', n);
  std::memcpy(line + n, digits, nd);
  n += nd;
  line[n++] = '\n';
  // The file is written from this thread alone: no lock per group.
  if (n + len + 1 > sizeof line) {
    fwrite_unlocked(line, 1, n, m_pFile);
    fwrite_unlocked(value, 1, len, m_pFile);
    fputc_unlocked('\n', m_pFile);
    return;
  }
  std::memcpy(line + n, value, len);
  n += len;
  line[n++] = '\n';
  fwrite_unlocked(line, 1, n, m_pFile);
}

namespace {

// "%.15g" when that reads back to the same double, else "%.17g". For normal doubles
// fifteen digits read back exactly when the shortest digits that do are at most
// fifteen, and they are then those digits, so the shortest form decides and spells
// both without a read-back.
int RealText(char* buf, std::size_t size, double v) {
  if (v != 0 && std::fabs(v) < DBL_MIN) {
    // Subnormals carry fewer digits than that: read back as printf spells them.
    int n = plat::CGeneral(buf, size, v, 15);
    double back = 0;
    if (!plat::CReadDouble(buf, buf + n, back) || back != v) n = plat::CGeneral(buf, size, v, 17);
    return n;
  }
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

// A plain loop: the library's search for either of two characters looks each one up
// in the set with a call, and a drawing has millions of texts.
bool HasLineBreak(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (s[i] == '\r' || s[i] == '\n') return true;
  return false;
}

}  // namespace

void DxfOut::dxfReal(int gc, double value) const {
  if (!std::isfinite(value)) value = 0.0;
  char buf[48];
  int n = RealText(buf, sizeof buf, value);
  bool mark = false;
  for (int i = 0; i < n && !mark; ++i) mark = buf[i] == '.' || buf[i] == 'e';
  if (!mark) {
    buf[n++] = '.';
    buf[n++] = '0';
  }
  Group(gc, buf, static_cast<std::size_t>(n));
}

void DxfOut::dxfInt(int gc, int value) const {
  char buf[24];
  const char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  Group(gc, buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::dxfHex(int gc, int value) const { Handle(gc, static_cast<unsigned int>(value)); }

void DxfOut::Handle(int gc, unsigned long value) const {
  // "%lX" without printf: every entity has one.
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
  for (char* c = buf; c < end; ++c)
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  Group(gc, buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::dxfString(int gc, const char* value) const {
  if (!value) value = "";
  const std::size_t len = std::strlen(value);
  if (!HasLineBreak(value, len)) {
    Group(gc, value, len);
    return;
  }
  dxfString(gc, std::string(value));
}

void DxfOut::dxfString(int gc, const std::string& value) const {
  // A line break inside a value would end the group early and shift every later one.
  if (!HasLineBreak(value.data(), value.size())) {
    Group(gc, value.data(), value.size());
    return;
  }
  std::string one = value;
  for (char& c : one)
    if (c == '\r' || c == '\n') c = ' ';
  Group(gc, one.data(), one.size());
}

}  // namespace quordxf
