#pragma once
// The throw-away device texts are measured on (text widths, the cell a drawn text
// settles). It records like the recorder but answers text extents from the selected
// TrueType face, as a painting device would: the sum of the glyph advances, scaled so
// that a negative font height is the em and a positive one the cell (ascent + descent),
// and the cell height. Like a metafile it leaves the width to the face. A character the
// face lacks takes the width of its missing glyph, as the face's outlines do; with no
// face at all the recorder's stand-in answers.
#include <string>

#include "platform/DrawDevice.h"

namespace textdraw {

class CFaceMeasureDC : public plat::CRecordDC {
 public:
  using plat::CRecordDC::CRecordDC;
  plat::DrawSize GetTextExtent(const std::string& text) override;
};

}  // namespace textdraw
