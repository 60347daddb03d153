#pragma once
// The logical font and rich-text character format records that the font conversions
// of CWndOpr translate between, with the fields and bit values the suite's callers
// store and compare.
#include <cstdint>
#include <string>

struct CWndLogFont {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 400;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;
};

struct CWndCharFormat {
  // Effect bits.
  static constexpr uint32_t kBold = 0x1;
  static constexpr uint32_t kItalic = 0x2;
  static constexpr uint32_t kUnderline = 0x4;
  static constexpr uint32_t kStrikeOut = 0x8;
  static constexpr uint32_t kProtected = 0x10;
  static constexpr uint32_t kAutoColor = 0x40000000;

  uint32_t dwMask = 0;
  uint32_t dwEffects = 0;
  int32_t yHeight = 0;  // twips
  int32_t yOffset = 0;
  uint32_t crTextColor = 0;  // red in the low byte
  uint8_t bCharSet = 0;
  uint8_t bPitchAndFamily = 0;
  std::string szFaceName;
};
