#pragma once
// The drawing's wipeout settings, kept in the named-object dictionary under
// "ACAD_WIPEOUT_VARS": whether wipeouts show their frames.
#include "cadhost/AcDbObject.h"

class CADHOST_EXPORT AcDbWipeoutVariables : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbWipeoutVariables)
 public:
  bool showFrame() const { return m_showFrame; }
  Acad::ErrorStatus setShowFrame(bool show);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  bool m_showFrame = true;
};
