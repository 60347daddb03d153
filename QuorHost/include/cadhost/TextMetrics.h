#pragma once
// Text geometry from real font metrics: the suite's own text engine lays the text out
// with the font the text style names (TrueType faces resolved through fontconfig, shape
// fonts from the suite's font folders), so widths follow the glyphs, not a count of
// characters. Table recognition and alignment compare these extents.
#include <string>

#include "cadhost/CadHostExport.h"

class AcDbText;

namespace cadhost {

// The box of a one-line text laid out at the origin along +x, unrotated, the baseline
// at y = 0: left/right along the baseline, bottom/top across it (in drawing units).
struct TextBox {
  double left = 0, bottom = 0, right = 0, top = 0;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};

// The font is the style's TrueType face (typeface non-empty) or its shape font file
// with the big font. False for an empty text or one with nothing to draw.
CADHOST_EXPORT bool MeasureTextLine(const std::string& text, const std::string& typeface,
                                    const std::string& shapeFont, const std::string& bigFont, double height,
                                    double widthFactor, TextBox& box);

// The same for a text entity, with the font of its text style record (open for read
// or closed). False when the style cannot be read or nothing is drawn.
CADHOST_EXPORT bool MeasureText(const AcDbText* text, TextBox& box);

// The fonts MeasureText measures a text entity with: its style's typeface, shape font
// and big font ("txt" alone when the style cannot be read).
CADHOST_EXPORT void TextFonts(const AcDbText* text, std::string& typeface, std::string& shapeFont,
                              std::string& bigFont);

}  // namespace cadhost
