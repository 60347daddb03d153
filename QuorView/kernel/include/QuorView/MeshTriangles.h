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

// Corner-index triangles of one face, appended to out. A face whose vertex count is a
// multiple of three is a list of triangles of consecutive corners; any other face of
// three or more corners is one polygon, cut by ear clipping in its own plane; corners
// lying on an edge give no empty triangle. Fewer than three corners, or corners without
// a plane (collinear, not finite), give nothing. Returns the
// number of triangles appended.
QUORVIEW_EXPORT int FaceTriangles(const JFace3d& face, std::vector<CornerTriangle>& out);
QUORVIEW_EXPORT int FaceTriangles(const JVertexArray& corners, std::vector<CornerTriangle>& out);

}  // namespace quor
