// The compact JSON text of the suite's variable tables and 3-D tile tables.
#include "QuorView/JsonWriter.h"

#include <json/value.h>

#include <cmath>

#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

// Expects UTF-8. The loop variable is unsigned so that bytes from 0x80 up, the parts of multibyte
// characters, fail the < 0x20 test and pass through unchanged.
void AppendEscaped(std::string& out, const std::string& utf8) {
  out += '"';
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += plat::CFormat("\\u%04X", static_cast<unsigned>(c));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::string JsonWriter::QuoteString(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  // Lua texts from older scripts may still carry code page 936 bytes.
  if (plat::IsValidUtf8(text))
    AppendEscaped(out, text);
  else
    AppendEscaped(out, plat::GbkToUtf8(text));
  return out;
}

// Gives text that still reads as a real number, except for NaN, which JSON cannot express and
// which becomes null.
std::string JsonWriter::RealText(double value) {
  if (std::isnan(value)) return "null";
  // Valid JSON number syntax, but far beyond the range of a double.
  if (std::isinf(value)) return value < 0 ? "-1e+9999" : "1e+9999";
  // The shortest text that reads back to the same double: 114.4, not 114.40000000000001.
  std::string text;
  // Seventeen significant digits are enough for any finite double, so the loop ends with an exact
  // text. 114.4 is tried as 1e+02, 1.1e+02 and 114 before 114.4 matches.
  for (int digits = 1; digits <= 17; ++digits) {
    text = plat::CFormat("%.*g", digits, value);
    if (plat::CStrtod(text.c_str(), nullptr) == value) break;
  }
  // 2.0 prints as "2" and becomes "2.0"; without this it would read back as an integer. 1e+20 has
  // its exponent and stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Clearing first lets one writer serve several documents, as WriteValue only appends. A null root
// gives "null" and the line feed.
std::string JsonWriter::write(const Json::Value& root) {
  m_sDocument.clear();
  WriteValue(root);
  m_sDocument += '\n';
  return m_sDocument;
}

void JsonWriter::WriteValue(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      m_sDocument += "null";
      break;
    case Json::intValue:
      m_sDocument += plat::CFormat("%lld", static_cast<long long>(value.asLargestInt()));
      break;
    case Json::uintValue:
      m_sDocument +=
          plat::CFormat("%llu", static_cast<unsigned long long>(value.asLargestUInt()));
      break;
    case Json::realValue:
      m_sDocument += RealText(value.asDouble());
      break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // The begin and end pointers keep zero bytes inside a text, which a plain C string would cut
      // short.
      if (value.getString(&begin, &end))
        m_sDocument += QuoteString(std::string(begin, end));
      else
        m_sDocument += "\"\"";
      break;
    }
    case Json::booleanValue:
      m_sDocument += value.asBool() ? "true" : "false";
      break;
    case Json::arrayValue: {
      m_sDocument += '[';
      const Json::ArrayIndex n = value.size();
      for (Json::ArrayIndex i = 0; i < n; ++i) {
        if (i > 0) m_sDocument += ',';
        WriteValue(value[i]);
      }
      m_sDocument += ']';
      break;
    }
    case Json::objectValue: {
      m_sDocument += '{';
      bool first = true;
      // Members come in the value's own (byte) order.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) m_sDocument += ',';
        first = false;
        m_sDocument += QuoteString(it.name());
        // With the flag set a member reads {"a": 1}, otherwise {"a":1}; commas get no space either
        // way.
        m_sDocument += m_bYamlCompatibility ? ": " : ":";
        WriteValue(*it);
      }
      m_sDocument += '}';
      break;
    }
  }
}
