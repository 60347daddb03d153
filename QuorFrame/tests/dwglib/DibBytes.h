#pragma once
// Packed bitmaps made byte by byte, so a test states exactly what a header claims.
#include <cstdint>
#include <string>
#include <vector>

namespace dibtest {

inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

struct Dib {
  int32_t width = 0, height = 0;  // height > 0: rows stored bottom first
  uint16_t bits = 8, planes = 1;
  uint32_t compression = 0, clrUsed = 0;
  std::vector<uint32_t> table;     // 0x00RRGGBB
  std::vector<std::string> rows;   // stored rows, padding included, in file order
};

inline std::string Header(const Dib& d) {
  std::string s;
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(d.width));
  Put32(s, static_cast<uint32_t>(d.height));
  Put16(s, d.planes);
  Put16(s, d.bits);
  Put32(s, d.compression);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, d.clrUsed);
  Put32(s, 0);
  return s;
}

inline std::string Bytes(const Dib& d) {
  std::string s = Header(d);
  for (uint32_t c : d.table) {
    s.push_back(static_cast<char>(c & 0xFF));
    s.push_back(static_cast<char>((c >> 8) & 0xFF));
    s.push_back(static_cast<char>((c >> 16) & 0xFF));
    s.push_back(0);
  }
  for (const auto& r : d.rows) s += r;
  return s;
}

// A 2 × 2 bitmap of 24 bits, top row red and green, bottom row blue and white.
inline std::string Small24() {
  Dib d;
  d.width = 2;
  d.height = 2;
  d.bits = 24;
  // bottom row first: blue, white; then red, green; each padded from 6 to 8 bytes
  d.rows = {std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8),
            std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8)};
  return Bytes(d);
}

// The same picture as a BMP file (with its 14-byte file header).
inline std::string BmpFile(const std::string& dib) {
  std::string s = "BM";
  Put32(s, static_cast<uint32_t>(14 + dib.size()));
  Put32(s, 0);
  Put32(s, 14 + 40);
  return s + dib;
}

// A binary drawing: the version word, the address of its preview directory at 0x0D,
// then a 16-byte sentinel, the overall size, the entry count and the entries
// (code, start, size) pointing at the pictures.
inline std::string BinaryDrawing(const std::string& dib, uint32_t sizeClaimed = 0) {
  std::string d = "AC1018";
  d.resize(0x0D, '\0');
  Put32(d, 0x20);
  d.resize(0x20, '\0');
  d.append(16, '\x5A');
  Put32(d, static_cast<uint32_t>(dib.size()));
  d.push_back(1);
  const uint32_t start = static_cast<uint32_t>(d.size() + 9);
  d.push_back(2);
  Put32(d, start);
  Put32(d, sizeClaimed ? sizeClaimed : static_cast<uint32_t>(dib.size()));
  return d + dib + std::string(64, '\0');
}

}  // namespace dibtest
