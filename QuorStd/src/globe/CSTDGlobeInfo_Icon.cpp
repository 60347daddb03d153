#include <cmath>

#include "QuorStd/CSTDGlobeInfo.h"

namespace {

constexpr int kStandardIconSize = 32;
// Larger requests are refused rather than allocating without bound.
constexpr int kLargestIconSize = 1024;

// The maker's mark: a blue rounded square with a white ring and tail. Drawn from
// normalised coordinates so every size shows the same picture.
std::shared_ptr<const CStdIcon> DrawCompanyIcon(int nSize) {
  auto pIcon = std::make_shared<CStdIcon>();
  pIcon->nSize = nSize;
  pIcon->aryArgb.assign(static_cast<size_t>(nSize) * static_cast<size_t>(nSize), 0u);
  const std::uint32_t kBlue = 0xFF1F5FAFu;
  const std::uint32_t kWhite = 0xFFFFFFFFu;
  for (int y = 0; y < nSize; ++y) {
    for (int x = 0; x < nSize; ++x) {
      double u = (x + 0.5) / nSize * 2.0 - 1.0;  // -1 .. 1
      double v = (y + 0.5) / nSize * 2.0 - 1.0;
      // Rounded square: corners cut by circles of radius 0.3.
      double cu = std::fmax(std::fabs(u) - 0.7, 0.0);
      double cv = std::fmax(std::fabs(v) - 0.7, 0.0);
      if (cu * cu + cv * cv > 0.09) continue;
      double r = std::sqrt(u * u + v * v);
      bool bRing = r > 0.38 && r < 0.62;
      bool bTail = u > 0.15 && v > 0.15 && std::fabs(u - v) < 0.14 && u < 0.8;
      pIcon->aryArgb[static_cast<size_t>(y) * nSize + x] = bRing || bTail ? kWhite : kBlue;
    }
  }
  return pIcon;
}

}  // namespace

CStdIconPtr CSTDGlobeInfo::GetCompanyIcon(int n) {
  if (n == -1) {
    if (!m_hCompanyIcon) m_hCompanyIcon = DrawCompanyIcon(kStandardIconSize);
    return m_hCompanyIcon;
  }
  if (n <= 0 || n > kLargestIconSize) return nullptr;
  return DrawCompanyIcon(n);
}
