// Registration of the script functions on measuring, intersecting and editing curves, clothoids, transition curves, alignments.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitCurveFunctions(std::vector<std::string>& names) { (void)names; }
