#pragma once
// Turns text into line entities with SHX shape fonts. DrawShxText finds the fonts by
// name in the shape-font folders and keeps every loaded font in one process-wide cache
// (guarded by a lock, since batch workers explode texts too). Instances carry no
// state; CreateShxDrawer/DestroyShxDrawer hand them across plain C boundaries.
#include <string>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JImageArray;

class QUORVIEW_EXPORT IShxDraw {
 public:
  static constexpr const char* kDefaultFont = "Txt.shx";
  static constexpr const char* kDefaultBigFont = "hztxt.shx";

  virtual ~IShxDraw();

  // Appends the lines of the text (UTF-8) to out, each line carrying the ordinal of
  // its character in its extended-data tag. A font name that cannot be found falls
  // back to the default of its kind; without that the font draws nothing.
  static void DrawShxText(const std::string& sText, JPoint3d ptInsert, double dHeight,
                          double dWidthFactor, double dAngle, int nHorzAlign, int nVertAlign,
                          const std::string& sFontName, const std::string& sBigFontName,
                          JImageArray& aryOut);

  // The file a shape-font name resolves to: only its file name counts, looked for in
  // the per-user and the installed shape-font folders, then through the registered
  // file finder. Empty when none is found.
  static std::string FindShxFontFile(const std::string& sName);
  // The TrueType face that draws a text whose shape font is missing: empty while
  // sFontName (or, failing it, the default shape font) can be read. The first time a
  // name is stood in for, the platform's diagnostic hook says which face replaces it.
  static std::string StandInFace(const std::string& sFontName);
  // Forgets every cached font (the next text reads its fonts again).
  static void ResetFontCache();
  // Number of fonts held by the cache (loaded or failed).
  static int CachedFontCount();
};

extern "C" {
QUORVIEW_EXPORT IShxDraw* CreateShxDrawer();
// Deletes the drawer *ppDrawer points at, if any, and sets it to null.
QUORVIEW_EXPORT void DestroyShxDrawer(IShxDraw** ppDrawer);
}
