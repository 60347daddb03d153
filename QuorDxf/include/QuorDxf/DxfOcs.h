#pragma once
// The arbitrary-axis rule: the object coordinate system of an extrusion direction.
#include "QuorDxf/QuorDxfExport.h"

namespace dxfcodec {

// Unit axes of the OCS of normal n (a null or non-finite normal is taken as +Z).
QUORDXF_EXPORT void OcsAxes(const double n[3], double ax[3], double ay[3], double az[3]);
// True when n points along +Z within a small tolerance (the OCS is the world).
QUORDXF_EXPORT bool IsWorldZ(const double n[3]);

}  // namespace dxfcodec
