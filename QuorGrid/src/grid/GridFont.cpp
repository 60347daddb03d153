#include "QuorGrid/grid/GridFont.h"

#include <QString>

#include "QuorGrid/grid/GridGraphics.h"

QFont GridFont::ToQFont(const LOGFONTW& lf) { return GridGraphics::Get().ToQFont(lf); }

LOGFONTW GridFont::FromQFont(const QFont& font) { return GridGraphics::Get().FromQFont(font); }

std::string GridFont::FaceName(const LOGFONTW& lf) {
  int n = 0;
  while (n < 32 && lf.lfFaceName[n]) ++n;
  return QString::fromUtf16(lf.lfFaceName, n).toStdString();
}

void GridFont::SetFaceName(LOGFONTW& lf, const std::string& face) {
  const std::u16string u = QString::fromStdString(face).toStdU16String();
  size_t n = std::min<size_t>(u.size(), 31);
  // Never end on half a surrogate pair.
  if (n > 0 && n < u.size() && (u[n - 1] & 0xFC00) == 0xD800) --n;
  for (size_t i = 0; i < 32; ++i) lf.lfFaceName[i] = i < n ? u[i] : u'\0';
}
