#pragma once
// Test shape fonts: written in the SHP text form, read back, compiled into the binary
// SHX forms and installed in the user's shape-font folder, where the SHX drawer finds
// them by name.
#include <cstdlib>
#include <memory>
#include <string>

#include "QuorTestUtil.h"
#include "QuorView/CShpFile.h"

namespace shxfonts {

inline void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

inline std::unique_ptr<CShpFile> FromShp(const std::string& shpText) {
  const std::string path = quortest::FreshDir("shp") + "/font.shp";
  quortest::WriteFile(path, shpText);
  auto font = std::make_unique<CShpFile>();
  if (!font->ReadShpFile(path)) return nullptr;
  return font;
}

inline std::string Record(const CShape& s) {
  std::string r = s.m_sName.rfind('*', 0) == 0 ? std::string() : s.m_sName;
  r += '\0';
  r.append(s.m_pBytes.begin(), s.m_pBytes.end());
  return r;
}

inline std::string InfoRecord(const CShpFile& f) {
  std::string r = f.m_sFontName;
  r += '\0';
  r += static_cast<char>(f.m_nAbove);
  r += static_cast<char>(f.m_nBelow);
  r += static_cast<char>(f.m_nModes);
  return r;
}

// The normal SHX form of a font read from SHP text.
inline std::string CompileNormal(const CShpFile& f) {
  std::string s = "test shapes 1.0";
  s.resize(21, ' ');
  s += "\r\n\x1a";
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(f.m_mapShapes.size() + 1));
  std::string body = InfoRecord(f);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(body.size()));
  for (const auto& [number, shape] : f.m_mapShapes) {
    const std::string r = Record(*shape);
    Put16(s, static_cast<unsigned>(number));
    Put16(s, static_cast<unsigned>(r.size()));
    body += r;
  }
  return s + body;
}

// The big-font SHX form (one escape range 0x81-0xFE).
inline std::string CompileBig(const CShpFile& f) {
  std::string s = "test bigfont 1.0";
  s.resize(22, ' ');
  s += "\r\n\x1a";
  Put16(s, 0);
  const unsigned n = static_cast<unsigned>(f.m_mapShapes.size() + 1);
  Put16(s, n);
  Put16(s, 1);
  Put16(s, 0x81);
  Put16(s, 0xFE);
  std::size_t offset = s.size() + 8 * n;
  std::string index, body;
  auto entry = [&](unsigned number, const std::string& r) {
    Put16(index, number);
    Put16(index, static_cast<unsigned>(r.size()));
    const std::size_t at = offset + body.size();
    Put16(index, static_cast<unsigned>(at & 0xFFFF));
    Put16(index, static_cast<unsigned>(at >> 16));
    body += r;
  };
  entry(0, InfoRecord(f));
  for (const auto& [number, shape] : f.m_mapShapes) entry(static_cast<unsigned>(number), Record(*shape));
  return s + index + body;
}

inline std::string UserShxFolder() {
  const char* d = std::getenv("QUORVID_DATA_DIR");
  return std::string(d ? d : "/tmp") + "/Support/ShxFonts/";
}

// Compiles the SHP text and installs it under name in the user's shape-font folder.
inline void Install(const std::string& name, const std::string& shpText, bool big = false,
                    const std::string& folder = UserShxFolder()) {
  std::unique_ptr<CShpFile> f = FromShp(shpText);
  quortest::WriteFile(folder + name, f ? (big ? CompileBig(*f) : CompileNormal(*f)) : std::string());
}

// Normal font, 6 units above the base line (a text of height 6 draws 1 unit per shape
// unit). 65 "A": 8 right, 4 up. 66 "B": 4 up. 63 "?": 2 right. 37 "%": 1 right.
inline const char* kNormal =
    "*0,4,test\n"
    "6,2,0,0\n"
    "*65,4,A\n"
    "1,080,044,0\n"
    "*66,3,B\n"
    "1,044,0\n"
    "*63,3,Q\n"
    "1,020,0\n"
    "*37,3,P\n"
    "1,010,0\n";

// Big font, 12 units above: 0xB0A1 (啊) draws 12 units right; 0xA1E3 (°) 2 up.
inline const char* kBig =
    "*BIGFONT 2,1,081,0FE\n"
    "*0,4,testbig\n"
    "12,0,0,0\n"
    "*0B0A1,3,ah\n"
    "1,0C0,0\n"
    "*0A1E3,3,deg\n"
    "1,024,0\n";

}  // namespace shxfonts
