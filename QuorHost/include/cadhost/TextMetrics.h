#pragma once
// Text geometry from real font metrics: the suite's own text engine lays the text out
// with the font the text style names (TrueType faces resolved through fontconfig, shape
// fonts from the suite's font folders), so widths follow the glyphs, not a count of
// characters. Table recognition and alignment compare these extents.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGiTextStyle.h"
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

// Forgets the boxes and outlines kept from earlier measures: the next measure of each
// text lays it out again, as the first one in a process does.
CADHOST_EXPORT void ForgetTextMeasures();

// The same for a text entity, with the font of its text style record (open for read
// or closed). False when the style cannot be read or nothing is drawn.
CADHOST_EXPORT bool MeasureText(const AcDbText* text, TextBox& box);

// The fonts MeasureText measures a text entity with: its style's typeface, shape font
// and big font ("txt" alone when the style cannot be read).
CADHOST_EXPORT void TextFonts(const AcDbText* text, std::string& typeface, std::string& shapeFont,
                              std::string& bigFont);

// The font a text style record names: its TrueType face, else its shape font and big
// font. False when the record cannot be read; the default shape font is given then.
CADHOST_EXPORT bool StyleFont(AcDbObjectId style, std::string& typeface, std::string& shapeFont,
                              std::string& bigFont);

// The style a text of the drawing is drawn in: the record's TrueType face, else its
// shape font and big font, at the text's own size, width factor and obliquing angle.
CADHOST_EXPORT AcGiTextStyle DrawingTextStyle(AcDbObjectId style, double height, double widthFactor,
                                              double oblique);
// The font of a drawn text's style, as MeasureTextLine takes it.
CADHOST_EXPORT void FontOfStyle(const AcGiTextStyle& style, std::string& typeface, std::string& shapeFont,
                                std::string& bigFont);

// What a one-line text draws, laid out as MeasureTextLine measures it (unit height, the
// left end of the baseline at the origin, along +x, the width factor applied): the glyph
// rings of a TrueType face, filled together by their winding, and the strokes of a
// shape font. Null for a text with nothing to draw.
struct TextOutline {
  std::vector<std::vector<std::array<double, 2>>> rings;
  std::vector<std::vector<std::array<double, 2>>> strokes;
};
CADHOST_EXPORT std::shared_ptr<const TextOutline> TextLineOutline(const std::string& text,
                                                                  const std::string& typeface,
                                                                  const std::string& shapeFont,
                                                                  const std::string& bigFont, double widthFactor);

}  // namespace cadhost
