#pragma once
// The shape interpreter and text layout on plain segments; CShpDraw and IShxDraw turn
// the segments into line entities. Kept apart so the layout runs without allocating
// an entity per stroke until the very end.
#include <cstddef>
#include <string>
#include <vector>

class CShape;
class CShpFile;
class JImageArray;

namespace shxdraw {

struct Seg {
  double x0, y0, x1, y1;
  int ordinal;  // character ordinal; -1 for strokes of a single shape
};

struct Extents {
  double minX, minY, maxX, maxY;
};

// What is left for one text: lines drawn and steps taken (commands and arc segments).
// Shared by all its characters and subshapes, so neither recursion nor repetition can
// multiply it.
struct Budget {
  long lines;
  long steps;
  bool cut = false;  // spent: the drawing stopped short
  // The allowance of a text of that many characters.
  static Budget ForCharacters(std::size_t characters);
};

// Interprets one shape at (x, y); appends the pen-down strokes with the ordinal and
// returns the extents. The final pen position goes to endX/endY when given. The shape
// draws within budget and stops where it is spent.
Extents DrawShape(const CShpFile& font, const CShape* shape, double x, double y, double scale,
                  int yUp, int ordinal, std::vector<Seg>& out, Budget& budget,
                  double* endX = nullptr, double* endY = nullptr);

// One line of text laid out: align, stretch and rotate the strokes about base.
void TransformLine(std::vector<Seg>& segs, double baseX, double baseY, double widthFactor,
                   double angle, int horzAlign, int vertAlign, int yUp);

// The whole text (UTF-8): strokes in text coordinates, transformed line by line. A text
// whose font spends its budget keeps what was drawn until then and is reported through
// the diagnostic hook.
void LayoutText(const CShpFile* normal, const CShpFile* big, const std::string& text, double insX,
                double insY, double height, double widthFactor, double angle, int horzAlign,
                int vertAlign, int yUp, std::vector<Seg>& out);

// Reports a drawing cut short by its budget through the diagnostic hook.
void ReportCut(const CShpFile* font, const std::string& what);

// Appends one JLine per segment at elevation z; the ordinal goes to the extended data.
void AppendLines(const std::vector<Seg>& segs, double z, JImageArray& out);

}  // namespace shxdraw
