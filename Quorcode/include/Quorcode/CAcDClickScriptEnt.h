#pragma once
// Double-clicking a drawn script custom entity opens its script for re-editing.
#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcDbDoubleClickEdit.h"

class QUORCODE_EXPORT CAcDClickScriptEnt : public AcDbDoubleClickEdit {
 public:
  void startEdit(AcDbEntity* entity, AcGePoint3d clickPoint) override;
  void finishEdit() override {}
};
