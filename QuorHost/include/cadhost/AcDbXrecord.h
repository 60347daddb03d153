#pragma once
// Data kept in a dictionary: a result-buffer chain of any DXF groups.
#include "cadhost/AcDbObject.h"

class CADHOST_EXPORT AcDbXrecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbXrecord)
 public:
  // A copy of the chain (the caller frees it with acutRelRb); null when empty.
  Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* db = nullptr) const;
  Acad::ErrorStatus setFromRbChain(const resbuf& chain, AcDbDatabase* db = nullptr);
  AcDb::DuplicateRecordCloning mergeStyle() const { return AcDb::kDrcIgnore; }
  const std::vector<AcDbDxfGroup>& groups() const { return m_groups; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::vector<AcDbDxfGroup> m_groups;
};
