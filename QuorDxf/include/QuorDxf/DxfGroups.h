#pragma once
// The text DXF file as group pairs: a code line and a value line. Both drawing readers
// (the suite's and the CAD host's) and the drawing thumbnails take their pairs from here,
// so a file one of them refuses the others refuse with the same line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorDxf/QuorDxfExport.h"

namespace dxfcodec {

struct Group {
  int code = 0;
  std::string_view value;  // without the line end
  int line = 0;            // line of the code, counted from 1
};

// What a group code's value holds.
enum class ValueKind { Text, Real, Integer, Handle, Binary, Comment };
QUORDXF_EXPORT ValueKind KindOf(int code);
// The x of a point whose y and z follow as code + 10 and code + 20.
QUORDXF_EXPORT bool IsPointX(int code);

QUORDXF_EXPORT bool IsBinaryDxf(std::string_view text);
QUORDXF_EXPORT std::string_view Trim(std::string_view s);

// Numbers in the "C" form whatever the locale; blanks around them are allowed.
QUORDXF_EXPORT bool ParseReal(std::string_view text, double& v);
// A whole number; some writers put reals with no fraction in integer groups ("1.0").
QUORDXF_EXPORT bool ParseInteger(std::string_view text, std::int64_t& v);
// Hex digits of a binary group into bytes; false on an odd count or a non-digit.
QUORDXF_EXPORT bool ParseBinary(std::string_view text, std::string& bytes);

// Reads the pairs in place (the text must outlive the groups). A byte-order mark is
// skipped; blank lines at the very end are no pair.
class QUORDXF_EXPORT GroupReader {
 public:
  explicit GroupReader(std::string_view text);
  // The next pair; false at the end of the text or when it is damaged (Failed()).
  bool Next(Group& g);
  bool Failed() const { return !m_error.empty(); }
  // "line N: ..." of the damage.
  const std::string& Error() const { return m_error; }
  int ErrorLine() const { return m_errorLine; }
  // The damage is a code line with no value line after it: the file is cut short.
  bool Truncated() const { return m_truncated; }
  // Byte offset just past the last pair read.
  std::size_t Offset() const { return m_pos; }
  int LinesRead() const { return m_line; }

 private:
  bool Line(std::string_view& out);
  void Fail(int line, const std::string& what);

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 0;
  std::string m_error;
  int m_errorLine = 0;
  bool m_truncated = false;
};

// Writing: the code line as the format lays it out (right-aligned in three columns).
// Both return the count of characters put into buf (at least 16 bytes for the code,
// 40 for a real).
QUORDXF_EXPORT std::size_t CodeText(int code, char* buf);
// The shortest of "%.15g" and "%.17g" that reads back to the same double; a value
// that is not finite is written as 0. Reals always carry a decimal point or exponent.
QUORDXF_EXPORT std::size_t RealText(double v, char* buf, std::size_t size);
// A handle: upper-case hex digits.
QUORDXF_EXPORT std::size_t HandleText(std::uint64_t v, char* buf);
// Appends a whole pair to out; line breaks in the value become blanks, since they would
// end the group early and shift every later one.
QUORDXF_EXPORT void AppendGroup(std::string& out, int code, std::string_view value);
QUORDXF_EXPORT void AppendReal(std::string& out, int code, double v);

}  // namespace dxfcodec
