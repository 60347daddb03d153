#pragma once
// TrueType faces for text outlines. A face is found only through fontconfig (by face
// name) or by file name in the suite's font folders, read whole (size-capped) into an
// exactly sized buffer and checked before stb_truetype touches it: its tables, its
// character map and each glyph's data must lie inside the file. Faces live in one
// process-wide cache guarded by a lock; a face that failed is tried again once the
// font settings change (or the cache is reset).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JPoint3dArray;

class QUORVIEW_EXPORT TrueTypeFont {
 public:
  // Files above this size are not read.
  static constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

  struct VMetrics {
    int ascent = 0, descent = 0, lineGap = 0;
  };
  struct HMetrics {
    int advance = 0, leftBearing = 0;
  };
  // One outline command in font units, y up.
  struct Vertex {
    enum Type { kMove = 1, kLine = 2, kCurve = 3, kCubic = 4 };
    int type = kMove;
    double x = 0, y = 0, cx = 0, cy = 0, cx1 = 0, cy1 = 0;
  };

  ~TrueTypeFont();
  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;

  // The first face of a font file or collection; null when the file is missing, too
  // large, not a glyph-outline font, or damaged.
  static std::shared_ptr<const TrueTypeFont> LoadFile(const std::string& sPath);
  static std::shared_ptr<const TrueTypeFont> FromBytes(std::vector<unsigned char> bytes);

  // The glyph of a code point; 0 (the missing glyph) when the face has none.
  int GlyphIndex(char32_t cp) const;
  VMetrics GetVMetrics() const;
  HMetrics GetHMetrics(int nGlyph) const;
  // The glyph's outline commands. False (and nothing) for a glyph whose data is damaged.
  bool GetGlyphShape(int nGlyph, std::vector<Vertex>& aryOut) const;
  int GlyphCount() const;
  // Font units per em (0 when the face states none that can be used).
  int UnitsPerEm() const;
  // The average character width the face states, in font units (0 when it states none).
  int AverageCharWidth() const;

  // What measuring a line of text needs of one character whose outlines are flattened
  // with a step (font units): its glyph's advance and the box of the outline points the
  // text engine lays out for it (any false when it lays out none), and the first of
  // those points (a box grown point by point starts from its first).
  struct GlyphExtent {
    int advance = 0;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double firstX = 0, firstY = 0;
  };
  // Kept per face: make runs once for each character and step (texts are made of few
  // characters, and measuring one again would flatten all its curves again).
  GlyphExtent KeptGlyphExtent(char32_t cp, double step, const std::function<GlyphExtent()>& make) const;

 private:
  TrueTypeFont();
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

// The process-wide cache of faces by name.
class QUORVIEW_EXPORT TrueTypeFontCache {
 public:
  // The face used when a name cannot be found.
  static constexpr const char* kDefaultFace = "黑体";

  // The face of that name (exact key, case included); an empty or unknown name, or one
  // whose file cannot be used, gives the default face. Null when even that fails.
  static std::shared_ptr<const TrueTypeFont> Find(const std::string& sFace);
  // The font file a face name resolves to, or "" (see the class comment). A name with a
  // folder or a font extension is taken as a file name only.
  static std::string ResolveFacePath(const std::string& sFace);
  static void Reset();
  static int CachedFaceCount();
};

// Curve flattening of glyph outlines (font units).
QUORVIEW_EXPORT JPoint3d QuadBezierPoint(const JPoint3d& p0, const JPoint3d& c, const JPoint3d& p2,
                                         double t);
// n samples at t = i/n, i = 1..n (the start point is not among them).
QUORVIEW_EXPORT JPoint3dArray QuadBezierSamples(const JPoint3d& p0, const JPoint3d& c,
                                                const JPoint3d& p2, int n);
// Samples about step apart along the curve (chord length / step + 1, capped).
QUORVIEW_EXPORT JPoint3dArray FlattenQuadBezier(const JPoint3d& p0, const JPoint3d& c,
                                                const JPoint3d& p2, double step);
QUORVIEW_EXPORT JPoint3d CubicBezierPoint(const JPoint3d& p0, const JPoint3d& c1,
                                          const JPoint3d& c2, const JPoint3d& p3, double t);
QUORVIEW_EXPORT JPoint3dArray CubicBezierSamples(const JPoint3d& p0, const JPoint3d& c1,
                                                 const JPoint3d& c2, const JPoint3d& p3, int n);
// Sample count from the control-polygon length, which bounds the curve's length.
QUORVIEW_EXPORT JPoint3dArray FlattenCubicBezier(const JPoint3d& p0, const JPoint3d& c1,
                                                 const JPoint3d& c2, const JPoint3d& p3,
                                                 double step);
// Most samples one curve is flattened into.
inline constexpr int kMaxBezierSamples = 1000;
