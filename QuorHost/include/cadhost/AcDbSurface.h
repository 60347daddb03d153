#pragma once
// Surfaces as triangle meshes that need not close: thickened into solids, turned into
// regions face by face. A lofted surface runs through its cross-sections.
#include "cadhost/AcDb3dSolid.h"

class CADHOST_EXPORT AcDbSurface : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDbSurface)
 public:
  AcDbSurface() = default;
  uint16_t uIsolineDensity() const { return m_uIsolines; }
  Acad::ErrorStatus setUIsolineDensity(uint16_t n);
  uint16_t vIsolineDensity() const { return m_vIsolines; }
  Acad::ErrorStatus setVIsolineDensity(uint16_t n);
  // A new solid (owned by the caller): the surface offset by the thickness along its
  // normals (negative: against them), or by the thickness to each side.
  Acad::ErrorStatus thicken(double thickness, bool bBothSides, AcDb3dSolid*& solid) const;
  // New regions (owned by the caller), one per face of the surface.
  Acad::ErrorStatus convertToRegion(AcArray<AcDbEntity*>& regions);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDbSurface"; }
  void dxfOutTail(AcDbDxfFiler* filer) const override;
  void dxfInTail(const AcDbDxfGroup& group) override;

 private:
  uint16_t m_uIsolines = 0, m_vIsolines = 0;
};

class CADHOST_EXPORT AcDbLoftedSurface : public AcDbSurface {
  ACRX_DECLARE_MEMBERS(AcDbLoftedSurface)
 public:
  AcDbLoftedSurface() = default;
  // Through the cross-sections (curves, open or closed, or regions) in order; open
  // ends stay open. Guides and a path are not supported (eNotApplicable).
  Acad::ErrorStatus createLoftedSurface(AcArray<AcDbEntity*>& crossSections, AcArray<AcDbEntity*>& guides,
                                        AcDbEntity* path, AcDbLoftOptions& options);

 protected:
  void dxfOutTail(AcDbDxfFiler* filer) const override;
};
