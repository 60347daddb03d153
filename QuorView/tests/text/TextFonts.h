#pragma once
// A tiny SHX shape font for text tests, written into the per-user shape-font folder,
// and a fixture that starts every test with an empty font cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JText.h"
#include "QuorView/TrueTypeFont.h"
#include "QuorTestUtil.h"
#include "platform/Encoding.h"

namespace texttest {

inline void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// A normal font, 4 units above the baseline: "A" one stroke of 4 units up, "B" one
// stroke of 2 units to the right; both end where the next character starts.
inline std::string StrokeFont() {
  struct Def {
    int number;
    std::string record;  // name, zero byte, definition
  };
  const std::vector<Def> defs = {
      {0, std::string("TST\0", 4) + std::string("\x04\x00\x00\x00", 4)},
      {65, std::string("\0", 1) + std::string("\x01\x44\x02\x4C\x00", 5)},
      {66, std::string("\0", 1) + std::string("\x01\x20\x00", 3)},
  };
  std::string s = "test shapes 1.0";
  s.resize(21, ' ');
  s += "\r\n\x1a";
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, static_cast<unsigned>(defs.size()));
  for (const Def& d : defs) {
    Put16(s, static_cast<unsigned>(d.number));
    Put16(s, static_cast<unsigned>(d.record.size()));
  }
  for (const Def& d : defs) s += d.record;
  return s;
}

// The width of text in face at an em of emPx device units, from the face's own advances.
inline double Advances(const TrueTypeFont& face, const std::string& text, double emPx) {
  double units = 0;
  for (char32_t cp : plat::Utf8ToUtf32(text)) units += face.GetHMetrics(face.GlyphIndex(cp)).advance;
  return units * emPx / face.UnitsPerEm();
}

// DejaVu Sans through fontconfig, or null where it is not installed.
inline std::shared_ptr<const TrueTypeFont> DejaVu() {
  if (TrueTypeFontCache::ResolveFacePath("DejaVu Sans").empty()) return nullptr;
  return TrueTypeFontCache::Find("DejaVu Sans");
}

inline std::string UserShxFolder() { return STDGlobeInfo()->GetUserDataRoot() + "Support/ShxFonts/"; }

class TextFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFonts_ = STDGlobeInfo()->m_aryShxFont;
    std::filesystem::remove_all(UserShxFolder());
    IShxDraw::ResetFontCache();
  }
  void TearDown() override {
    STDGlobeInfo()->m_aryShxFont = savedFonts_;
    std::filesystem::remove_all(UserShxFolder());
    IShxDraw::ResetFontCache();
  }
  // Installs the stroke font under a file name and lists it among the shape fonts.
  static void InstallStrokeFont(const std::string& name) {
    quortest::WriteFile(UserShxFolder() + name, StrokeFont());
    STDGlobeInfo()->m_aryShxFont.push_back(name);
    IShxDraw::ResetFontCache();
  }
  // A text in the stroke font, installed as tst.shx; the alignments default as a new text's.
  static JText StrokeText(const std::string& text, double height, int horzAlign = 1,
                          int vertAlign = 1) {
    InstallStrokeFont("tst.shx");
    JText t;
    t.m_Font = JFont("T", "S", "tst.shx", "");
    t.m_sText = text;
    t.m_dHeight = height;
    t.m_nHorzAlign = horzAlign;
    t.m_nVertAlign = vertAlign;
    return t;
  }

 private:
  decltype(STDGlobeInfo()->m_aryShxFont) savedFonts_;
};

}  // namespace texttest
