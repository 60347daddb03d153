#pragma once
// Plan index of a terrain model's face rectangles: a uniform grid whose cells list, in
// ascending face order, the faces whose rectangle reaches the cell. A look-up reads one
// cell and tests its faces in order, so it answers what a scan of every face answers.
#include <cstdint>
#include <vector>

namespace quor::terrain {

struct FaceIndex {
  // What the index was built from; a change of any of these rebuilds it.
  int faceLast = -1, faceSize = -1, pointSize = -1, realPoints = -1;
  const void* faceData = nullptr;
  const void* pointData = nullptr;

  int gx = 0, gy = 0;
  double x0 = 0, y0 = 0, sx = 0, sy = 0;
  std::vector<int32_t> start;  // gx * gy + 1 offsets into faces
  std::vector<int32_t> faces;
  // Face rectangle as the face test builds it: left, top, right, bottom.
  std::vector<double> rect;  // 4 per face number (slot 0 unused)

  // The cell's face list for a plan point; false when the point lies outside the grid.
  bool Cell(double x, double y, const int32_t*& begin, const int32_t*& end) const;
};

}  // namespace quor::terrain
