#pragma once
// A database object's handle: a number unique in its database, kept across save and
// load, shown as upper-case hexadecimal text.
#include <cstddef>
#include <cstdint>
#include <string>
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(uint64_t v) : m_value(v) {}
  // From hexadecimal text; invalid text gives the null handle.
  explicit AcDbHandle(const char* hex);
  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  uint64_t value() const { return m_value; }
  AcDbHandle& operator++() { ++m_value; return *this; }
  AcDbHandle operator++(int) { AcDbHandle h = *this; ++m_value; return h; }
  bool operator==(const AcDbHandle& o) const { return m_value == o.m_value; }
  bool operator!=(const AcDbHandle& o) const { return m_value != o.m_value; }
  bool operator<(const AcDbHandle& o) const { return m_value < o.m_value; }
  bool operator>(const AcDbHandle& o) const { return m_value > o.m_value; }
  // Hexadecimal text into the buffer; false when it does not fit.
  bool getIntoAsciiBuffer(char* buffer, size_t size = 17) const;
  std::string asString() const;
  // Parses hexadecimal text; false (and null) for text that is not a handle.
  static bool fromString(const std::string& text, AcDbHandle& out);

 private:
  uint64_t m_value = 0;
};
