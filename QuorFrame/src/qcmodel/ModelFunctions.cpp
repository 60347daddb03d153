// Script functions on materials, meshes, faces, solids and terrain models.
#include "QuorFrame/CRunJImage.h"

void CRunJImage::InitModelFunctions() {}
