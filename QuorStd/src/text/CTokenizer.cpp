#include "QuorStd/CTokenizer.h"

#include <climits>
#include <cstdlib>

#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

// strtol with the reach of an int32: out-of-range values stop at the nearest limit.
bool ReadLong(const std::string& field, long& value) {
  const char* start = field.c_str();
  char* end = nullptr;
  const long v = std::strtol(start, &end, 10);
  if (end == start) return false;
  value = v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v);
  return true;
}

}  // namespace

CTokenizer::CTokenizer() = default;

CTokenizer::CTokenizer(const std::string& text, const std::string& delimiters)
    : m_strString(text), m_strDelimiters(delimiters) {}

CTokenizer::~CTokenizer() = default;

bool CTokenizer::IsDelimiter(std::size_t start, std::size_t end) const {
  const std::string_view ch(m_strString.data() + start, end - start);
  std::size_t pos = 0;
  while (pos < m_strDelimiters.size()) {
    const std::size_t d = pos;
    plat::DecodeUtf8(m_strDelimiters, pos);
    if (std::string_view(m_strDelimiters.data() + d, pos - d) == ch) return true;
  }
  return false;
}

std::string CTokenizer::Next() {
  std::string field;
  std::size_t pos = static_cast<std::size_t>(m_nCurPos);
  while (pos < m_strString.size()) {
    const std::size_t start = pos;
    plat::DecodeUtf8(m_strString, pos);
    if (IsDelimiter(start, pos)) break;
    field.append(m_strString, start, pos - start);
  }
  m_nCurPos = static_cast<int>(pos);
  return field;
}

std::string CTokenizer::NextString(int quoted, const std::string& def) {
  const std::size_t size = m_strString.size();
  if (static_cast<std::size_t>(m_nCurPos) >= size) return def;
  if (!quoted) return Next();
  const std::size_t open = m_strString.find('"', static_cast<std::size_t>(m_nCurPos));
  if (open == std::string::npos) {
    m_nCurPos = static_cast<int>(size);
    return std::string();
  }
  const std::size_t close = m_strString.find('"', open + 1);
  if (close == std::string::npos) {
    m_nCurPos = static_cast<int>(size);
    return m_strString.substr(open + 1);
  }
  std::string field = m_strString.substr(open + 1, close - open - 1);
  std::size_t pos = close + 1;
  while (pos < size) {
    const std::size_t start = pos;
    plat::DecodeUtf8(m_strString, pos);
    if (IsDelimiter(start, pos)) break;
  }
  m_nCurPos = static_cast<int>(pos);
  return field;
}

int CTokenizer::NextInt(int def) {
  long v;
  return ReadLong(Next(), v) ? static_cast<int>(v) : def;
}

int32_t CTokenizer::NextLong(int32_t def) {
  long v;
  return ReadLong(Next(), v) ? static_cast<int32_t>(v) : def;
}

float CTokenizer::NextFloat(float def) {
  const std::string field = Next();
  char* end = nullptr;
  const float v = plat::CStrtof(field.c_str(), &end);
  return end == field.c_str() ? def : v;
}

double CTokenizer::NextDouble(double def) {
  const std::string field = Next();
  char* end = nullptr;
  const double v = plat::CStrtod(field.c_str(), &end);
  return end == field.c_str() ? def : v;
}

int CTokenizer::NextBool(int def) {
  const std::string field = Next();
  long v;
  if (ReadLong(field, v)) return v != 0 ? 1 : 0;
  if (plat::EqualsNoCase(field, "true")) return 1;
  if (plat::EqualsNoCase(field, "false")) return 0;
  return def;
}

int CTokenizer::HasMoreTokens() {
  return static_cast<std::size_t>(m_nCurPos) < m_strString.size() ? 1 : 0;
}

void CTokenizer::SetDelimiter(const std::string& delimiters) { m_strDelimiters = delimiters; }

void CTokenizer::SetString(const std::string& text) {
  m_strString = text;
  m_nCurPos = 0;
}
