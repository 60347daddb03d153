// Colours, the material presets, the text forms and the texture image files.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JMaterial.h"
#include "QuorView/ModelFiles.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

// An empty separator means a comma, for reading and writing alike.
std::string Sep(const std::string& s) { return s.empty() ? std::string(",") : s; }

std::string Num(double v) { return CStringOpr::TrimZero(v, -1, 1); }

float Part(const std::string& s) { return static_cast<float>(plat::CAtof(s.c_str())); }

// k holds the ambient, diffuse and specular coefficients in that order, as Init copies them. They
// are kept apart from the colours because they may exceed 1.
struct Preset {
  const char* name;
  float ambient[3], diffuse[3], specular[3], k[3], shininess;
};

// Presets 1 to 21; index 0 is "DEFAULT".
constexpr Preset kPresets[] = {
    {"DEFAULT", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0},
    {"ALUMINIUM", {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, {0.7f, 0.7f, 0.8f}, {1, 1, 1}, 11.52f},
    {"BRASS", {1, 0.768627f, 0.317647f}, {1, 0.69f, 0}, {1, 0.98f, 0.78f}, {0.3f, 1.4f, 1.9f}, 8},
    {"BRONZE", {0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f},
     {0.393548f, 0.271906f, 0.166721f}, {1, 1, 1}, 25.6f},
    {"P_BRONZE", {0.25f, 0.148f, 0.06475f}, {0.4f, 0.2368f, 0.1036f},
     {0.774597f, 0.458561f, 0.200621f}, {1, 1, 1}, 76.8f},
    {"CHROME", {0.35f, 0.35f, 0.35f}, {0.4f, 0.4f, 0.4f}, {0.974597f, 0.974597f, 0.974597f},
     {1, 1, 1}, 12.8f},
    {"COPPER", {0.33f, 0.26f, 0.23f}, {0.5f, 0.11f, 0}, {0.95f, 0.73f, 0}, {1, 1, 1}, 119.04f},
    {"P_COPPER", {0.2295f, 0.08825f, 0.0275f}, {0.5508f, 0.2118f, 0.066f},
     {0.580594f, 0.223257f, 0.06957f}, {1, 1, 1}, 52.2f},
    {"GOLD", {0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f},
     {0.992157f, 0.941176f, 0.807843f}, {1, 1, 1}, 27.8974f},
    {"P_GOLD", {0.24725f, 0.2245f, 0.0645f}, {0.34615f, 0.3143f, 0.0903f},
     {0.797357f, 0.723991f, 0.208006f}, {1, 1, 1}, 83.2f},
    {"PEWTER", {0.105882f, 0.058824f, 0.113725f}, {0.427451f, 0.470588f, 0.541176f},
     {0.333333f, 0.333333f, 0.521569f}, {1, 1, 1}, 9.84615f},
    {"SILVER", {0.19225f, 0.19225f, 0.19225f}, {0.50754f, 0.50754f, 0.50754f},
     {0.508273f, 0.508273f, 0.508273f}, {1, 1, 1}, 25.6f},
    {"P_SILVER", {0.23125f, 0.23125f, 0.23125f}, {0.2775f, 0.2775f, 0.2775f},
     {0.773911f, 0.773911f, 0.773911f}, {1, 1, 1}, 89.6f},
    {"STEEL", {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {1, 1, 1}, {0.01f, 0.02f, 0.98f}, 7.68f},
    {"EMERALD", {0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f},
     {0.633f, 0.727811f, 0.633f}, {0.55f, 0.55f, 0.55f}, 76.8f},
    {"JADE", {0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f},
     {0.95f, 0.95f, 0.95f}, 12.8f},
    {"OBSIDIAN", {0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f},
     {0.332741f, 0.328634f, 0.346435f}, {0.82f, 0.82f, 0.82f}, 38.4f},
    {"PEARL", {0.25f, 0.20725f, 0.20725f}, {1, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f},
     {0.922f, 0.922f, 0.922f}, 11.264f},
    {"RUBY", {0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f},
     {0.727811f, 0.626959f, 0.626959f}, {0.55f, 0.55f, 0.55f}, 76.8f},
    {"TURQUOISE", {0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f},
     {0.297254f, 0.30829f, 0.306678f}, {0.8f, 0.8f, 0.8f}, 12.8f},
    {"PLASTIC", {0, 0, 0}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, 32},
    {"RUBBER", {0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, {1, 1, 1}, 10},
};
constexpr int kPresetCount = static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0]));

// Any number outside 1 to 21, such as -1 or 22, falls back to DEFAULT, so Init and PresetName need
// no range check of their own.
const Preset& PresetOf(int preset) {
  return kPresets[preset >= 1 && preset < kPresetCount ? preset : 0];
}

// Writes bytes to path through a temporary file renamed over it, so a failed write
// leaves no half image and keeps an older file.
bool WriteBytesAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The string is built from the byte range, not from a C string, so zero bytes inside an image
  // are kept.
  return plat::WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// ---- JGLColor ----

JGLColor::JGLColor(const std::string& text) { SetDataByString(text, ","); }

// This route passes each component through GetValid, whereas SetDataByString and setVector store
// what they are given.
void JGLColor::SetValues(float r, float g, float b, float a) {
  m_fRed = GetValid(r);
  m_fGreen = GetValid(g);
  m_fBlue = GetValid(b);
  m_fAlpha = GetValid(a);
}

// A nonzero withoutAlpha leaves out the fourth number. SetDataByString accepts the shorter form
// and then keeps the alpha it had.
std::string JGLColor::GetDataToString(const std::string& separator, int withoutAlpha) const {
  const std::string sep = Sep(separator);
  std::string s = Num(m_fRed) + sep + Num(m_fGreen) + sep + Num(m_fBlue);
  if (!withoutAlpha) s += sep + Num(m_fAlpha);
  return s;
}

// Only the components present are replaced: "0.5,0.2" changes red and green and leaves blue and
// alpha alone. Parts after the fourth are ignored. Values are not clamped, so colours on the 0 to
// 255 scale survive, and the result is 1 whatever the text holds.
int JGLColor::SetDataByString(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, Sep(separator), parts);
  float* fields[] = {&m_fRed, &m_fGreen, &m_fBlue, &m_fAlpha};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i) *fields[i] = Part(parts[i]);
  return 1;
}

void JGLColor::getVector(std::vector<double>& v) const {
  v.clear();
  for (float c : {m_fRed, m_fGreen, m_fBlue, m_fAlpha}) v.push_back(CStringOpr::ValidZero(c, 1e-8));
}

// A vector shorter than four leaves the remaining components unchanged, and extra entries are
// ignored.
void JGLColor::setVector(const std::vector<double>& v) {
  float* fields[] = {&m_fRed, &m_fGreen, &m_fBlue, &m_fAlpha};
  for (std::size_t i = 0; i < v.size() && i < 4; ++i) *fields[i] = static_cast<float>(v[i]);
}

uint32_t JGLColor::GetColorRef() const {
  // A NaN component counts as 0; anything else is clamped before it becomes a byte.
  auto byte = [](float c) -> uint32_t {
    // The test is written negated because c > 0 is false for NaN, and converting NaN to an integer
    // is undefined.
    if (!(c > 0)) return 0;
    return static_cast<uint32_t>(GetValid(c) * 255.0f);
  };
  // Red takes the lowest byte, then green, then blue; alpha is dropped. Fractions are cut off, not
  // rounded: (1, 0.5, 0) gives 255, 127 and 0, which is 0x007FFF.
  return byte(m_fRed) | (byte(m_fGreen) << 8) | (byte(m_fBlue) << 16);
}

// The fields are scaled directly because SetValues would clamp the results back. Alpha keeps its 0
// to 1 scale, here and in to_1.
JGLColor JGLColor::to_255() const {
  JGLColor c = *this;
  c.m_fRed *= 255.0f;
  c.m_fGreen *= 255.0f;
  c.m_fBlue *= 255.0f;
  return c;
}

JGLColor JGLColor::to_1() const {
  JGLColor c = *this;
  // The factor is 1/255; the product is formed in double and then narrowed to float.
  c.m_fRed = static_cast<float>(c.m_fRed * 0.00392156862745098);
  c.m_fGreen = static_cast<float>(c.m_fGreen * 0.00392156862745098);
  c.m_fBlue = static_cast<float>(c.m_fBlue * 0.00392156862745098);
  return c;
}

// ---- JGLColorArray ----

std::string JGLColorArray::GetDataToString(const std::string& separator) const {
  // Components within a colour are always joined by commas, so the separator between colours has
  // to differ from a comma for SetDataByString to find where each colour ends. Unlike in JGLColor,
  // an empty separator is not replaced.
  std::string s;
  for (std::size_t i = 0; i < size(); ++i) {
    if (i) s += separator;
    s += (*this)[i].GetDataToString(",", 0);
  }
  return s;
}

int JGLColorArray::SetDataByString(const std::string& text, const std::string& separator) {
  // The old list is dropped before parsing. Each entry starts as a default JGLColor, so components
  // missing from its text keep their default values.
  clear();
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, separator, parts);
  for (const std::string& p : parts) {
    JGLColor c;
    c.SetDataByString(p, ",");
    push_back(c);
  }
  return 1;
}

// ---- JTexture ----

int JTexture::LoadImgFile(const std::string& path) {
  // The file's own folder serves as the root, so the check in the other overload also refuses a
  // link in that folder that leads elsewhere.
  return LoadImgFile(CStringOpr::getNameExtWithoutPath(path), CStringOpr::getPath(path)) ? 1 : 0;
}

int JTexture::LoadImgFile(const std::string& fileName, const std::string& folder) {
  // The old image goes first, so a failed load never leaves the previous picture in place.
  Reset();
  if (fileName.empty()) return 0;
  // Recorded before the checks, so after a failed load m_sFullPath still tells which file was
  // asked for. Success replaces it with the resolved path.
  m_sFullPath = CStringOpr::combinePathString(folder, fileName);
  const std::string inside = quor::ResolveInside(folder, fileName);
  if (inside.empty()) return 0;
  m_sFullPath = inside;
  std::vector<unsigned char> bytes;
  if (!quor::ReadFileCapped(inside, bytes)) return 0;
  m_aData.assign(bytes.begin(), bytes.end());
  // Only the bare name is kept: "maps/wood.png" is stored as "wood.png", while m_sFullPath keeps
  // the subfolder.
  m_sFileName = quor::SafeFileName(fileName);
  return 1;
}

std::string JTexture::SaveImgFile(const std::string& folder, int pinyin,
                                  std::set<std::string>* used) const {
  // Returns the path written, or an empty string when there is no image, no usable name or a
  // failed write. An empty image file loads successfully but ends here, since it holds no bytes.
  if (m_aData.empty()) return "";
  // The name is filtered again because it may have come from an archive record rather than from
  // LoadImgFile.
  std::string name = quor::SafeFileName(m_sFileName);
  if (pinyin && !name.empty()) {
    const std::string letters = quor::SafeFileName(CStringOpr::Cn2PinYin(name, 0, 1, 0, 0));
    // A name without a single Chinese-to-Latin letter keeps its own (UTF-8) form.
    if (!letters.empty() && letters.front() != '.') name = letters;
  }
  // Uniqueness is settled after the conversion to letters, since two different names can turn into
  // the same letters. The set knows only names handed out through it; it does not look at files
  // already in the folder.
  if (used) name = quor::UniqueFileName(name, *used);
  if (name.empty()) return "";
  const std::string target =
      folder.empty() ? CStringOpr::GetTempFilePath(name, 1) : CStringOpr::combinePathString(folder, name);
  if (!CStringOpr::CreateDirectorys(target)) return "";
  if (!WriteBytesAtomic(target, m_aData)) return "";
  return target;
}

// ---- JMaterial ----

void JMaterial::Init(int preset) {
  // Textures are emptied along with their names, so a preset replaces the whole look. m_nIllum,
  // m_fRefraction and m_fOpacity are not touched and keep their values.
  for (JTexture& t : m_Texture) t.Reset();
  m_saTexture.clear();
  const Preset& p = PresetOf(preset);
  m_sName = p.name;
  // The colours get alpha 1 whatever the coefficients are: BRASS ends with a diffuse alpha of 1
  // and m_fDiffuseCoeff of 1.4.
  m_Ambient = JGLColor(p.ambient[0], p.ambient[1], p.ambient[2], 1);
  m_Diffuse = JGLColor(p.diffuse[0], p.diffuse[1], p.diffuse[2], 1);
  m_Specular = JGLColor(p.specular[0], p.specular[1], p.specular[2], 1);
  // Written directly: coefficients above 1 (BRASS) must not be clamped.
  m_fAmbientCoeff = p.k[0];
  m_fDiffuseCoeff = p.k[1];
  m_fSpecularCoeff = p.k[2];
  m_fShininess = p.shininess;
  m_Emission = JGLColor(0, 0, 0, 1);
  m_Transmission = JGLColor(0, 0, 0, 1);
}

std::string JMaterial::PresetName(int preset) { return PresetOf(preset).name; }

// The alpha of the colour carries the coefficient, here and in SetDiffuse and SetSpecular. Setting
// a colour therefore overrides a coefficient set earlier.
void JMaterial::SetAmbient(const JGLColor& c) {
  m_Ambient = c;
  m_fAmbientCoeff = c.m_fAlpha;
}
void JMaterial::SetDiffuse(const JGLColor& c) {
  m_Diffuse = c;
  m_fDiffuseCoeff = c.m_fAlpha;
}
void JMaterial::SetSpecular(const JGLColor& c) {
  m_Specular = c;
  m_fSpecularCoeff = c.m_fAlpha;
}
void JMaterial::SetEmission(const JGLColor& c) { m_Emission = c; }
// The coefficient is mirrored into the alpha, because the text form writes the alpha and not the
// coefficient field. No clamping takes place.
void JMaterial::SetAmbientCoeff(float k) {
  m_fAmbientCoeff = k;
  m_Ambient.m_fAlpha = k;
}
void JMaterial::SetDiffuseCoeff(float k) {
  m_fDiffuseCoeff = k;
  m_Diffuse.m_fAlpha = k;
}
void JMaterial::SetSpecularCoeff(float k) {
  m_fSpecularCoeff = k;
  m_Specular.m_fAlpha = k;
}
// Emission has no coefficient field beside it here; the alpha is where the value is kept.
void JMaterial::SetEmissionCoeff(float k) { m_Emission.m_fAlpha = k; }

// Writes 18 fields: the name, four numbers for each of four colours, and the shininess.
// Transmission, textures, m_nIllum, refraction and opacity are left out. The name is not escaped,
// so it must not contain the separator.
std::string JMaterial::GetDataToString(const std::string& separator) const {
  const std::string sep = Sep(separator);
  std::string s = m_sName;
  for (const JGLColor* c : {&m_Ambient, &m_Diffuse, &m_Specular, &m_Emission})
    s += sep + c->GetDataToString(sep, 0);
  return s + sep + Num(m_fShininess);
}

int JMaterial::SetDataByString(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, Sep(separator), parts);
  if (parts.empty()) return 1;
  m_sName = parts[0];
  std::size_t at = 1;
  // The order must match the colour list in GetDataToString. Going through the setters also
  // updates the coefficients from the fourth numbers.
  void (JMaterial::*setters[])(const JGLColor&) = {&JMaterial::SetAmbient, &JMaterial::SetDiffuse,
                                                   &JMaterial::SetSpecular, &JMaterial::SetEmission};
  for (auto setter : setters) {
    // A colour is taken only when all four numbers remain. The subtraction cannot wrap, as at
    // starts at 1 in a non-empty list and advances only past parts that exist.
    if (parts.size() - at < 4) break;
    (this->*setter)(JGLColor(Part(parts[at]), Part(parts[at + 1]), Part(parts[at + 2]),
                             Part(parts[at + 3])));
    at += 4;
  }
  // The part after the last full colour is the shininess: "STEEL,0.1,0.2,0.3,1,25" sets the
  // ambient colour and then shininess 25.
  if (at < parts.size()) m_fShininess = Part(parts[at]);
  return 1;
}

// Paths are appended to files without clearing it, and the result counts only those added by this
// call. A slot that cannot be saved is skipped and the others still go out.
int JMaterial::SaveImgFile(std::vector<std::string>& files, const std::string& folder,
                           int pinyin) const {
  int count = 0;
  // One set spans all slots, so two different images both called "wood.png" are written as
  // "wood.png" and "wood_1.png" instead of the second replacing the first.
  std::set<std::string> used;
  for (const JTexture& t : m_Texture) {
    if (!t.haveImgFile()) continue;
    const std::string path = t.SaveImgFile(folder, pinyin, &used);
    if (path.empty()) continue;
    files.push_back(path);
    ++count;
  }
  return count;
}
