#pragma once
// Fields joined by a separator in one stored text. A field may hold the separator: its
// marking character is written as "\c", and a backslash before "\" or c as "\\", so a
// stored separator is always a real one. Texts written before this escaping hold no
// such pairs in practice and read back as they were.
#include <string>
#include <vector>

namespace cadstd_text {

inline std::string EscapeField(const std::string& field, char mark) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == mark) {
      out += '\\';
    } else if (c == '\\' && i + 1 < field.size() &&
               (field[i + 1] == '\\' || field[i + 1] == mark)) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

inline std::string UnescapeField(const std::string& field, char mark) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size() && (field[i + 1] == '\\' || field[i + 1] == mark))
      ++i;
    out += field[i];
  }
  return out;
}

// The separator's marking character: one that every field escapes.
inline char SeparatorMark(const std::string& sep) {
  return sep.empty() ? '\0' : sep[sep.size() / 2];
}

inline std::string JoinFields(const std::vector<std::string>& fields, const std::string& sep) {
  const char mark = SeparatorMark(sep);
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += sep;
    out += EscapeField(fields[i], mark);
  }
  return out;
}

// Splits at every separator that is not escaped; one field for a text without one.
inline std::vector<std::string> SplitFields(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  const char mark = SeparatorMark(sep);
  std::string raw;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == mark)) {
      raw.append(text, i, 2);
      i += 2;
      continue;
    }
    if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
      out.push_back(UnescapeField(raw, mark));
      raw.clear();
      i += sep.size();
      continue;
    }
    raw += text[i++];
  }
  out.push_back(UnescapeField(raw, mark));
  return out;
}

}  // namespace cadstd_text
