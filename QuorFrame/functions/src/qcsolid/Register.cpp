// Registration of the script functions on solids from descriptors, solid booleans,
// matrices, tables and objects kept by name.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"

void CRunJImage::InitSolidOpFunctions(std::vector<std::string>& names) {
  static const struct {
    const char* name;
    void (*fn)();
  } kRows[] = {
      {"AcDbEntityCreate", &CRunJImage::EntityCreate},
      {"AcDbEntityOperation", &CRunJImage::EntityOperation},
      {"QC_AcadBoolOper", &CRunJImage::EntityBoolOper},
      {"QC_AcadBoolSlice", &CRunJImage::EntityBoolSlice},
      {"QC_MatrixOpr", &CRunJImage::MatrixOpr},
      {"QC_TransformOpr", &CRunJImage::TransformOpr},
      {"QC_SetTableData", &CRunJImage::SetTableData},
      {"QC_GetTableData", &CRunJImage::GetTableData},
      {"QC_DelCalc", &CRunJImage::DelCalc},
  };
  for (const auto& row : kRows) names.push_back(STDGlobeInfo()->AddFunction(row.name, row.fn, 0));
}
