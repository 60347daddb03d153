#include "DxfOut.h"

#include <cmath>
#include <cstring>

#include "platform/NumText.h"

namespace quordxf {

// The base class opens a stream of its own; it is given the null device and never
// written, every group goes through the overrides below.
DxfOut::DxfOut(std::FILE* f) : DL_WriterA("/dev/null", DL_VERSION_2000), m_pFile(f) {}

DxfOut::~DxfOut() = default;

void DxfOut::Group(int gc, const char* value, std::size_t len) const {
  char code[16];
  const int n = plat::CSnprintf(code, sizeof code, "%3d\n", gc);
  std::fwrite(code, 1, static_cast<std::size_t>(n), m_pFile);
  std::fwrite(value, 1, len, m_pFile);
  std::fputc('\n', m_pFile);
}

void DxfOut::dxfReal(int gc, double value) const {
  if (!std::isfinite(value)) value = 0.0;
  char buf[40];
  // The shortest form that reads back to the same double.
  int n = plat::CSnprintf(buf, sizeof buf, "%.15g", value);
  if (plat::CStrtod(buf) != value) n = plat::CSnprintf(buf, sizeof buf, "%.17g", value);
  if (!std::strpbrk(buf, ".eEn")) {
    buf[n++] = '.';
    buf[n++] = '0';
    buf[n] = '\0';
  }
  Group(gc, buf, static_cast<std::size_t>(n));
}

void DxfOut::dxfInt(int gc, int value) const {
  char buf[24];
  const int n = plat::CSnprintf(buf, sizeof buf, "%d", value);
  Group(gc, buf, static_cast<std::size_t>(n));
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
