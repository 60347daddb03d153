#pragma once
// Builds binary shape-font files byte by byte for the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace shxtest {

struct Def {
  int number;
  std::string name;  // stored bytes of the name (code page 936 or ASCII)
  std::vector<unsigned char> bytes;
};

inline void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline std::string Record(const Def& d) {
  std::string r = d.name;
  r += '\0';
  r.append(d.bytes.begin(), d.bytes.end());
  return r;
}
// Identification text of n bytes ending in CR LF ^Z.
inline std::string Ident(std::string text, std::size_t n) {
  text.resize(n - 3, ' ');
  return text + "\r\n\x1a";
}

// Normal font; the font information goes in as shape 0 (name, above, below, modes).
inline std::string NormalFont(const std::vector<Def>& defs) {
  std::string s = Ident("test shapes 1.0", 24);
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(defs.size()));
  for (const Def& d : defs) {
    Put16(s, d.number);
    Put16(s, static_cast<unsigned>(Record(d).size()));
  }
  for (const Def& d : defs) s += Record(d);
  return s;
}

// Big font; a def with number -1 stands for an all-zero index entry.
inline std::string BigFont(const std::vector<Def>& defs, const std::vector<unsigned>& ranges) {
  std::string s = Ident("test bigfont 1.0", 25);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(defs.size()));
  Put16(s, static_cast<unsigned>(ranges.size() / 2));
  for (unsigned r : ranges) Put16(s, r);
  std::size_t offset = s.size() + 8 * defs.size();
  std::string body;
  for (const Def& d : defs) {
    if (d.number < 0) {
      Put16(s, 0);
      Put16(s, 0);
      Put32(s, 0);
      continue;
    }
    const std::string r = Record(d);
    Put16(s, d.number);
    Put16(s, static_cast<unsigned>(r.size()));
    Put32(s, static_cast<std::uint32_t>(offset + body.size()));
    body += r;
  }
  return s + body;
}

inline std::string UniFont(const std::string& fontName, std::vector<unsigned char> info,
                           const std::vector<Def>& defs) {
  std::string s = Ident("test unifont 1.0", 25);
  Put16(s, static_cast<unsigned>(defs.size()));
  Put16(s, 0);
  std::string rec = fontName;
  rec += '\0';
  rec.append(info.begin(), info.end());
  Put16(s, static_cast<unsigned>(rec.size()));
  s += rec;
  for (const Def& d : defs) {
    const std::string r = Record(d);
    Put16(s, d.number);
    Put16(s, static_cast<unsigned>(r.size()));
    s += r;
  }
  return s;
}

}  // namespace shxtest
