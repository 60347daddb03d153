#pragma once
// Parts of a material: a colour with how it applies, and an image map.
#include <string>
#include "cadhost/AcCmColor.h"
#include "cadhost/adsdef.h"

class CADHOST_EXPORT AcGiMaterialColor {
 public:
  // kInherit takes the entity's colour, kOverride the colour given here.
  enum Method { kInherit = 0, kOverride = 1 };
  AcGiMaterialColor() = default;
  explicit AcGiMaterialColor(const AcCmEntityColor& c) : m_color(c), m_method(kOverride) {}
  Method method() const { return m_method; }
  void setMethod(Method m) { m_method = m; }
  // Weight of the colour, 0 to 1.
  double factor() const { return m_factor; }
  void setFactor(double f) { m_factor = f < 0 ? 0 : f > 1 ? 1 : f; }
  const AcCmEntityColor& color() const { return m_color; }
  void setColor(const AcCmEntityColor& c) { m_color = c; }
  bool operator==(const AcGiMaterialColor&) const = default;

 private:
  AcCmEntityColor m_color;
  Method m_method = kInherit;
  double m_factor = 1.0;
};

class CADHOST_EXPORT AcGiMaterialMap {
 public:
  // kScene: the scene's colour; kFile: an image file (no file name: no map).
  enum Source { kScene = 0, kFile = 1, kProcedural = 2 };
  AcGiMaterialMap() = default;
  Source source() const { return m_source; }
  void setSource(Source s) { m_source = s; }
  const ACHAR* sourceFileName() const { return m_file.c_str(); }
  void setSourceFileName(const ACHAR* name) { m_file = name ? name : ""; }
  double blendFactor() const { return m_blend; }
  void setBlendFactor(double f) { m_blend = f < 0 ? 0 : f > 1 ? 1 : f; }
  bool operator==(const AcGiMaterialMap&) const = default;

 private:
  Source m_source = kFile;
  std::string m_file;
  double m_blend = 1.0;
};
