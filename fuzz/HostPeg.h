#pragma once
// A plug-in entity class as a survey plug-in would define it: part of it in its DXF
// groups, the rest only in its binary stream (points, texts, a count, an id, a chunk).
// Include it in one source of a target only.
#include <string>
#include <vector>

#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"

namespace hostfuzz {

class SurveyPeg : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(SurveyPeg)
 public:
  AcGePoint3d position;
  std::string label;
  std::vector<double> readings;
  AcDbObjectId target;
  std::vector<unsigned char> blob;

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    AcDbEntity::dwgOutFields(f);
    f->writeInt32(2);
    f->writePoint3d(position);
    f->writeString(label);
    f->writeUInt32(static_cast<uint32_t>(readings.size()));
    for (double r : readings) f->writeDouble(r);
    f->writeHardPointerId(target);
    f->writeBinary(blob);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    AcDbEntity::dwgInFields(f);
    int32_t version = 0;
    f->readInt32(&version);
    if (version != 2) return Acad::eMakeMeProxy;
    f->readPoint3d(&position);
    f->readString(label);
    uint32_t n = 0;
    if (f->readCount(&n, 8) != Acad::eOk) return f->filerStatus();
    readings.assign(n, 0.0);
    for (double& r : readings) f->readDouble(&r);
    f->readHardPointerId(&target);
    f->readBinary(blob);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
    AcDbEntity::dxfOutFields(f);
    f->writeString(100, "QuorSurveyPeg");
    f->writePoint3d(10, position);
    f->writeString(1, label);
    return f->filerStatus();
  }

 protected:
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override {
    e = AcDbExtents();
    e.addPoint(position);
    return Acad::eOk;
  }
};

ACRX_DXF_DEFINE_MEMBERS(SurveyPeg, AcDbEntity, 0, 0, 0, QUORSURVEYPEG, "QuorSurvey")

inline void AddPeg(AcDbDatabase& db, const AcGePoint3d& o, AcDbObjectId target) {
  auto* peg = new SurveyPeg;
  peg->position = o + AcGeVector3d(3, 4, 5);
  peg->label = "P-7 ß";
  peg->readings = {1.5, -2.25, 1e-9, o.y + 0.125};
  peg->target = target;
  for (int i = 0; i < 300; ++i) peg->blob.push_back(static_cast<unsigned char>(i * 7));
  Append(db, peg);
}

}  // namespace hostfuzz
