#include "DxfOut.h"

#include <charconv>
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
  if (n + len + 1 > sizeof line) {
    std::fwrite(line, 1, n, m_pFile);
    std::fwrite(value, 1, len, m_pFile);
    std::fputc('\n', m_pFile);
    return;
  }
  std::memcpy(line + n, value, len);
  n += len;
  line[n++] = '\n';
  std::fwrite(line, 1, n, m_pFile);
}

void DxfOut::dxfReal(int gc, double value) const {
  if (!std::isfinite(value)) value = 0.0;
  char buf[40];
  // The shortest form that reads back to the same double.
  int n = plat::CGeneral(buf, sizeof buf, value, 15);
  double back = 0;
  if (!plat::CReadDouble(buf, buf + n, back)) back = plat::CStrtod(buf);
  if (back != value) n = plat::CGeneral(buf, sizeof buf, value, 17);
  if (!std::strpbrk(buf, ".eEn")) {
    buf[n++] = '.';
    buf[n++] = '0';
    buf[n] = '\0';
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
  char buf[24];
  const int n = plat::CSnprintf(buf, sizeof buf, "%lX", value);
  Group(gc, buf, static_cast<std::size_t>(n));
}

void DxfOut::dxfString(int gc, const char* value) const {
  dxfString(gc, std::string(value ? value : ""));
}

void DxfOut::dxfString(int gc, const std::string& value) const {
  // A line break inside a value would end the group early and shift every later one.
  if (value.find_first_of("\r\n") == std::string::npos) {
    Group(gc, value.data(), value.size());
    return;
  }
  std::string one = value;
  for (char& c : one)
    if (c == '\r' || c == '\n') c = ' ';
  Group(gc, one.data(), one.size());
}

}  // namespace quordxf
