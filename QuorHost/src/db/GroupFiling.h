#pragma once
// Kept DXF groups through the binary filer (copies, undo, side databases): their count,
// then each group's code and value by the code's type.
#include <vector>

#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"

namespace cadhost {
void WriteGroups(AcDbDwgFiler* f, const std::vector<AcDbDxfGroup>& gs);
Acad::ErrorStatus ReadGroups(AcDbDwgFiler* f, std::vector<AcDbDxfGroup>& gs);
}  // namespace cadhost
