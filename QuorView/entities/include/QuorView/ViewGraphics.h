#pragma once
// What the core asks of the graphics library (libQuorViewGui.so: Qt Gui, OpenGL and the
// QPainter device): pictures, textures, materials and off-screen snapshots. The core
// links none of them, so a run that never draws does not map them; the graphics
// library registers its implementation as it loads, which a window program does at
// start and a run without a window on first use (Get).
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class JBoundingBox;
class JImageArray;
class JPoint3d;
class JRect;
struct JMaterial;
struct JTexture;
class QImage;

class QUORVIEW_EXPORT ViewGraphics {
 public:
  virtual ~ViewGraphics();

  // The graphics library, loaded from beside this one when nothing has registered yet.
  // Throws std::runtime_error naming the library and the loader's reason when it cannot
  // be loaded.
  static ViewGraphics& Get();
  // The graphics library when it is loaded, else null. Without it no OpenGL context
  // and no off-screen factory can exist in the process, so what only acts on those
  // asks here instead of loading it.
  static ViewGraphics* Loaded();
  // Called once by the graphics library while it loads.
  static void Register(ViewGraphics* graphics);

  // True when an OpenGL context is current on this thread.
  virtual bool HaveContext() = 0;
  // The OpenGL state a solid's render sets beside the renderer's calls (see JGLOpr).
  virtual void AddMaterial(const JMaterial& material) = 0;
  virtual int LoadTexture(JTexture& texture) = 0;
  virtual int LoadTexture(const std::string& path) = 0;
  virtual int LoadTexture(const QImage& image) = 0;
  virtual void BindTexture(int name) = 0;
  virtual void UnbindTexture() = 0;
  virtual void FillBothFaces() = 0;
  virtual QImage LoadImageFile(const std::string& path, int flip) = 0;
  virtual QImage LoadImageFile(const std::vector<std::uint8_t>& bytes, int flip) = 0;
  virtual void DrawText(const JPoint3d& p, const std::string& text, double angle, double height,
                        double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
                        JPoint3d* insert) = 0;
  // The off-screen plan picture of a list, w × h pixels fitted to box (RGBA rows top
  // down). False, with a diagnostic when it is for want of a context, when none was made.
  virtual bool Snapshot(JImageArray& list, int w, int h, JBoundingBox& box, int colourOption,
                        std::vector<std::uint8_t>& rgba) = 0;
};
