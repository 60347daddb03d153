#include <filesystem>

#include "FileBeside.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JMaterial.h"
#include "cadhost/AcDbDictionary.h"

namespace {
constexpr int kDiffuseSlot = 1;  // ambient, diffuse, specular, ...

uint8_t Channel(float f) { return static_cast<uint8_t>(f * 255); }
}  // namespace

AcDbMaterial* CAcEntAdd::CreateMaterial(JMaterial& material, AcDbDatabase* db) {
  auto* m = new AcDbMaterial;
  m->setName(material.m_sName.c_str());
  const JGLColor diffuse = material.GetDiffuse();
  AcCmEntityColor rgb;
  rgb.setColorMethod(AcCmEntityColor::kByColor);
  rgb.setRGB(Channel(diffuse.GetRed()), Channel(diffuse.GetGreen()), Channel(diffuse.GetBlue()));
  AcGiMaterialColor colour;
  colour.setMethod(AcGiMaterialColor::kOverride);
  colour.setFactor(diffuse.GetAlpha());
  colour.setColor(rgb);

  AcGiMaterialMap map;
  const JTexture& texture = material.m_Texture[kDiffuseSlot];
  if (texture.haveImgFile()) {
    map.setSource(AcGiMaterialMap::kFile);
    const std::string drawing = CAcOpr::GetDocFilename(db);
    std::string file = texture.m_sFullPath;
    if (!drawing.empty() && CStringOpr::FindFile(drawing)) {
      // The map names a file beside the drawing: the copy, under a free name when another
      // image of that name lies there; the image where it lies when no copy can be made.
      const std::string copy = cadstd::CopyBeside(
          texture.m_sFullPath, std::filesystem::path(drawing).parent_path().string());
      if (!copy.empty()) file = std::filesystem::path(copy).filename().string();
    }
    map.setSourceFileName(file.c_str());
  }
  m->setDiffuse(colour, map);
  return m;
}

int CAcEntAdd::AddMaterial(JMaterial& material, AcDbDatabase* db) {
  if (!db) return 0;
  AcDbDictionary* dict = nullptr;
  if (db->getMaterialDictionary(dict, AcDb::kForWrite) != Acad::eOk || !dict) return 0;
  AcDbMaterial* m = CreateMaterial(material, db);
  AcDbObjectId id;
  if (dict->setAt(material.m_sName.c_str(), m, id) == Acad::eOk)
    m->close();
  else
    delete m;  // filed nowhere
  dict->close();
  return 1;
}
