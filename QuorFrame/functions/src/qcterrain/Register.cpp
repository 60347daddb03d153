// Registration of the script functions on terrain drawing, point sets, mesh outlines and holes,
// point clouds, model files.
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"

// Registers each function with the script engine and appends its name to the caller's list,
// keeping what the list already holds.
void CRunJImage::InitTerrainDrawFunctions(std::vector<std::string>& names) {
  struct Entry {
    const char* name;
    void (*fn)();
  };
  // Contour and Elevation are overloaded, so the casts pick the forms without parameters. Those
  // fetch their own script arguments and pass the points on to the other form. A new script
  // function needs only a row here.
  static const Entry kEntries[] = {
      {"QC_DEMDraw", &CRunJImage::DEMDraw},
      {"QC_DEMSave", &CRunJImage::DEMSave},
      {"QC_DEMLoad", &CRunJImage::DEMLoad},
      {"QC_Contour", static_cast<void (*)()>(&CRunJImage::JContour)},
      {"QC_Elevation", static_cast<void (*)()>(&CRunJImage::Elevation)},
      {"QC_Peel", &CRunJImage::JPeel},
      {"QC_FindFace", &CRunJImage::JFindFace},
      {"QC_IsHole", &CRunJImage::EntityIsHole},
      {"QC_Tessellate", &CRunJImage::EntityTessellat},
      {"QC_PointCloud", &CRunJImage::PointCloud},
      {"QC_PointCloudFind", &CRunJImage::PointCloudFind},
      {"QC_PointCloudSort", &CRunJImage::PointCloudSort},
      {"QC_EntLoadFile", &CRunJImage::EntLoadFile},
      {"QC_EntSaveFile", &CRunJImage::EntSaveFile},
  };
  for (const Entry& e : kEntries) {
    STDGlobeInfo()->AddFunction(e.name, e.fn);
    names.push_back(e.name);
  }
}
