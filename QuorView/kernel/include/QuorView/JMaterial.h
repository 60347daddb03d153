#pragma once
// Materials of a drawing: lighting colours with coefficients, a few optical values, a
// name and seven texture images carried as bytes, so a drawing file is self-contained.
// Entry 0 is the default material.
#include <cstdint>
#include <set>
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
  // Each component clamped to 0..1.
  JGLColor(float r, float g, float b, float a)
      : m_fRed(GetValid(r)), m_fGreen(GetValid(g)), m_fBlue(GetValid(b)), m_fAlpha(GetValid(a)) {}
  // The text form (SetDataByString with ",").
  explicit JGLColor(const std::string& text);
  bool operator==(const JGLColor& o) const {
    return m_fRed == o.m_fRed && m_fGreen == o.m_fGreen && m_fBlue == o.m_fBlue &&
           m_fAlpha == o.m_fAlpha;
  }
  bool operator!=(const JGLColor& o) const { return !(*this == o); }
  // Version 1 and four floats; version 0 (no alpha) is read too.
  int ESerialize(plat::CArchive& ar);

  // 0 below 0, 1 above 1, else v (a NaN passes through).
  static float GetValid(const float& v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }
  void SetValues(float r, float g, float b, float a);
  float GetRed() const { return m_fRed; }
  float GetGreen() const { return m_fGreen; }
  float GetBlue() const { return m_fBlue; }
  float GetAlpha() const { return m_fAlpha; }
  // "r,g,b[,a]" with the separator ("," when empty); numbers without trailing zeros.
  std::string GetDataToString(const std::string& separator = ",", int withoutAlpha = 0) const;
  // Sets red, green, blue, alpha from the first one to four parts (not clamped); the
  // rest keep their values. Returns 1.
  int SetDataByString(const std::string& text, const std::string& separator = ",");
  // Red, green, blue, alpha; values within 1e-8 of zero become zero.
  void getVector(std::vector<double>& v) const;
  // From as many of v[0..3] as exist (not clamped).
  void setVector(const std::vector<double>& v);
  // Red in the low byte, then green, then blue; each component clamped to 0..1 first.
  uint32_t GetColorRef() const;
  // Copies with red, green and blue times 255 (or 1/255); this colour stays as it is.
  JGLColor to_255() const;
  JGLColor to_1() const;
};

// A list of colours.
class QUORVIEW_EXPORT JGLColorArray : public std::vector<JGLColor> {
 public:
  void Reset() { clear(); }
  // Each colour as "r,g,b,a", joined by separator.
  std::string GetDataToString(const std::string& separator) const;
  // Empties the list, then one colour per part. Returns 1.
  int SetDataByString(const std::string& text, const std::string& separator);
  // Version 0, count, colour records; a count beyond the bytes left is refused.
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

  // Loads the image file at path (its folder and its name). 1 when read.
  int LoadImgFile(const std::string& path);
  // Loads fileName, a name taken from a model file, from inside folder only: a name
  // that leads out of it, or a file larger than the referenced-file cap, loads
  // nothing. The kept file name is the base name. 1 when read.
  int LoadImgFile(const std::string& fileName, const std::string& folder);
  int haveImgFile() const { return m_aData.empty() ? 0 : 1; }
  // Writes the bytes unchanged under the texture's safe base name (pinyin letters when
  // pinyin != 0) in folder, or in the private temporary folder when folder is empty.
  // With used, a name already written there gets a unique form. The path written, or
  // "" when there is nothing to write, the name is unsafe or writing failed.
  std::string SaveImgFile(const std::string& folder, int pinyin,
                          std::set<std::string>* used = nullptr) const;
};

// A list of textures.
class QUORVIEW_EXPORT JTextureArray : public std::vector<JTexture> {
 public:
  void Reset() { clear(); }
  // Version 0, count, texture records; a count beyond the bytes left is refused.
  int ESerialize(plat::CArchive& ar);
};

// ---- end of drawing-database records ----

struct QUORVIEW_EXPORT JMaterial {
  static constexpr int kTextureSlots = 7;  // ambient, diffuse, specular, highlight, bump, displacement, alpha
  // The built-in presets: 1 to 21; any other number is "DEFAULT".
  enum JMName {
    DEFAULT = 0,
    ALUMINIUM = 1,
    BRASS,
    BRONZE,
    P_BRONZE,
    CHROME,
    COPPER,
    P_COPPER,
    GOLD,
    P_GOLD,
    PEWTER,
    SILVER,
    P_SILVER,
    STEEL,
    EMERALD,
    JADE,
    OBSIDIAN,
    PEARL,
    RUBY,
    TURQUOISE,
    PLASTIC,
    RUBBER,
  };

  JMaterial() = default;  // the "DEFAULT" material
  explicit JMaterial(int preset) { Init(preset); }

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

  // Empties the textures and sets name, colours, coefficients and shininess from the
  // preset table (emission and transmission black); illumination model, refraction and
  // opacity stay.
  void Init(int preset);
  // Name of a preset number ("DEFAULT" for any number outside 1..21).
  static std::string PresetName(int preset);

  // Setting a colour sets its coefficient to the colour's alpha, and setting a
  // coefficient sets the alpha (emission has no coefficient of its own).
  void SetAmbient(const JGLColor& c);
  void SetDiffuse(const JGLColor& c);
  void SetSpecular(const JGLColor& c);
  void SetEmission(const JGLColor& c);
  void SetAmbientCoeff(float k);
  void SetDiffuseCoeff(float k);
  void SetSpecularCoeff(float k);
  void SetEmissionCoeff(float k);
  void SetShininessCoeff(float k) { m_fShininess = k; }
  JGLColor GetAmbient() const { return m_Ambient; }
  JGLColor GetDiffuse() const { return m_Diffuse; }
  JGLColor GetSpecular() const { return m_Specular; }
  JGLColor GetEmission() const { return m_Emission; }
  float GetAmbientCoeff() const { return m_fAmbientCoeff; }
  float GetDiffuseCoeff() const { return m_fDiffuseCoeff; }
  float GetSpecularCoeff() const { return m_fSpecularCoeff; }
  float GetShininessCoeff() const { return m_fShininess; }

  // Name, ambient, diffuse, specular and emission colours (four numbers each) and the
  // shininess: 18 fields joined by separator ("," when empty).
  std::string GetDataToString(const std::string& separator = ",") const;
  // The name, then while four parts remain the ambient, diffuse, specular and emission
  // colours (clamped; coefficients follow their alphas), then the shininess. Returns 1.
  int SetDataByString(const std::string& text, const std::string& separator = ",");
  // Writes each texture that has bytes into folder (JTexture::SaveImgFile), appending
  // the paths written to files; the number of files written.
  int SaveImgFile(std::vector<std::string>& files, const std::string& folder, int pinyin) const;
};

class JMaterialArray : public std::vector<JMaterial> {
 public:
  // Index of the material of that name (case-sensitive), or −1.
  int FindByName(const std::string& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if ((*this)[i].m_sName == name) return static_cast<int>(i);
    return -1;
  }
  int Find(const std::string& name) const { return FindByName(name); }
  // A copy of the material of that name, or the "DEFAULT" material.
  JMaterial FindMate(const std::string& name) const {
    const int at = FindByName(name);
    return at >= 0 ? (*this)[static_cast<std::size_t>(at)] : JMaterial();
  }
  // Adds the material unless one of its name exists; its index either way.
  int AddByName(const JMaterial& m) {
    int at = FindByName(m.m_sName);
    if (at >= 0) return at;
    push_back(m);
    return static_cast<int>(size()) - 1;
  }
  // AddByName for every material of other, in order.
  void AddByName(const JMaterialArray& other) {
    for (const JMaterial& m : other) AddByName(m);
  }
  // Replaces the material of the same name in place, or appends; its index.
  int SetByName(const JMaterial& m) {
    int at = FindByName(m.m_sName);
    if (at < 0) {
      push_back(m);
      return static_cast<int>(size()) - 1;
    }
    (*this)[static_cast<std::size_t>(at)] = m;
    return at;
  }
  void Reset() { clear(); }
  // ---- drawing-database records ----
  // Version 0, count, material records; reading empties the list first and stops with
  // 0 at the first failing material.
  QUORVIEW_EXPORT int ESerialize(plat::CArchive& ar);
  // ---- end of drawing-database records ----
};
