// Fitting a material's diffuse map to the solid that wears it.
#include <cmath>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorView/JMatrix.h"
#include "ToCadParts.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbMaterial.h"

namespace tocad {

void FitDiffuseMap(AcDbEntity* entity) {
  if (!entity) return;
  AcDbExtents box;
  if (!CAcEntOpr::GetGeomExtents(entity, box)) return;
  const double dx = std::abs(box.maxPoint().x - box.minPoint().x);
  const double dy = std::abs(box.maxPoint().y - box.minPoint().y);
  // A solid flat in plan has no size to stretch the map over.
  if (dx <= 1e-5 || dy <= 1e-5 || entity->materialId().isNull()) return;
  AcDbMaterial* material = nullptr;
  if (acdbOpenObject(material, entity->materialId(), AcDb::kForWrite) != Acad::eOk || !material) return;
  AcGiMaterialColor colour;
  AcGiMaterialMap map;
  material->diffuse(colour, map);
  JMatrix scaling;
  scaling.Scaling(1.0 / dx, 1.0 / dy, 1.0);
  AcGiMapper mapper = map.mapper();
  mapper.setTransform(CAcGeo3D::MatrixJ2AcGe(scaling, 0));
  map.setMapper(mapper);
  material->setDiffuse(colour, map);
  material->close();
}

}  // namespace tocad
