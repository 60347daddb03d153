#pragma once
// Little-endian pieces of the point-list and table records, spelled out for fixtures.
#include <cstdint>
#include <cstring>
#include <string>

namespace pointlisttest {

inline std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

inline std::string Dbl(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

}  // namespace pointlisttest
