// Registration of the script functions on measuring, intersecting and editing curves, clothoids,
// transition curves, alignments.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "qcfunc/FunctionEntry.h"

namespace {

const qcfunc::FunctionEntry kCurveFunctions[] = {
    {"QC_CurveDistAtPoint", &CRunJImage::CurveDistAtPoint},
    {"QC_CurveClosestPoint", &CRunJImage::CurveClosestPoint},
    {"QC_CurvePointAtDist", &CRunJImage::CurvePointAtDist},
    {"QC_CurveEndDist", &CRunJImage::CurveEndDist},
    {"QC_CurveIntersect", &CRunJImage::CurveIntersect},
    {"QC_InterLineArc", &CRunJImage::InterLineArc},
    {"QC_InterLineCir", &CRunJImage::InterLineCir},
    {"QC_InterCirCir", &CRunJImage::InterCirCir},
    {"QC_InterArcCir", &CRunJImage::InterArcCir},
    {"QC_InterArcArc", &CRunJImage::InterArcArc},
    {"QC_CurveOffset", &CRunJImage::CurveOffset},
    {"QC_CurveBreak", &CRunJImage::CurveBreak},
    {"QC_CurveMerge", &CRunJImage::CurveMerge},
    {"QC_CurveMergePoint", &CRunJImage::CurveMergePoint},
    {"QC_CurveSmooth", &CRunJImage::CurveSmooth},
    {"QC_CurveProjection", &CRunJImage::CurveProjection},
    {"QC_CurveSortByDist", &CRunJImage::CurveSortByDist},
    {"QC_Face2Hatch", &CRunJImage::Face2Hatch},
    {"QC_SelectDb", &CRunJImage::SelectDb},
    {"QC_ClothoidPtByLc", &CRunJImage::ClothoidPtByLc},
    {"QC_ClothoidCirCen", &CRunJImage::ClothoidCirCen},
    {"QC_ClothoidA", &CRunJImage::ClothoidA},
    {"QC_ClothoidR", &CRunJImage::ClothoidR},
    {"QC_ClothoidLs", &CRunJImage::ClothoidLs},
    {"QC_ClothoidR2RType", &CRunJImage::R2RType},
    {"QC_ClothoidR2R", &CRunJImage::R2R},
    {"QC_ClothoidR2Rpt", &CRunJImage::R2Rpt},
    {"QC_ClothoidR2RLc", &CRunJImage::R2RLc},
    {"QC_ClothoidJD", &CRunJImage::JD},
    {"QC_ClothoidJDpt", &CRunJImage::JDpt},
    {"QC_ClothoidJDCcPt", &CRunJImage::JDCcPt},
    {"QC_ClothoidJDLc", &CRunJImage::JDLc},
    {"QC_ClothoidJDCcLc", &CRunJImage::JDCcLc},
};

}  // namespace

void CRunJImage::InitCurveFunctions(std::vector<std::string>& names) {
  for (const qcfunc::FunctionEntry& e : kCurveFunctions)
    names.push_back(STDGlobeInfo()->AddFunction(e.name, e.handler, 0));
}
