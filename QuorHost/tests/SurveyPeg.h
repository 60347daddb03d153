#pragma once
// A plug-in entity class as a survey plug-in would define it: its DXF groups hold only
// part of it (position and label), the rest lives in its binary stream (points, texts,
// a count, an id, a chunk). The host's tests and its fuzz targets share it. Its
// run-time members are what ACRX_DXF_DEFINE_MEMBERS writes, but inline, so that every
// source of a program may include it; rxInit registers it.
#include <cstdint>
#include <string>
#include <vector>

#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcRxClass.h"

namespace cadhosttest {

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
    if (f->readCount(&n, 8) != Acad::eOk) {
      f->setError(f->filerStatus(), "its readings run past the end of its data");
      return f->filerStatus();
    }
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

inline AcRxClass* SurveyPeg::desc() {
  static AcRxClass* cls = nullptr;
  if (!cls) cls = acrxFindClass("SurveyPeg");
  return cls;
}
inline AcRxClass* SurveyPeg::isA() const { return SurveyPeg::desc(); }
inline AcRxObject* SurveyPeg::cadhostCreate() { return new SurveyPeg(); }
inline void SurveyPeg::rxInit() {
  newAcRxClass("SurveyPeg", "AcDbEntity", 0, 0, 0, &SurveyPeg::cadhostCreate, "QUORSURVEYPEG", "QuorSurvey");
}

}  // namespace cadhosttest
