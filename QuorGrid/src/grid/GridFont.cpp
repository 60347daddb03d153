/*
 * Converts fonts between LOGFONTW and QFont through the shared GridGraphics, and face names
 * between UTF-8 and the fixed UTF-16 array.
 */
#include "QuorGrid/grid/GridFont.h"

#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"

QFont GridFont::ToQFont(const LOGFONTW& lf) { return GridGraphics::Get().ToQFont(lf); }

LOGFONTW GridFont::FromQFont(const QFont& font) { return GridGraphics::Get().FromQFont(font); }

std::string GridFont::FaceName(const LOGFONTW& lf) {
  int n = 0;
  while (n < 32 && lf.lfFaceName[n]) ++n;
  return gridtext::Utf8(std::u16string(lf.lfFaceName, lf.lfFaceName + n));
}

void GridFont::SetFaceName(LOGFONTW& lf, const std::string& face) {
  const std::u16string u = gridtext::Utf16(face);
  // At most 31 units are kept, leaving room for the terminator.
  size_t n = std::min<size_t>(u.size(), 31);
  // Never end on half a surrogate pair.
  if (n > 0 && n < u.size() && (u[n - 1] & 0xFC00) == 0xD800) --n;
  for (size_t i = 0; i < 32; ++i) lf.lfFaceName[i] = i < n ? u[i] : u'\0';
}
