#pragma once
// The triangles of mesh faces, as every mesh export (glTF, 3D Tiles, OBJ, STL, DXF)
// writes them, so that one face comes out the same in every format.
#include <array>
#include <vector>

#include "QuorView/QuorViewExport.h"

class JFace3d;
class JVertexArray;

namespace quor {

using CornerTriangle = std::array<int, 3>;

// Corner-index triangles of one face, appended to out. A face is one polygon, cut by ear
// clipping in its own plane, unless it says it is a list of triangles: six or more
// corners, a multiple of three, each triple of consecutive corners sharing an edge (two
// corners at the same places) with another triple, as the triangles of a cut surface
// do; those triples are its triangles. Corners lying on an edge give no empty triangle.
// Fewer than three corners, or corners without a plane (collinear, not finite), give
// nothing. Returns the number of triangles appended.
QUORVIEW_EXPORT int FaceTriangles(const JFace3d& face, std::vector<CornerTriangle>& out);
QUORVIEW_EXPORT int FaceTriangles(const JVertexArray& corners, std::vector<CornerTriangle>& out);

}  // namespace quor
