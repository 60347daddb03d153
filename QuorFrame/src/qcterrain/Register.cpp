// Registration of the script functions on terrain drawing, point sets, mesh outlines and holes, point clouds, model files.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitTerrainDrawFunctions(std::vector<std::string>& names) { (void)names; }
