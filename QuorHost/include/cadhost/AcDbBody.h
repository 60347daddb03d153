#pragma once
// A body that is neither a solid nor a region: any mesh, read from drawings; taken
// apart face by face.
#include "cadhost/AcDb3dSolid.h"

class CADHOST_EXPORT AcDbBody : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDbBody)
 public:
  AcDbBody() = default;

 protected:
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDbBody"; }
};
