// Registration of the script functions on solids from descriptors, solid booleans, matrices, tables and objects kept by name.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitSolidOpFunctions(std::vector<std::string>& names) { (void)names; }
