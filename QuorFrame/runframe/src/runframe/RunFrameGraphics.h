#pragma once
// What the script previews and the image menus need from the gui library (see
// QuorFrame/FrameGraphics.h): their pictures are drawn, scaled and encoded there.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class JScript;

class QUORFRAME_EXPORT RunFrameGraphics {
 public:
  virtual ~RunFrameGraphics();
  // CScriptPreviewCache's pictures, as it describes them.
  virtual std::string PictureFor(const std::string& scriptPath, int width, int height,
                                 int viewState, int shaded) = 0;
  virtual bool PictureBytes(const std::string& scriptPath, int width, int height, int viewState,
                            int shaded, std::string& bytes) = 0;
  virtual void FlushWrites() = 0;
  // A PNG card with the name written on it; empty when it cannot be drawn.
  virtual std::string NameCard(const std::string& name, int width, int height, bool black) = 0;
  // A picture file's bytes replaced by a grey PNG of them; false leaves them.
  virtual bool MakeGrey(std::string& bytes) = 0;
  // The primary screen's size; false without one.
  virtual bool ScreenSize(int& width, int& height) = 0;

  // The gui library's implementation, loaded on first use (throws when it cannot be).
  static RunFrameGraphics& Get();
  // The implementation when the gui library is loaded, else null (nothing is loaded).
  static RunFrameGraphics* Loaded();
  static void Register(RunFrameGraphics* impl);
};

namespace previewcache {

// The cache's picture folder, made when missing.
QUORFRAME_EXPORT std::string PreviewDir();
// Reads the script without a message for each file that cannot be read.
QUORFRAME_EXPORT int ReadQuietly(JScript& script, const std::string& path, int mode = 0);
// Texts are drawn with a Gui application's fonts: without one there is nothing to draw
// them with.
QUORFRAME_EXPORT bool HasGuiApplication();

}  // namespace previewcache
