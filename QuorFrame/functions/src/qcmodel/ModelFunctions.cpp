// Script functions on materials, meshes, faces, solids and terrain models: their
// registration in the function registry.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "qcfunc/FunctionEntry.h"

namespace {

// In the order of the library's registration table.
const qcfunc::FunctionEntry kModelFunctions[] = {
    {"QC_Triangle", static_cast<void (*)()>(&CRunJImage::Triangle)},
    {"QC_AddMesh", &CRunJImage::AddMesh},
    {"QC_AddFace", &CRunJImage::AddFace},
    {"QC_getFace", &CRunJImage::getFace},
    {"QC_setFace", &CRunJImage::setFace},
    {"QC_setSolid", &CRunJImage::setSolid},
    {"QC_getSolid", &CRunJImage::getSolid},
    {"QC_DEMPoint", &CRunJImage::DEMPoint},
    {"QC_DEMFace", &CRunJImage::DEMFace},
    {"QC_DEMCalc", &CRunJImage::DEMCalc},
    {"QC_DEMCutPt", &CRunJImage::DEMCutPt},
    {"QC_DEMSplit", &CRunJImage::DEMSplit},
    {"QC_DEMDigFill", &CRunJImage::DEMDigFill},
    {"QC_DEMElev", &CRunJImage::DEMElev},
    {"QC_AcadMaterial", &CRunJImage::EntityMaterial},
};

}  // namespace

const std::vector<std::string>& CRunJImage::ModelFunctionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const qcfunc::FunctionEntry& e : kModelFunctions) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

void CRunJImage::InitModelFunctions() {
  for (const qcfunc::FunctionEntry& e : kModelFunctions) STDGlobeInfo()->AddFunction(e.name, e.handler, 0);
}
