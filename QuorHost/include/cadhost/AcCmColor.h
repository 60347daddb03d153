#pragma once
// An entity or layer colour: by layer, by block, a colour index (1..255) or a true
// colour (red, green, blue).
#include <cstdint>
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcCmColor {
 public:
  enum ColorMethod { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3 };
  AcCmColor() = default;
  ColorMethod colorMethod() const { return m_method; }
  // 256 by layer, 0 by block, the index for an index colour, the nearest index for
  // a true colour.
  int16_t colorIndex() const;
  Acad::ErrorStatus setColorIndex(int16_t index);
  Acad::ErrorStatus setRGB(uint8_t r, uint8_t g, uint8_t b);
  Acad::ErrorStatus setColorMethod(ColorMethod m) { m_method = m; return Acad::eOk; }
  // One channel of a true colour (the method becomes kByColor).
  void setRed(uint8_t v) { m_rgb = (m_rgb & 0x00FFFFu) | (uint32_t{v} << 16), m_method = kByColor; }
  void setGreen(uint8_t v) { m_rgb = (m_rgb & 0xFF00FFu) | (uint32_t{v} << 8), m_method = kByColor; }
  void setBlue(uint8_t v) { m_rgb = (m_rgb & 0xFFFF00u) | v, m_method = kByColor; }
  uint8_t red() const { return (m_rgb >> 16) & 0xFF; }
  uint8_t green() const { return (m_rgb >> 8) & 0xFF; }
  uint8_t blue() const { return m_rgb & 0xFF; }
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByColor() const { return m_method == kByColor; }
  bool isByACI() const { return m_method == kByACI; }
  // The DXF true-colour word (group 420): 0xRRGGBB.
  uint32_t rgb() const { return m_rgb; }
  bool operator==(const AcCmColor& o) const { return m_method == o.m_method && m_index == o.m_index && m_rgb == o.m_rgb; }
  bool operator!=(const AcCmColor& o) const { return !(*this == o); }
  // The RGB of a colour index of the standard palette.
  static uint32_t indexToRgb(int index);

 private:
  ColorMethod m_method = kByLayer;
  int16_t m_index = 256;
  uint32_t m_rgb = 0;
};
typedef AcCmColor AcCmEntityColor;

// An entity's transparency: by layer (the default), by block, or an alpha from 0 (clear)
// to 255 (opaque). serializeOut gives the DXF word of group 440.
class CADHOST_EXPORT AcCmTransparency {
 public:
  enum transparencyMethod { kByLayer = 0, kByBlock = 1, kByAlpha = 2 };
  AcCmTransparency() = default;
  explicit AcCmTransparency(uint8_t alpha) : m_method(kByAlpha), m_alpha(alpha) {}
  transparencyMethod method() const { return m_method; }
  void setMethod(transparencyMethod m) { m_method = m; }
  uint8_t alpha() const { return m_alpha; }
  void setAlpha(uint8_t a) { m_method = kByAlpha, m_alpha = a; }
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByAlpha() const { return m_method == kByAlpha; }
  uint32_t serializeOut() const {
    return m_method == kByAlpha ? 0x02000000u | m_alpha : m_method == kByBlock ? 0x01000000u : 0u;
  }
  // A word of no known method reads as by layer.
  void serializeIn(uint32_t v) {
    if (v & 0x02000000u) m_method = kByAlpha, m_alpha = v & 0xFF;
    else m_method = v == 0x01000000u ? kByBlock : kByLayer, m_alpha = 255;
  }
  bool operator==(const AcCmTransparency& o) const { return serializeOut() == o.serializeOut(); }
  bool operator!=(const AcCmTransparency& o) const { return !(*this == o); }

 private:
  transparencyMethod m_method = kByLayer;
  uint8_t m_alpha = 255;
};
