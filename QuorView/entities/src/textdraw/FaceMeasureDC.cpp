#include "FaceMeasureDC.h"

#include <cmath>
#include <memory>

#include "QuorView/TrueTypeFont.h"
#include "platform/Encoding.h"

namespace textdraw {

plat::DrawSize CFaceMeasureDC::GetTextExtent(const std::string& text) {
  const plat::DrawFont& f = GetFont();
  const std::shared_ptr<const TrueTypeFont> face = TrueTypeFontCache::Find(f.face);
  if (!face) return CRecordDC::GetTextExtent(text);
  const TrueTypeFont::VMetrics vm = face->GetVMetrics();
  const double em = face->UnitsPerEm();
  const double cell = static_cast<double>(vm.ascent) - vm.descent;
  if (!(em > 0) || !(cell > 0)) return CRecordDC::GetTextExtent(text);

  // Device units per font unit. Texts are measured as on a metafile, whose fonts
  // leave the width to the face, so no stretch applies.
  const double k = std::fabs(f.height) / (f.height < 0 ? em : cell);

  // No kerning: the painter writes texts without it.
  double units = 0;
  for (char32_t cp : plat::Utf8ToUtf32(text)) units += face->GetHMetrics(face->GlyphIndex(cp)).advance;
  return {units * k, cell * k};
}

}  // namespace textdraw
