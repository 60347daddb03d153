#include "QuorDxf/DxfOcs.h"

#include <cmath>

namespace dxfcodec {

namespace {
void Unit(double v[3]) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(l > 1e-300) || !std::isfinite(l)) {
    v[0] = 0, v[1] = 0, v[2] = 1;
    return;
  }
  v[0] /= l, v[1] /= l, v[2] /= l;
}
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

bool IsWorldZ(const double n[3]) { return std::fabs(n[0]) < 1e-12 && std::fabs(n[1]) < 1e-12 && n[2] > 0; }

void OcsAxes(const double n[3], double ax[3], double ay[3], double az[3]) {
  az[0] = n[0], az[1] = n[1], az[2] = n[2];
  Unit(az);
  static const double kWorldY[3] = {0, 1, 0}, kWorldZ[3] = {0, 0, 1};
  // Near the z axis the world y axis gives the x direction, elsewhere the world z axis.
  Cross(std::fabs(az[0]) < 1.0 / 64 && std::fabs(az[1]) < 1.0 / 64 ? kWorldY : kWorldZ, az, ax);
  Unit(ax);
  Cross(az, ax, ay);
  Unit(ay);
}

}  // namespace dxfcodec
