#include "cadhost/AcGiMaterial.h"

// Values outside an enumeration (a damaged file, a cast integer) fall back to the
// default rather than travel on into the renderer.
void AcGiMapper::setProjection(Projection p) {
  m_projection = p >= kInheritProjection && p <= kSphere ? p : kPlanar;
}

void AcGiMapper::setUTiling(Tiling t) { m_uTiling = t >= kInheritTiling && t <= kMirror ? t : kTile; }

void AcGiMapper::setVTiling(Tiling t) { m_vTiling = t >= kInheritTiling && t <= kMirror ? t : kTile; }

void AcGiMapper::setAutoTransform(AutoTransform a) {
  m_auto = (static_cast<int>(a) & ~(kNone | kObject | kModel)) == 0 ? a : kNone;
}

bool AcGiMapper::operator==(const AcGiMapper& o) const {
  if (m_projection != o.m_projection || m_uTiling != o.m_uTiling || m_vTiling != o.m_vTiling ||
      m_auto != o.m_auto)
    return false;
  // Exact: a mapper read back from a file must be the one written.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m_transform(r, c) != o.m_transform(r, c)) return false;
  return true;
}
