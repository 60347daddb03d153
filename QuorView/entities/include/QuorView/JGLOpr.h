#pragma once
// Static helpers of 3-D drawing: colours and vertices go to the current renderer
// (JRenderer::Current()) and do nothing when there is none; materials, textures and
// glyph texts go to the OpenGL context current on the calling thread. The image
// helpers decode files and bytes into pictures and mosaic image tiles. What needs
// OpenGL or Qt's pictures and fonts is done by the graphics library (ViewGraphics),
// loaded on the first such call.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/JMaterial.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JRect;
class QImage;

class QUORVIEW_EXPORT JGLOpr {
 public:
  JGLOpr() = default;
  JGLOpr(const JGLOpr&) = default;
  virtual ~JGLOpr() = default;

  // 0x00BBGGRR with an opacity; every component clamped to [0, 1].
  static JGLColor J2GL(unsigned long rgb, double alpha);
  static JGLColor J2GL(int colourIndex, double alpha, int option);
  // Sets the colour (r, g, b in 0..255), not clamped.
  static void DrawColor(int r, int g, int b, double alpha);
  // The colour of a colour index (GetRGBByIndex(index, option)) with the opacity alpha.
  static void DrawColorIndex(int colourIndex, double alpha, int option);
  static void DrawPoint(const JPoint3d& p);
  // One vertex at p × scale; a scale below 1e-10 means 1000, the 3-D view's thousandths
  // of a drawing unit.
  static void GL_Point(const JPoint3d& p, double scale = 1000.0);

  // Draws text as glyph bitmaps at the raster position p (angle in radians, height in
  // points); rect (when invalid) and insert receive the text's box and insertion point
  // for the alignments (horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1
  // middle, 2 and 3 bottom). Nothing is drawn without a current OpenGL context, and
  // nothing is measured without a font system (a Qt GUI application).
  static void DrawTextW(const JPoint3d& p, const std::string& text, double angle, double height,
                        double widthFactor, int hAlign, int vAlign, int colourIndex,
                        JRect* rect = nullptr, JPoint3d* insert = nullptr);
  // The box and insertion point of a text of cx × cy pixels at p (the geometry of
  // DrawTextW once the text is measured).
  static void TextBox(const JPoint3d& p, double angle, double cx, double cy, int hAlign,
                      int vAlign, JRect* rect, JPoint3d* insert);

  // Front and back material of the current OpenGL context.
  static void AddMaterial(const JMaterial& material);
  // Uploads an image file as a 2-D texture of the current context; 0 on failure.
  static int LoadTexture(const std::string& path);
  // Uploads a picture (RGBA when it has alpha, else RGB); 0 on failure.
  static int LoadTexture(const QImage& image);
  // The texture of a record, uploaded once: from its file when one exists, else from
  // its bytes, decoded in memory (no file is written). The stored name (−1 when never
  // loaded) while there is neither.
  static int LoadTexture(JTexture& texture);

  // Decodes an image file into a 32-bit picture (bytes blue, green, red, alpha). The
  // rows come bottom-up as a DIB holds them, so without flip the picture stands upside
  // down; flip puts the top row first. Null on failure.
  static QImage LoadImageFile(const std::string& path, int flip);
  static QImage LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip);

  // Mosaics image tiles into one JPEG. Parameters of the function registry: 0 the
  // files joined by "?", 1 the output, 2 the number of columns, 3 and 4 the crop
  // window's corners. Result "1" written, "0" failed.
  static void MergeBitmap();
  // Largest mosaic held in memory, in bytes.
  static constexpr std::int64_t kMergeBudget = 500000000;
};

// Scope marks of a 2-D and a 3-D render; they change no state.
class QUORVIEW_EXPORT JGLOpr2DPlay {
 public:
  JGLOpr2DPlay() = default;
  JGLOpr2DPlay(const JGLOpr2DPlay&) = default;
  virtual ~JGLOpr2DPlay() = default;
};

class QUORVIEW_EXPORT JGLOpr3DPlay {
 public:
  JGLOpr3DPlay() = default;
  JGLOpr3DPlay(const JGLOpr3DPlay&) = default;
  virtual ~JGLOpr3DPlay() = default;
};
