// "QC_AcadMaterial": a render material of the run's output drawing.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/ImageLimits.h"
#include "QuorView/JMaterial.h"
#include "QuorView/ModelFiles.h"
#include "platform/NumText.h"
#include "qcmodel/ModelArgs.h"

namespace {

// Texture bytes travel into exported models, so only real pictures of a sane size are
// taken: a script could otherwise ship any file of the machine inside a model.
constexpr std::uint64_t kMaxTextureBytes = 64ull << 20;

bool DecodesAsImage(const std::vector<unsigned char>& bytes) {
  return quor::image::DecodesAsPicture(bytes.data(), bytes.size());
}

// Red, green and blue on 0..255 and alpha on 0..1; the components the text leaves out
// are 1 on the 0..1 scale (white, opaque), so an empty colour is the default colour.
JGLColor ReadColour(const std::string& text) {
  float c[4] = {1, 1, 1, 1};
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
    const double v = plat::CAtof(parts[i].c_str());
    c[i] = static_cast<float>(i < 3 ? v / 255.0 : v);
  }
  return JGLColor(c[0], c[1], c[2], c[3]);
}

// The texture a parameter names: the path is made absolute against the running script
// before anything is read, so the bytes and the stored path name the same file. A file
// that is missing, too large or no picture leaves the texture without bytes.
void LoadTexture(JTexture& texture, const std::string& text) {
  texture.Reset();
  if (text.empty()) return;
  const std::string path = RunningScript()->GetAbsolutePath(text);
  const std::string name = quor::SafeFileName(CStringOpr::getNameExtWithoutPath(path));
  if (name.empty()) return;
  texture.m_sFileName = name;
  texture.m_sFullPath = path;
  std::vector<unsigned char> bytes;
  if (!quor::ReadFileCapped(path, bytes, kMaxTextureBytes)) return;
  if (!DecodesAsImage(bytes)) return;
  texture.m_aData.assign(bytes.begin(), bytes.end());
}

}  // namespace

void CRunJImage::EntityMaterial() {
  using qcmodel::Param;
  JMaterial material;
  material.m_sName = Param(0);
  material.SetAmbient(ReadColour(Param(1)));
  material.SetDiffuse(ReadColour(Param(2)));
  material.SetSpecular(ReadColour(Param(3)));
  material.SetEmission(ReadColour(Param(4)));
  material.SetShininessCoeff(static_cast<float>(qcmodel::ParamNum(5)));
  // Parameters 6..10: ambient, diffuse, specular, shininess and bump maps.
  for (int slot = 0; slot < 5; ++slot) LoadTexture(material.m_Texture[slot], Param(6 + slot));
  if (JDatabase* db = qcmodel::OutDb()) db->m_MaterialArray.SetByName(material);
  STDGlobeInfo()->SetResult(material.m_sName);
}
