#include "DxfOut.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "QuorDxf/DxfGroups.h"

namespace quordxf {

// The base class opens a stream of its own; it is given the null device and never
// written, every group goes through the overrides below.
DxfOut::DxfOut(std::FILE* f) : DL_WriterA("/dev/null", DL_VERSION_2000), m_pFile(f) {}

DxfOut::~DxfOut() = default;

void DxfOut::Group(int gc, const char* value, std::size_t len) const {
  // Code and value in one write: a drawing has millions of groups.
  char line[256];
  std::size_t n = dxfcodec::CodeText(gc, line);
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

// A plain loop: the library's search for either of two characters looks each one up
// in the set with a call, and a drawing has millions of texts.
bool HasLineBreak(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (s[i] == '\r' || s[i] == '\n') return true;
  return false;
}

}  // namespace

void DxfOut::dxfReal(int gc, double value) const {
  char buf[48];
  Group(gc, buf, dxfcodec::RealText(value, buf, sizeof buf));
}

void DxfOut::dxfInt(int gc, int value) const {
  char buf[24];
  const char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  Group(gc, buf, static_cast<std::size_t>(end - buf));
}

void DxfOut::dxfHex(int gc, int value) const { Handle(gc, static_cast<unsigned int>(value)); }

void DxfOut::Handle(int gc, unsigned long value) const {
  char buf[24];
  Group(gc, buf, dxfcodec::HandleText(value, buf));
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
