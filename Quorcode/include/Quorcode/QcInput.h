#pragma once
// The drawing-input functions that scripts running in the host call by name.
#include <string>

#include "Quorcode/QuorcodeExport.h"
#include "cadhost/AcGePoint3d.h"

namespace qc {

// Rounded half up to n decimals in doubles, over the whole range of coordinates.
QUORCODE_EXPORT double RoundTo(double value, int n);
QUORCODE_EXPORT void RoundPoint(AcGePoint3d& p, int n);
// A point of the user coordinate system in world coordinates: the full transform for
// points (origin and axes).
QUORCODE_EXPORT AcGePoint3d UcsPointToWcs(const AcGePoint3d& p);

QUORCODE_EXPORT void AcadSelPoint();
QUORCODE_EXPORT void AcadSelVector();
QUORCODE_EXPORT void AcadDistance();
QUORCODE_EXPORT void AcadSelAngle();
QUORCODE_EXPORT void AcadAngle();
QUORCODE_EXPORT void AcadSelText();
QUORCODE_EXPORT void AcadText();
QUORCODE_EXPORT void ScriptEdit();

}  // namespace qc
