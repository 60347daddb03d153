#pragma once
// A material of the drawing, kept in the material dictionary ("ACAD_MATERIAL") under
// its name; entities name it by id.
#include <string>
#include "cadhost/AcDbObject.h"
#include "cadhost/AcGiMaterial.h"

class CADHOST_EXPORT AcDbMaterial : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbMaterial)
 public:
  const ACHAR* name() const { return m_name.c_str(); }
  // eInvalidInput for an empty name.
  Acad::ErrorStatus setName(const ACHAR* name);
  const ACHAR* description() const { return m_description.c_str(); }
  Acad::ErrorStatus setDescription(const ACHAR* text);
  void diffuse(AcGiMaterialColor& color, AcGiMaterialMap& map) const { color = m_diffuse, map = m_diffuseMap; }
  Acad::ErrorStatus setDiffuse(const AcGiMaterialColor& color, const AcGiMaterialMap& map);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_name, m_description;
  AcGiMaterialColor m_diffuse;
  AcGiMaterialMap m_diffuseMap;
};
