#pragma once
// Materials of a drawing: lighting colours with coefficients, a few optical values, a
// name and seven texture images carried as bytes, so a drawing file is self-contained.
// Entry 0 is the default material.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}

// ---- drawing-database records: colour, texture and material records ----

// A float RGBA colour, components 0 to 1; all 1 when created.
struct QUORVIEW_EXPORT JGLColor {
  float m_fRed = 1, m_fGreen = 1, m_fBlue = 1, m_fAlpha = 1;
  JGLColor() = default;
  JGLColor(float r, float g, float b, float a) : m_fRed(r), m_fGreen(g), m_fBlue(b), m_fAlpha(a) {}
  bool operator==(const JGLColor& o) const {
    return m_fRed == o.m_fRed && m_fGreen == o.m_fGreen && m_fBlue == o.m_fBlue &&
           m_fAlpha == o.m_fAlpha;
  }
  bool operator!=(const JGLColor& o) const { return !(*this == o); }
  // Version 1 and four floats; version 0 (no alpha) is read too.
  int ESerialize(plat::CArchive& ar);
};

// A texture image kept as the image file's bytes.
struct QUORVIEW_EXPORT JTexture {
  std::string m_sFileName;       // with extension, no folder
  std::vector<uint8_t> m_aData;  // the image file's content
  int m_nTexName = -1;           // graphics texture name; -1 when not uploaded (not stored)
  int m_bUploaded = 0;           // not stored
  std::string m_sFullPath;       // path last loaded from (not stored)
  void Reset();
  // Version 0, file name, byte count and bytes.
  int ESerialize(plat::CArchive& ar);
};

// ---- end of drawing-database records ----

struct QUORVIEW_EXPORT JMaterial {
  static constexpr int kTextureSlots = 7;  // ambient, diffuse, specular, highlight, bump, displacement, alpha

  std::string m_sName = "DEFAULT";
  std::vector<std::string> m_saTexture;  // image file of each texture slot
  // ---- drawing-database records: the stored material ----
  JGLColor m_Ambient{1, 1, 1, 1};
  JGLColor m_Diffuse{1, 1, 1, 1};
  JGLColor m_Specular{0, 0, 0, 1};
  JGLColor m_Emission{0, 0, 0, 1};
  float m_fAmbientCoeff = 1;
  float m_fDiffuseCoeff = 1;
  float m_fSpecularCoeff = 1;
  float m_fShininess = 0;
  JGLColor m_Transmission{0, 0, 0, 1};
  int m_nIllum = 0;
  float m_fRefraction = 1;
  float m_fOpacity = 1;
  JTexture m_Texture[kTextureSlots];

  // Version 0: coefficients, shininess, illumination, refraction, opacity, name, the
  // colours (transmission before emission) and the seven textures. A texture slot with
  // no file name of its own stores the name in m_saTexture; reading fills both.
  int ESerialize(plat::CArchive& ar);
  bool operator==(const JMaterial& o) const;
  bool operator!=(const JMaterial& o) const { return !(*this == o); }
  // ---- end of drawing-database records ----
};

class JMaterialArray : public std::vector<JMaterial> {
 public:
  // Index of the material of that name, or −1.
  int FindByName(const std::string& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if ((*this)[i].m_sName == name) return static_cast<int>(i);
    return -1;
  }
  // Adds the material unless one of its name exists; its index either way.
  int AddByName(const JMaterial& m) {
    int at = FindByName(m.m_sName);
    if (at >= 0) return at;
    push_back(m);
    return static_cast<int>(size()) - 1;
  }
  // ---- drawing-database records ----
  // Version 0, count, material records; reading empties the list first and stops with
  // 0 at the first failing material.
  QUORVIEW_EXPORT int ESerialize(plat::CArchive& ar);
  // ---- end of drawing-database records ----
};
