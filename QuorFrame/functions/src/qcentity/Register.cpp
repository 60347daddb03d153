// Registration of the script functions on entity command text, drawing properties, entity update,
// extended data, progress and time.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "qcfunc/FunctionEntry.h"

namespace {

const qcfunc::FunctionEntry kEntityFunctions[] = {
    {"QC_Time", &CRunJImage::Time},
    {"QC_CurTime", &CRunJImage::CurTime},
    {"QC_JsSleep", &CRunJImage::JsSleep},
    {"QC_PinYin", &CRunJImage::PinYin},
    {"QC_SpliteStringByType", &CRunJImage::SpliteStringByType},
    {"QC_GetProperty", &CRunJImage::JsGetProperty},
    {"QC_SetProperty", &CRunJImage::JsSetProperty},
    {"QC_Progress", &CRunJImage::Progress},
    {"QC_GetXData", &CRunJImage::EntityGetXData},
    {"QC_SetXData", &CRunJImage::EntitySetXData},
    {"QC_GetXRecord", &CRunJImage::EntityGetXRecord},
    {"QC_SetXRecord", &CRunJImage::EntitySetXRecord},
    {"QC_AcadUpdateEnt", &CRunJImage::UpdateEnt},
    {"QC_getBoundingBox", &CRunJImage::getBox},
    {"QC_getFaceCount", &CRunJImage::FaceCount},
    {"QC_AcadSetView", &CRunJImage::SetView},
    {"QC_AcadSetViewRect", &CRunJImage::SetViewRect},
    {"QC_AcadRadiEnt", &CRunJImage::RadiEnt},
};

}  // namespace

void CRunJImage::InitEntityDataFunctions(std::vector<std::string>& names) {
  for (const qcfunc::FunctionEntry& e : kEntityFunctions) {
    STDGlobeInfo()->AddFunction(e.name, e.handler, 0);
    names.emplace_back(e.name);
  }
}
