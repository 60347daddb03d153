#include "QuorGrid/grid/CGridBinding.h"

int CGridBinding::DrawingToPixels(double dScale, double dValue) {
  const double px = dScale * 5.0 * dValue + 0.5;
  if (!(px > 0.0)) return 0;
  return px > 1.0e9 ? 1000000000 : static_cast<int>(px);
}

double CGridBinding::ReadSize(bool bRows, int n, int nPixels, int nCount, double dScale) const {
  const auto& sizes = Sizes(bRows);
  auto it = sizes.find(n);
  if (it != sizes.end() && it->second.nPixels == nPixels && it->second.nCount == nCount) return it->second.dValue;
  return PixelsToDrawing(dScale, nPixels);
}

int CGridBinding::CadAlignToFormat(int h, int v) {
  const int hp = h == 0 ? 0 : h == 1 ? 1 : 2;
  const int vp = v == 0 ? 0 : v == 1 ? 4 : 8;
  return hp + vp;
}

int CGridBinding::ViewStateByColor(int bColor, int bBlack) {
  if (bColor && bBlack) return 0;
  if (bColor) return 1;
  if (bBlack) return 2;
  return 3;
}
