#include "QuorGrid/grid/GridFont.h"

#include <cstdlib>

#include <QString>

QFont GridFont::ToQFont(const LOGFONTW& lf) {
  QFont font;
  font.setFamily(QString::fromStdString(FaceName(lf)));
  const int px = std::abs(lf.lfHeight);
  if (px > 0) font.setPixelSize(px);
  font.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

LOGFONTW GridFont::FromQFont(const QFont& font) {
  LOGFONTW lf;
  SetFaceName(lf, font.family().toStdString());
  lf.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
  lf.lfWeight = font.bold() ? 700 : 400;
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfUnderline = font.underline() ? 1 : 0;
  lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
  return lf;
}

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
