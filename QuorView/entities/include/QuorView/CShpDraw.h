#pragma once
// Drawing with a loaded shape font: the shape interpreter (vectors, codes 1-15, arcs as
// line runs), the text layout over a normal and a big font, and the per-line
// alignment, stretch and rotation. Output lines are JLine entities appended to a list.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class CShape;
class CShpFile;
class JImageArray;

// Smallest and largest pen position of one drawn shape (x and y taken separately).
struct QUORVIEW_EXPORT tagShpExtents {
  JPoint3d minPt;
  JPoint3d maxPt;
};

class QUORVIEW_EXPORT CShpDraw {
 public:
  // Subshapes nest at most this deep; deeper references are stepped over.
  static constexpr int kMaxSubshapeDepth = 10;
  // Most segments an arc of a shape is drawn with.
  static constexpr int kMaxArcSegments = 64;
  // What one text (or one shape drawn alone) may cost, subshapes included: lines drawn,
  // and steps taken (every command and every arc segment, pen up or down). A text gets
  // the allowance of each of its characters, pooled, up to the ceiling; a font that
  // asks for more is cut short there with a diagnostic. No real glyph comes near.
  static constexpr long kLinesPerCharacter = 2048;
  static constexpr long kMaxTextLines = 131072;
  static constexpr long kStepsPerCharacter = 1L << 18;
  static constexpr long kMaxTextSteps = 1L << 23;

  // Draws one shape of font at pt with scale drawing units per shape unit. A null
  // shape draws nothing and gives (pt, pt). bYUp: 1 shape y adds to y, 0 subtracts.
  static tagShpExtents Draw(const CShpFile& font, const CShape* pShape, JPoint3d pt,
                            double dScale, JImageArray& aryOut, int bYUp = 1);

  // The text layout: single-byte characters from the normal font, code-page-936
  // double-byte characters from the big font; either font may be null (draws nothing).
  static void DrawShxText(const CShpFile* pNormal, const CShpFile* pBig, const std::string& sText,
                          JPoint3d ptInsert, double dHeight, double dWidthFactor, double dAngle,
                          int nHorzAlign, int nVertAlign, JImageArray& aryOut, int bYUp = 1);

  // One vector byte (length in the high four bits, direction in the low four): the new
  // position; a line is appended when bPen is set.
  static JPoint3d DrawSimple(JPoint3d pos, int nVector, double dScale, int bPen,
                             JImageArray& aryOut, int bYUp = 1);

  // Aligns (v: 0 top, 1 middle; h: 1 centre, 2 right), stretches by the width factor
  // and rotates one text line's "LINE" entities about base.
  static void TransformShxText(JImageArray& aryLines, JPoint3d ptBase, double dWidthFactor,
                               double dAngle, int nHorzAlign, int nVertAlign, int bYUp = 1);
  // These act on the "LINE" entities of the list only.
  static void MoveShape(JImageArray& aryLines, double dDistance, double dDirection);
  static void ScaleShape(JImageArray& aryLines, JPoint3d ptBase, double dFactorX, double dFactorY);
  static void RotateShape(JImageArray& aryLines, JPoint3d ptBase, double dAngle);
};
