#pragma once
// Where the device drawing of a TrueType text puts its cell, shared by the outlines so
// that a text's extent and its ink measure the same glyphs.

namespace textdraw {

// The text height is taken as points at the 96 dots an inch of a metafile.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;
inline constexpr double kCellDescent = 0.17;
inline constexpr double kCellAscent = 0.83;

struct TextCell {
  double shift = 0;     // of the reference point along the text's up direction
  bool bottom = false;  // the reference point is the cell's bottom (else its top)
};

// The cell of a text whose cell height is cy, by its vertical alignment code.
inline TextCell CellOf(double cy, int vertAlign) {
  const double d = kCellDescent * cy, e = kCellAscent * cy;
  switch (vertAlign) {
    case 0: return {d, false};
    case 1: return {e / 2, false};
    case 2: return {0, true};
    default: return {-d, true};
  }
}

}  // namespace textdraw
